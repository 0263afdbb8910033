#pragma once
// Views on a group of a settings store: code reads and writes short keys
// inside a group path instead of full keys. Views are small stack values that
// hold only the store pointer, the path and the array state.

#include "core/ISettings.h"

#include <cstdint>

namespace Tavro {

class SettingsGroupRW;

class SettingsGroupRO {
public:
  // An empty path is the root group, whose keys are the store's own.
  SettingsGroupRO(ISettings* store, const QString& path);
  // A read-only child at the parent's full key of the name.
  SettingsGroupRO(const SettingsGroupRO& parent, const QString& name);
  SettingsGroupRO(const SettingsGroupRO&) = default;
  SettingsGroupRO& operator=(const SettingsGroupRO&) = default;
  virtual ~SettingsGroupRO();
  virtual bool isWritable() const;

  // The writable child group at fullKey(name).
  SettingsGroupRW group(const QString& name) const;

  // The prefix path, plus the entry number and "/" for an array on an entry.
  QString keyPrefix() const;
  QString fullKey(const QString& key) const;

  QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const;
  bool contains(const QString& key) const;
  // Every key below the group, relative to it, in the store's order.
  QStringList allKeys() const;
  // The first path component of every key that has one below it, each once.
  QStringList childGroups() const;

  ISettings* store() const { return m_store; }
  const QString& path() const { return m_path; }

protected:
  ISettings* m_store;
  QString m_path;
  QString m_prefixPath;
  int32_t m_arrayIndex = 0;  // 1-based entry; 0 when none is selected
  int32_t m_arrayCount = 0;  // one more than the highest entry selected
  bool m_isArray = false;
  bool m_writeSizeAtEnd = false;
};

class SettingsGroupRW : public SettingsGroupRO {
public:
  SettingsGroupRW(ISettings* store, const QString& path);
  bool isWritable() const override;

  void setValue(const QString& key, const QVariant& value);
  // The empty key removes the whole group (the selected entry of an array);
  // in the root group it empties the store.
  void remove(const QString& key);
};

// A numbered list in the toolkit's array layout: entry i under the number
// i + 1, and a "size" key. A negative size leaves the size to the
// destructor, which writes the number of entries selected.
class SettingsArrayRW : public SettingsGroupRW {
public:
  SettingsArrayRW(const SettingsGroupRO& parent, const QString& name, int size);
  ~SettingsArrayRW() override;
  SettingsArrayRW(const SettingsArrayRW&) = delete;
  SettingsArrayRW& operator=(const SettingsArrayRW&) = delete;

  void setArrayIndex(int i);
};

}  // namespace Tavro
