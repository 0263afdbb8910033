#include "core/ISettings.h"

namespace Tavro {

ISettings::~ISettings() = default;

QString trimSlashes(const QString& path) {
  int begin = 0;
  int end = path.size();
  while (begin < end && path.at(begin) == QLatin1Char('/')) ++begin;
  while (end > begin && path.at(end - 1) == QLatin1Char('/')) --end;
  return path.mid(begin, end - begin);
}

QString trimSlashesWithTrailing(const QString& path) {
  QString trimmed = trimSlashes(path);
  if (!trimmed.isEmpty()) trimmed += QLatin1Char('/');
  return trimmed;
}

QStringList keysUnder(const QStringList& keys, const QString& prefix) {
  if (prefix.isEmpty()) return keys;
  QStringList result;
  for (const QString& key : keys)
    if (key.startsWith(prefix, Qt::CaseInsensitive)) result.append(key.mid(prefix.size()));
  return result;
}

}  // namespace Tavro
