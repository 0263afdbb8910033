#pragma once
// Reads a preset_list XML document (preset files and the built-in list).

#include "presets/OptionLibrary.h"
#include "presets/Preset.h"

#include <QList>
#include <QXmlStreamReader>

class QIODevice;

namespace Tavro::XmlTools {

class PresetListReader : public QXmlStreamReader {
public:
  explicit PresetListReader(const OptionLibrary* library);

  // True when the document was read without error; otherwise errorString(),
  // lineNumber() and columnNumber() tell why and where. Presets read before
  // an error stay in `presets`; the caller discards them.
  // A useStyle that names no mode fails unless `admitUnknownMode`, in which
  // case `mode` is `fallbackMode`.
  bool read(QIODevice* device, QList<Preset>& presets, int32_t& mode, bool admitUnknownMode, int32_t fallbackMode);

private:
  void readPreset();
  void readGroup(int32_t group);
  void readOption(int32_t group);

  const OptionLibrary* m_library;
  Preset* m_current = nullptr;
};

}  // namespace Tavro::XmlTools
