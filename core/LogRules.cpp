/*
 * Turns logging rule text into an ordered rule list, shortens the list and applies it to Qt
 * logging categories. readFile() gathers a file's lines per section into semicolon-separated text,
 * parse() appends the rules in such text to a list that may already hold defaults(), reduce()
 * drops those without effect, and apply() sets a category's switches. The last matching rule wins,
 * so general rules belong before specific ones.
 */
#include "core/LogRules.h"

#include "core/Product.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace Tavro {

namespace {

// Severity order, which is not the order of the toolkit's values.
int severity(int32_t level) {
  // Qt numbers QtInfoMsg 4, above QtFatalMsg at 3, so comparing raw values would misplace info.
  switch (level) {
  case QtDebugMsg: return 0;
  case QtInfoMsg: return 1;
  case QtWarningMsg: return 2;
  case QtCriticalMsg: return 3;
  default: return 4;
  }
}

}  // namespace

// Blanks around both parts are dropped: " qt.* = info " becomes a Prefix rule with pattern "qt."
// at info. The level words are case-sensitive.
std::optional<LogRule> LogRule::parse(const QByteArray& segment) {
  if (segment.count('=') != 1) return std::nullopt;
  const int eq = segment.indexOf('=');
  QByteArray category = segment.left(eq).trimmed();
  const QByteArray word = segment.mid(eq + 1).trimmed();
  if (category.isEmpty() || word.isEmpty()) return std::nullopt;

  LogRule rule;
  if (word == "true" || word == "debug")
    rule.level = QtDebugMsg;
  else if (word == "info")
    rule.level = QtInfoMsg;
  else if (word == "warning")
    rule.level = QtWarningMsg;
  else if (word == "critical")
    rule.level = QtCriticalMsg;
  else if (word == "fatal" || word == "false" || word == "off" || word == "none")
    rule.level = QtFatalMsg;
  else
    return std::nullopt;

  // A star is accepted only at the end; "*" alone leaves an empty prefix, which matches every
  // category, and "a*b" is refused.
  const int stars = category.count('*');
  if (stars == 0) {
    rule.kind = Exact;
  } else if (stars == 1 && category.endsWith('*')) {
    rule.kind = Prefix;
    category.chop(1);
  } else {
    return std::nullopt;
  }
  rule.pattern = category;
  return rule;
}

bool LogRule::matches(const char* category) const {
  if (kind == Exact) return pattern == category;
  // The prefix is plain text, not a dotted component: "qt" matches "qtx" as well as "qt.qpa".
  if (kind == Prefix) return pattern.isEmpty() || std::strncmp(category, pattern.constData(), pattern.size()) == 0;
  return false;
}

// True when each category the other rule matches is matched here too: "qt*" covers "qt.qpa*" and
// the exact "qt", while an exact "qt" covers just itself.
bool LogRule::covers(const LogRule& other) const {
  if (kind == Prefix && other.pattern.size() >= pattern.size() && other.pattern.startsWith(pattern)) return true;
  return kind == other.kind && pattern == other.pattern;
}

QByteArray LogRule::text() const {
  QByteArray t = pattern;
  if (kind == Prefix) t += '*';
  t += '=';
  t += LogRuleText::levelName(level);
  return t;
}

namespace LogRuleText {

const char* levelName(int32_t level) {
  switch (level) {
  case QtDebugMsg: return "debug";
  case QtInfoMsg: return "info";
  case QtWarningMsg: return "warning";
  case QtCriticalMsg: return "critical";
  case QtFatalMsg: return "fatal";
  default: return "<error>";
  }
}

const char* const kRepaintTraceCategories[] = {"qt.widgets.painting", "qt.qpa.backingstore"};

LogRules defaults() {
  LogRules rules;
  rules.push_back({QByteArray(), QtCriticalMsg, LogRule::Prefix});
  rules.push_back({QByteArrayLiteral("qt"), QtInfoMsg, LogRule::Prefix});
  // The toolkit's repaint trace logs a line per widget per repaint at info;
  // under "qt" at info it grew the log by megabytes a session. Any later
  // rule that matches these categories still decides for them.
  for (const char* trace : kRepaintTraceCategories) rules.push_back({QByteArray(trace), QtCriticalMsg, LogRule::Exact});
  return rules;
}

void parse(const QByteArray& input, LogRules& rules, QString& errors) {
  QByteArray text = input;
  const int hash = text.indexOf('#');
  if (hash >= 0) {
    text = text.left(hash).trimmed();
    if (text.isEmpty()) return;
  }
  int start = 0;
  while (start <= text.size()) {
    int end = start;
    while (end < text.size() && text.at(end) != ';' && text.at(end) != '\n') ++end;
    const QByteArray segment = text.mid(start, end - start);
    if (!segment.isEmpty()) {
      if (auto rule = LogRule::parse(segment))
        rules.push_back(*rule);
      else
        errors += QStringLiteral("Logger ERROR: LogRule::parse() failed on \"") + QString::fromUtf8(segment) +
                  QLatin1Char('"');
    }
    start = end + 1;
  }
}

FileRules readFile(const QString& path, QString& errors) {
  FileRules result;
  if (path.isEmpty()) return result;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    // A missing file is normal and stays silent; one that exists but cannot be opened is reported.
    if (QFileInfo::exists(path)) errors += QStringLiteral("Error opening \"") + path + QStringLiteral("\"\n");
    return result;
  }
  const QString product = QString::fromLatin1(productName).toLower().remove(QLatin1Char(' '));
  enum { None, Common, Product } section = None;
  while (!file.atEnd()) {
    QByteArray line = file.readLine();
    const int hash = line.indexOf('#');
    if (hash >= 0) line.truncate(hash);
    line = line.trimmed();
    if (line.isEmpty()) continue;
    if (line.startsWith('[') && line.endsWith(']')) {
      const QString name = QString::fromLatin1(line.mid(1, line.size() - 2)).trimmed().toLower();
      section = name == QLatin1String("common") ? Common : name == product ? Product : None;
      continue;
    }
    if (section == None) continue;
    QByteArray& target = section == Common ? result.common : result.product;
    target += QString::fromLatin1(line).toUtf8();
    target += ';';
  }
  return result;
}

// Both passes leave the levels apply() sets unchanged. The second relies on the first: in
// "*=info;qt.a=debug;qt*=info" the first removes qt.a, otherwise dropping qt* as a repeat of *
// would let qt.a decide again.
void reduce(LogRules& rules) {
  // A rule that a later one covers never decides anything.
  for (size_t i = 0; i < rules.size();) {
    bool covered = false;
    for (size_t j = i + 1; j < rules.size() && !covered; ++j) covered = rules[j].covers(rules[i]);
    if (covered)
      rules.erase(rules.begin() + i);
    else
      ++i;
  }
  // A rule that only repeats the level of the nearest earlier rule covering it
  // changes nothing either.
  for (size_t i = rules.size(); i-- > 1;) {
    for (size_t j = i; j-- > 0;) {
      if (rules[j].covers(rules[i])) {
        if (rules[j].level == rules[i].level) rules.erase(rules.begin() + i);
        // Only the nearest covering rule counts: after "*=critical;qt*=info", "qt.a=critical" must
        // stay, though it repeats the level of the first.
        break;
      }
    }
  }
}

// Each match sets all four switches, so a later one fully replaces an earlier one. At warning,
// severity 2, debug and info go off and warning and critical on; at fatal all four go off. With no
// match the category is left as it was.
bool apply(const LogRules& rules, QLoggingCategory* category) {
  bool matched = false;
  const char* name = category->categoryName();
  for (const LogRule& rule : rules) {
    if (!rule.matches(name)) continue;
    matched = true;
    const int s = severity(rule.level);
    category->setEnabled(QtDebugMsg, s <= 0);
    category->setEnabled(QtInfoMsg, s <= 1);
    category->setEnabled(QtWarningMsg, s <= 2);
    category->setEnabled(QtCriticalMsg, s <= 3);
  }
  return matched;
}

}  // namespace LogRuleText

}  // namespace Tavro
