#pragma once
// The key/value store behind every user setting, and the path helpers the
// group views build their keys with. Keys are "/"-separated paths.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace Tavro {

class ISettings {
public:
  virtual ~ISettings();
  virtual void clear() = 0;
  virtual void sync() = 0;
  // The toolkit's status code; 0 for no error.
  virtual int status() const = 0;
  virtual bool isWritable() const = 0;
  virtual QString group() const = 0;
  virtual bool hasKeys() const = 0;
  virtual QStringList allKeys() const = 0;
  virtual void setValue(const QString& key, const QVariant& value) = 0;
  virtual QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const = 0;
  virtual void remove(const QString& key) = 0;
  virtual bool contains(const QString& key) const = 0;

protected:
  ISettings() = default;
  ISettings(const ISettings&) = default;
  ISettings& operator=(const ISettings&) = default;
};

// The path without any leading or trailing "/"; inner separators stay.
QString trimSlashes(const QString& path);
// trimSlashes plus one trailing "/", or empty for an empty result.
QString trimSlashesWithTrailing(const QString& path);
// Keys beginning with the prefix (compared without case), with it cut off;
// the list unchanged for an empty prefix.
QStringList keysUnder(const QStringList& keys, const QString& prefix);

}  // namespace Tavro
