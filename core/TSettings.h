/*
 * Adapts a store class to ISettings, holding nothing but the pointer, so changes made directly on
 * the store show here too.
 */
#pragma once
// A settings store that forwards every operation to a toolkit settings
// object it does not own.

#include "core/ISettings.h"

#include <QSettings>

namespace Tavro {

template <class Store>
class TSettings : public ISettings {
public:
  // The store must be non-null and outlive this object.
  explicit TSettings(Store* store) : m_store(store) {}

  void clear() override { m_store->clear(); }
  void sync() override { m_store->sync(); }
  // For QSettings, 0 is NoError, matching what SettingsMap returns.
  int status() const override { return static_cast<int>(m_store->status()); }
  bool isWritable() const override { return m_store->isWritable(); }
  QString group() const override { return m_store->group(); }
  // QSettings lists keys below its current group only, so an open group narrows this answer.
  bool hasKeys() const override { return !m_store->allKeys().isEmpty(); }
  QStringList allKeys() const override { return m_store->allKeys(); }
  void setValue(const QString& key, const QVariant& value) override { m_store->setValue(key, value); }
  QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const override {
    return m_store->value(key, defaultValue);
  }
  void remove(const QString& key) override { m_store->remove(key); }
  bool contains(const QString& key) const override { return m_store->contains(key); }

  Store* store() const { return m_store; }

private:
  Store* m_store;
};

// Including files link to the instantiation in TSettings.cpp.
extern template class TSettings<QSettings>;

}  // namespace Tavro
