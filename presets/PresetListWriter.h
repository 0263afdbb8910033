#pragma once
// Writes a preset_list XML document (preset export files).

#include "presets/OptionLibrary.h"
#include "presets/Preset.h"

#include <QList>
#include <QXmlStreamWriter>

class QIODevice;

namespace Tavro::XmlTools {

class PresetListWriter : public QXmlStreamWriter {
public:
  explicit PresetListWriter(const OptionLibrary* library);

  // Writes presets[first..] for the mode; false, with the device untouched,
  // when the library has no such mode.
  bool write(QIODevice* device, const QList<Preset>& presets, int32_t first, int32_t mode);

private:
  void writeGroups(int32_t modeGroup);

  const OptionLibrary* m_library;
  const Preset* m_current = nullptr;
  const QString m_notFound = QStringLiteral("***Not Found***");
};

}  // namespace Tavro::XmlTools
