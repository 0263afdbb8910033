// Where the items of parameter text stand: item k of the lines is child k
// of the tree the INFO reader makes of the same text.

#include "core/InfoText.h"
#include "presets/ParamTree.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace Tavro::Document::Filters;

struct LinesCase {
  const char* label;
  std::string text;
  std::vector<ParamTree::ItemLines> lines;
};

TEST(ParamTreeLines, ItemsAndTheirChildrenAreFoundWhereTheReaderFindsThem) {
  const LinesCase cases[] = {
      {"the written layout",
       "z\n{\n    v 20\n    n kSSm\n    t long\n    f 0\n}\nz\n{\n    v \"\"\n    n kMC2\n}\n",
       {{1, {{"v", 3}, {"n", 4}, {"t", 5}, {"f", 6}}}, {8, {{"v", 10}, {"n", 11}}}}},
      {"one line per item, a brace after the key's value",
       "z 1 { v 20 n kSSm }\nz { v 7 ; n kSDe is a comment\n n kSDe }\n",
       {{1, {{"v", 1}, {"n", 1}}}, {2, {{"v", 2}, {"n", 3}}}}},
      {"the first of two children of one name", "z\n{\n  v 1\n  v 2\n  n kSSm\n}\n", {{1, {{"v", 3}, {"n", 5}}}}},
      {"a value continued over lines, quoted keys, deeper levels",
       "\"z\" {\n  v \"a\" \\\n    \"b\" \\\n    \"c\"\n  n { deep 1\n  deeper { x 1\n }\n }\n  \"t\" long\n}\nitem\n",
       {{1, {{"v", 2}, {"n", 5}, {"t", 9}}}, {11, {}}}},
      {"blank lines, comments and CRLF ends",
       "; parameters\r\n\r\nz\r\n{\r\n  n kSSm ; smoothing\r\n  v 20\r\n}\r\n",
       {{3, {{"n", 5}, {"v", 6}}}}},
      {"an empty text", "", {}},
  };
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::vector<ParamTree::ItemLines> lines = ParamTree::itemLines(c.text);
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].line, c.lines[i].line) << "item " << i;
      EXPECT_EQ(lines[i].children, c.lines[i].children) << "item " << i;
    }
    // As many items as the reader makes.
    EXPECT_EQ(Tavro::readInfoText(c.text).size(), lines.size());
  }
}

TEST(ParamTreeLines, TextTheReaderRefusesGivesTheItemsBeforeTheFault) {
  const std::pair<const char*, size_t> cases[] = {
      {"z { v 1 }\n}\nz { v 2 }\n", 1},       // unmatched }
      {"z { v 1 }\n{ v 2 }\n", 1},            // a brace without a key
      {"z { v 1 }\nz \"open\n", 2},           // a string not closed
      {"z { v 1 }\nz \"a\" \\\nb\n", 2},      // a continuation that does not start with "
      {"z { v 1 }\n#weird\nz { v 2 }\n", 1},  // a directive
      {"z { v 1 }\nz { v 2\n", 2},            // unclosed {: the items are all read
  };
  for (const auto& [text, items] : cases) {
    SCOPED_TRACE(text);
    EXPECT_ANY_THROW(Tavro::readInfoText(text));
    EXPECT_EQ(ParamTree::itemLines(text).size(), items);
  }
}

}  // namespace
