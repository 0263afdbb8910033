#pragma once
// The key/value store behind every user setting, and the path helpers the
// group views build their keys with. Keys are "/"-separated paths.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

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
  // Runs change on the store as it stands for every process that shares it
  // and stores what change set or removed at once: the file's store reads
  // the file again under its lock first, so what other processes wrote
  // meanwhile stays. False when what change did could not be stored (the
  // store then holds it in memory; lastWriteError() tells why). A store of
  // one process runs change on itself.
  virtual bool update(const std::function<void(ISettings&)>& change) {
    change(*this);
    return true;
  }
  // Why the last write failed; empty when it did not.
  virtual QString lastWriteError() const { return QString(); }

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
