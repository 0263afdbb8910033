#pragma once
// The engine's user settings over the settings file that every engine of
// the account shares. A process writes only what it changed, merged into
// the file as it is at that moment: each write takes the file's lock, reads
// the file again, puts this process's changes on it and renames a new file
// into place. A value set back to what this process last saw in the file
// is no change, so another process's newer value of it stays.
//
// Changes are held in memory; save() writes them when the run ends, and a
// run that changed nothing does not write at all. sync() writes only the
// crash guards ("InitOK" in any group) at once: a guard armed before a
// step that may crash must be in the file when the process dies there.
// Nothing is forced to the disk for them: a crash of the process cannot
// lose a file already renamed into place. What the user would lose with a
// process that dies (the presets) is written when it changes, by update().

#include "core/ISettings.h"

#include <map>
#include <optional>
#include <set>

namespace Tavro {

class SettingsLock;

class SettingsFile : public ISettings {
public:
  // The values of the settings files below the user's one (the maker's and
  // the system's), read when a key is missing from it.
  using Fallbacks = std::map<QString, QVariant>;

  // The store of the file at path; the file is read now.
  explicit SettingsFile(const QString& path, Fallbacks fallbacks = {});
  // A store with no file: values live in memory only, and every write that
  // has something to write fails with the reason.
  static SettingsFile inMemory(const QString& reason, Fallbacks fallbacks = {});

  void clear() override;
  // Writes the held crash guards that differ from the file's, at once.
  void sync() override;
  int status() const override { return m_lastError.isEmpty() ? 0 : 1; }
  bool isWritable() const override { return !m_path.isEmpty(); }
  QString group() const override { return QString(); }
  bool hasKeys() const override { return !allKeys().isEmpty(); }
  QStringList allKeys() const override;
  void setValue(const QString& key, const QVariant& value) override;
  // A value this process chose by itself, not one the user asked for (the
  // start-up's language): held like any other, but written only while the
  // file still holds for the key what this process first read there, so
  // that another process's change of it meanwhile wins. A later setValue()
  // or remove() of the key is an ordinary change again.
  void setDefault(const QString& key, const QVariant& value);
  // Records what the reader got for a key the file lacks (its default).
  QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const override;
  // The key and every key below it that this process saw in the file or set.
  void remove(const QString& key) override;
  bool contains(const QString& key) const override;
  // Under the lock: the file read again, change run on it and what it set
  // or removed written at once, forced to the disk as the user's own work;
  // false, with those changes held, when they could not be written. change
  // must not write this store itself.
  bool update(const std::function<void(ISettings&)>& change) override;
  QString lastWriteError() const override { return m_lastError; }

  // Writes the held values that differ from the file's in one write, and
  // removes what was removed; true when it wrote.
  bool save();
  // The same for the key and the keys below it only; the other held values
  // stay held.
  bool saveUnder(const QString& key);

  const QString& path() const { return m_path; }
  // The first write failure since the last call that was not said before,
  // empty when none was.
  QString takeProblem();

private:
  class Transaction;
  struct Slot {
    QVariant value;
    QByteArray text;  // as the file holds it
  };
  using Values = std::map<QString, Slot>;
  using Changes = std::map<QString, std::optional<QVariant>>;  // no value: removed

  SettingsFile() = default;
  std::optional<QVariant> known(const QString& key) const;
  // Whether text is what this process read for the key: what it last saw in
  // the file, or for a key the file lacked, a default it read.
  bool isWhatItRead(const QString& key, const QByteArray& text) const;
  // Why the file may not be written (no write permission on it or its
  // folder); empty when it may.
  QString whyReadOnly() const;
  // The default values whose file text changed since this process read it:
  // no longer held, the file's own value shown instead.
  void dropOvertakenDefaults(Changes& picked);
  // Takes the lock and reads the file into m_disk; false, with the reason,
  // when either fails.
  bool lockAndRead(std::optional<SettingsLock>& lock, QString& error);
  // Puts the changes on m_disk and, when that changes it, writes it by a
  // new file renamed into place; under the lock. wrote tells which.
  bool writeChanges(const Changes& changes, bool durable, bool& wrote);
  template <class Pick>
  bool write(Pick pick);
  void fail(const QString& why);

  QString m_path;
  QString m_unstored;  // why there is no file
  Fallbacks m_fallbacks;
  Values m_disk;  // the file as last read or written
  // What this process last saw in the file or wrote there, per key (no
  // text: absent); a key missing here was absent when the file was first
  // read. A held value equal to it is no change of this process's.
  std::map<QString, std::optional<QByteArray>> m_seen;
  Changes m_held;
  // The texts this process read for a key while the file lacked it.
  mutable std::map<QString, std::set<QByteArray>> m_readAbsent;
  std::set<QString> m_defaults;  // held values set by setDefault()
  std::set<QString> m_said;      // the write failures already said
  QString m_lastError;
  QString m_problem;
};

}  // namespace Tavro
