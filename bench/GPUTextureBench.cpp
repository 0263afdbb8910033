// Tile production of the GL view: cache-entry reads beside a plain copy and
// beside Little CMS, a texture commit beside a raw upload, and the cold fill
// of a large view. The GL cases need an X display (Xvfb with Mesa).
#include "BenchApplication.h"
#include "MemcpyReference.h"
#include "RgbPyramid.h"
#include "cmm/ColorFormat.h"
#include "cmm/ManagerCMM.h"
#include "cmm/Profile.h"
#include "gpu/CacheEntry.h"
#include "gpu/GPUWidget.h"
#include "gpu/ScratchHeap.h"
#include "gpu/Texture.h"
#include "gpu/TextureGrid.h"
#include "storage/DataPyramid.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <GL/gl.h>
#ifdef BRISEL_HAVE_LCMS2
#include <lcms2.h>
#endif

namespace {

using namespace Tavro;
using Rect = Tavro::Detail::RectT<int>;
// Tile reads run without GL: they walk a synthetic 1024 x 1024 image tile by tile through a cache
// entry, with or without a monitor profile, and the copy and Little CMS rows handle one tile's
// worth of data for comparison. The GL benchmarks share the one widget from glWidget(); each makes
// its context current first, releases its textures while it still is, and calls DoneCurrent last.
// A missing profile, transform or context skips the benchmark with a reason instead of timing
// something else.
constexpr int kTile = 128;
constexpr const char* kAdobe = "/usr/share/color/icc/colord/AdobeRGB1998.icc";

CMM::ProfilePtr srgb() {
  return DataStorage::ProfileLookup::instance().profile(DataStorage::ProfileLookup::builtinProfileName(2));
}
// Gives an empty pointer when the file cannot be loaded; the transformed benchmark does not test
// for that itself but relies on the entry's mode.
CMM::ProfilePtr adobe() {
  auto p = makePtr<CMM::cProfile>();
  return p->load(QString::fromLatin1(kAdobe)) ? p : CMM::ProfilePtr();
}

std::unique_ptr<DataStorage::DataPyramid> source(int w, int h, const CMM::ProfilePtr& profile) {
  std::vector<uint8_t> data(size_t(w) * h * 3);
  // Keeps bits 24 to 31 of the product, which gives repeatable bytes without long equal runs: i =
  // 1 gives 0x9E, i = 2 gives 0x3C.
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t((i * 2654435761u) >> 24);
  return Bench::rgb8Pyramid(w, h, data, profile);
}

QApplication* app() {
  return Tavro::Bench::glApplication();
}

void BM_UpdateTileDirect(benchmark::State& state) {
  app();
  auto src = source(1024, 1024, nullptr);
  GPU::cTextureGrid::sCacheEntry e(src.get(), 0x1C, nullptr);
  std::vector<uint8_t> buf(kTile * kTile * 4);
  int i = 0;
  for (auto _ : state) {
    // Walks the 8 x 8 tiles of the image row by row: i = 9 gives x = 128, y = 128, and i = 64 is
    // back at the origin.
    const int x = (i % 8) * kTile, y = ((i / 8) % 8) * kTile;
    e.UpdateTile(0, Rect(x, y, x + kTile, y + kTile), buf.data(), kTile * 4);
    benchmark::DoNotOptimize(buf.data());
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("tiles");
}
BENCHMARK(BM_UpdateTileDirect);

void BM_MemcpySameBytes(benchmark::State& state) {
  Tavro::Bench::copyBytes(state, kTile * kTile * 4);
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("tiles");
}
BENCHMARK(BM_MemcpySameBytes);

void BM_UpdateTileTransformed(benchmark::State& state) {
  app();
  auto src = source(1024, 1024, srgb());
  const CMM::ProfilePtr monitor = adobe();
  GPU::cTextureGrid::sCacheEntry e(src.get(), 0x1C, monitor);
  // Checked before the loop, because an entry without a transform would time the direct read under
  // this name.
  if (e.mode != 1) {
    state.SkipWithError("no transform");
    return;
  }
  std::vector<uint8_t> buf(kTile * kTile * 4);
  int i = 0;
  for (auto _ : state) {
    const int x = (i % 8) * kTile, y = ((i / 8) % 8) * kTile;
    // The walk returns to a tile after 64 steps; marking it dirty first asks for its conversion
    // again rather than for a result kept from the earlier visit.
    e.planes.AddDirtyRect(Rect(x, y, x + kTile, y + kTile), 0x4);
    e.UpdateTile(0, Rect(x, y, x + kTile, y + kTile), buf.data(), kTile * 4);
    benchmark::DoNotOptimize(buf.data());
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("tiles");
}
BENCHMARK(BM_UpdateTileTransformed);

#ifdef BRISEL_HAVE_LCMS2
void BM_LittleCmsSamePixels(benchmark::State& state) {
  QFile f(kAdobe);
  if (!f.open(QIODevice::ReadOnly)) {
    state.SkipWithError("no profile");
    return;
  }
  const QByteArray b = f.readAll();
  cmsHPROFILE in = cmsCreate_sRGBProfile();
  cmsHPROFILE out = cmsOpenProfileFromMem(b.constData(), cmsUInt32Number(b.size()));
  cmsHTRANSFORM t = cmsCreateTransform(in, TYPE_RGB_8, out, TYPE_BGR_8, INTENT_PERCEPTUAL, 0);
  std::vector<uint8_t> src(kTile * kTile * 3), dst(src.size());
  for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t((i * 2654435761u) >> 24);
  for (auto _ : state) {
    // The last argument counts pixels, not bytes: 16384 of them, the area of one tile, at 3 bytes
    // each on both sides.
    cmsDoTransform(t, src.data(), dst.data(), kTile * kTile);
    benchmark::DoNotOptimize(dst.data());
  }
  cmsDeleteTransform(t);
  cmsCloseProfile(in);
  cmsCloseProfile(out);
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("tiles");
}
BENCHMARK(BM_LittleCmsSamePixels);
#endif

// A shown drawing widget with its context current, or null without a display.
GPU::GPUWidget* glWidget() {
  app();
  if (!std::getenv("DISPLAY")) return nullptr;
  static GPU::GPUWidget* w = [] {
    auto* g = new GPU::GPUWidget;
    g->resize(64, 64);
    g->show();
    // The context may appear only after the window system's events are handled, so this polls up
    // to 50 times, at most about 20 ms of events each, and then gives up.
    for (int i = 0; i < 50 && !g->HasGLContext(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return g;
  }();
  // Tested on every call, since the static widget is kept even if its context did not appear in
  // time.
  return w->HasGLContext() ? w : nullptr;
}

void BM_CommitTile(benchmark::State& state) {
  GPU::GPUWidget* w = glWidget();
  if (!w || !w->MakeCurrent()) {
    state.SkipWithError("no GL context");
    return;
  }
  GPU::sTexture t;
  GPU::SetupTexture(t, kTile, kTile, 7, GPU::kWrapClamp, false, 1, 1);
  GPU::sTextureLock lock;
  GPU::LockTexture(t, lock, false);
  std::memset(lock.buffer, 0x55, size_t(lock.rows) * lock.stride);
  // The first commit is made here, so the loop times updates of an existing texture and not its
  // creation.
  GPU::CreateTexture(t, lock);
  const GPU::sTextureRect whole{0, 0, kTile, kTile};
  for (auto _ : state) {
    GPU::UpdateTexture(t, lock, &whole, false);
    // The size comes from the lock's own rows and stride, not from kTile, so the fill matches the
    // buffer that was handed out.
    std::memset(lock.buffer, 0x66, size_t(lock.rows) * lock.stride);
    GPU::CreateTexture(t, lock);
  }
  // Waits for the queued GL work before the texture goes; it stands after the loop and is not
  // timed.
  glFinish();
  GPU::DestroyTexture(t);
  w->DoneCurrent();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CommitTile);

void BM_RawTexSubImage(benchmark::State& state) {
  GPU::GPUWidget* w = glWidget();
  if (!w || !w->MakeCurrent()) {
    state.SkipWithError("no GL context");
    return;
  }
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  std::vector<uint8_t> data(kTile * kTile * 4, 0x55);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTile, kTile, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, data.data());
  for (auto _ : state) {
    // The refill is timed here as well, because the commit benchmark also writes its whole buffer
    // in each iteration.
    std::memset(data.data(), 0x66, data.size());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kTile, kTile, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, data.data());
  }
  glFinish();
  glDeleteTextures(1, &name);
  w->DoneCurrent();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawTexSubImage);

void BM_ColdFill2560x1440(benchmark::State& state) {
  GPU::GPUWidget* w = glWidget();
  if (!w || !w->MakeCurrent()) {
    state.SkipWithError("no GL context");
    return;
  }
  auto src = source(2560, 1440, nullptr);
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double unit[2] = {1, 1};
  int frames = 0;
  for (auto _ : state) {
    GPU::cTextureGrid grid;
    grid.CacheEntry(src.get(), 0x1C, nullptr);
    // Counts the final Prepare call, the one that returns 0: three non-zero results make 4 frames.
    // The range of 20 x 12 tiles covers 2560 x 1536, as 1440 rows need 11.25 tiles.
    frames = 1;
    while (grid.Prepare(Rect(0, 0, 20, 12), 0, unit, identity, 1, 1, true) != 0) ++frames;
    // Inside the loop, unlike in the upload benchmarks, so a fill counts as done only when GL has
    // finished it.
    glFinish();
    grid.ReleaseTextures();
  }
  w->Context()->monotoneCache.ReleaseAll();
  w->DoneCurrent();
  // A plain counter, neither summed nor averaged: it shows the frames of the last iteration.
  state.counters["frames"] = frames;
}
BENCHMARK(BM_ColdFill2560x1440)->Unit(benchmark::kMillisecond);

}  // namespace
