// Parameter text as a user edits it, through the real launcher and engine:
// a number in any plain decimal form is read as that number, and every
// value or name the engine cannot take is named on standard error with its
// line and the value used instead, which is the one a text without the item
// gets.

#include "presets/BuiltInPresets.h"
#include "tests/master/LaunchRuns.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QString>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace Tavro::Test;

namespace launcher_param_text {

// The stored "TAVRO Default" text, whose first item is kSSm's (its value
// "v 20" on line 3, its name on line 4), with the first line `from`
// replaced by `to`; empty when the text is laid out otherwise.
std::string defaultTextWith(const std::string& from, const std::string& to) {
  const std::optional<std::string> text = Tavro::XmlTools::builtInPresetParamText(QStringLiteral("TAVRO Default"));
  if (!text || text->compare(0, 24, "z\n{\n    v 20\n    n kSSm\n") != 0) return {};
  std::string edited = *text;
  edited.replace(edited.find(from), from.size(), to);
  return edited;
}

struct ParamRun {
  LaunchResult result;
  std::string image;
};

// A batch run of the sample portrait with this parameter text, offscreen:
// nothing here is about the window.
ParamRun runWith(const TempDir& dir, const std::string& name, const std::string& text) {
  const std::string params = dir.file(name + ".info"), out = dir.file(name + ".png");
  std::ofstream(params, std::ios::binary) << text;
  ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");
  ParamRun r;
  r.result = launchBrisel(dir, "",
                          "--batch -p " + shellQuote(params) + " -o " + shellQuote(out) + " " +
                              shellQuote(sourcePath("samples/portrait-512.png")));
  r.image = launchFileText(out);
  return r;
}

TEST(LauncherParamText, ValuesAndNamesTheEngineCannotTakeAreNamedWithTheValueUsed) {
  TempDir dir;
  const std::string as90 = defaultTextWith("    v 20\n", "    v 90\n");
  const std::string as15 = defaultTextWith("    v 20\n", "    v 15\n");
  ASSERT_FALSE(as90.empty());
  const ParamRun ninety = runWith(dir, "ninety", as90);
  const ParamRun initial = runWith(dir, "initial", as15);
  ASSERT_EQ(ninety.result.status, 0) << ninety.result.err;
  ASSERT_EQ(initial.result.status, 0) << initial.result.err;
  ASSERT_EQ(ninety.result.err, "brisel: warning: " + dir.file("ninety.info") +
                                   ": line 3: kSSm: 90 lies outside 0 to 30; 30 is used instead\n");
  ASSERT_NE(ninety.image, initial.image) << "the case cannot tell the two values apart";

  struct Case {
    const char* label;
    std::string from, to;
    bool readAs90;
    std::string warning;  // after "brisel: warning: FILE: "; empty: none
  };
  const std::string used = "; 15 is used instead\n";
  const std::string kSSm = "    n kSSm\n";
  const Case cases[] = {
      {"90.0", "    v 20\n", "    v 90.0\n", true,
       "line 3: kSSm: \"90.0\" is read as 90, which lies outside 0 to 30; 30 is used instead\n"},
      {"9e1", "    v 20\n", "    v 9e1\n", true,
       "line 3: kSSm: \"9e1\" is read as 90, which lies outside 0 to 30; 30 is used instead\n"},
      {"0x5a", "    v 20\n", "    v 0x5a\n", false, "line 3: kSSm: \"0x5a\" is not a number" + used},
      {"full-width digits", "    v 20\n", "    v \xef\xbc\x99\xef\xbc\x90\n", false,
       "line 3: kSSm: \"\xef\xbc\x99\xef\xbc\x90\" is not a number" + used},
      {"a Latin-1 byte among the digits", "    v 20\n", "    v 9\xe9\x30\n", false,
       "line 3: kSSm: \"9\\xe90\" is not a number" + used},
      {"abc", "    v 20\n", "    v abc\n", false, "line 3: kSSm: \"abc\" is not a number" + used},
      {"an empty value", "    v 20\n", "    v \"\"\n", false, "line 3: kSSm: the value is empty" + used},
      {"a key without a value", "    v 20\n", "    v\n", false, "line 3: kSSm: the value is empty" + used},
      {"90.5", "    v 20\n", "    v 90.5\n", false, "line 3: kSSm: \"90.5\" is not a whole number" + used},
      {"a stray byte in the name", kSSm, "    n kSSm\xe9\n", false,
       "line 4: \"kSSm\\xe9\" names no parameter; the item is ignored\n"},
      {"a zero-width space in the name", kSSm, "    n kSSm\xe2\x80\x8b\n", false,
       "line 4: \"kSSm\\u200b\" names no parameter; the item is ignored\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string text = defaultTextWith(c.from, c.to);
    ASSERT_FALSE(text.empty());
    const ParamRun r = runWith(dir, "case", text);
    EXPECT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_EQ(r.result.err, c.warning.empty() ? "" : "brisel: warning: " + dir.file("case.info") + ": " + c.warning);
    EXPECT_TRUE(r.image == (c.readAs90 ? ninety.image : initial.image))
        << "the picture is not the one of " << (c.readAs90 ? "90" : "15");
  }
}

}  // namespace launcher_param_text
