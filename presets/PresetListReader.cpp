#include "presets/PresetListReader.h"

#include <QIODevice>

namespace Tavro::XmlTools {

namespace {

const QString kNotPresetList = QStringLiteral("The file is not an 'preset_list' file.");
const QString kNotVersion10 = QStringLiteral("The file is not an 'preset_list' version 1.0 file.");
const QString kUnsupportedMode = QStringLiteral("Unsupported mode '%1'.");

// Words the reader takes as yes/no. Matching is by substring, so an empty
// value counts as a yes word.
const QString kYesNoWords = QStringLiteral("yes/no,true/false");
const QString kYesWords = QStringLiteral("yes,true");

}  // namespace

PresetListReader::PresetListReader(const OptionLibrary* library) : m_library(library) {}

bool PresetListReader::read(QIODevice* device, QList<Preset>& presets, int32_t& mode, bool admitUnknownMode,
                            int32_t fallbackMode) {
  setDevice(device);

  while (!atEnd()) {
    readNext();
    if (isDTD() && dtdName() != QLatin1String("preset_list")) {
      raiseError(kNotPresetList);
      return false;
    }
    if (isStartElement()) break;
  }
  if (!isStartElement() || name() != QLatin1String("preset_list") ||
      attributes().value(QLatin1String("version")) != QLatin1String("1.0")) {
    raiseError(kNotVersion10);
    return false;
  }

  const QString style = attributes().value(QLatin1String("useStyle")).toString();
  bool found = false;
  for (const auto& m : m_library->modes()) {
    if (style == QString::fromUtf8(m.name)) {
      mode = m.id;
      found = true;
      break;
    }
  }
  if (!found) {
    if (!admitUnknownMode) {
      raiseError(kUnsupportedMode.arg(style));
      return false;
    }
    mode = fallbackMode;
  }

  presets.clear();
  while (readNextStartElement()) {
    if (name() != QLatin1String("preset")) {
      skipCurrentElement();
      continue;
    }
    Preset preset;
    preset.name = attributes().value(QLatin1String("name")).toString();
    preset.version = QStringLiteral("1.1");
    preset.id = 0;
    m_current = &preset;
    readPreset();
    m_current = nullptr;
    presets.append(preset);
  }
  return !hasError();
}

void PresetListReader::readPreset() {
  while (readNextStartElement()) {
    const int32_t index = m_library->groupIndex(name().toString());
    if (index < 0) {
      skipCurrentElement();
      continue;
    }
    readGroup(m_library->groups()[size_t(index)].id);
  }
}

void PresetListReader::readGroup(int32_t group) {
  while (readNextStartElement()) {
    if (name() == QLatin1String("option"))
      readOption(group);
    else
      skipCurrentElement();
  }
}

void PresetListReader::readOption(int32_t group) {
  const QString id = attributes().value(QLatin1String("id")).toString();
  quint64 code = 0;
  if (id.size() == 4) {
    for (const QChar c : id) code = (code << 8) | (c.unicode() > 255 ? 0u : c.unicode());
  }
  const OptionLibrary::Option* entry = nullptr;
  for (const auto& o : m_library->options()) {
    if (o.code == code && o.group == group) {
      entry = &o;
      break;
    }
  }
  if (!entry) {
    skipCurrentElement();
    return;
  }

  QString value = attributes().value(QLatin1String("value")).toString();
  const bool yesNoWord = kYesNoWords.contains(value, Qt::CaseInsensitive);
  const bool yes = kYesWords.contains(value, Qt::CaseInsensitive);
  if (entry->type == OptionLibrary::YesNo)
    value = yes ? QStringLiteral("1") : QStringLiteral("0");
  else if (entry->type == OptionLibrary::Number && yesNoWord)
    value = yes ? QStringLiteral("100") : QStringLiteral("0");
  m_current->setValue(code, value);

  readElementText();
}

}  // namespace Tavro::XmlTools
