#include "engine/SettingsFile.h"

#include <algorithm>

namespace Tavro {

namespace {

bool isUnder(const QString& key, const QString& prefix) {
  return prefix.isEmpty() || key == prefix || key.startsWith(prefix + QLatin1Char('/'));
}

// The GPU start-up's guard, under whatever group the run's product has.
bool isCrashGuard(const QString& key) {
  static const QString kGuard = QStringLiteral("InitOK");
  return key == kGuard || key.endsWith(QLatin1Char('/') + kGuard);
}

}  // namespace

bool SettingsFile::fileHolds(const QString& key, const QVariant& value) const {
  return m_file.contains(key) && m_file.value(key) == value;
}

QVariant SettingsFile::value(const QString& key, const QVariant& defaultValue) const {
  const auto held = m_held.find(key);
  if (held == m_held.end()) return m_file.value(key, defaultValue);
  return held->second ? *held->second : defaultValue;
}

bool SettingsFile::contains(const QString& key) const {
  const auto held = m_held.find(key);
  return held == m_held.end() ? m_file.contains(key) : held->second.has_value();
}

void SettingsFile::setValue(const QString& key, const QVariant& value) {
  // A value the file holds already needs no write.
  if (fileHolds(key, value))
    m_held.erase(key);
  else
    m_held[key] = value;
}

void SettingsFile::remove(const QString& key) {
  const QString prefix = trimSlashes(key);
  for (auto it = m_held.begin(); it != m_held.end();)
    it = isUnder(it->first, prefix) ? m_held.erase(it) : std::next(it);
  for (const QString& k : m_file.allKeys())
    if (isUnder(k, prefix)) m_held[k] = std::nullopt;
}

void SettingsFile::clear() {
  remove(QString());
}

QStringList SettingsFile::allKeys() const {
  QStringList keys;
  for (const QString& k : m_file.allKeys()) {
    const auto held = m_held.find(k);
    if (held == m_held.end() || held->second) keys << k;
  }
  for (const auto& [k, v] : m_held)
    if (v && !m_file.contains(k)) keys << k;
  return keys;
}

template <class Pick>
bool SettingsFile::write(Pick pick) {
  bool changed = false;
  for (auto it = m_held.begin(); it != m_held.end();) {
    if (!pick(it->first)) {
      ++it;
      continue;
    }
    const std::optional<QVariant>& v = it->second;
    if (v && !fileHolds(it->first, *v)) {
      m_file.setValue(it->first, *v);
      changed = true;
    } else if (!v && m_file.contains(it->first)) {
      m_file.remove(it->first);
      changed = true;
    }
    it = m_held.erase(it);
  }
  // The file's store writes a new file and renames it over the old one,
  // under the file's lock: another engine never reads half a file.
  if (changed) m_file.sync();
  return changed;
}

void SettingsFile::sync() {
  write(isCrashGuard);
}

bool SettingsFile::save() {
  return saveUnder(QString());
}

bool SettingsFile::saveUnder(const QString& key) {
  const QString prefix = trimSlashes(key);
  return write([&prefix](const QString& k) { return isUnder(k, prefix); });
}

}  // namespace Tavro
