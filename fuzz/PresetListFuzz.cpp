// libFuzzer target: a preset_list document (a preset file, or the built-in
// list) read as the filter reads it, each preset then turned into the
// parameter text a run request carries.

#include "FuzzSupport.h"
#include "core/InfoText.h"
#include "presets/BriselOptionLibrary.h"
#include "presets/BuiltInPresets.h"
#include "presets/PresetListReader.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

using namespace Tavro::XmlTools;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return Tavro::Fuzz::silenceMessages();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
  QBuffer device(&bytes);
  device.open(QIODevice::ReadOnly);
  static const BriselOptionLibrary library;
  PresetListReader reader(&library);
  QList<Preset> presets;
  int32_t mode = 0;
  // An unknown style is let through, so that the presets after it are read.
  if (!reader.read(&device, presets, mode, true, BriselOptionLibrary::kModeBrisel)) return 0;
  for (const Preset& preset : presets) (void)Tavro::writeInfoText(presetParamTree(preset));
  return 0;
}
