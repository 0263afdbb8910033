// The stroke-region composite on tiny planes: interpolation, the blur by
// coverage, the alpha paths and the alpha lock.
#include "processing/blur/GaussianKernel.h"
#include "processing/ipol/Ipol3.h"
#include "core/LaneWidth.h"
#include "processing/ops/ChannelDrivers.h"
#include "retouch/brushes/StrokeComposite.h"
#include "retouch/brushes/StrokeDabs.h"
#include "RetouchFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {
using Tavro::DataStorage::kTypeU16;
using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document::Filters;
using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::PixelPlane;
using Tavro::Test::readAll;
using Tavro::Test::writeAll;
using Rect = Tavro::Detail::RectT<int>;

constexpr int kStroke = 3;

struct CompositeFixture {
  PixelPlane base, effect, output;
  DataChannel coverage, previous, fullAlpha;
  StrokeContext ctx;
  CompositeFixture(int w, int h, uint32_t baseColour, uint32_t effectColour, bool alpha)
      : base(Tavro::Test::rgbPlane(w, h, [=](int, int) { return baseColour; })),
        effect(Tavro::Test::rgbPlane(w, h, [=](int, int) { return effectColour; })),
        coverage(w, h, -2),
        previous(w, h, -2),
        fullAlpha(w, h, -1) {
    const uint8_t full = 255;
    fullAlpha.fill(fullAlpha.bounds(), &full);
    if (alpha) {
      base.setChannel(13, fullAlpha);
      effect.setChannel(13, fullAlpha);
      ctx.documentHasAlpha = true;
    }
    output = base;
    ctx.base = &base;
    ctx.effect = &effect;
    ctx.output = &output;
    ctx.coverage = &coverage;
    ctx.previousCoverage = &previous;
    ctx.fullAlpha = &fullAlpha;
    ctx.imageRect = Rect(0, 0, w, h);
  }
  void params(int tool, double opacity, bool withOpacity = true) {
    StrokeParams p;
    p[kKeyTool] = tool;
    if (withOpacity) p[kKeyOpacity] = opacity;
    ctx.params[kStroke] = p;
  }
  void cover(int x, int y, uint16_t v) {
    auto c = readAll<uint16_t>(coverage);
    c[size_t(y) * coverage.width() + x] = v;
    writeAll(coverage, c);
  }
  int out(int id, int x, int y) const { return readAll<uint8_t>(*output.channel(id))[size_t(y) * output.width() + x]; }
};

TEST(composeStrokeRegion, InterpolatesThroughCoverageWithOpacity) {
  struct Case {
    int tool;
    bool withOpacity;
    double opacity;
    int full, half;
  };
  const Case cases[] = {
      {kToolHistory, true, 0.5, 110, 60},
      {kToolTeeth, false, 0.0, 210, 110},  // no key 5: opacity 1
      {kToolClone, true, 1.0, 210, 110},
  };
  for (const auto& c : cases) {
    CompositeFixture f(8, 4, 0x0A0A0A, 0xD2D2D2, false);
    f.params(c.tool, c.opacity, c.withOpacity);
    f.cover(0, 0, 65535);
    f.cover(2, 0, 32768);
    composeStrokeRegion(f.ctx, kStroke, Rect(0, 0, 8, 4));
    EXPECT_NEAR(f.out(2, 0, 0), c.full, 1) << c.tool;
    EXPECT_NEAR(f.out(3, 2, 0), c.half, 1) << c.tool;
    EXPECT_EQ(f.out(4, 1, 0), 10) << c.tool;
  }
}

TEST(composeStrokeRegion, BlurFollowsCoverageOnceWithMargin) {
  const int w = 40, h = 30;
  CompositeFixture f(w, h, 0, 0, false);
  f.base = Tavro::Test::rgbPlane(w, h, [](int x, int) { return x < 20 ? 0u : 0xC8C8C8u; });
  f.effect = f.base;
  f.output = f.base;
  StrokeParams p;
  p[kKeyTool] = kToolBlur;
  p[kKeyBlurRadius] = 10;
  f.ctx.params[kStroke] = p;
  f.ctx.blurKernels = makeBlurKernels(10);
  const uint16_t full = 65535;
  f.coverage.fill(Rect(18, 10, 24, 20), &full);
  f.cover(25, 12, 256);
  composeStrokeRegion(f.ctx, kStroke, Rect(20, 8, 28, 22));

  // Kernel 255 has deviation 1: pixel 20 mixes in the dark columns left of
  // the rectangle, read through the margin.
  std::vector<float> kernel;
  Tavro::DataStorage::gaussianKernel(kernel, 30, 1.0f);
  const int half = int(kernel.size()) / 2;
  double right = 0;
  for (int dx = 0; dx <= half; ++dx) right += kernel[size_t(half + dx)];
  EXPECT_NEAR(f.out(2, 20, 15), 200 * right, 1.0);
  EXPECT_EQ(f.out(2, 25, 12), 200);  // coverage below 257
  EXPECT_EQ(f.out(2, 18, 15), 0);    // outside the rectangle
  const auto prev = readAll<uint16_t>(f.previous);
  EXPECT_EQ(prev[15 * w + 21], 65535);  // copied over the rectangle
  EXPECT_EQ(prev[15 * w + 18], 0);      // and only there

  // The same coverage again blurs nothing a second time.
  const auto once = readAll<uint8_t>(*f.output.channel(2));
  composeStrokeRegion(f.ctx, kStroke, Rect(20, 8, 28, 22));
  EXPECT_EQ(readAll<uint8_t>(*f.output.channel(2)), once);

  StrokeParams none;
  none[kKeyTool] = kToolBlur;
  f.ctx.params[kStroke] = none;  // radius 0 ends the call
  f.cover(21, 15, 1000);
  composeStrokeRegion(f.ctx, kStroke, Rect(20, 8, 28, 22));
  EXPECT_EQ(readAll<uint8_t>(*f.output.channel(2)), once);
}

void makeAlphaNonUniform(CompositeFixture& f) {
  auto a = readAll<uint8_t>(f.fullAlpha);
  a[3 * 8 + 3] = 0;
  a[3 * 8 + 4] = 100;
  DataChannel alpha(8, 4, kTypeU8);
  writeAll(alpha, a);
  f.base.setChannel(13, alpha);
  f.output.setChannel(13, alpha);
}

TEST(composeStrokeRegion, AlphaPathsBlendAndLockKeepsAlpha) {
  for (const int tool : {kToolTeeth, kToolHistory})
    for (const int lock : {0, kLockAlpha}) {
      CompositeFixture f(8, 4, 0x0A0A0A, 0xD2D2D2, true);
      makeAlphaNonUniform(f);
      f.ctx.lockFlags = lock;
      f.params(tool, 1.0);
      f.cover(0, 0, 65535);
      f.cover(3, 3, 65535);
      const auto alphaBefore = readAll<uint8_t>(*f.output.channel(13));
      composeStrokeRegion(f.ctx, kStroke, Rect(0, 0, 8, 4));
      EXPECT_NEAR(f.out(2, 0, 0), 210, 1) << tool;
      EXPECT_NEAR(f.out(2, 3, 3), 210, 1) << tool << " transparent backdrop takes the effect";
      EXPECT_EQ(f.out(2, 1, 0), 10) << tool;
      if (lock == kLockAlpha)
        EXPECT_EQ(readAll<uint8_t>(*f.output.channel(13)), alphaBefore) << tool;
      else
        EXPECT_EQ(f.out(13, 3, 3), 255) << tool;
      EXPECT_EQ(f.out(13, 4, 3), 100) << tool << " uncovered alpha stays";
      // The shared full-alpha channel still stands for full alpha.
      const auto full = readAll<uint8_t>(f.fullAlpha);
      EXPECT_EQ(*std::min_element(full.begin(), full.end()), 255) << tool;
    }
}

// Each pixel of an interpolated rectangle as the interpolation's element
// loop gives it: pieces one pixel wide never take the kernels.
template <class T>
std::vector<T> loopInterpolation(const DataChannel& a, const DataChannel& b, const DataChannel& m, float opacity,
                                 const Rect& rect, std::vector<T> out) {
  const auto A = readAll<T>(a), B = readAll<T>(b);
  for (int x = rect.left; x < rect.right; ++x) {
    auto op = Tavro::DataStorage::createIpol3(a.type(), a.type(), b.type(), m.type());
    op->setOpacity(opacity);
    DataChannel column(a);
    Tavro::DataStorage::ChannelTarget target;
    target.channel = &column;
    target.region = Rect(x, rect.top, x + 1, rect.bottom);
    Tavro::DataStorage::applyToChannels3(op.get(), target, {&a}, {&b}, {&m});
    const auto c = readAll<T>(column);
    for (int y = rect.top; y < rect.bottom; ++y) out[size_t(y) * a.width() + x] = c[size_t(y) * a.width() + x];
  }
  return out;
}

// 8- and 16-bit planes interpolated over rectangles whose sides fall inside
// tiles and off the 16-column groups of the kernels: every pixel is the
// element loop's, and nothing outside the rectangle changes. In the cases
// of every pair, the red base is x and the red effect y, so that each pair
// of 8-bit samples meets some random weight.

// Sets ctx up for a History Brush stroke over the whole of base, effect
// and output.
void setHistoryStroke(StrokeContext& ctx, PixelPlane& base, PixelPlane& effect, PixelPlane& output,
                      DataChannel& coverage, float opacity) {
  ctx.base = &base;
  ctx.effect = &effect;
  ctx.output = &output;
  ctx.coverage = &coverage;
  ctx.imageRect = Rect(0, 0, coverage.width(), coverage.height());
  StrokeParams p;
  p[kKeyTool] = int(kToolHistory);
  p[kKeyOpacity] = opacity;
  ctx.params[kStroke] = p;
}

TEST(composeStrokeRegion, IntegerInterpolationMatchesTheElementLoopAtEveryColumn) {
  struct Case {
    int type;
    float opacity;
    Rect rect;
    bool everyPair = false;
    uint32_t channels = 0x1Cu;  // RGB unless a row says otherwise
  };
  const Case cases[] = {
      {Tavro::DataStorage::kTypeU8, 1.0f, Rect(3, 5, 197, 70)},
      {Tavro::DataStorage::kTypeU8, 0.37f, Rect(17, 0, 130, 9)},
      {Tavro::DataStorage::kTypeU16, 1.0f, Rect(63, 2, 129, 71)},
      {Tavro::DataStorage::kTypeU16, 0.8f, Rect(1, 60, 15, 64)},
      {Tavro::DataStorage::kTypeU8, 1.0f, Rect(32, 1, 160, 3)},
      // Pieces inside one group of 16 (down across a tile edge), across a
      // tile's side, a few columns wide, and at the image's right edge.
      {Tavro::DataStorage::kTypeU8, 1.0f, Rect(17, 3, 30, 66)},
      {Tavro::DataStorage::kTypeU8, 1.0f, Rect(60, 61, 69, 130)},
      {Tavro::DataStorage::kTypeU8, 1.0f, Rect(33, 0, 35, 200)},
      {Tavro::DataStorage::kTypeU8, 1.0f, Rect(121, 100, 128, 190)},
      {Tavro::DataStorage::kTypeU8, 1.0f, Rect(250, 5, 256, 9)},
      // Parts of the tiles of one value: 30000 and none.
      {Tavro::DataStorage::kTypeU8, 1.0f, Rect(9, 70, 75, 200)},
      {Tavro::DataStorage::kTypeU8, 1.0f, Rect(0, 0, 256, 256), true},
      {Tavro::DataStorage::kTypeU8, 0.5f, Rect(5, 0, 251, 256), true},
      // One colour and four: counts the RGB groups are not built for.
      {Tavro::DataStorage::kTypeU8, 1.0f, Rect(3, 5, 197, 70), false, 0x04u},
      {Tavro::DataStorage::kTypeU8, 1.0f, Rect(9, 3, 256, 200), false, 0x3Cu},
  };
  constexpr int w = 256, h = 256;
  for (const Case& c : cases) {
    PixelPlane base(c.channels, c.type, w, h), effect(c.channels, c.type, w, h);
    std::vector<int> ids;
    for (int id = 1; id <= 12; ++id)
      if (c.channels & (1u << id)) ids.push_back(id);
    const auto fillRandom = [&](DataChannel& ch, uint32_t seed) {
      if (c.type == Tavro::DataStorage::kTypeU8)
        writeAll(ch, Tavro::Test::randomValues<uint8_t>(size_t(w) * h, seed, 0, 255.99));
      else
        writeAll(ch, Tavro::Test::randomValues<uint16_t>(size_t(w) * h, seed, 0, 65535.99));
    };
    for (int id : ids) {
      fillRandom(*base.writableChannel(id), 10u + id);
      fillRandom(*effect.writableChannel(id), 20u + id);
    }
    if (c.everyPair) {
      std::vector<uint8_t> xs(size_t(w) * h), ys(xs.size());
      for (size_t i = 0; i < xs.size(); ++i) xs[i] = uint8_t(i % w), ys[i] = uint8_t(i / w);
      writeAll(*base.writableChannel(2), xs);
      writeAll(*effect.writableChannel(2), ys);
    }
    DataChannel coverage(w, h, kTypeU16);
    auto cov = Tavro::Test::randomValues<uint16_t>(size_t(w) * h, 7u, 0, 65535.99);
    for (size_t i = 0; i < cov.size(); i += 5) cov[i] = i % 2 ? 65535 : 0;
    // Three coverage tiles of one value each: none, full and a part.
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        cov[size_t(64 + y) * w + size_t(64 + x)] = 0;
        cov[size_t(y) * w + size_t(128 + x)] = 65535;
        cov[size_t(128 + y) * w + size_t(x)] = 30000;
      }
    writeAll(coverage, cov);
    // The element loop's pixels, with the kernels held to their narrowest
    // lanes, where a piece one pixel wide never takes them.
    Tavro::DataStorage::Simd::limitLaneBits(128);
    std::vector<std::vector<uint8_t>> want8;
    std::vector<std::vector<uint16_t>> want16;
    for (int id : ids) {
      const DataChannel& a = *base.channel(id);
      const DataChannel& b = *effect.channel(id);
      if (c.type == Tavro::DataStorage::kTypeU8)
        want8.push_back(loopInterpolation<uint8_t>(a, b, coverage, c.opacity, c.rect, readAll<uint8_t>(a)));
      else
        want16.push_back(loopInterpolation<uint16_t>(a, b, coverage, c.opacity, c.rect, readAll<uint16_t>(a)));
    }
    for (int bits : {128, 256, 512}) {
      Tavro::DataStorage::Simd::limitLaneBits(bits);
      PixelPlane output(base);
      StrokeContext ctx;
      setHistoryStroke(ctx, base, effect, output, coverage, c.opacity);
      composeStrokeRegion(ctx, kStroke, c.rect);
      for (size_t i = 0; i < ids.size(); ++i) {
        const int id = ids[i];
        bool same = true;
        if (c.type == Tavro::DataStorage::kTypeU8)
          same = readAll<uint8_t>(*output.channel(id)) == want8[i];
        else
          same = readAll<uint16_t>(*output.channel(id)) == want16[i];
        EXPECT_TRUE(same) << "type " << c.type << " channel " << id << " rect " << c.rect.left << ".." << c.rect.right
                          << " lanes " << bits;
      }
    }
    Tavro::DataStorage::Simd::allowWideLanes(true);
  }
}

// 8-bit RGB through a 16-bit coverage at full opacity, every pair of
// samples under every weight: the red base is x and the red effect y (green
// and blue the other pairings), and run k weighs column x by
// (x + k) mod 256, so no tile's coverage is uniform and no group of 16 is
// all 0 or all 255. Each byte is the rounded lerp of exact arithmetic:
// w = floor((m + 127) / 257), floor(((255 - w) a + w b + 127) / 255).
TEST(composeStrokeRegion, EveryPairOfSamplesUnderEveryWeightIsTheRoundedLerp) {
  constexpr int n = 256;
  const PixelPlane base = Tavro::Test::rgbPlane(
      n, n, [](int x, int y) { return uint32_t(x) << 16 | uint32_t(y) << 8 | uint32_t(255 - x); });
  const PixelPlane effect =
      Tavro::Test::rgbPlane(n, n, [](int x, int y) { return uint32_t(y) << 16 | uint32_t(x) << 8 | uint32_t(y); });
  // Coverage values that narrow to each weight, from the lowest to the
  // highest of each run of 257.
  const auto coverageOf = [](int w, int y) { return uint16_t(std::clamp(257 * w - 127 + (y * 37) % 257, 0, 65535)); };
  for (int bits : {128, 256, 512}) {
    Tavro::DataStorage::Simd::limitLaneBits(bits);
    int wrong = 0;
    for (int k = 0; k < 256 && wrong == 0; ++k) {
      std::vector<uint16_t> cov(size_t(n) * n);
      for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) cov[size_t(y) * n + x] = coverageOf((x + k) % 256, y);
      DataChannel coverage(n, n, kTypeU16);
      writeAll(coverage, cov);
      PixelPlane b(base), e(effect), output(base);
      StrokeContext ctx;
      setHistoryStroke(ctx, b, e, output, coverage, 1.0f);
      composeStrokeRegion(ctx, kStroke, Rect(0, 0, n, n));
      for (int id = 2; id <= 4; ++id) {
        const auto A = readAll<uint8_t>(*base.channel(id)), B = readAll<uint8_t>(*effect.channel(id));
        const auto got = readAll<uint8_t>(*output.channel(id));
        for (size_t i = 0; i < got.size(); ++i) {
          const uint32_t w = (uint32_t(cov[i]) + 127u) / 257u;
          const uint32_t want = ((255u - w) * A[i] + w * B[i] + 127u) / 255u;
          if (got[i] != want && ++wrong <= 3)
            ADD_FAILURE() << "lanes " << bits << " channel " << id << " a " << int(A[i]) << " b " << int(B[i]) << " m "
                          << cov[i] << ": " << int(got[i]) << ", not " << want;
        }
      }
    }
  }
  Tavro::DataStorage::Simd::allowWideLanes(true);
}

// Whole tiles of one coverage value at full opacity, under base and effect
// tiles that hold one value or vary, against the interpolation's channel
// driver run by itself on the same planes: the same bytes, and each output
// tile the same kind (the base's tile, the effect's, or one value). The
// last column of tiles is 14 pixels wide.
TEST(composeStrokeRegion, UniformCoverageTilesTakeWhatTheDriverGives) {
  constexpr int w = 270, h = 128;
  // Coverage per tile (column, row); the base varies in columns 0 and 2,
  // the effect in columns 0 and 1.
  const uint16_t coverageOf[2][5] = {{0, 65535, 0, 65535, 0}, {65535, 0, 65535, 30000, 65535}};
  const auto varies = [](int x, int y) { return uint32_t((x * 7 + y * 13) & 0xFF) * 0x010101u; };
  const PixelPlane base =
      Tavro::Test::rgbPlane(w, h, [&](int x, int y) { return x / 64 == 0 || x / 64 == 2 ? varies(x, y) : 0x204060u; });
  const PixelPlane effect =
      Tavro::Test::rgbPlane(w, h, [&](int x, int y) { return x / 64 <= 1 ? varies(y, x) ^ 0x5A5A5Au : 0xC0B0A0u; });
  std::vector<uint16_t> cov(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) cov[size_t(y) * w + x] = coverageOf[y / 64][x / 64];
  DataChannel coverage(w, h, kTypeU16);
  writeAll(coverage, cov);
  const Rect all(0, 0, w, h);

  PixelPlane b1(base), e1(effect), driven(base);
  for (int id = 2; id <= 4; ++id) {
    auto op = Tavro::DataStorage::createIpol3(kTypeU8, kTypeU8, kTypeU8, kTypeU16);
    op->setOpacity(1.0f);
    Tavro::DataStorage::ChannelTarget target;
    target.channel = driven.writableChannel(id);
    target.region = all;
    Tavro::DataStorage::applyToChannels3(op.get(), target, {b1.channel(id)}, {e1.channel(id)}, {&coverage});
  }
  PixelPlane b2(base), e2(effect), composed(base);
  StrokeContext ctx;
  setHistoryStroke(ctx, b2, e2, composed, coverage, 1.0f);
  composeStrokeRegion(ctx, kStroke, all);

  // 1 the base's tile, 2 the effect's, 4 one value.
  const auto kinds = [](const PixelPlane& out, const PixelPlane& b, const PixelPlane& e, int id) {
    std::vector<int> k;
    const DataChannel& o = *out.channel(id);
    for (uint32_t t = 0; t < o.tileCount(); ++t)
      k.push_back((o.tileIdentity(t) == b.channel(id)->tileIdentity(t) ? 1 : 0) |
                  (o.tileIdentity(t) == e.channel(id)->tileIdentity(t) ? 2 : 0) | (o.isTileUniform(t) ? 4 : 0));
    return k;
  };
  for (int id = 2; id <= 4; ++id) {
    EXPECT_EQ(readAll<uint8_t>(*composed.channel(id)), readAll<uint8_t>(*driven.channel(id))) << id;
    const auto want = kinds(driven, b1, e1, id);
    EXPECT_EQ(kinds(composed, b2, e2, id), want) << id;
    // The planes have tiles of every kind.
    for (int kind : {1, 2, 4}) EXPECT_NE(std::count(want.begin(), want.end(), kind), 0) << id << " kind " << kind;
  }
}

TEST(markChangedPixels, OneWhereCoverageDiffers) {
  DataChannel a(5, 2, kTypeU16), b(5, 2, kTypeU16);
  writeAll(b, std::vector<uint16_t>{0, 1, 0, 0, 9, 0, 0, 0, 0, 65535});
  std::vector<uint8_t> changed;
  markChangedPixels(a, b, Rect(1, 0, 5, 2), changed);
  EXPECT_EQ(changed, (std::vector<uint8_t>{1, 0, 0, 1, 0, 0, 0, 1}));
}

// A History Brush stroke as the work thread runs it (dabs, then the
// composite of each touched rectangle, per move) on an 8-bit plane with
// uniform tiles in base and effect, once with the kernels held to SSE2 and
// once in each wider form: the same output bytes, the same tiles still
// shared with the base, the same uniform tiles.
struct StrokeOutcome {
  std::vector<uint8_t> bytes;
  std::vector<int> tileKinds;  // per colour tile: 1 shared with the base, 2 uniform
};

StrokeOutcome historyStroke(int laneBits) {
  Tavro::DataStorage::Simd::limitLaneBits(laneBits);
  constexpr int w = 330, h = 270;
  // Uniform left third in both planes; structure elsewhere.
  const auto baseColour = [](int x, int y) {
    return x < 128 ? 0x806040u : uint32_t((x * 7 + y * 3) & 0xFF) << 16 | uint32_t((x ^ y) & 0xFF) << 8 | 0x50u;
  };
  const auto effectColour = [](int x, int y) {
    return x < 128 ? 0xC0A090u : uint32_t((x * 5 + y * 11) & 0xFF) << 16 | 0x7000u | uint32_t((x + y) & 0xFF);
  };
  PixelPlane base = Tavro::Test::rgbPlane(w, h, baseColour), effect = Tavro::Test::rgbPlane(w, h, effectColour);
  PixelPlane output(base);
  DataChannel coverage(w, h, kTypeU16), fullAlpha(w, h, kTypeU8);
  StrokeContext ctx;
  setHistoryStroke(ctx, base, effect, output, coverage, 1.0f);
  ctx.fullAlpha = &fullAlpha;
  for (int i = 0; i < 24; ++i) {
    ctx.updateRegion.clear();
    ctx.strokeRect = Rect();
    const float x = 20.0f + 12.5f * float(i), y = 135.0f + 60.0f * std::sin(float(i) * 0.4f);
    // The first dab's hard core covers the uniform tile at (64, 128) whole.
    if (i == 0)
      paintCoverageDab(ctx, 96.0f, 160.0f, 70.0f, 1.0f, 1.0f);
    else
      paintCoverageDab(ctx, x, y, i % 3 == 0 ? 45.0f : 23.5f, i % 2 ? 0.9f : 0.3f, i % 5 == 4 ? 0.6f : 1.0f);
    for (const Rect& r : ctx.updateRegion.rects()) composeStrokeRegion(ctx, kStroke, r.intersected(ctx.strokeRect));
  }
  Tavro::DataStorage::Simd::allowWideLanes(true);
  StrokeOutcome out;
  for (int id = 2; id <= 4; ++id) {
    const auto b = readAll<uint8_t>(*output.channel(id));
    out.bytes.insert(out.bytes.end(), b.begin(), b.end());
    const DataChannel& o = *output.channel(id);
    for (uint32_t t = 0; t < o.tileCount(); ++t)
      out.tileKinds.push_back((o.tileIdentity(t) == base.channel(id)->tileIdentity(t) ? 1 : 0) |
                              (o.isTileUniform(t) ? 2 : 0));
  }
  return out;
}

TEST(composeStrokeRegion, HistoryStrokeIsTheSameInEveryLaneForm) {
  const StrokeOutcome narrow = historyStroke(128);
  // The stroke both leaves tiles shared and writes some uniform ones.
  EXPECT_NE(std::count(narrow.tileKinds.begin(), narrow.tileKinds.end(), 0), 0);
  EXPECT_NE(std::count_if(narrow.tileKinds.begin(), narrow.tileKinds.end(), [](int k) { return k & 1; }), 0);
  EXPECT_NE(std::count_if(narrow.tileKinds.begin(), narrow.tileKinds.end(), [](int k) { return k == 2; }), 0);
  for (int bits : {256, 512}) {
    const StrokeOutcome wide = historyStroke(bits);
    EXPECT_TRUE(wide.bytes == narrow.bytes) << bits;
    EXPECT_EQ(wide.tileKinds, narrow.tileKinds) << bits;
  }
}

}  // namespace
