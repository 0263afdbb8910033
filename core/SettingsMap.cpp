#include "core/SettingsMap.h"

namespace Tavro {

void SettingsMap::clear() {
  m_values.clear();
}

QStringList SettingsMap::allKeys() const {
  QStringList keys;
  keys.reserve(static_cast<int>(m_values.size()));
  for (const auto& entry : m_values) keys.append(entry.first);
  return keys;
}

void SettingsMap::setValue(const QString& key, const QVariant& value) {
  m_values[key] = value;
}

QVariant SettingsMap::value(const QString& key, const QVariant& defaultValue) const {
  auto it = m_values.find(key);
  return it == m_values.end() ? defaultValue : it->second;
}

void SettingsMap::remove(const QString& key) {
  if (key.isEmpty()) {
    m_values.clear();
    return;
  }
  // The keys beginning with `key` are exactly those from its lower bound up
  // to the key with its last code unit raised by one. Walking the prefix
  // gives the same range without overflowing a last unit of 0xFFFF.
  auto it = m_values.lower_bound(key);
  while (it != m_values.end() && it->first.startsWith(key)) it = m_values.erase(it);
}

bool SettingsMap::contains(const QString& key) const {
  const bool groupKey = key.endsWith(QLatin1Char('/'));
  for (auto it = m_values.lower_bound(key); it != m_values.end() && it->first.startsWith(key); ++it) {
    const QString& stored = it->first;
    if (stored.size() == key.size() || groupKey || stored.at(key.size()) == QLatin1Char('/')) return true;
  }
  return false;
}

}  // namespace Tavro
