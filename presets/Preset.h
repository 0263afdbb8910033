#pragma once
// A named set of filter parameters: what built-in presets, user presets in
// the settings store and preset files have in common.

#include <QList>
#include <QString>

#include <cstdint>

namespace Tavro::XmlTools {

struct PresetOption {
  quint64 code = 0;  // four-character parameter code
  QString value;     // value text in the units of the parameter tree
};

class Preset {
public:
  QString name;
  QString version;
  int32_t id = 0;
  QList<PresetOption> options;

  // Replaces name, version and options from a preset string ("{;}"/"{=}",
  // or the older ";"/"=" form). False for a malformed string.
  bool fromString(const QString& text);
  // The current string form, version "1.1".
  void toString(QString& out) const;

  // Lookups take the first option with the code; setters replace it or append.
  int32_t intValue(quint64 code, int32_t defaultValue) const;
  uint32_t uintValue(quint64 code, uint32_t defaultValue) const;
  void setInt(quint64 code, int32_t value);
  void setUInt(quint64 code, uint32_t value);
  QString value(quint64 code, const QString& defaultValue) const;
  void setValue(quint64 code, const QString& value);

private:
  const PresetOption* find(quint64 code) const;
};

// A numbered variant "name (n)" that no preset of the list bears.
QString uniqueName(const QList<Preset>& presets, const QString& name);

}  // namespace Tavro::XmlTools
