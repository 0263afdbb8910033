// Rebuilding the colour palette's field at 400 × 100: the hue and lightness
// image converted row by row through our colour engine to a monitor profile
// (AdobeRGB), beside the same field without a monitor profile, beside a
// QLinearGradient fill of an image of the same size (hue across, lightness
// down), and beside the conversion step alone, ours and Little CMS's, on the
// same pixels.

#include "gui/ColorPalette.h"

#include "bench/BenchApplication.h"
#include "cmm/Profile.h"
#include "storage/CMMInterface.h"
#include "storage/PixelFormat.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <cstdlib>

namespace {

// Times the building of one palette field and splits its cost into parts. The full row builds and
// converts, the row without a profile passes an empty processing object, and the two conversion
// rows start from that same unconverted field. The profile, the transforms and the source images
// are prepared before the timed loops, and the rows count pixels as items, 40,000 per iteration.
// Rows that need the monitor profile are skipped when it cannot be loaded.
constexpr int kWidth = 400;
constexpr int kHeight = 100;
constexpr const char* kMonitorProfile = "/usr/share/color/icc/colord/AdobeRGB1998.icc";

QGuiApplication* application() {
  return Tavro::Bench::paintApplication<QGuiApplication>("bench_ColorPaletteBench");
}

// Returns an empty pointer when the profile does not load. Otherwise convertPixels fills in the
// processing object, passed empty; no pixel buffer is handed over here. Source and destination use
// the same QImage format, so the result can run directly on scan lines.
Tavro::CMM::cProcessing::ptr_t monitorProcessing() {
  Tavro::CMM::ProfilePtr monitor(new Tavro::CMM::cProfile);
  Tavro::CMM::cProcessing::ptr_t processing;
  if (!monitor->load(QString::fromLatin1(kMonitorProfile))) return processing;
  Tavro::CMM::ProfilePtr untagged;
  const auto format = Tavro::DataStorage::PixelFormat::qimageFormat();
  Tavro::DataStorage::convertPixels(processing, format, untagged, format, monitor, -1, -1, 64);
  return processing;
}

// The monitor transform, or the benchmark skipped when there is none.
Tavro::CMM::cProcessing::ptr_t monitorOrSkip(benchmark::State& state) {
  application();
  Tavro::CMM::cProcessing::ptr_t processing = monitorProcessing();
  if (!processing) state.SkipWithError("no monitor profile");
  return processing;
}

void BM_PaletteField_OurEngine(benchmark::State& state) {
  const auto processing = monitorOrSkip(state);
  if (!processing) return;
  QImage colour, grey;
  for (auto _ : state) {
    Tavro::GUI::ColorPalette::buildField(colour, grey, kWidth, kHeight, 0, processing);
    // constBits reads the pixels without detaching the image, so no copy slips into the timing.
    benchmark::DoNotOptimize(colour.constBits());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_PaletteField_OurEngine);

void BM_PaletteField_NoProfile(benchmark::State& state) {
  application();
  QImage colour, grey;
  for (auto _ : state) {
    // The empty braces stand for no processing; the gap between this row and the previous one is
    // the price of the monitor conversion.
    Tavro::GUI::ColorPalette::buildField(colour, grey, kWidth, kHeight, 0, {});
    benchmark::DoNotOptimize(colour.constBits());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_PaletteField_NoProfile);

void BM_QLinearGradientFill(benchmark::State& state) {
  application();
  QImage image(kWidth, kHeight, QImage::Format_ARGB32);
  // Ends at the last column, 399, so that the final red stop falls on a pixel. The seven stops lie
  // a sixth apart, which puts yellow at x = 66.5.
  QLinearGradient hue(0, 0, kWidth - 1, 0);
  const QColor stops[] = {Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue, Qt::magenta, Qt::red};
  for (int i = 0; i < 7; ++i) hue.setColorAt(i / 6.0, stops[i]);
  QLinearGradient lightness(0, 0, 0, kHeight - 1);
  lightness.setColorAt(0, Qt::white);
  lightness.setColorAt(0.5, Qt::transparent);
  lightness.setColorAt(1, Qt::black);
  for (auto _ : state) {
    QPainter p(&image);
    // The order matters: the opaque hue covers whatever the image held, then the lightness is
    // blended over it, white at the top, clear in the middle and black at the bottom.
    p.fillRect(image.rect(), hue);
    p.fillRect(image.rect(), lightness);
    // Painting must end before the pixels are read.
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_QLinearGradientFill);

// Gives both conversion rows the same input; the grey image is needed only for the call and
// dropped.
QImage unconvertedField() {
  QImage colour, grey;
  Tavro::GUI::ColorPalette::buildField(colour, grey, kWidth, kHeight, 0, {});
  return colour;
}

void BM_ConvertOnly_OurEngine(benchmark::State& state) {
  const auto processing = monitorOrSkip(state);
  if (!processing) return;
  const QImage source = unconvertedField();
  QImage out(kWidth, kHeight, QImage::Format_ARGB32);
  for (auto _ : state) {
    // Goes row by row because each scan line has its own address; the count is in pixels, not
    // bytes.
    for (int y = 0; y < kHeight; ++y) processing->Process(source.constScanLine(y), out.scanLine(y), kWidth);
    benchmark::DoNotOptimize(out.constBits());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_ConvertOnly_OurEngine);

void BM_ConvertOnly_LittleCMS(benchmark::State& state) {
  application();
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHPROFILE monitor = cmsOpenProfileFromFile(kMonitorProfile, "r");
  if (!monitor) {
    state.SkipWithError("no monitor profile");
    // The sRGB profile is already open at this point, so the early return has to close it.
    cmsCloseProfile(srgb);
    return;
  }
  // BGRA is the byte order of a 32-bit ARGB QImage on a little-endian machine. The transform is
  // made once, outside the loop, so only its use is timed.
  cmsHTRANSFORM t = cmsCreateTransform(srgb, TYPE_BGRA_8, monitor, TYPE_BGRA_8, INTENT_PERCEPTUAL, 0);
  const QImage source = unconvertedField();
  QImage out(kWidth, kHeight, QImage::Format_ARGB32);
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y) cmsDoTransform(t, source.constScanLine(y), out.scanLine(y), kWidth);
    benchmark::DoNotOptimize(out.constBits());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
  cmsDeleteTransform(t);
  cmsCloseProfile(monitor);
  cmsCloseProfile(srgb);
}
BENCHMARK(BM_ConvertOnly_LittleCMS);

}  // namespace
