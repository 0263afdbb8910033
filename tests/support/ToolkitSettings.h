#pragma once
// A settings file as the toolkit's own settings store reads it at this
// moment, the oracle of the cases that check what was written there. It
// reads a copy under a name of its own: the toolkit keeps each file it has
// read, and takes a file of the same name, size and time for the one it
// kept without reading it again.

#include "tests/support/TestSupport.h"

#include <QFile>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

namespace Tavro::Test {

class ToolkitSettings {
public:
  explicit ToolkitSettings(const QString& path) {
    static int copies = 0;
    const QString copy = QString::fromStdString(m_dir.file("copy" + std::to_string(++copies) + ".conf"));
    QFile::copy(path, copy);
    m_settings = std::make_unique<QSettings>(copy, QSettings::IniFormat);
  }
  QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const {
    return m_settings->value(key, defaultValue);
  }
  bool contains(const QString& key) const { return m_settings->contains(key); }
  QStringList allKeys() const { return m_settings->allKeys(); }

private:
  TempDir m_dir;
  std::unique_ptr<QSettings> m_settings;
};

}  // namespace Tavro::Test
