#pragma once
// Logging rules: which message types of which categories are shown. Rules
// come as text ("lib.ds=warning;lib.*=debug") from the environment and from
// the rules file; the last matching rule decides.

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace Tavro {

struct LogRule {
  enum Kind : int32_t { Exact = 0, Prefix = 1 };

  QByteArray pattern;             // category name, or a prefix of one; may be empty
  int32_t level = QtCriticalMsg;  // lowest message type still enabled
  int32_t kind = Prefix;

  // One "category=level" segment; nothing when it does not parse.
  static std::optional<LogRule> parse(const QByteArray& segment);
  bool matches(const char* category) const;
  // True when this rule decides every category `other` decides.
  bool covers(const LogRule& other) const;
  // "pattern", "*" for a prefix rule, "=" and the level name.
  QByteArray text() const;
};

using LogRules = std::vector<LogRule>;

namespace LogRuleText {

// The toolkit's categories that trace every repaint at info.
extern const char* const kRepaintTraceCategories[2];

// The empty prefix at critical, "qt" as prefix at info, then each repaint
// trace category exactly at critical.
LogRules defaults();
// Appends the rules of a rule text; each segment that fails to parse adds a
// "Logger ERROR: LogRule::parse() failed on ..." note to errors.
void parse(const QByteArray& text, LogRules& rules, QString& errors);

struct FileRules {
  QByteArray common;   // lines of [common], each followed by ";"
  QByteArray product;  // lines of the product's own section
};
// Reads a rules file; a file that exists but cannot be opened adds an
// "Error opening" note to errors.
FileRules readFile(const QString& path, QString& errors);

// Drops rules that cannot change any category's outcome.
void reduce(LogRules& rules);

// Sets the category's switches from the last matching rule; false when none
// matched.
bool apply(const LogRules& rules, QLoggingCategory* category);

const char* levelName(int32_t level);

}  // namespace LogRuleText

}  // namespace Tavro
