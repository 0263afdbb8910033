// libFuzzer target: the settings file as it may lie on the disk (edited by
// hand, cut short, left by another program), read, written and read again.
// What a write gives reads back as the same settings: a second write gives
// the same text.

#include "FuzzSupport.h"
#include "engine/SettingsIni.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return Tavro::Fuzz::silenceMessages();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray text(reinterpret_cast<const char*>(data), int(size));
  const QByteArray written = Tavro::SettingsIni::write(Tavro::SettingsIni::read(text));
  if (Tavro::SettingsIni::write(Tavro::SettingsIni::read(written)) != written) std::abort();
  return 0;
}
