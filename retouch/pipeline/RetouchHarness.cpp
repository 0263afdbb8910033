/*
 * Runs the retouch stages from a QImage and a parameter text and gives back the result and the
 * mask as images. The image becomes an 8-bit plane channel by channel, passes through the stages,
 * and is packed back into pixels. The converters go through a tightly packed byte buffer of width
 * * height, so each one handles one channel at a time.
 */
#include "retouch/pipeline/RetouchHarness.h"

#include "core/InfoText.h"
#include "storage/ChannelCopy.h"

#include <boost/property_tree/ptree.hpp>

#include <exception>
#include <vector>

namespace Tavro::Document::Filters {

using DataStorage::DataChannel;
using DataStorage::PixelPlane;

PixelPlane planeFromImage(const QImage& source) {
  // Asked of the source, because the ARGB32 copy below has an alpha channel in every case.
  const bool alpha = source.hasAlphaChannel();
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  const int w = image.width(), h = image.height();
  uint32_t ids = DataStorage::kRgbBits | (alpha ? DataStorage::kAlphaBit : 0u);
  PixelPlane plane(ids, -1, w, h);
  std::vector<uint8_t> buf(size_t(w) * size_t(h));
  const int shifts[4] = {16, 8, 0, 24};
  const int channel[4] = {DataStorage::kRedId, DataStorage::kGreenId, DataStorage::kBlueId, DataStorage::kAlphaId};
  for (int k = 0; k < (alpha ? 4 : 3); ++k) {
    for (int y = 0; y < h; ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      // The cast keeps the low byte after the shift: 0x80FF4020 >> 16 is 0x80FF, which leaves red
      // 0xFF.
      for (int x = 0; x < w; ++x) buf[size_t(y) * size_t(w) + size_t(x)] = uint8_t(row[x] >> shifts[k]);
    }
    DataStorage::setData(*plane.writableChannel(channel[k]), Rect(0, 0, w, h), buf.data(), w);
  }
  return plane;
}

QImage imageFromPlane(const PixelPlane& plane) {
  const int w = plane.width(), h = plane.height();
  const bool alpha = plane.hasChannel(DataStorage::kAlphaId);
  QImage image(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  // Sets the top byte to 0xFF, which stays that way when the plane has no alpha and the loop stops
  // after blue.
  image.fill(0xFF000000u);
  std::vector<uint8_t> buf(size_t(w) * size_t(h));
  const int shifts[4] = {16, 8, 0, 24};
  const int channel[4] = {DataStorage::kRedId, DataStorage::kGreenId, DataStorage::kBlueId, DataStorage::kAlphaId};
  for (int k = 0; k < (alpha ? 4 : 3); ++k) {
    DataStorage::getData(*plane.channel(channel[k]), Rect(0, 0, w, h), buf.data(), w);
    for (int y = 0; y < h; ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < w; ++x) {
        const uint32_t v = buf[size_t(y) * size_t(w) + size_t(x)];
        // Replaces just this channel's byte and keeps the others: 0xFF000000 with green 0x80
        // (shift 8) becomes 0xFF008000.
        row[x] = (row[x] & ~(0xFFu << shifts[k])) | (v << shifts[k]);
      }
    }
  }
  return image;
}

QImage imageFromMask(const DataChannel& mask) {
  const int w = mask.width(), h = mask.height();
  QImage image(w, h, QImage::Format_Grayscale8);
  std::vector<uint8_t> buf(size_t(w) * size_t(h));
  DataStorage::getData(mask, Rect(0, 0, w, h), buf.data(), w);
  // Copied row by row because QImage pads its lines to four bytes: a mask 5 wide has 8-byte lines,
  // while buf has 5.
  for (int y = 0; y < h; ++y) std::copy(buf.begin() + y * w, buf.begin() + (y + 1) * w, image.scanLine(y));
  return image;
}

bool runHarness(const QImage& image, const std::string& paramText, HarnessResult& out, QString& error) {
  if (image.isNull()) {
    error = QStringLiteral("the image does not read");
    return false;
  }
  BriselParams params;
  // Exceptions from reading the text or from applying it to params both end up as error text, so
  // neither leaves this function.
  try {
    readParams(params, Tavro::readInfoText(paramText));
  } catch (const std::exception& e) {
    error = QStringLiteral("bad parameter text: %1").arg(QString::fromLocal8Bit(e.what()));
    return false;
  }
  const PixelPlane input = planeFromImage(image);
  PixelPlane output(input.pixelFormat(), input.width(), input.height(), input.profile());
  CMM::ProfilePtr profile;
  StageOutputs stages;
  DataStorage::ProgressData progress;
  // A run can fail without giving a text, so a general one is filled in. On any failure out keeps
  // its former contents, as both images are assigned only after this check.
  if (!runRetouchStages(input, params, output, profile, &stages, &progress, error)) {
    if (error.isEmpty()) error = QStringLiteral("the run stopped");
    return false;
  }
  out.mask = imageFromMask(stages.mask);
  out.result = imageFromPlane(output);
  return true;
}

}  // namespace Tavro::Document::Filters
