// Every separable blend family, the six Normal modes (0-2 compositing, 3-5
// the three interpolations) through the operation's process:
//   run/<family>/<path>/<type>   one 4096-element run (a whole 64 x 64 tile
//                                as the tile driver passes it); path sse2 is
//                                the kernel ({4096, 1}), loop the element
//                                loops ({4095, 1} and {1, 1});
//   8k/<family>/<path>/<type>    an 8192 x 8192 plane through applyToPlanes4;
//                                path sse2 with the inputs in place (every
//                                tile one run), loop with the inputs one
//                                element off (pieces whose widths fail the
//                                gate);
// every operand of the destination's type. Beside them: memcpy of the bytes
// one run or plane touches (five operands), pixman's composite with the
// matching separable operator (OVER for Normal) on a8r8g8b8 and rgba_float
// images when built with pixman, and streaming against ordinary stores on a
// tile that is read back at once.
// Counters: Mpix/s (pixels per second / 1e6; for the planes of this engine a
// pixel is one sample) and, on pixman rows, Msamples/s (three colour
// samples per pixman pixel), the figure to set beside this engine's.

#include "bench/BlendRuns.h"
#include "bench/MemcpyReference.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "processing/blend/ColorBurn.h"
#include "processing/blend/ColorDodge.h"
#include "processing/blend/Darken.h"
#include "processing/blend/Difference.h"
#include "processing/blend/Divide.h"
#include "processing/blend/Exclusion.h"
#include "processing/blend/HardLightFactory.h"
#include "processing/blend/HardMix.h"
#include "processing/blend/Lighten.h"
#include "processing/blend/LinearBurn.h"
#include "processing/blend/LinearLight.h"
#include "processing/blend/Multiply.h"
#include "processing/blend/NormalBlend.h"
#include "processing/blend/Overlay.h"
#include "processing/blend/PinLight.h"
#include "processing/blend/Plus.h"
#include "processing/blend/PlusAb.h"
#include "processing/blend/Screen.h"
#include "processing/blend/SoftLight.h"
#include "processing/blend/Subtract.h"
#include "processing/blend/VividLight.h"
#include "processing/kernels/Kernels.h"
#include "storage/DataChannel.h"
#include "storage/PlaneDrivers.h"

#ifdef BRISEL_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

using namespace Tavro::DataStorage;
using Rect = Tavro::Detail::RectT<int>;

using BlendRuns::kRun;
using BlendRuns::rate;
using BlendRuns::sizeOf;
using BlendRuns::typeName;
constexpr int kSize = 8192;
constexpr int kNoPixman = -1;

using Create = BaseDataProcessing::ptr_t (*)(int, int, int, int, int);

// normalMode: -1 for a separable family, else the Normal mode to run.
struct Family {
  const char* name;
  Create create;
  int pixmanOp;
  int normalMode;
};

#ifdef BRISEL_HAVE_PIXMAN
#define PIXMAN_OP(x) PIXMAN_OP_##x
#else
#define PIXMAN_OP(x) kNoPixman
#endif

const Family kFamilies[] = {
    {"normal_mode0", createBlend, PIXMAN_OP(OVER), 0},
    {"normal_mode1", createBlend, kNoPixman, 1},
    {"normal_mode2", createBlend, kNoPixman, 2},
    {"normal_mode3_lerpMasked", createBlend, kNoPixman, 3},
    {"normal_mode4_lerpUniform", createBlend, kNoPixman, 4},
    {"normal_mode5_lerpMaskedOpacity", createBlend, kNoPixman, 5},
    {"plus", createPlus, kNoPixman, -1},
    {"plus_ab", createPlusAb, kNoPixman, -1},
    {"subtract", createSubtract, kNoPixman, -1},
    {"divide", createDivide, kNoPixman, -1},
    {"difference", createDifference, PIXMAN_OP(DIFFERENCE), -1},
    {"exclusion", createExclusion, PIXMAN_OP(EXCLUSION), -1},
    {"overlay", createOverlay, PIXMAN_OP(OVERLAY), -1},
    {"soft_light", createSoftLight, PIXMAN_OP(SOFT_LIGHT), -1},
    {"hard_light", createHardLight, PIXMAN_OP(HARD_LIGHT), -1},
    {"lighten", createLighten, PIXMAN_OP(LIGHTEN), -1},
    {"darken", createDarken, PIXMAN_OP(DARKEN), -1},
    {"screen", createScreen, PIXMAN_OP(SCREEN), -1},
    {"multiply", createMultiply, PIXMAN_OP(MULTIPLY), -1},
    {"color_dodge", createColorDodge, PIXMAN_OP(COLOR_DODGE), -1},
    {"color_burn", createColorBurn, PIXMAN_OP(COLOR_BURN), -1},
    {"linear_burn", createLinearBurn, kNoPixman, -1},
    {"linear_light", createLinearLight, kNoPixman, -1},
    {"vivid_light", createVividLight, kNoPixman, -1},
    {"pin_light", createPinLight, kNoPixman, -1},
    {"hard_mix", createHardMix, kNoPixman, -1},
};

// One sample of type t at the fraction f.
void putSample(int t, void* p, float f) {
  if (t == -1) *static_cast<std::uint8_t*>(p) = static_cast<std::uint8_t>(f * 255.0f + 0.5f);
  if (t == -2) *static_cast<std::uint16_t*>(p) = static_cast<std::uint16_t>(f * 65535.0f + 0.5f);
  if (t == -3) *static_cast<float*>(p) = f;
}

// Samples of type t, spread over the range.
void randomFill(int t, unsigned char* v, std::size_t n, std::mt19937& rng) {
  for (std::size_t i = 0; i < n; ++i) putSample(t, v + i * sizeOf(t), float(rng() % 65536) / 65535.0f);
}

std::vector<unsigned char> randomRun(int t, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<unsigned char> v(std::size_t(kRun) * sizeOf(t));
  randomFill(t, v.data(), kRun, rng);
  return v;
}

// The opacity and the uniform alphas that put the Normal blend into mode m
// (classify sorts a piece by them), or a partial opacity for the others.
struct ModeSetup {
  float opacity;
  bool backdropOpaque;  // a1 uniformly full
  bool sourceUniform;   // a2 uniformly one half
};
ModeSetup setupFor(const Family& f) {
  switch (f.normalMode) {
  case 1: return {0.8f, false, true};
  case 2: return {1.0f, false, false};
  case 3: return {1.0f, true, false};
  case 4: return {0.8f, true, true};
  case 5: return {0.8f, true, false};
  default: return {0.8f, false, false};
  }
}

// ---- One 4096-element run ----------------------------------------------------

void run(benchmark::State& state, const Family* f, int t, bool kernel) {
  const ModeSetup m = setupFor(*f);
  auto op = f->create(t, t, t, t, t);
  op->setOpacity(m.opacity);
  auto x1 = randomRun(t, 1), a1 = randomRun(t, 2), x2 = randomRun(t, 3), a2 = randomRun(t, 4);
  std::vector<unsigned char> full(sizeOf(t)), half(sizeOf(t));
  putSample(t, full.data(), 1.0f);
  putSample(t, half.data(), 0.5f);
  for (int i = 0; i < kRun; ++i) {
    if (m.backdropOpaque) std::memcpy(&a1[std::size_t(i) * sizeOf(t)], full.data(), sizeOf(t));
    if (m.sourceUniform) std::memcpy(&a2[std::size_t(i) * sizeOf(t)], half.data(), sizeOf(t));
  }
  const void* ua1 = m.backdropOpaque ? full.data() : nullptr;
  const void* ua2 = m.sourceUniform ? half.data() : nullptr;
  std::vector<unsigned char> dst(std::size_t(kRun) * sizeOf(t));
  const std::int32_t whole[2] = {kRun, 1}, most[2] = {kRun - 1, 1}, one[2] = {1, 1};
  const std::size_t last = std::size_t(kRun - 1) * sizeOf(t);
  auto piece = [&](const std::int32_t* e, std::size_t at) {
    // The Normal blend takes its mode from classify, once per piece.
    if (f->normalMode >= 0) op->classify(nullptr, ua1, nullptr, ua2);
    op->process(dst.data() + at, x1.data() + at, a1.data() + at, x2.data() + at, a2.data() + at, e, 0);
  };
  for (auto _ : state) {
    if (kernel) {
      piece(whole, 0);
    } else {
      piece(most, 0);
      piece(one, last);
    }
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  rate(state, kRun);
}

// ---- 8192 x 8192 through the plane driver -------------------------------------

// The planes of one channel type: destination, x1, a1, x2, a2, an opaque a1
// and a uniform a2 of one half. Only one type's planes live at a time.
struct Planes {
  int type = 0;
  std::vector<DataChannel> c;
};

Planes& planes(int t) {
  static Planes p;
  if (p.type == t) return p;
  p.c.clear();
  p.type = t;
  p.c.reserve(7);
  std::vector<unsigned char> full(4), half(4);
  putSample(t, full.data(), 1.0f);
  putSample(t, half.data(), 0.5f);
  for (int i = 0; i < 7; ++i) {
    p.c.emplace_back(kSize, kSize, t);
    DataChannel& ch = p.c.back();
    std::mt19937 rng{unsigned(i)};
    for (std::uint32_t k = 0; k < ch.tileCount(); ++k) {
      if (i == 5) {
        ch.fillTile(k, full.data());
      } else if (i == 6) {
        ch.fillTile(k, half.data());
      } else {
        // The destination too, so that its tiles exist before the timing.
        DataChannel::TileReadWrite w(ch, k, 0);
        randomFill(t, w.as<unsigned char>(), Detail::kTileElements, rng);
      }
    }
  }
  return p;
}

void plane(benchmark::State& state, const Family* f, int t, bool kernel) {
  const ModeSetup m = setupFor(*f);
  Planes& p = planes(t);
  auto op = f->create(t, t, t, t, t);
  op->setOpacity(m.opacity);
  const int offset = kernel ? 0 : 1;
  const DataChannel& a1 = m.backdropOpaque ? p.c[5] : p.c[2];
  const DataChannel& a2 = m.sourceUniform ? p.c[6] : p.c[4];
  for (auto _ : state) {
    Tavro::Detail::Region r;
    r.add(Rect(0, 0, kSize, kSize));
    ProcessTarget target{p.c[0], r};
    applyToPlanes4(*op, target, {p.c[1], {offset, 0}}, {a1, {offset, 0}}, {p.c[3], {0, 0}}, {a2, {0, 0}});
    benchmark::ClobberMemory();
  }
  rate(state, double(kSize) * kSize);
}

void copyPlane(benchmark::State& state, int t) {
  // Five operands' bytes of an 8192 x 8192 plane, in one pass.
  const std::size_t bytes = std::size_t(kSize) * kSize * sizeOf(t) * 5;
  Tavro::Bench::copyBytes(state, bytes);
  rate(state, double(kSize) * kSize);
}

// ---- Streaming against ordinary stores, read back at once ----------------------

// lerpMasked into a float tile, then the tile summed: the aligned path
// streams its stores past the cache, the path with every pointer one
// element off stores ordinarily, so the read-back finds the tile in cache.
template <int D>
void storesReadBack(benchmark::State& state) {
  const int off = static_cast<int>(state.range(0));
  struct alignas(64) Buf {
    Sample<D> v[kRun + 16];
  };
  auto d = std::make_unique<Buf>();
  auto a = std::make_unique<Buf>(), b = std::make_unique<Buf>(), w = std::make_unique<Buf>();
  std::mt19937 rng(9);
  randomFill(D, reinterpret_cast<unsigned char*>(a->v), kRun + 16, rng);
  randomFill(D, reinterpret_cast<unsigned char*>(b->v), kRun + 16, rng);
  randomFill(D, reinterpret_cast<unsigned char*>(w->v), kRun + 16, rng);
  const int extent[2] = {kRun, 1};
  // The read-back sums the samples' bits, which the compiler vectorises, so
  // that it costs little beside the memory traffic it measures.
  std::uint32_t sum = 0;
  for (auto _ : state) {
    Simd::lerpMasked<D, D, D, D>(extent, d->v + off, a->v + off, b->v + off, w->v + off);
    const Sample<D>* p = d->v + off;
    for (int i = 0; i < kRun; ++i) {
      std::uint32_t bits;
      if constexpr (D == -3)
        std::memcpy(&bits, p + i, sizeof bits);
      else
        bits = p[i];
      sum += bits;
    }
    benchmark::DoNotOptimize(sum);
  }
  rate(state, kRun);
}
BENCHMARK_TEMPLATE(storesReadBack, -1)->ArgName("misaligned")->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(storesReadBack, -2)->ArgName("misaligned")->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(storesReadBack, -3)->ArgName("misaligned")->Arg(0)->Arg(1);

// ---- pixman ------------------------------------------------------------------

#ifdef BRISEL_HAVE_PIXMAN
struct PixmanImage {
  PixmanImage(pixman_format_code_t format, int w, int h, unsigned seed) {
    const int bpp = format == PIXMAN_rgba_float ? 16 : 4;
    bits.resize(std::size_t(w) * h * bpp / 4);
    std::mt19937 rng(seed);
    if (format == PIXMAN_rgba_float) {
      // Premultiplied: colour at most alpha.
      auto* f = reinterpret_cast<float*>(bits.data());
      for (std::size_t i = 0; i < std::size_t(w) * h; ++i) {
        const float alpha = float(rng() % 65536) / 65535.0f;
        for (int c = 0; c < 3; ++c) f[4 * i + c] = alpha * float(rng() % 65536) / 65535.0f;
        f[4 * i + 3] = alpha;
      }
    } else {
      for (auto& p : bits) {
        const std::uint32_t alpha = rng() % 256;
        std::uint32_t v = alpha << 24;
        for (int c = 0; c < 3; ++c) v |= ((rng() % 256) * alpha / 255) << (8 * c);
        p = v;
      }
    }
    image = pixman_image_create_bits(format, w, h, bits.data(), w * bpp);
  }
  ~PixmanImage() { pixman_image_unref(image); }
  std::vector<std::uint32_t> bits;
  pixman_image_t* image;
};

void pixman(benchmark::State& state, const Family* f, pixman_format_code_t format, int side) {
  PixmanImage src(format, side, side, 3), dst(format, side, side, 1);
  for (auto _ : state) {
    pixman_image_composite32(static_cast<pixman_op_t>(f->pixmanOp), src.image, nullptr, dst.image, 0, 0, 0, 0, 0, 0,
                             side, side);
    benchmark::ClobberMemory();
  }
  const double pixels = double(side) * side;
  rate(state, pixels);
  state.counters["Msamples/s"] =
      benchmark::Counter(3 * pixels * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}
#endif

const bool registered = [] {
  for (int t : {-1, -2, -3}) {
    benchmark::RegisterBenchmark((std::string("run/memcpy_5_operands/") + typeName(t)).c_str(), BlendRuns::copy, t);
    for (const Family& f : kFamilies)
      for (bool kernel : {true, false})
        benchmark::RegisterBenchmark(
            (std::string("run/") + f.name + (kernel ? "/sse2/" : "/loop/") + typeName(t)).c_str(), run, &f, t, kernel);
  }
  for (int t : {-1, -2, -3}) {
    benchmark::RegisterBenchmark((std::string("8k/memcpy_5_operands/") + typeName(t)).c_str(), copyPlane, t)
        ->Unit(benchmark::kMillisecond);
    for (const Family& f : kFamilies)
      for (bool kernel : {true, false})
        benchmark::RegisterBenchmark(
            (std::string("8k/") + f.name + (kernel ? "/sse2/" : "/loop/") + typeName(t)).c_str(), plane, &f, t, kernel)
            ->Unit(benchmark::kMillisecond);
  }
#ifdef BRISEL_HAVE_PIXMAN
  for (const Family& f : kFamilies) {
    if (f.pixmanOp == kNoPixman) continue;
    for (auto [format, name] : {std::pair<pixman_format_code_t, const char*>{PIXMAN_a8r8g8b8, "a8r8g8b8"},
                                {PIXMAN_rgba_float, "rgba_float"}}) {
      benchmark::RegisterBenchmark((std::string("run/pixman_") + f.name + "/" + name).c_str(), pixman, &f, format, 64);
      benchmark::RegisterBenchmark((std::string("8k/pixman_") + f.name + "/" + name).c_str(), pixman, &f, format, kSize)
          ->Unit(benchmark::kMillisecond);
    }
  }
#endif
  return true;
}();

}  // namespace
