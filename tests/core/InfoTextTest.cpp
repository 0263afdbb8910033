#include "core/InfoText.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using boost::property_tree::info_parser_error;

TEST(InfoText, ReadsAndWritesWithFourSpaceIndent) {
  auto tree = Tavro::readInfoText("kSSm\n{\n    v 25\n}\n");
  EXPECT_EQ(tree.get<int>("kSSm.v"), 25);
  EXPECT_EQ(Tavro::writeInfoText(tree), "kSSm\n{\n    v 25\n}\n");
}

TEST(InfoText, RejectsIncludeDirectiveWithoutOpeningTheFile) {
  Tavro::Test::TempDir dir;
  const std::string target = dir.file("secret.info");
  std::ofstream(target) << "leaked 1\n";
  const std::string cases[] = {
      "#include \"" + target + "\"\n",
      "a 1\n   \t#include \"" + target + "\"\n",
      "a \"x\" \\\n#include \"" + target + "\"\n",
      "#include \"/nonexistent/file\"\n",
  };
  for (const auto& text : cases) {
    EXPECT_THROW(Tavro::readInfoText(text), info_parser_error) << text;
  }
}

TEST(InfoText, HashInsideValuesIsNotADirective) {
  auto tree = Tavro::readInfoText("k \"#include x\"\n");
  EXPECT_EQ(tree.get<std::string>("k"), "#include x");
}

TEST(InfoText, MalformedTextThrows) {
  EXPECT_THROW(Tavro::readInfoText("a {\n"), info_parser_error);
  EXPECT_THROW(Tavro::readInfoText("}\n"), info_parser_error);
}

}  // namespace
