// libFuzzer target: a style's palette files (standard and extended roles),
// read over a base palette as a style reads them.

#include "style/StylePalette.h"

#include <QPalette>
#include <QXmlStreamReader>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

using namespace Tavro::Style;

namespace {
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler(quiet);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
  // A document of another type is refused with this exception, as the style
  // expects; anything else escaping is a fault.
  try {
    QXmlStreamReader reader(bytes);
    (void)readPalette(reader, QPalette());
  } catch (const std::runtime_error&) {
  }
  try {
    QXmlStreamReader reader(bytes);
    const ExtendedPalette palette = readExtendedPalette(reader, ExtendedPalette());
    (void)lookupExtendedColor(&palette, 106, Qt::black);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
