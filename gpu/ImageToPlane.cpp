/*
 * Pixels of a QImage are brought into one of two layouts, packed grey bytes or 32-bit colour, and
 * then written to a plane. Both layouts end in the same bits, stride and format variables, so the
 * second half needs no knowledge of the source. That half either builds a fresh plane in the
 * image's own format or fills the existing plane, through a colour conversion when one can be
 * made.
 */
#include "gpu/ImageToPlane.h"

#include "storage/CMMInterface.h"
#include "storage/ChannelTraits.h"
#include "storage/InterleavedExchange.h"
#include "storage/PixelPlane.h"
#include "storage/PlaneCopy.h"

#include <vector>

namespace Tavro::GPU {

namespace {

constexpr int kPlaneGrey = 1;
constexpr int kRgbModel = 2;

// Comparing red is enough because the caller has already checked that the table is grey; an empty
// table counts as identity.
bool identityTable(const QImage& image) {
  const QVector<QRgb> table = image.colorTable();
  for (int i = 0; i < table.size(); ++i)
    if (qRed(table[i]) != i) return false;
  return true;
}

}  // namespace

void ImageToPlane(DataStorage::PixelPlane& plane, const QImage& source, bool convertIntoPlane, bool addOpaqueAlpha) {
  using DataStorage::PixelFormat;
  QImage image = source;
  PixelFormat format;
  std::vector<uint8_t> grey;
  const void* bits = nullptr;
  uint32_t stride = 0;
  if (image.format() == QImage::Format_Indexed8 && image.isGrayscale()) {
    const int ids[] = {kPlaneGrey, -1};
    format = PixelFormat(ids, DataStorage::kTypeU8);
    const QVector<QRgb> table = image.colorTable();
    const bool identity = identityTable(image);
    // QImage pads scan lines to four bytes, so a row 5 pixels wide takes 8; this copy is packed,
    // which is why its stride is the width.
    grey.resize(std::size_t(image.width()) * std::size_t(image.height()));
    for (int y = 0; y < image.height(); ++y) {
      const uchar* row = image.constScanLine(y);
      // An index past the end of the table has no entry to look up and is kept as the grey value.
      for (int x = 0; x < image.width(); ++x)
        grey[std::size_t(y) * image.width() + x] = identity || row[x] >= table.size() ? row[x]
                                                                                      : uint8_t(qRed(table[row[x]]));
    }
    bits = grey.data();
    stride = uint32_t(image.width());
  } else {
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
      image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // RGB32 has a fourth byte that is not alpha; the placeholder keeps the 4-byte pixel step
    // without claiming an alpha channel.
    format = image.format() == QImage::Format_ARGB32
                 ? PixelFormat::qimageFormat()
                 : PixelFormat::withPlaceholders(PixelFormat::qimageFormat(), DataStorage::kAlphaBit);
    bits = image.constBits();
    stride = uint32_t(image.bytesPerLine());
  }
  const int w = image.width(), h = image.height();
  const Tavro::Detail::RectT<int> all(0, 0, w, h);
  if (!convertIntoPlane) {
    PixelFormat planeFormat = PixelFormat::withoutPlaceholders(format);
    const bool addAlpha = addOpaqueAlpha && !planeFormat.has(DataStorage::kAlphaId);
    if (addAlpha) planeFormat.append(DataStorage::kAlphaId, DataStorage::kTypeU8);
    DataStorage::PixelPlane fresh(planeFormat, w, h);
    DataStorage::tSetData(fresh, all, bits, stride, format);
    // Alpha is filled separately, because the source format has no alpha samples to supply it.
    if (addAlpha) {
      const uint8_t opaque = 255;
      const int ids[] = {DataStorage::kAlphaId, -1};
      DataStorage::fill(fresh, DataStorage::PlaneRect(all), &opaque, PixelFormat(ids, DataStorage::kTypeU8));
    }
    plane.swap(fresh);
    return;
  }
  plane.resize(w, h, true);
  CMM::ProfilePtr from =
      DataStorage::ProfileLookup::instance().profile(DataStorage::ProfileLookup::builtinProfileName(kRgbModel));
  CMM::ProfilePtr to = plane.profile();
  const PixelFormat target = plane.pixelFormat(DataStorage::kIdBits);
  // Stays null when either profile is absent, and the pixels then go in without colour conversion.
  CMM::cProcessing::ptr_t conversion;
  if (from && to) DataStorage::convertPixels(conversion, format, from, target, to, -1, -1, -1);
  if (conversion)
    DataStorage::setDataCMM(plane, all, bits, stride, *conversion);
  else
    DataStorage::tSetData(plane, all, bits, stride, format);
}

}  // namespace Tavro::GPU
