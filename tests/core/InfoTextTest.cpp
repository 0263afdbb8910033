/*
 * Checks the reader and writer of parameter text: a round trip that keeps the exact layout, and
 * inputs that must be refused. Each refusal has to arrive as info_parser_error, so a caller needs
 * to catch just that one type.
 */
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

// The directive is tried at the start of the text, behind blanks on a later line, and after a
// continued line. Those three name a file that exists, so their errors cannot come from a failed
// open.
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

// Two closed levels give a { a { } } with each token on its own line. With closed false every
// brace stays open, which makes the text malformed as well as deep.
std::string nestedText(size_t levels, bool closed) {
  std::string text;
  for (size_t i = 0; i < levels; ++i) text += "a\n{\n";
  if (closed)
    for (size_t i = 0; i < levels; ++i) text += "}\n";
  return text;
}

TEST(InfoText, RefusesTreesNestedBeyondTheLimit) {
  // The limit itself is still accepted and one level more is not. size() counts direct children
  // only, so the root reports 1 however deep the tree is.
  EXPECT_EQ(Tavro::readInfoText(nestedText(Tavro::kMaxInfoTextDepth, true)).size(), 1u);
  try {
    Tavro::readInfoText(nestedText(Tavro::kMaxInfoTextDepth + 1, true));
    ADD_FAILURE() << "accepted";
  } catch (const info_parser_error& e) {
    // message() is the bare text; what() would add the file name and line number.
    EXPECT_EQ(e.message(), "parameter text nested too deeply");
  }
}

TEST(InfoText, DeepTextGivesAnErrorNotAStackOverflow) {
  // Half a million levels fit one request's parameter text (2 MB); freeing such a
  // tree recursively overflows the stack, whether it parsed or not.
  constexpr size_t kLevels = 500000;
  for (bool closed : {true, false}) EXPECT_THROW(Tavro::readInfoText(nestedText(kLevels, closed)), info_parser_error);
}

TEST(InfoText, MalformedTextThrows) {
  EXPECT_THROW(Tavro::readInfoText("a {\n"), info_parser_error);
  EXPECT_THROW(Tavro::readInfoText("}\n"), info_parser_error);
}

}  // namespace
