#pragma once
// The engine's user settings as its stores see them, over the settings
// file: changes are held in memory, and save() writes the file once with
// those that differ from it, so a run writes the file at most once and a
// run that changes nothing does not write it at all. Many engines share
// one file: each write takes its lock and is forced to the disk, which
// for a batch run's few settings costs more than the rest of its start.
//
// sync() writes only the crash guards ("InitOK" in any group): a guard
// armed before a step that may crash must be in the file when the process
// dies there, so the next start finds it. Every other held value is the
// store's for every read and goes to the file when the run ends (save()).
// What the user would lose with a process that dies (the presets) is
// written when it changes (saveUnder()).

#include "core/ISettings.h"

#include <QSettings>

#include <map>
#include <optional>

namespace Tavro {

class SettingsFile : public ISettings {
public:
  explicit SettingsFile(QSettings& file) : m_file(file) {}

  void clear() override;
  // Writes the held crash guards that differ from the file's, at once.
  void sync() override;
  int status() const override { return static_cast<int>(m_file.status()); }
  bool isWritable() const override { return m_file.isWritable(); }
  QString group() const override { return m_file.group(); }
  bool hasKeys() const override { return !allKeys().isEmpty(); }
  QStringList allKeys() const override;
  void setValue(const QString& key, const QVariant& value) override;
  QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const override;
  // The key and every key below it, as the file's store removes them.
  void remove(const QString& key) override;
  bool contains(const QString& key) const override;

  // Writes the held values that differ from the file's in one write, and
  // removes what was removed; true when it wrote.
  bool save();
  // The same for the key and the keys below it only; the other held values
  // stay held.
  bool saveUnder(const QString& key);

private:
  bool fileHolds(const QString& key, const QVariant& value) const;
  // Writes the held values of the keys that pass, and forgets them; true
  // when it wrote.
  template <class Pick>
  bool write(Pick pick);

  QSettings& m_file;
  std::map<QString, std::optional<QVariant>> m_held;  // no value: removed
};

}  // namespace Tavro
