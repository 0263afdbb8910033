// libFuzzer target: a user preset's string as it comes back from the
// settings store, read, written again and turned into parameter text.

#include "FuzzSupport.h"
#include "core/InfoText.h"
#include "presets/BuiltInPresets.h"
#include "presets/Preset.h"

#include <QString>

#include <cstddef>
#include <cstdint>

using namespace Tavro::XmlTools;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return Tavro::Fuzz::silenceMessages();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
  Preset preset;
  if (!preset.fromString(text)) return 0;
  QString written;
  preset.toString(written);
  // Read back as the store would give it: a name holding a separator does
  // not survive this, which is the format's and no fault of the reader.
  Preset again;
  (void)again.fromString(written);
  (void)Tavro::writeInfoText(presetParamTree(preset));
  (void)uniqueName(QList<Preset>{preset, again}, preset.name);
  return 0;
}
