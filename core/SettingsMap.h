#pragma once
// An in-memory settings store: a scratch place to gather settings (a
// recorded command's parameters) that is dropped afterwards. Keys are taken
// exactly as they come, ordered by UTF-16 code units.

#include "core/ISettings.h"

#include <map>

namespace Tavro {

class SettingsMap : public ISettings {
public:
  void clear() override;
  void sync() override {}
  int status() const override { return 0; }
  bool isWritable() const override { return true; }
  QString group() const override { return QString(); }
  bool hasKeys() const override { return !m_values.empty(); }
  QStringList allKeys() const override;
  void setValue(const QString& key, const QVariant& value) override;
  QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const override;
  // Removes every key that begins with the key as plain text; the empty key
  // removes everything.
  void remove(const QString& key) override;
  // True for a stored key and for a group with a key below it, false for a
  // mere text prefix of a key.
  bool contains(const QString& key) const override;

private:
  std::map<QString, QVariant> m_values;
};

}  // namespace Tavro
