/*
 * Turns short keys into full store keys and passes reads and writes straight to the store, which
 * the views don't own, so it must outlive them. Every key goes through keyPrefix(), so selecting
 * an array entry redirects all later calls on that view. Array views also maintain a size key, at
 * construction or destruction.
 */
#include "core/SettingsGroup.h"

namespace Tavro {

SettingsGroupRO::SettingsGroupRO(ISettings* store, const QString& path)
    : m_store(store), m_path(trimSlashes(path)), m_prefixPath(trimSlashesWithTrailing(path)) {}

// The parent's selected entry becomes part of the path, so selecting another one later doesn't
// move the child.
SettingsGroupRO::SettingsGroupRO(const SettingsGroupRO& parent, const QString& name)
    : SettingsGroupRO(parent.m_store, parent.fullKey(name)) {}

SettingsGroupRO::~SettingsGroupRO() = default;

bool SettingsGroupRO::isWritable() const {
  return false;
}

SettingsGroupRW SettingsGroupRO::group(const QString& name) const {
  return SettingsGroupRW(m_store, fullKey(name));
}

QString SettingsGroupRO::keyPrefix() const {
  // Entry 2 of "list" gives "list/2/"; index 0 gives "list/", where the size key lives.
  if (m_isArray && m_arrayIndex > 0) return m_prefixPath + QString::number(m_arrayIndex) + QLatin1Char('/');
  return m_prefixPath;
}

QString SettingsGroupRO::fullKey(const QString& key) const {
  return keyPrefix() + trimSlashes(key);
}

QVariant SettingsGroupRO::value(const QString& key, const QVariant& defaultValue) const {
  return m_store->value(fullKey(key), defaultValue);
}

bool SettingsGroupRO::contains(const QString& key) const {
  return m_store->contains(fullKey(key));
}

QStringList SettingsGroupRO::allKeys() const {
  return keysUnder(m_store->allKeys(), keyPrefix());
}

QStringList SettingsGroupRO::childGroups() const {
  QStringList groups;
  for (const QString& key : allKeys()) {
    // "x" is a plain value and is skipped; "x/y" yields "x".
    if (key.indexOf(QLatin1Char('/'), 1) < 0) continue;
    const QString name = key.left(key.indexOf(QLatin1Char('/')));
    if (!groups.contains(name, Qt::CaseSensitive)) groups.append(name);
  }
  return groups;
}

SettingsGroupRW::SettingsGroupRW(ISettings* store, const QString& path) : SettingsGroupRO(store, path) {}

bool SettingsGroupRW::isWritable() const {
  return m_store->isWritable();
}

void SettingsGroupRW::setValue(const QString& key, const QVariant& value) {
  m_store->setValue(fullKey(key), value);
}

void SettingsGroupRW::remove(const QString& key) {
  m_store->remove(fullKey(key));
}

SettingsArrayRW::SettingsArrayRW(const SettingsGroupRO& parent, const QString& name, int size)
    : SettingsGroupRW(parent.store(), parent.fullKey(name)) {
  m_isArray = true;
  if (size >= 0) {
    setValue(QStringLiteral("size"), size);
  } else {
    remove(QStringLiteral("size"));
    m_writeSizeAtEnd = true;
  }
}

SettingsArrayRW::~SettingsArrayRW() {
  if (m_writeSizeAtEnd) {
    // With entry 3 still selected, the size would land in "list/3/size".
    m_arrayIndex = 0;
    setValue(QStringLiteral("size"), m_arrayCount);
  }
}

void SettingsArrayRW::setArrayIndex(int i) {
  m_arrayIndex = i + 1;
  // Going back to a lower entry never shrinks the count: 4 then 0 leaves 5.
  if (m_arrayCount <= i) m_arrayCount = i + 1;
}

}  // namespace Tavro
