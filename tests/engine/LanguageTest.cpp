/*
 * Pins how a language code is chosen, using tables of inputs and expected answers. One table sets
 * four locale variables and reads back a single code; another passes a request, a forced code and
 * a list text to the resolver. The remaining tests check the table of known languages, the
 * decoding of list bytes and the name made for a catalogue. Each function is tested on its own, so
 * the environment's answer is not handed on to the resolver here. In both tables "en" is the
 * fallback.
 */
#include "engine/Language.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QByteArray>

using Tavro::Test::ScopedEnv;

// Readable failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}
namespace Language = Tavro::Language;

namespace {

// Holds every known code, in an order that parts from the initial list's after "es": position 4 is
// "it" here but "ru" there. The digit rows can therefore tell which of the two lists is counted.
const char* const kFullList = "en de fr es it pt jp ru cn";

TEST(Language, FromEnvironment) {
  const struct {
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
  } rows[] = {
      {nullptr, nullptr, nullptr, nullptr, "en"},
      {nullptr, nullptr, nullptr, "de_DE.UTF-8", "de"},
      {nullptr, nullptr, nullptr, "C", "en"},
      {nullptr, nullptr, nullptr, "de", "en"},
      {nullptr, nullptr, nullptr, "C.UTF-8", "en"},
      {nullptr, nullptr, nullptr, "pt_BR", "pt"},
      {nullptr, nullptr, nullptr, "ru_RU@euro", "ru"},
      // Order: LANGUAGE, LC_ALL, LC_MESSAGES, LANG.
      {"fr_FR", "it_IT", "es_ES", "de_DE", "fr"},
      {nullptr, "it_IT", "es_ES", "de_DE", "it"},
      {nullptr, nullptr, "es_ES", "de_DE", "es"},
      // A variable without the form is skipped, not taken as the answer.
      {"de", "C", "POSIX", "es_ES.UTF-8", "es"},
      {"", nullptr, nullptr, "it_IT", "it"},
      {"fr_FR:en", nullptr, nullptr, "de_DE", "fr"},
      {"fr:en", nullptr, nullptr, "de_DE", "de"},
      // Case and separator are part of the form.
      {nullptr, nullptr, nullptr, "De_DE", "en"},
      {nullptr, nullptr, nullptr, "de_de", "en"},
      {nullptr, nullptr, nullptr, "de-DE", "en"},
      {nullptr, nullptr, nullptr, "de_D", "en"},
      {nullptr, nullptr, nullptr, "\xc3\xa9t_DE", "en"},
      // Japanese and Chinese locales name the list's "jp" and "cn".
      {nullptr, nullptr, nullptr, "ja_JP.UTF-8", "jp"},
      {nullptr, nullptr, nullptr, "zh_CN.UTF-8", "cn"},
      {nullptr, "zh_TW", nullptr, "de_DE", "cn"},
      {"ja_JP", nullptr, nullptr, nullptr, "jp"},
  };
  for (const auto& row : rows) {
    // All four variables are given for each row, so the machine's own locale does not decide a
    // result. The objects need names: a temporary would be destroyed at the end of its own line,
    // before the call below.
    ScopedEnv a("LANGUAGE", row.language);
    ScopedEnv b("LC_ALL", row.lcAll);
    ScopedEnv c("LC_MESSAGES", row.lcMessages);
    ScopedEnv d("LANG", row.lang);
    // Streaming a null char pointer is not allowed, hence the "-" in its place.
    EXPECT_EQ(Language::fromEnvironment(), QString(row.expected))
        << (row.language ? row.language : "-") << " " << (row.lcAll ? row.lcAll : "-") << " "
        << (row.lcMessages ? row.lcMessages : "-") << " " << (row.lang ? row.lang : "-");
  }
}

TEST(Language, Resolve) {
  const QString initial = Language::defaultAvailable();
  // The digit rows rest on this exact order, counted from 0: "4" gives "ru" and "7" gives "jp".
  // Reordering the list changes what a digit means.
  EXPECT_EQ(initial, "en de fr es ru it pt jp");
  const struct {
    const char* requested;
    const char* forced;
    QString available;
    const char* expected;
  } rows[] = {
      {"de", "", kFullList, "de"},
      {"DE", "", kFullList, "de"},
      {"cn", "", kFullList, "cn"},
      {"cn", "", initial, "en"},  // not in the initial list
      // Digits are positions in the initial list.
      {"0", "", kFullList, "en"},
      {"1", "", kFullList, "de"},
      {"2", "", kFullList, "fr"},
      {"3", "", kFullList, "es"},
      {"4", "", kFullList, "ru"},
      {"5", "", kFullList, "it"},
      {"6", "", kFullList, "pt"},
      {"7", "", kFullList, "jp"},
      {"8", "", kFullList, "en"},
      {"9", "", kFullList, "en"},
      {"44", "", kFullList, "en"},
      {"sp", "", kFullList, "es"},
      {"SP", "", kFullList, "es"},
      {"xx", "", kFullList, "en"},
      {"", "", kFullList, "en"},
      // Only whole codes of the list count.
      {"e", "", kFullList, "en"},
      {"n d", "", kFullList, "en"},
      {"en de", "", kFullList, "en"},
      {"ru", "", "en de\nru\n", "ru"},
      // A forced language wins over the request.
      {"de", "fr", "fr", "fr"},
      {"", "fr", "fr", "fr"},
      {"de", "xx", "xx", "xx"},
      {"de", "4", "4", "en"},  // a forced digit maps to a code the list lacks
  };
  // The last row traced: the forced "4" becomes "ru", the list "4" does not hold it, so "en" comes
  // out. The forced "xx" is in its list "xx" and is returned, although it is no known language.
  for (const auto& row : rows)
    EXPECT_EQ(Language::resolve(row.requested, row.forced, row.available), QString(row.expected))
        << "'" << row.requested << "' forced '" << row.forced << "' in '" << row.available.toStdString() << "'";
}

TEST(Language, KnownLanguagesInBoxOrder) {
  const char* const expected[][2] = {
      {"en", "English"},   {"de", "Deutsch"}, {"fr", "Français"}, {"es", "Español"}, {"it", "Italiano"},
      {"pt", "Português"}, {"jp", "日本語"},  {"cn", "简体中文"}, {"ru", "Русский"},
  };
  // Has to be fatal, since the loop indexes up to 8 and would read past the end of a shorter
  // table.
  ASSERT_EQ(Language::known().size(), 9u);
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_STREQ(Language::known()[i].code, expected[i][0]);
    EXPECT_EQ(QString::fromUtf8(Language::known()[i].displayName), QString::fromUtf8(expected[i][1]));
  }
}

TEST(Language, ListTextAndCatalogueName) {
  EXPECT_EQ(Language::listFromBytes("en de fr"), "en de fr");
  // The explicit length 8 keeps the zero byte and the "ru" after it. Built from the bare literal,
  // the array would already end at "en de" and the cut would go untested.
  EXPECT_EQ(Language::listFromBytes(QByteArray("en de\0ru", 8)), "en de");
  EXPECT_EQ(Language::listFromBytes(QByteArray("\0en", 3)), "");
  EXPECT_EQ(Language::listFromBytes("d\xe9"), QString::fromUtf8("dé"));  // Latin-1
  EXPECT_EQ(Language::catalogueName("Brisel"), "brisel");
  EXPECT_EQ(Language::catalogueName("Quick Fix Pro"), "quick_fix_pro");
}

}  // namespace
