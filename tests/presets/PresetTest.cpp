/*
 * Checks how a preset is written to and read from its one-line text, how options are looked up by
 * code, and how a name is made unique within a list. The text cases go in through fromString and,
 * in two tests, out through toString, which writes the current form whatever form was read.
 * Reading works in two stages: a bad head changes nothing, while a bad tail keeps the options read
 * before it. The lookup and naming cases work on presets built in memory and need no text.
 */
#include "presets/ParamTree.h"
#include "presets/Preset.h"

#include <gtest/gtest.h>

namespace {

using Tavro::Document::Filters::kSDe;
using Tavro::Document::Filters::kSSm;
using Tavro::XmlTools::Preset;
using Tavro::XmlTools::PresetOption;
using Tavro::XmlTools::uniqueName;

// Every field differs from a new preset's, so a test can tell "left untouched" from "reset". The
// failure tests compare against "Keep", "9" and "seven".
Preset sample() {
  Preset p;
  p.name = "Keep";
  p.version = "9";
  p.id = 42;
  p.options = {PresetOption{7, "seven"}};
  return p;
}

TEST(PresetString, ReadsTheCurrentForm) {
  Preset p = sample();
  ASSERT_TRUE(p.fromString("name{=}A{;}version{=}1.1"));
  EXPECT_EQ(p.name, "A");
  EXPECT_EQ(p.version, "1.1");
  // The old option 7 must be gone: a successful read replaces the option list instead of adding to
  // it.
  EXPECT_TRUE(p.options.isEmpty());
  EXPECT_EQ(p.id, 42) << "the id is the list owner's";

  ASSERT_TRUE(p.fromString("name{=}A{;}version{=}1.1{;}1800622957{=}20"));
  ASSERT_EQ(p.options.size(), 1);
  EXPECT_EQ(p.options[0].code, kSSm);
  EXPECT_EQ(p.options[0].value, "20");
  // Two defaults, one below and one above the stored 20, show that the result comes from the
  // option and not from the default.
  EXPECT_EQ(p.intValue(kSSm, -1), 20);
  EXPECT_EQ(p.intValue(kSSm, 999), 20);
}

TEST(PresetString, ReadsTheOlderFormAndWritesTheCurrentOne) {
  Preset p;
  ASSERT_TRUE(p.fromString("name=Old one;version=1.0;1800622957=12;1800619109=-3"));
  EXPECT_EQ(p.name, "Old one");
  EXPECT_EQ(p.version, "1.0");
  ASSERT_EQ(p.options.size(), 2);
  EXPECT_EQ(p.options[1].code, kSDe);
  EXPECT_EQ(p.intValue(kSDe, 0), -3);
  QString out;
  p.toString(out);
  // The version read was 1.0, but the output says 1.1, because the text is now in the form that
  // 1.1 stands for. The order of the options is kept.
  EXPECT_EQ(out, "name{=}Old one{;}version{=}1.1{;}1800622957{=}12{;}1800619109{=}-3");
}

TEST(PresetString, OlderFormNeedsTheExactMarker) {
  // Without ";version=1.0;" the text is taken as the current form and its
  // single field fails.
  Preset p = sample();
  EXPECT_FALSE(p.fromString("name=X;version=1.1;1=2"));
  EXPECT_FALSE(p.fromString("name=X;Version=1.0;1=2"));
  EXPECT_EQ(p.name, "Keep");
}

TEST(PresetString, MalformedHeadLeavesTheRecordUntouched) {
  const char* cases[] = {
      "",
      "name{=}A",                           // one field
      "name{=}A{;}revision{=}1.1{;}1{=}2",  // second key is not version
      "Name{=}A{;}version{=}1.1",           // keys are case-sensitive
      "name{=}A{=}B{;}version{=}1.1",       // three parts
      "name{=}A{;}version",                 // one part
      "{;}{;}",
  };
  for (const char* text : cases) {
    Preset p = sample();
    EXPECT_FALSE(p.fromString(QString::fromUtf8(text))) << text;
    EXPECT_EQ(p.name, "Keep") << text;
    EXPECT_EQ(p.version, "9") << text;
    ASSERT_EQ(p.options.size(), 1) << text;
    EXPECT_EQ(p.options[0].value, "seven") << text;
  }
}

TEST(PresetString, MalformedTailKeepsWhatWasRead) {
  Preset p = sample();
  // The head is valid, so name and version are taken over and the old options dropped. Option 5 is
  // read, then "6" has no value and ends the reading, so the well-formed 7 after it is not
  // reached.
  EXPECT_FALSE(p.fromString("name{=}B{;}version{=}1.1{;}5{=}x{;}6{;}7{=}y"));
  EXPECT_EQ(p.name, "B");
  EXPECT_EQ(p.version, "1.1");
  ASSERT_EQ(p.options.size(), 1);
  EXPECT_EQ(p.options[0].code, 5u);
  EXPECT_EQ(p.options[0].value, "x");
}

TEST(PresetString, EmptyFieldsAreSkippedAndOddKeysKept) {
  Preset p;
  // Empty pieces between separators do not count as fields, so name and version are still the
  // first two. "5{=}" is not empty: it is option 5 with an empty value.
  ASSERT_TRUE(p.fromString("{;}name{=}{;}{;}version{=}1.1{;}{;}5{=}{;}abc{=}z{;}"));
  EXPECT_EQ(p.name, "");
  ASSERT_EQ(p.options.size(), 2);
  EXPECT_EQ(p.options[0].code, 5u);
  EXPECT_EQ(p.options[0].value, "");
  EXPECT_EQ(p.options[1].code, 0u) << "a key that is not a number is code 0";
  EXPECT_EQ(p.options[1].value, "z");
}

TEST(PresetString, NamesAreInsertedLiterally) {
  Preset p;
  p.name = "%1 and %2";
  p.version = "1.0";
  // The second code is the largest 64-bit value, which a signed or 32-bit conversion on either
  // path would change. The "%1" texts would be altered if the output were built by chained arg()
  // calls.
  p.options = {PresetOption{kSSm, "%1"}, PresetOption{18446744073709551615ull, "big"}};
  QString out;
  p.toString(out);
  EXPECT_EQ(out, "name{=}%1 and %2{;}version{=}1.1{;}1800622957{=}%1{;}18446744073709551615{=}big");
  Preset back;
  ASSERT_TRUE(back.fromString(out));
  EXPECT_EQ(back.name, p.name);
  EXPECT_EQ(back.options[1].code, 18446744073709551615ull);
}

TEST(PresetAccessors, FirstOccurrenceWins) {
  Preset p;
  // Code 1 occurs twice to show which one is used, and 4294967295 is above the signed 32-bit
  // range, so it needs the unsigned getter.
  p.options = {PresetOption{1, "10"}, PresetOption{2, "x"}, PresetOption{1, "11"}, PresetOption{3, "4294967295"}};
  EXPECT_EQ(p.intValue(1, 0), 10);
  // The default 5 is for a missing code only. Code 2 is present with the text "x", so the result
  // is 0.
  EXPECT_EQ(p.intValue(2, 5), 0) << "text that is not a number reads as 0";
  EXPECT_EQ(p.intValue(9, 5), 5);
  EXPECT_EQ(p.uintValue(3, 0), 4294967295u);
  EXPECT_EQ(p.uintValue(9, 77u), 77u);
  EXPECT_EQ(p.value(2, "d"), "x");
  EXPECT_EQ(p.value(9, "d"), "d");

  p.setInt(1, -7);
  EXPECT_EQ(p.options[0].value, "-7");
  EXPECT_EQ(p.options[2].value, "11") << "only the first occurrence is overwritten";
  // Code 4 is not in the list yet, so setting it appends a fifth option.
  p.setUInt(4, 4000000000u);
  ASSERT_EQ(p.options.size(), 5);
  EXPECT_EQ(p.options[4].code, 4u);
  EXPECT_EQ(p.options[4].value, "4000000000");
  p.setValue(2, "y");
  EXPECT_EQ(p.options[1].value, "y");
  EXPECT_EQ(p.options.size(), 5);
}

QList<Preset> named(std::initializer_list<const char*> names) {
  QList<Preset> list;
  for (const char* n : names) {
    Preset p;
    p.name = QString::fromUtf8(n);
    list.append(p);
  }
  return list;
}

// A trailing number in parentheses is removed first, then the lowest free number from 1 up is
// added. "A (9)" becomes "A"; 1 and 2 are taken, so the result is "A (3)", and the existing 4
// plays no part.
TEST(UniqueName, NumbersTheName) {
  struct Case {
    QList<Preset> list;
    const char* name;
    const char* expected;
  } cases[] = {
      {named({}), "Portrait", "Portrait (1)"},
      {named({"Portrait (1)"}), "Portrait", "Portrait (2)"},
      {named({"Portrait (1)"}), "Portrait (1)", "Portrait (2)"},
      {named({"Portrait (1)"}), "Portrait (ab)", "Portrait (2)"},
      {named({}), "Portrait (123)", "Portrait (1)"},
      {named({}), "Portrait (1234)", "Portrait (1234) (1)"},  // four characters are not numbering
      {named({}), "Portrait(1)", "Portrait(1) (1)"},          // no blank before the parenthesis
      {named({"portrait (1)"}), "Portrait", "Portrait (1)"},  // case-sensitive
      {named({}), " (1)", " (1) (1)"},                        // under five characters: kept whole
      {named({}), "x (1)", "x (1)"},                          // five: stripped, then numbered again
      {named({"A (1)", "A (2)", "A (4)"}), "A (9)", "A (3)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(uniqueName(c.list, QString::fromUtf8(c.name)).toStdString(), c.expected) << c.name;
}

TEST(UniqueName, GivesUpAfterAThousand) {
  QList<Preset> list;
  // Takes every number from 1 to 1000, the whole range that is tried.
  for (int i = 1; i <= 1000; ++i) {
    Preset p;
    p.name = QStringLiteral("Portrait (%1)").arg(i);
    list.append(p);
  }
  EXPECT_EQ(uniqueName(list, "Portrait (5)"), "Portrait (5) [?]");
  // Index 999 holds "Portrait (1000)", since the numbering starts at 1. With it gone the last
  // number tried is free, which shows that 1000 itself is still in range.
  list.removeAt(999);
  EXPECT_EQ(uniqueName(list, "Portrait"), "Portrait (1000)");
}

}  // namespace
