// The sample portrait as a raster layer with an elliptical mask whose origin
// is off the tile grid, merged into the layer's alpha and written out for
// review.
#include "document/layers/RasterLayer.h"
#include "storage/ChannelCopy.h"
#include "storage/InterleavedExchange.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Screenshots.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace Tavro::Document;
namespace DS = Tavro::DataStorage;
using Rect = Layer::Rect;

constexpr int kMaskW = 300, kMaskH = 420;
constexpr int kMaskX = 101, kMaskY = 37;  // document position, off the 64 grid

uint8_t maskValue(int x, int y) {
  const double cx = kMaskW / 2.0, cy = kMaskH / 2.0;
  const double dx = (x + 0.5 - cx) / (kMaskW / 2.0), dy = (y + 0.5 - cy) / (kMaskH / 2.0);
  const double r = dx * dx + dy * dy;
  if (r >= 1.0) return 0;
  if (r <= 0.8) return 255;
  return uint8_t((1.0 - r) / 0.2 * 255.0);  // a soft rim
}

uint64_t fnv1a(const uint8_t* p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

TEST(ApplyMaskImage, PortraitWithEllipticalMask) {
  QImage source(QString::fromStdString(Tavro::Test::sourcePath("samples/portrait-512.png")));
  ASSERT_FALSE(source.isNull());
  source = source.convertToFormat(QImage::Format_ARGB32);
  const int w = source.width(), h = source.height();

  DS::PixelPlane::ptr_t plane(new DS::PixelPlane(0x201C, DS::kTypeU8, w, h));
  DS::tSetData(*plane, Rect(0, 0, w, h), source.constBits(), uint32_t(source.bytesPerLine()),
               DS::PixelFormat::qimageFormat());
  RasterLayer::ptr_t layer(new RasterLayer);
  layer->SetPlane(plane);

  std::vector<uint8_t> m(size_t(kMaskW) * kMaskH);
  for (int y = 0; y < kMaskH; ++y)
    for (int x = 0; x < kMaskW; ++x) m[size_t(y) * kMaskW + x] = maskValue(x, y);
  // The mask covers the whole plane, zero around the ellipse, with its
  // origin off the tile grid.
  constexpr int kOffX = -27, kOffY = -91;
  DS::DataChannel::ptr_t mask(new DS::DataChannel(QSize(w + 128, h + 128), DS::kTypeU8));
  DS::setData(*mask, Rect(kMaskX - kOffX, kMaskY - kOffY, kMaskX - kOffX + kMaskW, kMaskY - kOffY + kMaskH), m.data(),
              kMaskW);
  layer->SetMask(mask);
  layer->SetMaskOffset({kOffX, kOffY});
  layer->ApplyMaskToData();

  QImage out(w, h, QImage::Format_ARGB32);
  DS::tGetData(*layer->PlaneHolder(), Rect(0, 0, w, h), out.bits(), uint32_t(out.bytesPerLine()),
               DS::PixelFormat::qimageFormat());

  // Opaque pixels times the mask: the alpha is the mask value exactly and
  // the colours stay as they were.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool inside = x >= kMaskX && x < kMaskX + kMaskW && y >= kMaskY && y < kMaskY + kMaskH;
      const uint8_t expected = inside ? maskValue(x - kMaskX, y - kMaskY) : 0;
      const QRgb got = out.pixel(x, y);
      ASSERT_EQ(qAlpha(got), expected) << x << "," << y;
      ASSERT_EQ(got & 0xFFFFFF, source.pixel(x, y) & 0xFFFFFF) << x << "," << y;
    }
  Rect expectedBounds(w, h, 0, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (qAlpha(out.pixel(x, y))) expectedBounds = expectedBounds.united(Rect(x, y, x + 1, y + 1));
  EXPECT_EQ(layer->Bounds(), expectedBounds);

  QDir().mkpath(QString::fromStdString(Tavro::Test::buildPath("layers")));
  ASSERT_TRUE(Tavro::Test::savePicture(out, QString::fromStdString(Tavro::Test::buildPath("layers/apply-mask.png"))));
  std::vector<uint8_t> bytes;
  for (int y = 0; y < h; ++y) bytes.insert(bytes.end(), out.constScanLine(y), out.constScanLine(y) + 4 * w);
  RecordProperty("checksum", std::to_string(fnv1a(bytes.data(), bytes.size())));
  EXPECT_EQ(fnv1a(bytes.data(), bytes.size()), 16648409260349719823ull);
}

}  // namespace
