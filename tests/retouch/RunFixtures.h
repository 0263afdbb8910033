#pragma once
// Images and comparisons for the interactive-run tests: the batch run of
// the same parameters is the oracle for what the interactive runs produce.
#include "core/InfoText.h"
#include "engine/CalcThread.h"
#include "presets/BuiltInPresets.h"
#include "retouch/pipeline/BriselRunState.h"
#include "retouch/pipeline/RetouchHarness.h"
#include "storage/InterleavedExchange.h"
#include "tests/retouch/RetouchFixtures.h"
#include "tests/support/TestSupport.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using Tavro::DataStorage::kTypeU8;

namespace Tavro::Test {

// Skin-like colours with texture and a few darker blobs, so the tone mask,
// the smoothing and the glow all have something to do.
inline PixelPlane skinPlane(int w, int h) {
  return rgbPlane(w, h, [](int x, int y) {
    const uint32_t n = (uint32_t(x) * 2654435761u) ^ (uint32_t(y) * 40503u);
    const int t = int(n >> 27);  // 0..31 of grain
    const bool blob = ((x / 37) + (y / 29)) % 5 == 0;
    const int r = std::clamp((blob ? 120 : 215) + t - 16 + (x % 97) / 8, 0, 255);
    const int g = std::clamp((blob ? 80 : 165) + t - 16 + (y % 89) / 8, 0, 255);
    const int b = std::clamp((blob ? 70 : 140) + t - 16, 0, 255);
    return uint32_t(r << 16 | g << 8 | b);
  });
}

inline PixelPlane portraitPlane() {
  const QImage portrait(QString::fromStdString(sourcePath("samples/portrait-512.png")));
  return Document::Filters::planeFromImage(portrait.convertToFormat(QImage::Format_RGB32));
}

// The sample portrait laid out mirrored in both directions until it covers
// w x h, as the batch benchmark's image tool lays it out.
inline PixelPlane mirroredPortrait(int w, int h) {
  const QImage portrait =
      QImage(QString::fromStdString(sourcePath("samples/portrait-512.png"))).convertToFormat(QImage::Format_RGB32);
  const auto mirrored = [](int i, int n) {
    const int k = i % (2 * n);
    return k < n ? k : 2 * n - 1 - k;
  };
  return rgbPlane(w, h, [&](int x, int y) {
    return uint32_t(portrait.pixel(mirrored(x, portrait.width()), mirrored(y, portrait.height())) & 0xFFFFFFu);
  });
}

inline Document::Filters::BriselParams presetParams(const char* name) {
  Document::Filters::BriselParams p;
  const auto text = XmlTools::builtInPresetParamText(QString::fromLatin1(name));
  if (text) Document::Filters::readParams(p, readInfoText(*text));
  return p;
}

// The batch run of the engine over a copy of the plane.
inline PixelPlane batchRun(const PixelPlane& input, const Document::Filters::BriselParams& params) {
  PixelPlane image(input);
  CalcThread thread;
  thread.image = &image;
  thread.params = &params;
  thread.calculate();
  return thread.succeeded ? image : PixelPlane();
}

// Interleaved 8-bit samples of the colour channels over r.
inline std::vector<uint8_t> samples(const PixelPlane& p, const Rect& r) {
  const DataStorage::ChannelSet ids = p.channelMask(0x1FFEu);
  int n = 0;
  for (int i = 1; i < 13; ++i) n += (ids >> i) & 1;
  std::vector<uint8_t> out(size_t(r.width()) * size_t(r.height()) * size_t(n));
  DataStorage::tGetData(p, r, out.data(), uint32_t(r.width() * n), DataStorage::PixelFormat(ids, kTypeU8));
  return out;
}

// The largest difference of one sample; -1 when the sizes differ.
inline int maxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size() || a.empty()) return -1;
  int d = 0;
  for (size_t i = 0; i < a.size(); ++i) d = std::max(d, std::abs(int(a[i]) - int(b[i])));
  return d;
}

// The index of the first sample that differs: -1 when none does, the
// shorter size when the sizes differ.
inline long firstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return long(i);
  return a.size() == b.size() ? -1 : long(n);
}

}  // namespace Tavro::Test
