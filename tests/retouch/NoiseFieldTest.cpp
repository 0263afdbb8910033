#include "retouch/kernels/NoiseField.h"
#include "core/LaneWidth.h"
#include "retouch/kernels/PlaneBlur.h"
#include "storage/TileMemory.h"

#include "tests/retouch/RetouchFixtures.h"
#include "tests/storage/HeldTileBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Tavro::Document::Filters;
using namespace Tavro::Test;
using Tavro::DataStorage::kTypeF32;

namespace {

namespace Simd = Tavro::DataStorage::Simd;

// A bare generator: the same recurrence, seeded without building tables.
class DrawsOnly : public PerlinNoiseGen {
public:
  DrawsOnly() : PerlinNoiseGen(11) { setSeed(11); }
};

TEST(PerlinNoiseGen, FirstDrawsOfSeed11) {
  DrawsOnly g;
  EXPECT_EQ(g.random(), 74);
  EXPECT_EQ(g.state(), 4885154u);
  EXPECT_EQ(g.random(), 27648);
  EXPECT_EQ(g.random(), 21136);
}

TEST(PerlinNoiseGen, TablesFromSeed11) {
  const PerlinNoiseGen g(11);
  // 74 % 513 - 256, 27648 % 513 - 256, 21136 % 513 - 256 = (-182, 203, -153).
  const double len = std::sqrt(182.0 * 182 + 203.0 * 203 + 153.0 * 153);
  EXPECT_FLOAT_EQ(g.gradient(0)[0], float(-182 / len));
  EXPECT_FLOAT_EQ(g.gradient(0)[1], float(203 / len));
  EXPECT_FLOAT_EQ(g.gradient(0)[2], float(-153 / len));
  EXPECT_NEAR(g.gradient(0)[0], -0.58214, 1e-5);
  EXPECT_NEAR(g.gradient(0)[1], 0.64931, 1e-5);
  EXPECT_NEAR(g.gradient(0)[2], -0.48939, 1e-5);
  // The permutation is a shuffle of 0..255, repeated.
  std::vector<int> seen(256, 0);
  for (int i = 0; i < 256; ++i) {
    ++seen[size_t(g.permutation(i))];
    EXPECT_EQ(g.permutation(i), g.permutation(256 + i));
  }
  for (int c : seen) EXPECT_EQ(c, 1);
  // 768 + 256 draws advanced the state: a fresh generator has the same tables.
  const PerlinNoiseGen h(11);
  EXPECT_EQ(h.state(), g.state());
}

TEST(PerlinNoiseGen, ZeroOnLatticeAndSmoothBetween) {
  PerlinNoiseGen g(11);
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y)
      for (int z = 0; z < 3; ++z) EXPECT_EQ(g.noise3(float(x), float(y), float(z)), 0.0f);
  float maxAbs = 0;
  for (int k = 0; k < 1000; ++k) {
    const float v = g.noise(k * 0.037f, k * 0.011f, 0.5f);
    maxAbs = std::max(maxAbs, std::fabs(v));
    EXPECT_LT(std::fabs(v), 1.5f);
  }
  EXPECT_GT(maxAbs, 0.05f);
  // One octave: noise is noise3.
  EXPECT_EQ(g.noise(1.3f, 2.7f, 0.5f), g.noise3(1.3f, 2.7f, 0.5f));
}

TEST(NoiseScale, FromTheSmallerSide) {
  EXPECT_FLOAT_EQ(noiseScale(500, 800), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(noiseScale(1000, 4000), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(noiseScale(3000, 2000), 1.0f / 6.0f);
}

TEST(MakeNoiseData, RepeatsAndStaysInsideItsRectangle) {
  DataChannel a(200, 150, kTypeF32), b(200, 150, kTypeF32);
  const Rect r(10, 20, 190, 140);
  ASSERT_TRUE(MakeNoiseData(r, 200, 150, a, nullptr));
  ASSERT_TRUE(MakeNoiseData(r, 200, 150, b, nullptr));
  const auto va = readAll<float>(a), vb = readAll<float>(b);
  EXPECT_EQ(va, vb);
  float maxAbs = 0;
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) {
      const float v = va[size_t(y) * 200 + x];
      const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
      if (!inside)
        EXPECT_EQ(v, 0.0f);
      else
        maxAbs = std::max(maxAbs, std::fabs(v));
    }
  EXPECT_GT(maxAbs, 0.01f);
  EXPECT_LT(maxAbs, 1.0f);
}

TEST(MakeNoiseData, CancelledReportsFalse) {
  DataChannel a(100, 100, kTypeF32);
  Tavro::DataStorage::ProgressData progress;
  progress.cancel();
  EXPECT_FALSE(MakeNoiseData(Rect(0, 0, 100, 100), 100, 100, a, &progress));
}

// The grain against the steps written out per pixel: the field, its blur
// over the whole rectangle, and the warp formed from two noise draws at
// every pixel. Rectangles wider and taller than the warp's period of 1024
// pixels, and one tall enough for the warp to go in several bands of rows,
// each reading rows of the band above; the four-lane forms give the same.
TEST(MakeNoiseData, WarpIsTheOnePerPixel) {
  struct Case {
    int w, h;
    Rect r;
    int rowStep;
  };
  const Case cases[] = {
      {2200, 1100, Rect(5, 3, 2180, 1090), 7},
      {300, 3400, Rect(3, 70, 290, 3371), 1},
      {200, 1700, Rect(0, 0, 200, 1700), 1},
  };
  for (const Case& c : cases) {
    const int w = c.w, h = c.h;
    const Rect r = c.r;
    SCOPED_TRACE(::testing::Message() << w << " x " << h);
    DataChannel grain(w, h, kTypeF32);
    ASSERT_TRUE(MakeNoiseData(r, w, h, grain, nullptr));
    const auto got = readAll<float>(grain);
    {
      // The four-lane forms give the same grain as the widest.
      Simd::limitLaneBits(128);
      DataChannel narrow(w, h, kTypeF32);
      ASSERT_TRUE(MakeNoiseData(r, w, h, narrow, nullptr));
      Simd::limitLaneBits(512);
      const auto four = readAll<float>(narrow);
      EXPECT_EQ(std::memcmp(four.data(), got.data(), got.size() * sizeof(float)), 0) << "four lanes differ";
    }

    PerlinNoiseGen gen(11);
    gen.setParams(2.0f, 2.0f, 1);
    const float scale = noiseScale(w, h);
    DataChannel field(w, h, kTypeF32), blurredField(w, h, kTypeF32);
    std::vector<float> f(size_t(w) * h, 0.0f);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        f[size_t(y) * w + x] = gen.noise(float(x) * scale, float(y) * scale * 8.0f, 0.5f);
    writeAll(field, f);
    // Into another channel: the plain order of the two passes.
    blurChannel(field, blurredField, 0.6f, 0.6f, r, field.bounds(), nullptr, false);
    const auto blurred = readAll<float>(blurredField);

    const int W = r.width(), H = r.height();
    const float limX = float(W - 2), limY = float(H - 2);
    auto clamp = [](float v, float lo, float hi) { return std::min(std::max(v, lo), hi); };
    size_t differing = 0;
    for (int y = r.top; y < r.bottom; y += c.rowStep)
      for (int x = r.left; x < r.right; ++x) {
        const float u = float(x - r.left), v = float(y - r.top);
        const float wx = gen.noise(u * 0.25f, v * 0.25f, 0.5f), wy = gen.noise(u * 0.25f, v * 0.25f, 1.5f);
        const float dx = clamp(clamp(12.0f * wx, -12.0f, 12.0f), -limX, limX);
        const float dy = clamp(clamp(12.0f * wy, -12.0f, 12.0f), -limY, limY);
        float px = u + dx, py = v + dy;
        if (px >= limX) px = 2.0f * limX - px;
        px = std::fabs(px);
        if (py >= limY) py = 2.0f * limY - py;
        py = std::fabs(py);
        const int ix0 = int(px), iy0 = int(py);
        const float fx = px - float(ix0), fy = py - float(iy0);
        const int sx = r.left + std::min(std::max(ix0, 0), W - 2), sy = r.top + std::min(std::max(iy0, 0), H - 2);
        auto at = [&](int xx, int yy) { return blurred[size_t(yy) * w + xx]; };
        const float expected = (1.0f - fx) * (1.0f - fy) * at(sx, sy) + fx * (1.0f - fy) * at(sx + 1, sy) +
                               (1.0f - fx) * fy * at(sx, sy + 1) + fx * fy * at(sx + 1, sy + 1);
        if (got[size_t(y) * w + x] != expected && ++differing <= 5)
          ADD_FAILURE() << "at (" << x << ", " << y << "): " << got[size_t(y) * w + x] << " against " << expected;
      }
    EXPECT_EQ(differing, 0u);
  }
}

// The grain's blur and warp each read one whole float plane and write
// another; made in place and in bands of rows, the two are never both held
// whole: the most tile bytes the grain takes stays well under two planes.
// Too thin to warp, a row or a column keeps its blur as its grain, also
// without a second plane of it (there every plane takes whole 64-pixel
// tiles, 64 times its pixels).
TEST(MakeNoiseData, NeverHoldsTwoWholePlanes) {
  namespace DS = Tavro::DataStorage;
  const struct { int w, h; } sizes[] = {{1100, 6000}, {30000, 1}, {1, 30000}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.w << " x " << size.h);
    DataChannel grain(size.w, size.h, kTypeF32);
    const size_t plane = size_t(grain.tilesAcross()) * size_t((size.h + 63) / 64) * 64 * 64 * 4;
    const size_t before = Tavro::Test::heldTileBytes();
    DS::resetTileBytesPeak();
    ASSERT_TRUE(MakeNoiseData(Rect(0, 0, size.w, size.h), size.w, size.h, grain, nullptr));
    const size_t peak = DS::tileBytesPeak() - before;
    EXPECT_GE(peak, plane);
    EXPECT_LE(peak, plane + plane / 2);
  }
}

// A column or row too thin to warp hands its grain on as the blur makes it,
// a band of rows or a piece of the row's columns at a time: a caller that
// lets each go once it has it holds a few tiles of it, not the whole plane
// (64 floats a pixel).
TEST(MakeNoiseData, ThinHandsItsGrainOnAsItIsMade) {
  namespace DS = Tavro::DataStorage;
  const struct { int w, h; } sizes[] = {{1, 30000}, {30000, 1}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.w << " x " << size.h);
    DataChannel grain(size.w, size.h, kTypeF32);
    const size_t plane = size_t(grain.tilesAcross()) * size_t((size.h + 63) / 64) * 64 * 64 * 4;
    const float zero = 0.0f;
    const size_t before = Tavro::Test::heldTileBytes();
    DS::resetTileBytesPeak();
    int handed = 0;
    ASSERT_TRUE(MakeNoiseData(Rect(0, 0, size.w, size.h), size.w, size.h, grain, nullptr, [&](const Rect& rows) {
      ++handed;
      grain.fill(rows, &zero);
      return true;
    }));
    const size_t peak = DS::tileBytesPeak() - before;
    EXPECT_GT(handed, 1);
    EXPECT_LE(peak, plane / 8);
  }
}

// The row form against noise per pixel, bit for bit: scales of small and
// large images (cells of 3 and 12 pixels and an uneven one), rows starting
// anywhere, widths that are not multiples of four, lanes on and off.
TEST(NoiseFieldRow, EveryPixelIsTheNoiseOfItsPoint) {
  struct Case {
    int width, height;  // the image, for the scale
    int x0, y, n;
  };
  const Case cases[] = {
      {512, 512, 0, 0, 64},        {512, 512, 5, 17, 59},      {6000, 4000, 0, 3999, 64},
      {6000, 4000, 1343, 211, 61}, {1700, 1333, 64, 1000, 63}, {1700, 1333, 2, 7, 1},
      {2200, 1100, 19, 1, 200},    {300, 300, 0, 5, 3},        {9000, 1500, 8930, 1499, 70},
  };
  PerlinNoiseGen gen(11);
  gen.setParams(2.0f, 2.0f, 1);
  for (bool sse : {true, false})
    for (const Case& c : cases) {
      const float scale = noiseScale(c.width, c.height);
      std::vector<float> row(size_t(c.n) + 1, -7.0f);
      Simd::limitLaneBits(sse ? 512 : 0);
      Detail::noiseFieldRow(gen, c.x0, c.y, c.n, scale, row.data());
      Simd::limitLaneBits(512);
      for (int k = 0; k < c.n; ++k) {
        const float expected = gen.noise(float(c.x0 + k) * scale, float(c.y) * scale * 8.0f, 0.5f);
        ASSERT_EQ(row[size_t(k)], expected)
            << "sse " << sse << ", image " << c.width << "x" << c.height << ", x " << c.x0 + k << ", y " << c.y;
      }
      EXPECT_EQ(row[size_t(c.n)], -7.0f) << "wrote past the row";
    }
  // The warp's draws: a quarter of a cell per pixel, at its two depths.
  for (bool sse : {true, false})
    for (float z : {0.5f, 1.5f})
      for (int v : {0, 3, 1023}) {
        std::vector<float> row(1030);
        const float fv = float(v) * 0.25f;
        Simd::limitLaneBits(sse ? 512 : 0);
        Detail::noiseRow(gen, 0, 1027, 0.25f, fv, z, row.data());
        Simd::limitLaneBits(512);
        for (int u = 0; u < 1027; ++u)
          ASSERT_EQ(row[size_t(u)], gen.noise(float(u) * 0.25f, fv, z)) << "sse " << sse << ", " << u << "," << v;
      }
  // More than one octave takes the general path.
  PerlinNoiseGen two(11);
  two.setParams(2.0f, 2.0f, 2);
  const float third = 1.0f / 3.0f;
  std::vector<float> row(37);
  Detail::noiseFieldRow(two, 3, 9, 37, third, row.data());
  for (int k = 0; k < 37; ++k) EXPECT_EQ(row[size_t(k)], two.noise(float(3 + k) * third, 9.0f * third * 8.0f, 0.5f));
}

// The four-lane and eight-lane forms against noise per pixel, bit for bit:
// rows starting at every lane position, every length up to three groups of
// eight, cells of less than a pixel, of one, four, twelve and forty pixels,
// rows left of the origin (cells counted toward zero) and at the end of the
// exact integers in float.
TEST(NoiseFieldRow, EveryLaneFormIsTheNoiseOfItsPoint) {
  PerlinNoiseGen gen(11);
  gen.setParams(2.0f, 2.0f, 1);
  struct Start {
    int x0;
    float scale;
  };
  const Start starts[] = {{0, 1.0f / 12.0f}, {7, 1.0f / 12.0f}, {-37, 1.0f / 12.0f}, {16777190, 1.0f / 12.0f},
                          {3, 0.25f},        {1, 1.0f},         {5, 2.75f},          {0, 1.0f / 40.0f},
                          {-9, 0.3f}};
  const int offered = Simd::laneBits();
  for (int bits : {128, 256}) {
    if (bits > offered) continue;
    Simd::limitLaneBits(bits);
    for (const Start& st : starts)
      for (int lane = 0; lane < 8; ++lane)
        for (int n = 1; n <= 25; ++n) {
          const int x0 = st.x0 + lane;
          const float fy = 17.0f * st.scale * 8.0f, fz = 0.5f;
          std::vector<float> row(size_t(n) + 8, -7.0f);
          Detail::noiseRow(gen, x0, n, st.scale, fy, fz, row.data());
          for (int k = 0; k < n; ++k)
            ASSERT_EQ(row[size_t(k)], gen.noise(float(x0 + k) * st.scale, fy, fz))
                << bits << "-bit lanes, x " << x0 + k << ", scale " << st.scale << ", n " << n;
          for (size_t k = size_t(n); k < row.size(); ++k) ASSERT_EQ(row[k], -7.0f) << "wrote past the row";
        }
  }
  Simd::limitLaneBits(512);
}

TEST(TileSampler, ReadsAcrossTiles) {
  DataChannel c(300, 200, kTypeF32);
  std::vector<float> v(300 * 200);
  for (size_t i = 0; i < v.size(); ++i) v[i] = float(i);
  writeAll(c, v);
  Detail::TileSampler s(c);
  for (int k = 0; k < 2000; ++k) {
    const int x = (k * 37) % 300, y = (k * 53) % 200;
    EXPECT_EQ(*s.at(x, y), float(y * 300 + x));
  }
}

}  // namespace

namespace {

// The grain handed on a band of rows at a time, and the grain made on its
// own thread a few bands ahead of a reader asking for rows in steps, are
// the grain made whole, bit for bit: rectangles inside the image and the
// whole of it, taller than a band, tiny, and thin ones without room to warp
// (their grain stays as blurred); the bands cover the rectangle, top to
// bottom, once.
TEST(MakeNoiseData, InBandsAndAheadOfItsReaderIsTheWholeGrain) {
  struct Case {
    const char* what;
    int w, h;
    Rect r;
    int step;         // the rows the reader asks for at a time
    int columns = 0;  // and the columns, for a row handed in pieces
  };
  const Case cases[] = {
      {"whole", 300, 1400, Rect(0, 0, 300, 1400), 100},
      {"inside", 400, 900, Rect(5, 70, 390, 871), 333},
      {"one ask", 200, 700, Rect(0, 0, 200, 700), 700},
      {"tiny", 3, 2, Rect(0, 0, 3, 2), 1},
      {"one row", 300, 1, Rect(0, 0, 300, 1), 1},
      {"one column", 1, 600, Rect(0, 0, 1, 600), 50},
      // Handed in pieces of columns, and asked for so.
      {"long row", 9000, 1, Rect(0, 0, 9000, 1), 1, 700},
      {"long row inside", 9000, 3, Rect(70, 1, 8500, 2), 1, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataChannel whole(c.w, c.h, kTypeF32);
    ASSERT_TRUE(MakeNoiseData(c.r, c.w, c.h, whole, nullptr));
    const auto want = readAll<float>(whole);

    DataChannel banded(c.w, c.h, kTypeF32);
    int coveredTo = c.r.top, pieceRight = c.r.left, pieces = 0;
    ASSERT_TRUE(MakeNoiseData(c.r, c.w, c.h, banded, nullptr, [&](const Rect& rows) {
      EXPECT_EQ(rows.top, coveredTo);
      EXPECT_EQ(rows.left, c.r.left);
      EXPECT_GT(rows.right, pieceRight);
      EXPECT_LE(rows.right, c.r.right);
      // What it says is final is the whole grain's already.
      const auto got = readAll<float>(banded);
      for (int y = rows.top; y < rows.bottom; ++y)
        EXPECT_EQ(std::memcmp(&got[size_t(y) * c.w + size_t(rows.left)], &want[size_t(y) * c.w + size_t(rows.left)],
                              size_t(rows.width()) * sizeof(float)),
                  0)
            << "row " << y << " to " << rows.right;
      ++pieces;
      if (rows.right < c.r.right) {
        pieceRight = rows.right;
      } else {
        coveredTo = rows.bottom;
        pieceRight = c.r.left;
      }
      return true;
    }));
    EXPECT_EQ(coveredTo, c.r.bottom);
    if (c.columns) {
      EXPECT_GT(pieces, 2);
    }
    EXPECT_EQ(std::memcmp(readAll<float>(banded).data(), want.data(), want.size() * sizeof(float)), 0);

    DataChannel ahead(c.w, c.h, kTypeF32);
    {
      GrainBands grain(c.r, c.w, c.h, ahead);
      for (int y = c.r.top + c.step;; y += c.step) {
        const int to = std::min(y, c.r.bottom);
        ASSERT_TRUE(grain.waitTo(to));
        const auto got = readAll<float>(ahead);
        for (int row = c.r.top; row < to; ++row)
          ASSERT_EQ(std::memcmp(&got[size_t(row) * c.w], &want[size_t(row) * c.w], size_t(c.w) * sizeof(float)), 0)
              << "row " << row;
        if (to == c.r.bottom) break;
      }
    }
    if (c.columns) {
      DataChannel along(c.w, c.h, kTypeF32);
      GrainBands grain(c.r, c.w, c.h, along);
      for (int x = c.r.left + c.columns;; x += c.columns) {
        const int to = std::min(x, c.r.right);
        ASSERT_TRUE(grain.waitTo(c.r.bottom, to));
        const auto got = readAll<float>(along);
        for (int row = c.r.top; row < c.r.bottom; ++row)
          ASSERT_EQ(std::memcmp(&got[size_t(row) * c.w + size_t(c.r.left)], &want[size_t(row) * c.w + size_t(c.r.left)],
                                size_t(to - c.r.left) * sizeof(float)),
                    0)
              << "row " << row << " to " << to;
        if (to == c.r.right) break;
      }
    }
  }
}

// A reader that stops early ends the grain's thread where it is; one that
// asks past the rectangle gets its end.
TEST(GrainBands, StopsWithItsReaderAndEndsAtTheRectangle) {
  const int w = 200, h = 3000;
  {
    DataChannel grain(w, h, kTypeF32);
    GrainBands bands(Rect(0, 0, w, h), w, h, grain);
    ASSERT_TRUE(bands.waitTo(100));
  }  // the thread stops and is joined here
  DataChannel grain(w, h, kTypeF32);
  GrainBands bands(Rect(0, 10, w, 400), w, h, grain);
  EXPECT_TRUE(bands.waitTo(400));
  EXPECT_FALSE(bands.waitTo(401));
}

}  // namespace
