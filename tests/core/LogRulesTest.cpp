/*
 * Follows log rules from their text to their effect on a logging category. LogRuleText::parse()
 * turns text into an ordered LogRules list, reduce() drops the rules that change nothing, and
 * apply() switches the levels of a QLoggingCategory. Order carries meaning throughout: of the
 * rules that match a name the last one decides, which is why the tests append their own rules
 * after defaults(). Rules are compared in their normalized text form. readFile() gives back rule
 * text split into a common and a product part, not parsed rules.
 */
#include "core/LogRules.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

using namespace Tavro;

namespace {

QByteArrayList texts(const LogRules& rules) {
  QByteArrayList out;
  for (const LogRule& r : rules) out << r.text();
  return out;
}

// For text that is meant to parse without errors. The check is not fatal, so the rules that did
// parse are returned even after a failure.
LogRules rulesFrom(const QByteArray& text) {
  LogRules rules;
  QString errors;
  LogRuleText::parse(text, rules, errors);
  EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
  return rules;
}

TEST(LogRule, Parse) {
  // Synonyms come back as the level's main name: true as debug; false, off and none as fatal.
  // Level names are case-sensitive and must match in full. A single star is allowed, as the last
  // character of the name, which rules out "lib*.ds", "*lib" and "**".
  const struct {
    const char* segment;
    const char* text;  // null: rejected
  } rows[] = {
      {"lib.ds=debug", "lib.ds=debug"},
      {"lib.ds=true", "lib.ds=debug"},
      {"lib.ds=info", "lib.ds=info"},
      {"lib.ds=warning", "lib.ds=warning"},
      {"lib.ds=critical", "lib.ds=critical"},
      {"lib.ds=fatal", "lib.ds=fatal"},
      {"lib.ds=false", "lib.ds=fatal"},
      {"lib.ds=off", "lib.ds=fatal"},
      {"lib.ds=none", "lib.ds=fatal"},
      {"  lib.ds\t=  info ", "lib.ds=info"},
      {"lib.*=debug", "lib.*=debug"},
      {"*=warning", "*=warning"},
      {"lib.ds=Debug", nullptr},
      {"lib.ds", nullptr},
      {"a=b=c", nullptr},
      {"=debug", nullptr},
      {"lib.ds=", nullptr},
      {"lib*.ds=info", nullptr},
      {"*lib=info", nullptr},
      {"**=info", nullptr},
      {"lib.ds=information", nullptr},
      {"   ", nullptr},
  };
  for (const auto& row : rows) {
    auto rule = LogRule::parse(row.segment);
    if (!row.text) {
      EXPECT_FALSE(rule.has_value()) << row.segment;
    } else {
      ASSERT_TRUE(rule.has_value()) << row.segment;
      EXPECT_EQ(rule->text(), QByteArray(row.text)) << row.segment;
    }
  }
  auto exact = LogRule::parse("lib.ds=info");
  EXPECT_EQ(exact->kind, LogRule::Exact);
  EXPECT_EQ(exact->level, QtInfoMsg);
  // A lone star is a prefix rule with nothing before the star, so it matches any category.
  auto all = LogRule::parse("*=debug");
  EXPECT_EQ(all->kind, LogRule::Prefix);
  EXPECT_TRUE(all->pattern.isEmpty());
}

TEST(LogRuleText, BadSegmentsAreReportedAndSkipped) {
  LogRules rules;
  QString errors;
  // Semicolon and newline both separate segments. Six of the seven are refused, and the good one
  // at the end shows that parsing goes on after an error.
  LogRuleText::parse("lib.ds=Debug;lib.ds;a=b=c\n=debug;lib*.ds=info;*lib=info;lib.gui=info", rules, errors);
  EXPECT_EQ(texts(rules), QByteArrayList({"lib.gui=info"}));
  EXPECT_EQ(errors, "Logger ERROR: LogRule::parse() failed on \"lib.ds=Debug\""
                    "Logger ERROR: LogRule::parse() failed on \"lib.ds\""
                    "Logger ERROR: LogRule::parse() failed on \"a=b=c\""
                    "Logger ERROR: LogRule::parse() failed on \"=debug\""
                    "Logger ERROR: LogRule::parse() failed on \"lib*.ds=info\""
                    "Logger ERROR: LogRule::parse() failed on \"*lib=info\"");
}

TEST(LogRuleText, CommentsAndSeparators) {
  EXPECT_EQ(texts(rulesFrom("lib.ds = info # note")), QByteArrayList({"lib.ds=info"}));
  EXPECT_EQ(texts(rulesFrom("# everything is a comment; lib.ds=info")), QByteArrayList());
  EXPECT_EQ(texts(rulesFrom(";;lib.ds=info;\n\nlib.dv=off;")), QByteArrayList({"lib.ds=info", "lib.dv=fatal"}));
  // Without "#" nothing is trimmed, so a blank segment is an error.
  LogRules rules;
  QString errors;
  LogRuleText::parse("lib.ds=info; ", rules, errors);
  EXPECT_EQ(texts(rules), QByteArrayList({"lib.ds=info"}));
  EXPECT_EQ(errors, "Logger ERROR: LogRule::parse() failed on \" \"");
}

TEST(LogRuleText, Reduce) {
  const QByteArrayList defaults = {"*=critical", "qt*=info", "qt.widgets.painting=critical",
                                   "qt.qpa.backingstore=critical"};
  // reduce() works in both directions: a later rule removes earlier ones it covers, and a rule
  // goes when what stands before it already gives that level. With "qt.widgets.painting=info" both
  // happen: it replaces the default for the same name, then falls itself because "qt*=info" says
  // the same.
  const struct {
    const char* extra;
    QByteArrayList reduced;
  } rows[] = {
      {"", defaults},
      {"*=debug", {"*=debug"}},  // covers every default
      {"lib.*=debug;lib.ds=warning", defaults + QByteArrayList{"lib.*=debug", "lib.ds=warning"}},
      {"lib.ds=critical", defaults},  // repeats the empty prefix's level
      {"lib.ds=info;lib.ds=warning", defaults + QByteArrayList{"lib.ds=warning"}},
      {"qt.core=info", defaults},
      // A later "qt" rule decides for the repaint trace too.
      {"qt*=warning;qt.x=info", {"*=critical", "qt*=warning", "qt.x=info"}},
      {"lib.ds=warning;lib.*=info", defaults + QByteArrayList{"lib.*=info"}},
      // Named at the level "qt" gives: the default quieting goes, the rule too.
      {"qt.widgets.painting=info", {"*=critical", "qt*=info", "qt.qpa.backingstore=critical"}},
  };
  for (const auto& row : rows) {
    LogRules rules = LogRuleText::defaults();
    for (const LogRule& r : rulesFrom(row.extra)) rules.push_back(r);
    LogRuleText::reduce(rules);
    EXPECT_EQ(texts(rules), row.reduced) << row.extra;
  }
}

struct Enabled {
  bool debug, info, warning, critical;
  bool operator==(const Enabled& o) const {
    return debug == o.debug && info == o.info && warning == o.warning && critical == o.critical;
  }
};

Enabled enabledFor(const LogRules& rules, const char* name) {
  // The defaults hold "*=critical", so any name finds a rule there, and the four flags come from
  // the rules and not from what Qt set when the category was constructed.
  QLoggingCategory category(name);
  LogRuleText::apply(rules, &category);
  return {category.isDebugEnabled(), category.isInfoEnabled(), category.isWarningEnabled(),
          category.isCriticalEnabled()};
}

TEST(LogRuleText, FilterLastMatchDecides) {
  LogRules rules = LogRuleText::defaults();
  for (const LogRule& r : rulesFrom("lib.*=debug;lib.ds=warning;lib.off=off")) rules.push_back(r);
  LogRuleText::reduce(rules);
  // lib.ds.sub and qt.widgets.paintingx test where an exact rule ends: neither is touched by the
  // rule for the shorter name, so "lib.*" and "qt*" decide.
  const struct {
    const char* category;
    Enabled enabled;
  } rows[] = {
      {"lib.ds", {false, false, true, true}},
      {"lib.dv", {true, true, true, true}},
      {"lib.off", {false, false, false, false}},
      {"qt.gui", {false, true, true, true}},
      {"other", {false, false, false, true}},
      {"lib.ds.sub", {true, true, true, true}},
      {"qt.widgets.painting", {false, false, false, true}},
      {"qt.qpa.backingstore", {false, false, false, true}},
      {"qt.widgets.paintingx", {false, true, true, true}},
  };
  for (const auto& row : rows) EXPECT_EQ(enabledFor(rules, row.category), row.enabled) << row.category;

  // A rule that names the repaint trace decides for it.
  LogRules named = LogRuleText::defaults();
  for (const LogRule& r : rulesFrom("qt.widgets.painting=debug")) named.push_back(r);
  LogRuleText::reduce(named);
  EXPECT_EQ(enabledFor(named, "qt.widgets.painting"), (Enabled{true, true, true, true}));
  EXPECT_EQ(enabledFor(named, "qt.qpa.backingstore"), (Enabled{false, false, false, true}));

  // No rule matches: the caller hands the category on.
  LogRules only = rulesFrom("lib.ds=debug");
  QLoggingCategory other("lib.dv");
  EXPECT_FALSE(LogRuleText::apply(only, &other));
  QLoggingCategory ds("lib.ds");
  EXPECT_TRUE(LogRuleText::apply(only, &ds));
}

TEST(LogRuleText, RulesFileSections) {
  Tavro::Test::TempDir dir;
  const QString path = QString::fromStdString(dir.file("LogRules.txt"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Text before the first header and under [other] is dropped. Headers are read without regard to
  // case or to blanks inside the brackets, and a section may occur twice: both [common] parts are
  // gathered in file order.
  f.write("lib.early=debug\n"
          "[other]\n"
          "lib.other=debug\n"
          "[common]   # the shared part\n"
          "  lib.ds=warning  # note\n"
          "\n"
          "# lib.hidden=debug\n"
          "lib.\xe9=info\n"
          "[ BRISEL ]\n"
          "lib.dv=info\n"
          "[Common]\n"
          "lib.doc=off\n");
  f.close();
  QString errors;
  const auto rules = LogRuleText::readFile(path, errors);
  EXPECT_TRUE(errors.isEmpty());
  // Lines are trimmed, stripped of comments and closed with a semicolon, ready for parse(). The
  // lone byte E9 is read as Latin-1 and comes back as the two UTF-8 bytes C3 A9.
  EXPECT_EQ(rules.common, QByteArray("lib.ds=warning;lib.\xc3\xa9=info;lib.doc=off;"));
  EXPECT_EQ(rules.product, QByteArray("lib.dv=info;"));

  // Absent: nothing, no error. Present but unreadable: an error note.
  const auto none = LogRuleText::readFile(QString::fromStdString(dir.file("missing.txt")), errors);
  EXPECT_TRUE(none.common.isEmpty());
  EXPECT_TRUE(errors.isEmpty());
  // Root may read a file whatever its mode, so the open would succeed there.
  if (::geteuid() != 0) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
    LogRuleText::readFile(path, errors);
    EXPECT_EQ(errors, "Error opening \"" + path + "\"\n");
  }
}

}  // namespace
