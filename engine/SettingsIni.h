#pragma once
// The settings file's text in the toolkit's INI layout, read and written
// whole: sections named by a key's first part, escaped keys, typed values
// ("@ByteArray(...)", "@Variant(...)", lists). Older engines read the file
// with the toolkit's own settings store, so what this writes reads back
// there as the same keys and values, and this reads whatever that wrote.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <vector>

namespace Tavro {

class SettingsIni {
public:
  struct Entry {
    QString key;  // "/"-separated
    QVariant value;
  };

  // The settings of the text in the order of their lines, each key once: a
  // later line of a key gives its value to the earlier place. Lines that
  // hold no setting (comments, lines without "=", damaged sections) are
  // passed over, as the toolkit passes over them. A typed stream of a kind
  // that carries its own counts (a list, a polygon) stays its text, written
  // back as it came: a damaged one would ask for any amount of memory.
  static std::vector<Entry> read(const QByteArray& text);
  // The entries grouped by section, sorted as the toolkit sorts them (a
  // later entry of a key wins).
  static QByteArray write(const std::vector<Entry>& entries);
  // The text a value takes after "key=": two values with the same text are
  // the same setting on the disk.
  static QByteArray valueText(const QVariant& value);
};

}  // namespace Tavro
