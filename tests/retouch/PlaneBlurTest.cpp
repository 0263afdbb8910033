#include "retouch/kernels/PlaneBlur.h"
#include "core/LaneWidth.h"
#include "storage/TileMemory.h"

#include "tests/retouch/RetouchFixtures.h"
#include "tests/storage/HeldTileBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace Tavro::Document::Filters;
using namespace Tavro::Test;
using Tavro::DataStorage::BoxParams;
using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeU16;
using Tavro::DataStorage::kTypeU8;

namespace {

// The three-pass kernel of one axis in double precision, from the pass's
// definition: α + c at offsets -r..r, c at ±(r + 1).
std::vector<double> threePassKernel(const BoxParams& p) {
  const int r1 = p.radius;
  std::vector<double> one(size_t(2 * r1 + 1), double(p.inner));
  one.front() = one.back() = double(p.outer);
  std::vector<double> k{1.0};
  for (int pass = 0; pass < 3; ++pass) {
    std::vector<double> n(k.size() + one.size() - 1, 0.0);
    for (size_t i = 0; i < k.size(); ++i)
      for (size_t j = 0; j < one.size(); ++j) n[i + j] += k[i] * one[j];
    k.swap(n);
  }
  return k;
}

// One pass's kernel: α + c at offsets -r..r, c at ±(r + 1).
std::vector<double> passKernel(const BoxParams& p) {
  std::vector<double> one(size_t(2 * p.radius + 1), double(p.inner));
  one.front() = one.back() = double(p.outer);
  return one;
}

// The blur's rule in double precision: three passes per axis, each of which
// repeats the edge sample of its own input outside the image; down the
// columns first, then along the rows.
std::vector<double> referenceBlur(std::vector<double> v, int w, int h, float sx, float sy) {
  BoxParams p[2];
  Tavro::DataStorage::extBoxParams(p, 3, sx, sy);
  const auto kx = passKernel(p[0]), ky = passKernel(p[1]);
  const int hx = int(kx.size() / 2), hy = int(ky.size() / 2);
  std::vector<double> t(v.size());
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        double s = 0;
        for (int k = -hy; k <= hy; ++k) s += ky[size_t(k + hy)] * v[size_t(std::clamp(y + k, 0, h - 1)) * w + x];
        t[size_t(y) * w + x] = s;
      }
    v.swap(t);
  }
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        double s = 0;
        for (int k = -hx; k <= hx; ++k) s += kx[size_t(k + hx)] * v[size_t(y) * w + std::clamp(x + k, 0, w - 1)];
        t[size_t(y) * w + x] = s;
      }
    v.swap(t);
  }
  return v;
}

double maxDiff(const std::vector<float>& a, const std::vector<double>& b) {
  double m = 0;
  for (size_t i = 0; i < a.size(); ++i) m = std::max(m, std::fabs(double(a[i]) - b[i]));
  return m;
}

TEST(ExtBoxParamsForBlur, WorkedValues) {
  struct Row {
    float sigma;
    int r1;
    float alpha, c;
    int reachOne, reachAll;
  } rows[] = {
      {4.0f, 4, 1.0f / 14.0f, 1.0f / 18.0f, 1, 1},
      {1.2f, 1, 0.28f, 0.24f, 1, 1},
      {15.0f, 15, 5.0f / 290.0f, 0.5f / 31.0f, 1, 1},
      {0.6f, 1, 0.82f, 0.06f, 1, 1},
      {30.0f, 30, 0, 0, 1, 2},
  };
  for (const Row& r : rows) {
    BoxParams p[2];
    Tavro::DataStorage::extBoxParams(p, 3, r.sigma, r.sigma);
    EXPECT_EQ(p[0].radius, r.r1) << r.sigma;
    EXPECT_EQ(p[0].passes, 3);
    if (r.alpha > 0) {
      EXPECT_NEAR(p[0].innerExtra, r.alpha, 1e-6f) << r.sigma;
      EXPECT_NEAR(p[0].outer, r.c, 1e-6f) << r.sigma;
      EXPECT_NEAR(p[0].inner, r.alpha + r.c, 1e-6f) << r.sigma;
    }
    EXPECT_EQ(p[0].bandsPerPass, r.reachOne) << r.sigma;
    EXPECT_EQ(p[0].bandsAllPasses, r.reachAll) << r.sigma;
    // Three passes have variance σ².
    const auto k = threePassKernel(p[0]);
    double sum = 0, var = 0;
    const int half = int(k.size() / 2);
    for (int i = -half; i <= half; ++i) sum += k[size_t(i + half)], var += k[size_t(i + half)] * i * i;
    EXPECT_NEAR(sum, 1.0, 1e-5);
    EXPECT_NEAR(var, double(r.sigma) * r.sigma, 1e-3 * r.sigma * r.sigma);
  }
}

struct Case {
  const char* name;
  int w, h;
  float sx, sy;
};

class BlurAgainstReference : public ::testing::TestWithParam<Case> {};

TEST_P(BlurAgainstReference, FloatMatchesConvolution) {
  const Case c = GetParam();
  auto v = randomValues<float>(size_t(c.w) * c.h, 7, 0.0, 1.0);
  // A uniform block so that settled and deep tiles occur beside computed ones.
  for (int y = 0; y < c.h / 2; ++y)
    for (int x = 0; x < c.w; ++x) v[size_t(y) * c.w + x] = 0.25f;
  DataChannel src(c.w, c.h, kTypeF32), dst(c.w, c.h, kTypeF32);
  writeAll(src, v);
  const auto before = readAll<float>(src);
  blurChannel(src, dst, c.sx, c.sy, src.bounds(), src.bounds(), nullptr, false);
  const std::vector<double> in(v.begin(), v.end());
  EXPECT_LT(maxDiff(readAll<float>(dst), referenceBlur(in, c.w, c.h, c.sx, c.sy)), 2e-5) << c.name;
  EXPECT_EQ(readAll<float>(src), before);

  // The plain pass gives the same bits.
  DataChannel plain(c.w, c.h, kTypeF32);
  Tavro::DataStorage::Simd::limitLaneBits(0);
  blurChannel(src, plain, c.sx, c.sy, src.bounds(), src.bounds(), nullptr, false);
  Tavro::DataStorage::Simd::limitLaneBits(512);
  const auto a = readAll<float>(dst), b = readAll<float>(plain);
  EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * 4)) << c.name;

  // In place.
  blurChannel(src, src, c.sx, c.sy, src.bounds(), src.bounds(), nullptr, false);
  EXPECT_EQ(readAll<float>(src), a);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BlurAgainstReference,
                         ::testing::Values(Case{"small", 37, 29, 1.2f, 0.6f}, Case{"tiles", 300, 520, 4.0f, 2.0f},
                                           Case{"wide", 700, 130, 15.0f, 3.0f}, Case{"xOnly", 150, 150, 3.0f, 0.0f},
                                           Case{"yOnly", 150, 150, 0.0f, 5.0f},
                                           Case{"large sigma", 200, 700, 30.0f, 30.0f}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// Runs of uniform tiles with different values, a lone textured tile and
// sigmas whose reach spans one or several tiles: the tiles skipped as
// settled or deep must not change the result.
TEST(BlurChannel, UniformRunsOfDifferentValues) {
  const int w = 200, h = 1100;
  std::vector<float> v(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int band = y / 64;
      float value = band < 4 ? 0.2f : band < 9 ? 0.8f : band == 9 ? 0.5f : 0.3f;
      if (band == 12 && x >= 64 && x < 128) value = float((x * 31 + y * 17) % 97) / 97.0f;
      v[size_t(y) * w + x] = value;
    }
  for (float sigma : {1.0f, 6.0f, 25.0f, 60.0f}) {
    DataChannel src(w, h, kTypeF32), dst(w, h, kTypeF32);
    writeAll(src, v);
    blurChannel(src, dst, sigma * 0.5f, sigma, src.bounds(), src.bounds(), nullptr, false);
    const auto ref = referenceBlur(std::vector<double>(v.begin(), v.end()), w, h, sigma * 0.5f, sigma);
    EXPECT_LT(maxDiff(readAll<float>(dst), ref), 2e-5) << sigma;
  }
}

// The passes in single precision, in the order of the pass's formula: down
// each column, the sum made afresh from the window's samples at the first
// position of each block of extBoxBlock positions from the column's start,
// then moved on by the pass's steps. The blur of a channel without uniform
// tiles must give exactly these bits, however it schedules its passes and
// however few rows it keeps at a time.
std::vector<float> blockSumPasses(std::vector<float> v, int w, int h, const BoxParams& p) {
  const int r = p.radius, block = Tavro::DataStorage::Detail::extBoxBlock(p);
  auto at = [&](const std::vector<float>& x, int c, int i) {
    return x[size_t(std::min(std::max(i, 0), h - 1)) * w + c];
  };
  for (int pass = 0; pass < p.passes; ++pass) {
    std::vector<float> out(v.size());
    for (int c = 0; c < w; ++c) {
      float acc = 0.0f;
      for (int i = 0; i < h; ++i) {
        if (i % block == 0) {
          float sum = 0.0f;
          for (int j = i - r + 1; j <= i + r - 1; ++j) sum = sum + at(v, c, j);
          acc = (p.outer * (at(v, c, i - r) + at(v, c, i + r)) + p.inner * sum) + 0.0f;
        } else {
          const float t = acc + p.outer * (at(v, c, i + r) - at(v, c, i - r - 1));
          acc = t + p.innerExtra * (at(v, c, i + r - 1) - at(v, c, i - r));
        }
        out[size_t(i) * w + c] = acc;
      }
    }
    v = std::move(out);
  }
  return v;
}

std::vector<float> transposed(const std::vector<float>& v, int w, int h) {
  std::vector<float> t(v.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t[size_t(x) * h + y] = v[size_t(y) * w + x];
  return t;
}

TEST(BlurChannel, GivesTheBitsOfTheBlockSums) {
  // Columns long enough that only a few tile rows of a band are kept, reaches
  // of one and of two tiles, sides off the tile grid, and images one pixel
  // thick.
  const Case cases[] = {{"one-tile reach", 200, 700, 3.0f, 5.5f},
                        {"two-tile reach", 150, 1100, 1.2f, 70.0f},
                        {"wide rows", 900, 130, 40.0f, 2.0f},
                        // A band of one tile row, much shorter than the other side.
                        {"one row", 5000, 1, 6.0f, 6.0f},
                        {"one column", 1, 3000, 6.0f, 6.0f},
                        // Narrow and tall: blurred a band of tile rows at a time.
                        {"two tile columns", 70, 2000, 3.0f, 9.0f},
                        {"narrow, long reach", 3, 1500, 1.0f, 40.0f},
                        // Short and wide: a few tile columns at a time.
                        {"one row, long reach", 3000, 1, 40.0f, 2.0f},
                        {"one tile row", 2500, 64, 3.0f, 2.0f},
                        {"short rows", 1500, 37, 9.0f, 5.0f}};
  for (const Case& c : cases) {
    const auto v = randomValues<float>(size_t(c.w) * c.h, 11, 0.0, 1.0);
    BoxParams p[2];
    Tavro::DataStorage::extBoxParams(p, 3, c.sx, c.sy);
    const auto down = blockSumPasses(v, c.w, c.h, p[1]);
    const auto expected = transposed(blockSumPasses(transposed(down, c.w, c.h), c.h, c.w, p[0]), c.h, c.w);
    for (bool lanes : {true, false}) {
      Tavro::DataStorage::Simd::limitLaneBits(lanes ? 512 : 0);
      DataChannel src(c.w, c.h, kTypeF32), dst(c.w, c.h, kTypeF32);
      writeAll(src, v);
      blurChannel(src, dst, c.sx, c.sy, src.bounds(), src.bounds(), nullptr, false);
      const auto got = readAll<float>(dst);
      size_t differ = 0;
      for (size_t i = 0; i < got.size(); ++i) differ += std::memcmp(&got[i], &expected[i], sizeof(float)) != 0;
      EXPECT_EQ(differ, 0u) << c.name << (lanes ? " lanes" : " plain");
    }
    Tavro::DataStorage::Simd::limitLaneBits(512);
  }
}

// A blur whose source rows are made on the way: inside the rectangle the
// bits of a blur of a channel that holds the made samples there, whatever
// the tiles wholly inside it held; outside the rectangle nothing changes.
TEST(BlurChannelMade, IsTheBlurOfTheMadeSamples) {
  const int w = 300, h = 330;
  const Rect rects[] = {Rect(0, 0, w, h), Rect(5, 70, 290, 301), Rect(64, 64, 192, 128)};
  auto madeValue = [](int x, int y) { return float((x * 7 + y * 13) % 101) / 101.0f; };
  const RowMaker rows = [&](int x, int y, int count, float* out) {
    for (int k = 0; k < count; ++k) out[k] = madeValue(x + k, y);
  };
  for (const Rect& r : rects) {
    const auto before = randomValues<float>(size_t(w) * h, 5, 0.0, 1.0);
    auto wanted = before;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) wanted[size_t(y) * w + x] = madeValue(x, y);
    // The channel holds the made samples only in the tiles the rectangle
    // cuts; the tiles wholly inside it hold something else.
    auto given = before;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const Rect tile = Rect(x & ~63, y & ~63, (x & ~63) + 64, (y & ~63) + 64).intersected(Rect(0, 0, w, h));
        given[size_t(y) * w + x] = r.contains(tile) ? -5.0f : madeValue(x, y);
      }
    DataChannel expected(w, h, kTypeF32), channel(w, h, kTypeF32);
    writeAll(expected, wanted);
    writeAll(channel, given);
    blurChannel(expected, expected, 2.0f, 3.5f, r, expected.bounds(), nullptr, false);
    blurChannelMade(channel, rows, 2.0f, 3.5f, r, channel.bounds(), nullptr, false);
    const auto got = readAll<float>(channel), want = readAll<float>(expected);
    size_t differ = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const size_t i = size_t(y) * w + x;
        const float v = r.contains(Rect(x, y, x + 1, y + 1)) ? want[i] : before[i];
        differ += std::memcmp(&got[i], &v, sizeof(float)) != 0;
      }
    EXPECT_EQ(differ, 0u) << r.left << "," << r.top << " " << r.right << "," << r.bottom;
  }
}

TEST(BlurChannel, ZeroSigmaCopiesOrLeavesAlone) {
  DataChannel src(100, 80, kTypeU8), dst(100, 80, kTypeU8);
  auto v = randomValues<uint8_t>(8000, 3, 0, 255);
  writeAll(src, v);
  blurChannel(src, dst, 0.0f, -1.0f, Rect(10, 10, 50, 50), src.bounds(), nullptr, true);
  const auto out = readAll<uint8_t>(dst);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 100; ++x) {
      const bool in = x >= 10 && x < 50 && y >= 10 && y < 50;
      EXPECT_EQ(out[size_t(y) * 100 + x], in ? v[size_t(y) * 100 + x] : 0);
    }
  blurChannel(src, src, 0.0f, 0.0f, src.bounds(), src.bounds(), nullptr, true);
  EXPECT_EQ(readAll<uint8_t>(src), v);
}

TEST(BlurChannel, UniformChannelGivesUniformTiles) {
  DataChannel src(300, 200, kTypeU16), dst(300, 200, kTypeU16);
  const uint16_t v = 40000;
  src.fill(src.bounds(), &v);
  blurChannel(src, dst, 7.0f, 7.0f, src.bounds(), src.bounds(), nullptr, true);
  for (uint32_t t = 0; t < dst.tileCount(); ++t) {
    ASSERT_TRUE(dst.isTileUniform(t));
    uint16_t got = 0;
    dst.tileValue(t, &got);
    EXPECT_EQ(got, v);
  }
}

TEST(BlurChannel, RectangleIsTheSameAsTheWholeAndWritesOnlyItself) {
  const int w = 260, h = 190;
  DataChannel src(w, h, kTypeF32), whole(w, h, kTypeF32), part(w, h, kTypeF32);
  writeAll(src, randomValues<float>(size_t(w) * h, 11, 0, 1));
  const float seven = 7.0f;
  part.fill(part.bounds(), &seven);
  const Rect r(70, 45, 200, 150);
  blurChannel(src, whole, 4.0f, 4.0f, src.bounds(), src.bounds(), nullptr, false);
  blurChannel(src, part, 4.0f, 4.0f, Rect(70, 45, 400, 150), src.bounds(), nullptr, false);
  const auto a = readAll<float>(whole), b = readAll<float>(part);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * w + x;
      if (x >= r.left && y >= r.top && y < r.bottom)
        EXPECT_NEAR(b[i], a[i], 1e-5f);
      else
        EXPECT_EQ(b[i], 7.0f);
    }
}

TEST(BlurChannel, StepAtTheBoundsRepeatsTheEdge) {
  // Inside bounds the channel is 1; outside it 0, which must not leak in.
  DataChannel src(128, 128, kTypeF32), dst(128, 128, kTypeF32);
  const float one = 1.0f;
  src.fill(Rect(0, 0, 64, 64), &one);
  blurChannel(src, dst, 5.0f, 5.0f, Rect(0, 0, 64, 64), Rect(0, 0, 64, 64), nullptr, false);
  for (float v : readAll<float>(dst)) EXPECT_TRUE(v == 0.0f || std::fabs(v - 1.0f) < 1e-6f);
  EXPECT_NEAR(readAll<float>(dst)[63 * 128 + 63], 1.0f, 1e-6f);
}

TEST(BlurChannel, EightBitRoundsHalfAwayFromZero) {
  const int w = 90, h = 70;
  DataChannel src(w, h, kTypeU8), dst(w, h, kTypeU8);
  auto v = randomValues<uint8_t>(size_t(w) * h, 5, 0, 255.99);
  writeAll(src, v);
  blurChannel(src, dst, 2.5f, 1.5f, src.bounds(), src.bounds(), nullptr, true);
  const auto ref = referenceBlur(std::vector<double>(v.begin(), v.end()), w, h, 2.5f, 1.5f);
  const auto out = readAll<uint8_t>(dst);
  int near = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double expected = std::floor(ref[i] + 0.5);
    if (std::fabs(ref[i] - std::floor(ref[i]) - 0.5) < 1e-3) {
      ++near;
      continue;
    }
    EXPECT_EQ(out[i], expected) << i;
  }
  EXPECT_LT(near, int(out.size() / 50));
}

TEST(BlurChannel, CancelInTheFirstDirectionLeavesTheDestination) {
  DataChannel src(200, 200, kTypeF32), dst(200, 200, kTypeF32);
  writeAll(src, randomValues<float>(40000, 2, 0, 1));
  Tavro::DataStorage::ProgressData progress;
  progress.cancel();
  blurChannel(src, dst, 3.0f, 3.0f, src.bounds(), src.bounds(), &progress, false);
  for (float v : readAll<float>(dst)) ASSERT_EQ(v, 0.0f);
}

// The samples of a channel of any type as bytes.
std::vector<uint8_t> rawBytes(const DataChannel& c) {
  std::vector<uint8_t> b(size_t(c.width()) * size_t(c.height()) * c.elementSize());
  Tavro::DataStorage::getData(c, c.bounds(), b.data(), int(c.elementSize()) * c.width());
  return b;
}

// A channel of type with random samples and flat blocks of a few tiles,
// so that tiles are settled and deep beside computed ones.
DataChannel blockyChannel(int type, int w, int h, uint32_t seed) {
  DataChannel c(w, h, type);
  const double top = type == kTypeU8 ? 255 : type == kTypeU16 ? 65535 : 1;
  if (type == kTypeU8) writeAll(c, randomValues<uint8_t>(size_t(w) * h, seed, 0, top));
  if (type == kTypeU16) writeAll(c, randomValues<uint16_t>(size_t(w) * h, seed, 0, top));
  if (type == kTypeF32) writeAll(c, randomValues<float>(size_t(w) * h, seed, 0, top));
  const double flat[] = {0.25 * top, 0.6 * top};
  for (int k = 0; k < 2; ++k) {
    const Rect block = k == 0 ? Rect(64, 0, 448, 320) : Rect(0, 384, w, h);
    if (type == kTypeU8) {
      const uint8_t v = uint8_t(flat[k]);
      c.fill(block, &v);
    } else if (type == kTypeU16) {
      const uint16_t v = uint16_t(flat[k]);
      c.fill(block, &v);
    } else {
      const float v = float(flat[k]);
      c.fill(block, &v);
    }
  }
  return c;
}

// The blocks' sums start afresh on the image's grid, so a blur of any
// rectangle gives it the bytes of the blur of the whole image there, from
// a source that holds the image only over the rectangle grown by
// blurReach, and writes nothing else: for each type, sigmas whose blocks
// and reach lie inside one tile, span a tile and span several, rectangles
// off the grid, at the edges, of one pixel and inside, into another channel
// and in place.
TEST(BlurChannel, AnyRectangleGivesTheWholeImagesBytes) {
  const int w = 700, h = 520;
  const Rect all(0, 0, w, h);
  const struct {
    float sigma;
    Rect rect;
  } rows[] = {{1.2f, Rect(300, 200, 340, 230)}, {4.0f, Rect(129, 67, 450, 400)},   {15.0f, Rect(500, 390, 700, 520)},
              {15.0f, Rect(0, 0, 64, 64)},      {30.0f, Rect(250, 130, 251, 131)}, {90.0f, Rect(333, 222, 600, 300)}};
  for (int type : {kTypeU8, kTypeU16, kTypeF32}) {
    const DataChannel image = blockyChannel(type, w, h, 23);
    for (const auto& r : rows) {
      SCOPED_TRACE(testing::Message() << "type " << type << ", sigma " << r.sigma << ", rect " << r.rect.left << ","
                                      << r.rect.top);
      DataChannel whole(w, h, type);
      blurChannel(image, whole, r.sigma, r.sigma, all, all, nullptr, true);
      const BlurReach reach = blurReach(r.sigma);
      const Rect held = Rect(r.rect.left - reach.before, r.rect.top - reach.before, r.rect.right + reach.after,
                             r.rect.bottom + reach.after)
                            .intersected(all);
      // The source past held holds other samples, a flat tile among them.
      DataChannel source = blockyChannel(type, w, h, 99);
      Tavro::DataStorage::copy(source, image, held, held.topLeft());
      const DataChannel before = blockyChannel(type, w, h, 5);
      DataChannel part(before), inPlace(source);
      blurChannel(source, part, r.sigma, r.sigma, r.rect, all, nullptr, true);
      blurChannel(inPlace, inPlace, r.sigma, r.sigma, r.rect, all, nullptr, true);
      const auto want = rawBytes(whole), got = rawBytes(part), gotInPlace = rawBytes(inPlace), old = rawBytes(before);
      const size_t e = size_t(whole.elementSize());
      size_t inside = 0, outside = 0, inPlaceDiffer = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const size_t i = (size_t(y) * w + size_t(x)) * e;
          if (r.rect.contains(Rect(x, y, x + 1, y + 1))) {
            inside += std::memcmp(&got[i], &want[i], e) != 0;
            inPlaceDiffer += std::memcmp(&gotInPlace[i], &want[i], e) != 0;
          } else {
            outside += std::memcmp(&got[i], &old[i], e) != 0;
          }
        }
      EXPECT_EQ(inside, 0u);
      EXPECT_EQ(inPlaceDiffer, 0u);
      EXPECT_EQ(outside, 0u);
    }
  }
}

// In place the blur lets the source's tiles go as it reads them: every
// sample inside the rectangle must still be the one a blur into another
// channel gives, and every sample outside it must stay as it was, for each
// type, off the tile grid and for rectangles inside or past the bounds.
TEST(BlurChannel, InPlaceGivesTheBitsOfABlurIntoAnotherChannel) {
  const int w = 203, h = 141;
  const int types[] = {-1, -2, -3};
  const Rect rects[] = {Rect(0, 0, w, h), Rect(5, 3, 190, 131), Rect(70, 45, 400, 150), Rect(64, 64, 128, 128)};
  const double full[] = {255.99, 65535.99, 1.3};
  for (int type : types)
    for (const Rect& r : rects)
      for (bool clamp : {true, false}) {
        SCOPED_TRACE(::testing::Message() << "type " << type << ", (" << r.left << ", " << r.top << ", " << r.right
                                          << ", " << r.bottom << ")" << (clamp ? ", clamped" : ""));
        auto v = randomValues<double>(size_t(w) * h, 31, type == kTypeF32 ? -0.3 : 0.0, full[-type - 1]);
        for (int y = 0; y < 64; ++y)
          for (int x = 128; x < 192; ++x) v[size_t(y) * w + x] = full[-type - 1] / 3;  // a flat tile
        DataChannel src(w, h, type);
        if (type == kTypeU8)
          writeAll(src, std::vector<uint8_t>(v.begin(), v.end()));
        else if (type == kTypeU16)
          writeAll(src, std::vector<uint16_t>(v.begin(), v.end()));
        else
          writeAll(src, std::vector<float>(v.begin(), v.end()));
        DataChannel other(src), inPlace(src);
        blurChannel(src, other, 2.5f, 1.5f, r, src.bounds(), nullptr, clamp);
        blurChannel(inPlace, inPlace, 2.5f, 1.5f, r, src.bounds(), nullptr, clamp);
        EXPECT_EQ(rawBytes(inPlace), rawBytes(other));
      }
}

TEST(BlurChannelWeighted, DividesByTheBlurredWeightAndNeverByZero) {
  const int w = 200, h = 130;
  DataChannel src(w, h, kTypeF32), weight(w, h, kTypeF32), weightOut(w, h, kTypeF32), dst(w, h, kTypeF32);
  writeAll(src, randomValues<float>(size_t(w) * h, 9, 0, 1));
  auto wv = randomValues<float>(size_t(w) * h, 10, 0.2, 1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 64; ++x) wv[size_t(y) * w + x] = 0.0f;  // a column of zero-weight tiles
  writeAll(weight, wv);
  blurChannel(weight, weightOut, 3.0f, 3.0f, weight.bounds(), weight.bounds(), nullptr, false);
  BoxParams p[2];
  Tavro::DataStorage::extBoxParams(p, 3, 3.0f, 3.0f);
  const BlurArea area = blurArea(src.bounds(), src.bounds(), p);
  DataChannel scratch(area.aligned.height(), area.aligned.width(), kTypeF32);
  Detail::BlurWorkspace ws(std::max(w, h));
  blurChannelWeighted(src, dst, &weight, &weightOut, scratch, p, ws, src.bounds(), src.bounds(), nullptr, true);

  std::vector<double> prod(wv.size());
  const auto sv = readAll<float>(src);
  for (size_t i = 0; i < prod.size(); ++i) prod[i] = double(sv[i]) * wv[i];
  const auto num = referenceBlur(prod, w, h, 3.0f, 3.0f);
  const auto den = readAll<float>(weightOut);
  const auto out = readAll<float>(dst);
  for (size_t i = 0; i < out.size(); ++i) {
    ASSERT_FALSE(std::isnan(out[i]));
    if (std::fabs(den[i]) > 1e-3f) {
      EXPECT_NEAR(out[i], std::min(1.0, num[i] / den[i]), 1e-3) << i;
    }
    if (i % size_t(w) < 40) {
      EXPECT_EQ(out[i], 0.0f);  // no weight, no value
    }
  }
}

// The lanes that read tile rows into the bands and store results back
// (weights, clamping, rounding to 8 and 16 bits, pieces of tiles at odd
// offsets, flat tiles beside computed ones) give the bits of the plain
// per-pixel loops.
TEST(BlurChannel, LanesAndPlainAgreeForEveryTypeBitForBit) {
  struct Case {
    const char* name;
    int type;
    bool clamp, weighted;
    Rect rect;
  };
  const int w = 203, h = 141;
  const Case cases[] = {
      {"8-bit", -1, true, false, Rect(0, 0, w, h)},         {"8-bit piece", -1, true, false, Rect(5, 3, 190, 131)},
      {"16-bit", -2, true, false, Rect(0, 0, w, h)},        {"16-bit piece", -2, false, false, Rect(67, 1, 201, 77)},
      {"float clamped", -3, true, false, Rect(3, 9, w, h)}, {"float", -3, false, false, Rect(0, 0, w, h)},
      {"weighted", -3, true, true, Rect(7, 2, 199, 140)},
  };
  const double full[] = {255.99, 65535.99, 1.3};
  for (const Case& c : cases) {
    auto v = randomValues<double>(size_t(w) * h, 21, c.type == kTypeF32 ? -0.3 : 0.0, full[-c.type - 1]);
    // A flat block, so settled tiles are stored beside computed ones.
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) v[size_t(y) * w + x] = full[-c.type - 1] / 2;
    DataChannel src(w, h, c.type), weight(w, h, kTypeF32), weightOut(w, h, kTypeF32);
    if (c.type == kTypeU8) {
      writeAll(src, std::vector<uint8_t>(v.begin(), v.end()));
    } else if (c.type == kTypeU16) {
      writeAll(src, std::vector<uint16_t>(v.begin(), v.end()));
    } else {
      writeAll(src, std::vector<float>(v.begin(), v.end()));
    }
    auto wv = randomValues<float>(size_t(w) * h, 22, 0.0, 1.0);
    for (size_t i = 0; i < wv.size(); i += 5) wv[i] = i % 2 ? 0.0f : 1e-7f;
    writeAll(weight, wv);
    blurChannel(weight, weightOut, 2.0f, 2.0f, weight.bounds(), weight.bounds(), nullptr, false);
    for (int y = 0; y < h; y += 3) weightOut.fill(Rect(0, y, w, y + 1), nullptr);  // rows of zero weight
    const float edge[] = {1e-6f, -1e-6f, std::nextafter(1e-6f, 1.0f)};             // at and just past the limit
    for (int y = 1; y < h; y += 7) weightOut.fill(Rect(0, y, w, y + 1), &edge[size_t(y % 3)]);

    std::vector<std::vector<uint8_t>> bytes;
    for (bool sse : {true, false}) {
      Tavro::DataStorage::Simd::limitLaneBits(sse ? 512 : 0);
      DataChannel dst(w, h, c.type);
      if (c.weighted) {
        BoxParams p[2];
        Tavro::DataStorage::extBoxParams(p, 3, 2.0f, 2.0f);
        const BlurArea area = blurArea(c.rect, src.bounds(), p);
        DataChannel scratch(area.aligned.height(), area.aligned.width(), kTypeF32);
        Detail::BlurWorkspace ws(std::max(w, h));
        blurChannelWeighted(src, dst, &weight, &weightOut, scratch, p, ws, c.rect, src.bounds(), nullptr, c.clamp);
      } else {
        blurChannel(src, dst, 2.5f, 1.5f, c.rect, src.bounds(), nullptr, c.clamp);
      }
      bytes.push_back(rawBytes(dst));
    }
    Tavro::DataStorage::Simd::limitLaneBits(512);
    EXPECT_EQ(bytes[0], bytes[1]) << c.name;
  }
}

}  // namespace

namespace {

// A blur of made samples a band at a time gives the bits of the whole blur,
// however the bands are cut: a table of sizes, rectangles, sigmas and the
// rows asked for one after the other (off the tile grid, one row at a time
// at the start, past the end). The channel holds its own values outside
// the rectangle, uniform ones in some of the tiles it cuts.
TEST(MadeBlurBands, BandByBandGivesTheWholeBlur) {
  struct Case {
    const char* what;
    int w, h;
    Rect rect;
    float sigmaX, sigmaY;
    std::vector<int> asks;
  };
  const std::vector<Case> cases = {
      {"whole, tile rows", 300, 330, Rect(0, 0, 300, 330), 0.6f, 0.6f, {64, 128, 192, 256, 330}},
      {"whole, off the grid", 300, 330, Rect(0, 0, 300, 330), 2.0f, 3.5f, {1, 2, 3, 70, 71, 200, 1000}},
      {"inside", 300, 330, Rect(5, 70, 290, 301), 2.0f, 3.5f, {80, 150, 151, 301}},
      {"one ask", 200, 150, Rect(0, 0, 200, 150), 1.2f, 1.2f, {150}},
      {"wide sigma, short", 500, 90, Rect(0, 0, 500, 90), 9.0f, 9.0f, {30, 60, 90}},
      {"tiny", 3, 2, Rect(0, 0, 3, 2), 0.6f, 0.6f, {1, 2}},
      {"one pixel", 1, 1, Rect(0, 0, 1, 1), 0.6f, 0.6f, {1}},
      {"one row", 130, 1, Rect(0, 0, 130, 1), 0.6f, 0.6f, {1}},
      {"one column", 1, 200, Rect(0, 0, 1, 200), 0.6f, 0.6f, {64, 65, 200}},
  };
  auto madeValue = [](int x, int y) { return float((x * 7 + y * 13) % 101) / 101.0f; };
  const RowMaker rows = [&](int x, int y, int count, float* out) {
    for (int k = 0; k < count; ++k) out[k] = madeValue(x + k, y);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int w = c.w, h = c.h;
    auto given = randomValues<float>(size_t(w) * h, 9, 0.0, 1.0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Rect tile = Rect(x & ~63, y & ~63, (x & ~63) + 64, (y & ~63) + 64).intersected(Rect(0, 0, w, h));
        float& v = given[size_t(y) * w + x];
        if (c.rect.contains(Rect(x, y, x + 1, y + 1)))
          v = c.rect.contains(tile) ? -5.0f : madeValue(x, y);
        else if ((x / 64 + y / 64) % 2 == 0)
          v = 0.25f;  // uniform pieces of the tiles outside
      }
    DataChannel whole(w, h, kTypeF32), banded(w, h, kTypeF32);
    writeAll(whole, given);
    writeAll(banded, given);
    blurChannelMade(whole, rows, c.sigmaX, c.sigmaY, c.rect, whole.bounds(), nullptr, false);
    MadeBlurBands bands(banded, rows, c.sigmaX, c.sigmaY, c.rect, banded.bounds(), false);
    for (int y : c.asks) {
      ASSERT_TRUE(bands.advanceTo(y, nullptr));
      EXPECT_GE(bands.doneTo(), std::min(y, c.rect.bottom));
      // The rows it says are done are the whole blur's already.
      const auto got = readAll<float>(banded), want = readAll<float>(whole);
      for (int row = c.rect.top; row < bands.doneTo(); ++row)
        for (int x = c.rect.left; x < c.rect.right; ++x) {
          const size_t i = size_t(row) * w + x;
          ASSERT_EQ(std::memcmp(&got[i], &want[i], sizeof(float)), 0) << x << "," << row << " after " << y;
        }
    }
    EXPECT_EQ(bands.doneTo(), c.rect.bottom);
  }
}

// A blur along one band tells of each part of its rectangle as it becomes
// final: every part has the rectangle's rows and left edge and reaches
// further right than the one before, the last to the rectangle's right
// edge within the bounds; its samples are then the whole blur's. False
// from the caller stops the blur at once.
TEST(BlurChannelMadeAlong, TellsOfEachFinalPartAndStopsWhenTold) {
  struct Case {
    const char* what;
    int w, h;
    Rect rect;
    float sigma;
  };
  const Case cases[] = {
      {"one row", 3000, 1, Rect(0, 0, 3000, 1), 2.0f},
      {"inside, wide sigma", 2500, 40, Rect(70, 1, 2300, 39), 9.0f},
      {"past the bounds", 2100, 1, Rect(100, 0, 5000, 1), 0.6f},
  };
  auto madeValue = [](int x, int y) { return float((x * 7 + y * 13) % 101) / 101.0f; };
  const RowMaker rows = [&](int x, int y, int count, float* out) {
    for (int k = 0; k < count; ++k) out[k] = madeValue(x + k, y);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto given = randomValues<float>(size_t(c.w) * c.h, 5, 0.0, 1.0);
    DataChannel whole(c.w, c.h, kTypeF32), along(c.w, c.h, kTypeF32);
    writeAll(whole, given);
    writeAll(along, given);
    blurChannelMade(whole, rows, c.sigma, c.sigma, c.rect, whole.bounds(), nullptr, false);
    const auto want = readAll<float>(whole);
    const Rect written = c.rect.intersected(along.bounds());
    int right = c.rect.left, parts = 0;
    auto told = [&](const Rect& part) {
      EXPECT_EQ(part.left, c.rect.left);
      EXPECT_EQ(part.top, c.rect.top);
      EXPECT_EQ(part.bottom, c.rect.bottom);
      EXPECT_GT(part.right, right);
      EXPECT_LE(part.right, written.right);
      right = part.right;
      ++parts;
      const auto got = readAll<float>(along);
      for (int y = written.top; y < written.bottom; ++y)
        for (int x = written.left; x < part.right; ++x) {
          const size_t i = size_t(y) * c.w + x;
          if (std::memcmp(&got[i], &want[i], sizeof(float)) != 0) {
            ADD_FAILURE() << x << "," << y << " in the part to " << part.right;
            return false;
          }
        }
      return true;
    };
    ASSERT_TRUE(blurChannelMadeAlong(along, rows, c.sigma, c.sigma, c.rect, along.bounds(), nullptr, false, told));
    EXPECT_EQ(right, written.right);
    EXPECT_GT(parts, 2);
    EXPECT_EQ(readAll<float>(along), want);

    DataChannel stopped(c.w, c.h, kTypeF32);
    writeAll(stopped, given);
    int heard = 0;
    EXPECT_FALSE(blurChannelMadeAlong(stopped, rows, c.sigma, c.sigma, c.rect, stopped.bounds(), nullptr, false,
                                      [&](const Rect&) { return ++heard < 2; }));
    EXPECT_EQ(heard, 2);
  }
}

// The scratch plane of a blur is stored transposed in whole tiles: for a
// channel a few pixels thick it would take a tile's width of floats per
// pixel along it, four times an 8-bit result plane. Blurred a band or a few
// tile columns at a time, a thin channel holds the result and only a few
// tiles of scratch.
TEST(BlurChannel, ThinHoldsOnlyAFewBandsOfScratch) {
  namespace DS = Tavro::DataStorage;
  const struct {
    int w, h, type;
  } cases[] = {{1, 20000, -1}, {1, 20000, -3}, {100, 12000, -1}, {30000, 1, -1}, {30000, 1, -3}, {20000, 50, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " type " << c.type);
    DataChannel src(c.w, c.h, c.type), dst(c.w, c.h, c.type);
    const float value = 0.5f;
    const uint8_t byte = 77;
    src.fill(src.bounds(), c.type == kTypeU8 ? static_cast<const void*>(&byte) : static_cast<const void*>(&value));
    // A source of varying samples, so no tile is skipped as uniform.
    DataChannel::TileReadWrite w(src);
    for (uint32_t t = 0; t < src.tileCount(); ++t) {
      w.switchTo(t);
      for (int i = 0; i < 64 * 64; ++i) {
        if (c.type == kTypeU8)
          w.as<uint8_t>()[i] = uint8_t((i * 37 + int(t) * 11) % 251);
        else
          w.as<float>()[i] = float((i * 37 + int(t) * 11) % 251) / 251.0f;
      }
    }
    w.release();
    const size_t tiles = size_t(dst.tilesAcross()) * size_t((c.h + 63) / 64);
    const size_t result = tiles * 64 * 64 * (c.type == kTypeU8 ? 1 : 4);
    const size_t scratch = tiles * 64 * 64 * 4;
    const size_t before = Tavro::Test::heldTileBytes();
    DS::resetTileBytesPeak();
    blurChannel(src, dst, 2.0f, 6.0f, src.bounds(), src.bounds(), nullptr, true);
    const size_t peak = DS::tileBytesPeak() - before;
    EXPECT_GE(peak, result);
    EXPECT_LE(peak, result + scratch / 8);
  }
}

}  // namespace
