/*
 * Converts a preset to and from its one-line string, gives access to its options by code, and
 * numbers names that clash. The typed getters and setters all work on the option texts, so numbers
 * are parsed at each read and formatted at each write. Lookups scan the list from the front, which
 * makes the first of several equal codes the one that counts.
 */
#include "presets/Preset.h"

#include <QStringList>

namespace Tavro::XmlTools {

namespace {

const QString kFieldSep = QStringLiteral("{;}");
const QString kKeySep = QStringLiteral("{=}");
const QString kOldFieldSep = QStringLiteral(";");
const QString kOldKeySep = QStringLiteral("=");
const QString kOldMarker = QStringLiteral(";version=1.0;");
const QString kWrittenVersion = QStringLiteral("1.1");
constexpr int kMaxNumber = 1000;

}  // namespace

// The two header fields are checked before anything is assigned, so a bad header leaves the preset
// as it was; a bad option further on returns false with the new name, version and earlier options
// already in place. The id is not touched.
bool Preset::fromString(const QString& text) {
  if (text.isEmpty()) return false;
  const bool old = text.contains(kOldMarker);
  const QString& fieldSep = old ? kOldFieldSep : kFieldSep;
  const QString& keySep = old ? kOldKeySep : kKeySep;

  // Doubled or trailing separators are skipped here, while the key splits keep empty parts so that
  // an empty name or value still counts as two parts.
  const QStringList fields = text.split(fieldSep, Qt::SkipEmptyParts);
  if (fields.size() < 2) return false;
  const QStringList nameField = fields[0].split(keySep, Qt::KeepEmptyParts);
  const QStringList versionField = fields[1].split(keySep, Qt::KeepEmptyParts);
  if (nameField.size() != 2 || nameField[0] != QLatin1String("name") || versionField.size() != 2 ||
      versionField[0] != QLatin1String("version"))
    return false;

  name = nameField[1];
  version = versionField[1];
  options.clear();
  for (int i = 2; i < fields.size(); ++i) {
    const QStringList kv = fields[i].split(keySep, Qt::KeepEmptyParts);
    // What was read so far stays: a damaged tail does not cost the head.
    if (kv.size() != 2) return false;
    // A code that is not a decimal number becomes 0 and is still stored.
    options.append(PresetOption{kv[0].toULongLong(nullptr, 10), kv[1]});
  }
  return true;
}

// The version member is not written: a preset read as 1.0 goes out as 1.1.
void Preset::toString(QString& out) const {
  // Concatenated, never through arg(): a name holding "%1" stays literal.
  out = QStringLiteral("name") + kKeySep + name + kFieldSep + QStringLiteral("version") + kKeySep + kWrittenVersion;
  for (const auto& o : options) out += kFieldSep + QString::number(o.code) + kKeySep + o.value;
}

// The pointer leads into options and is valid only until that list changes.
const PresetOption* Preset::find(quint64 code) const {
  for (const auto& o : options)
    if (o.code == code) return &o;
  return nullptr;
}

// The default covers a missing option only; a value that does not parse as an integer gives 0.
int32_t Preset::intValue(quint64 code, int32_t defaultValue) const {
  const PresetOption* o = find(code);
  return o ? o->value.toInt(nullptr, 10) : defaultValue;
}

uint32_t Preset::uintValue(quint64 code, uint32_t defaultValue) const {
  const PresetOption* o = find(code);
  return o ? o->value.toUInt(nullptr, 10) : defaultValue;
}

void Preset::setInt(quint64 code, int32_t v) {
  setValue(code, QString::number(v));
}

void Preset::setUInt(quint64 code, uint32_t v) {
  setValue(code, QString::number(v));
}

QString Preset::value(quint64 code, const QString& defaultValue) const {
  const PresetOption* o = find(code);
  return o ? o->value : defaultValue;
}

void Preset::setValue(quint64 code, const QString& v) {
  for (auto& o : options) {
    if (o.code == code) {
      o.value = v;
      return;
    }
  }
  options.append(PresetOption{code, v});
}

// The lowest free number is taken, and the bare name is never returned, even when free: "Soft"
// becomes "Soft (1)", and "Soft (2)" also restarts from "Soft".
QString uniqueName(const QList<Preset>& presets, const QString& name) {
  QStringList names;
  names.reserve(presets.size());
  for (const auto& p : presets) names.append(p.name);

  // Strip a trailing " (x)", " (xx)" or " (xxx)" so that numbering a
  // numbered name does not nest.
  QString base = name;
  const int n = name.size();
  // At least five characters leave one for the base. What stands in the parentheses is not checked
  // for digits, so "Blur (HQ)" is cut to "Blur" too.
  if (n >= 5 && name.endsWith(QLatin1Char(')'))) {
    if (name[n - 4] == QLatin1Char(' ') && name[n - 3] == QLatin1Char('('))
      base = name.left(n - 4);
    else if (n >= 6 && name[n - 5] == QLatin1Char(' ') && name[n - 4] == QLatin1Char('('))
      base = name.left(n - 5);
    else if (n >= 7 && name[n - 6] == QLatin1Char(' ') && name[n - 5] == QLatin1Char('('))
      base = name.left(n - 6);
  }

  for (int i = 1; i <= kMaxNumber; ++i) {
    const QString candidate = base + QStringLiteral(" (") + QString::number(i) + QLatin1Char(')');
    if (!names.contains(candidate, Qt::CaseSensitive)) return candidate;
  }
  return name + QStringLiteral(" [?]");
}

}  // namespace Tavro::XmlTools
