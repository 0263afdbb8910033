#include "core/LaneWidth.h"
#include "retouch/kernels/GuidedBands.h"
#include "retouch/kernels/GuidedBlur.h"
#include "retouch/kernels/RowSums.h"
#include "storage/ChannelCopy.h"

#include "tests/retouch/RetouchFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document::Filters;
using namespace Tavro::Test;

namespace {

int cutRadius(int r, int n) {
  return r < n / 2 ? r : n / 2 - 1;
}

// Window mean cut to the image, in double precision.
std::vector<double> naiveMean(const std::vector<double>& v, int w, int h, int rx, int ry) {
  rx = cutRadius(rx, w);
  ry = cutRadius(ry, h);
  std::vector<double> out(v.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double s = 0;
      int n = 0;
      for (int j = std::max(0, y - ry); j <= std::min(h - 1, y + ry); ++j)
        for (int i = std::max(0, x - rx); i <= std::min(w - 1, x + rx); ++i) s += v[size_t(j) * w + i], ++n;
      out[size_t(y) * w + x] = s / n;
    }
  return out;
}

// The textbook guided filter with the same windows and ε, in double.
std::vector<double> naiveGuided(const std::vector<double>& p, const std::vector<double>& I, int w, int h, int r) {
  const size_t n = p.size();
  std::vector<double> II(n), Ip(n);
  for (size_t k = 0; k < n; ++k) II[k] = I[k] * I[k], Ip[k] = I[k] * p[k];
  const auto mI = naiveMean(I, w, h, r, r), mp = naiveMean(p, w, h, r, r), mII = naiveMean(II, w, h, r, r),
             mIp = naiveMean(Ip, w, h, r, r);
  std::vector<double> a(n), b(n);
  for (size_t k = 0; k < n; ++k) {
    const double var = std::max(mII[k] - mI[k] * mI[k], 0.0) + double(kGuidedEpsilon);
    a[k] = (mIp[k] - mp[k] * mI[k]) / var;
    b[k] = mp[k] - a[k] * mI[k];
  }
  const auto ma = naiveMean(a, w, h, r, r), mb = naiveMean(b, w, h, r, r);
  std::vector<double> q(n);
  for (size_t k = 0; k < n; ++k) q[k] = std::min(std::max(ma[k] * I[k] + mb[k], 0.0), 1.0);
  return q;
}

// The running sums in single precision, in their one-pass order: each
// column's sum moves down a row at a time from the first summed row, and each
// output row's sum moves across a column at a time. Pixels outside the
// region keep `outside`.
std::vector<float> runningMean(const std::vector<float>& v, int w, int h, int rx, int ry, const Rect& r,
                               float outside) {
  rx = std::max(cutRadius(rx, w), 0);
  ry = std::max(cutRadius(ry, h), 0);
  std::vector<float> out(v.size(), outside);
  const int cl = std::max(r.left - rx, 0), cr = std::min(r.right + rx, w), first = std::max(r.top - ry, 0);
  std::vector<float> c(size_t(w), 0.0f);
  for (int y = first; y < std::min(r.top + ry, h); ++y)
    for (int x = cl; x < cr; ++x) c[size_t(x)] += v[size_t(y) * w + x];
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = cl; x < cr; ++x) {
      if (y - ry - 1 >= first) c[size_t(x)] -= v[size_t(y - ry - 1) * w + x];
      if (y + ry < h) c[size_t(x)] += v[size_t(y + ry) * w + x];
    }
    const int cy = std::min({y + ry + 1, 2 * ry + 1, h + ry - y});
    float s = 0.0f;
    for (int x = std::max(r.left - rx, cl); x < std::min(r.left + rx, cr); ++x) s += c[size_t(x)];
    for (int x = r.left; x < r.right; ++x) {
      const int cx = std::min({x + rx + 1, 2 * rx + 1, w + rx - x});
      if (x - rx - 1 >= cl) s -= c[size_t(x - rx - 1)];
      if (x + rx < cr) s += c[size_t(x + rx)];
      out[size_t(y) * w + x] = s / float(cx * cy);
    }
  }
  return out;
}

TEST(GuidedRadii, FromTheSmallerSide) {
  struct Row {
    int w, h, r, s, M;
  } rows[] = {{500, 900, 3, 1, 7},    {501, 600, 3, 1, 7},    {1500, 4000, 6, 5, 26},
              {2500, 2600, 8, 8, 40}, {9000, 6000, 8, 8, 40}, {100, 50, 3, 1, 7}};
  for (const Row& r : rows) {
    const GuidedRadii g = guidedRadii(r.w, r.h);
    EXPECT_EQ(g.r, r.r) << r.w << "x" << r.h;
    EXPECT_EQ(g.s, r.s) << r.w << "x" << r.h;
    EXPECT_EQ(g.M, r.M) << r.w << "x" << r.h;
  }
}

// A box mean case: image size, radii and the region written.
struct BoxMeanRow {
  int w, h, rx, ry;
  Rect region;
};

// Runs the box mean over random values seeded by `seed` into a plane that
// starts at 7 everywhere; returns the input values and the whole output.
std::pair<std::vector<float>, std::vector<float>> runBoxMean(const BoxMeanRow& r, uint32_t seed) {
  auto v = randomValues<float>(size_t(r.w) * r.h, seed, 0, 1);
  DataChannel src(r.w, r.h, kTypeF32), dst(r.w, r.h, kTypeF32);
  writeAll(src, v);
  const float seven = 7.0f;
  dst.fill(dst.bounds(), &seven);
  Tavro::Detail::Region region;
  region = r.region;
  boxMean(dst, src, r.rx, r.ry, region, nullptr);
  return {std::move(v), readAll<float>(dst)};
}

TEST(BoxMean, MatchesTheNaiveWindowedMean) {
  const BoxMeanRow rows[] = {{100, 80, 3, 3, Rect(0, 0, 100, 80)},
                             {150, 200, 7, 2, Rect(10, 70, 140, 190)},
                             {40, 300, 25, 40, Rect(0, 0, 40, 300)},
                             {70, 9, 2, 9, Rect(0, 0, 70, 9)},
                             {300, 150, 40, 40, Rect(20, 5, 280, 149)}};
  for (const BoxMeanRow& r : rows) {
    const auto [v, out] = runBoxMean(r, uint32_t(r.w + r.h));
    const auto ref = naiveMean(std::vector<double>(v.begin(), v.end()), r.w, r.h, r.rx, r.ry);
    double worst = 0;
    for (int y = 0; y < r.h; ++y)
      for (int x = 0; x < r.w; ++x) {
        const size_t k = size_t(y) * r.w + x;
        if (x >= r.region.left && x < r.region.right && y >= r.region.top && y < r.region.bottom)
          worst = std::max(worst, std::fabs(out[k] - ref[k]));
        else
          ASSERT_EQ(out[k], 7.0f);
      }
    EXPECT_LT(worst, 2e-5) << r.w << "x" << r.h;
  }
}

// The box mean is cut into pieces that run on the job pool; every output
// must still be bit for bit the one-pass running sum, across piece and tile
// borders, for regions that start and end anywhere.
TEST(BoxMean, KeepsTheOnePassSummationOrderBitForBit) {
  const BoxMeanRow rows[] = {{700, 600, 8, 8, Rect(0, 0, 700, 600)},
                             {650, 530, 3, 40, Rect(33, 250, 617, 529)},
                             {300, 900, 40, 5, Rect(1, 255, 299, 770)},
                             {1100, 70, 26, 26, Rect(250, 3, 1090, 70)},
                             {129, 513, 0, 7, Rect(64, 256, 129, 513)}};
  for (const BoxMeanRow& r : rows) {
    const auto [v, out] = runBoxMean(r, uint32_t(3 * r.w + r.h));
    const auto ref = runningMean(v, r.w, r.h, r.rx, r.ry, r.region, 7.0f);
    size_t differ = 0;
    for (size_t k = 0; k < out.size(); ++k) differ += std::memcmp(&out[k], &ref[k], sizeof(float)) != 0;
    EXPECT_EQ(differ, 0u) << r.w << "x" << r.h << " r " << r.rx << "," << r.ry;
  }
}

TEST(GuidedFilter, MatchesADoublePrecisionGuidedFilter) {
  const int w = 180, h = 140;
  for (int r : {3, 8, 16}) {
    auto guideValues = randomValues<float>(size_t(w) * h, 21, 0, 1);
    auto pv = randomValues<float>(size_t(w) * h, 22, 0, 1);
    // Some structure, so a and b vary.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const size_t k = size_t(y) * w + x;
        guideValues[k] = 0.5f * guideValues[k] + (x > 90 ? 0.5f : 0.0f);
        pv[k] = 0.3f * pv[k] + 0.7f * guideValues[k];
      }
    PixelPlane in(1u << 2, kTypeF32, w, h), out(1u << 2, kTypeF32, w, h);
    writeAll(*in.writableChannel(2), pv);
    DataChannel guide(w, h, kTypeF32);
    writeAll(guide, guideValues);
    ASSERT_TRUE(guidedFilter(in, out, guide, r, Rect(0, 0, w, h), nullptr));
    const auto ref = naiveGuided(std::vector<double>(pv.begin(), pv.end()),
                                 std::vector<double>(guideValues.begin(), guideValues.end()), w, h, r);
    const auto got = readAll<float>(*out.channel(2));
    double worst = 0;
    for (size_t k = 0; k < got.size(); ++k) worst = std::max(worst, std::fabs(got[k] - ref[k]));
    EXPECT_LT(worst, 1e-4) << "radius " << r;
  }
}

// Pixels of R (in planes w wide) whose bits differ between got and ref.
size_t differingInside(const std::vector<float>& got, const std::vector<float>& ref, int w, const Rect& R) {
  size_t differ = 0;
  for (int y = R.top; y < R.bottom; ++y)
    for (int x = R.left; x < R.right; ++x) {
      const size_t k = size_t(y) * w + x;
      differ += std::memcmp(&got[k], &ref[k], sizeof(float)) != 0;
    }
  return differ;
}

// The filter from the formulas with every box mean as the one-pass running
// sum over its rectangle (R grown by r for the first means, R for the means
// of a and b), in single precision: the filter goes in bands and pieces, but
// each value must be this one bit for bit.
std::vector<float> onePassGuided(const std::vector<float>& p, const std::vector<float>& I, int w, int h, int r,
                                 const Rect& R) {
  const Rect R1 = Rect(R.left - r, R.top - r, R.right + r, R.bottom + r).intersected(Rect(0, 0, w, h));
  const size_t n = p.size();
  std::vector<float> II(n), Ip(n);
  for (size_t k = 0; k < n; ++k) II[k] = I[k] * I[k], Ip[k] = I[k] * p[k];
  const auto mI = runningMean(I, w, h, r, r, R1, 0.0f), mII = runningMean(II, w, h, r, r, R1, 0.0f),
             mp = runningMean(p, w, h, r, r, R1, 0.0f), mIp = runningMean(Ip, w, h, r, r, R1, 0.0f);
  std::vector<float> a(n, 0.0f), b(n, 0.0f);
  for (int y = R1.top; y < R1.bottom; ++y)
    for (int x = R1.left; x < R1.right; ++x) {
      const size_t k = size_t(y) * w + x;
      const float var = std::max(mII[k] - mI[k] * mI[k], 0.0f) + kGuidedEpsilon;
      a[k] = (mIp[k] - mp[k] * mI[k]) / var;
      b[k] = mp[k] - a[k] * mI[k];
    }
  const auto ma = runningMean(a, w, h, r, r, R, 0.0f), mb = runningMean(b, w, h, r, r, R, 0.0f);
  std::vector<float> q(n, 0.0f);
  for (int y = R.top; y < R.bottom; ++y)
    for (int x = R.left; x < R.right; ++x) {
      const size_t k = size_t(y) * w + x;
      q[k] = std::min(std::max(ma[k] * I[k] + mb[k], 0.0f), 1.0f);
    }
  return q;
}

// Sizes and rectangles that cross band, tile and piece borders, radii cut
// to a small image, and a window taller than a band.
TEST(GuidedFilter, KeepsTheOnePassSumsOfEveryBoxMeanBitForBit) {
  struct Row {
    int w, h, r;
    Rect R;
  } rows[] = {{330, 300, 8, Rect(0, 0, 330, 300)},
              {600, 420, 40, Rect(0, 0, 600, 420)},
              {300, 520, 16, Rect(37, 130, 290, 401)},
              {50, 40, 26, Rect(0, 0, 50, 40)},
              {700, 90, 3, Rect(65, 1, 640, 89)},
              {260, 800, 150, Rect(0, 0, 260, 800)},
              // Columns cut into eight strips narrow for the radius, and
              // into strips of the widest kind.
              {2100, 150, 40, Rect(70, 3, 2050, 149)},
              {6200, 70, 8, Rect(0, 0, 6200, 70)},
              // Lower than a chunk of rows and than the ring of the reach:
              // a row, a few rows, a column.
              {5000, 1, 7, Rect(0, 0, 5000, 1)},
              {3000, 5, 20, Rect(10, 0, 2990, 5)},
              {1, 900, 9, Rect(0, 0, 1, 900)}};
  for (const Row& t : rows) {
    auto guideValues = randomValues<float>(size_t(t.w) * t.h, uint32_t(t.w), 0, 1);
    PixelPlane in(0x1Cu, kTypeF32, t.w, t.h), out(0x1Cu, kTypeF32, t.w, t.h);
    std::vector<std::vector<float>> inputs;
    for (int id : {2, 3, 4}) {
      auto v = randomValues<float>(size_t(t.w) * t.h, uint32_t(t.h + id), 0, 1);
      for (size_t k = 0; k < v.size(); ++k) v[k] = 0.4f * v[k] + 0.6f * guideValues[k] * float(id) / 4.0f;
      writeAll(*in.writableChannel(id), v);
      inputs.push_back(v);
    }
    DataChannel guide(t.w, t.h, kTypeF32);
    writeAll(guide, guideValues);
    std::vector<std::vector<float>> refs;
    for (int id : {2, 3, 4}) refs.push_back(onePassGuided(inputs[size_t(id - 2)], guideValues, t.w, t.h, t.r, t.R));
    // Scalar, then lanes capped at 128, 256 and 512 bits.
    for (int bits : {0, 128, 256, 512}) {
      struct Form {
        explicit Form(int bits) { Tavro::DataStorage::Simd::limitLaneBits(bits); }
        ~Form() { Tavro::DataStorage::Simd::limitLaneBits(512); }
      } form(bits);
      ASSERT_TRUE(guidedFilter(in, out, guide, t.r, t.R, nullptr));
      for (int id : {2, 3, 4}) {
        const auto& ref = refs[size_t(id - 2)];
        const auto got = readAll<float>(*out.channel(id));
        EXPECT_EQ(differingInside(got, ref, t.w, t.R), 0u)
            << t.w << "x" << t.h << " r " << t.r << " channel " << id << " lanes " << bits;
      }
    }
  }
}

// The guide is one of the channels filtered, in place: every result still
// comes from the guide as it was, though the columns on either side of a
// result are written while it is made.
TEST(GuidedFilter, FiltersItsOwnGuideInPlace) {
  const int w = 1400, h = 200, r = 16;
  const Rect R(30, 10, 1390, 190);
  PixelPlane plane(0x1Cu, kTypeF32, w, h);
  std::vector<std::vector<float>> inputs;
  for (int id : {2, 3, 4}) {
    auto v = randomValues<float>(size_t(w) * h, uint32_t(40 + id), 0, 1);
    if (id != 2)
      for (size_t k = 0; k < v.size(); ++k) v[k] = 0.5f * v[k] + 0.5f * inputs[0][k];
    writeAll(*plane.writableChannel(id), v);
    inputs.push_back(v);
  }
  ASSERT_TRUE(guidedFilter(plane, plane, *plane.channel(2), r, R, nullptr));
  for (int id : {2, 3, 4}) {
    const auto ref = onePassGuided(inputs[size_t(id - 2)], inputs[0], w, h, r, R);
    const auto got = readAll<float>(*plane.channel(id));
    EXPECT_EQ(differingInside(got, ref, w, R), 0u) << "channel " << id;
  }
}

// A pass in a chain reads its input as the rows come: each time it asks,
// a few rows more than it asked for are made, so a step ends inside a tile
// row and the rest of that tile row comes with a later step (into a fresh
// tile, as the pass's copy shares the old one). The result keeps the
// one-pass bits of the whole input.
TEST(GuidedBandsPass, SeesEveryRowOfInputMadeInStepsThatEndInsideTiles) {
  const int w = 300, h = 430, r = 12;
  const Rect R(0, 0, w, h);
  const uint32_t ids = 0x1Cu;
  const auto guideValues = randomValues<float>(size_t(w) * h, 77, 0, 1);
  DataChannel guide(w, h, kTypeF32);
  writeAll(guide, guideValues);
  PixelPlane whole(ids, kTypeF32, w, h), P(ids, kTypeF32, w, h), O(ids, kTypeF32, w, h);
  std::vector<std::vector<float>> inputs;
  for (int id : {2, 3, 4}) {
    auto v = randomValues<float>(size_t(w) * h, uint32_t(90 + id), 0, 1);
    for (size_t k = 0; k < v.size(); ++k) v[k] = 0.5f * v[k] + 0.5f * guideValues[k];
    writeAll(*whole.writableChannel(id), v);
    inputs.push_back(v);
  }
  int made = 0, stepsInsideTiles = 0;
  auto inputTo = [&](int y, int, int) {
    const int to = std::min(h, y + 5);
    if (to <= made) return true;
    for (int id : {2, 3, 4})
      Tavro::DataStorage::copy(*P.writableChannel(id), *whole.channel(id), Rect(0, made, w, to), Point(0, made));
    made = to;
    stepsInsideTiles += made % 64 != 0 && made < h;
    return true;
  };
  GuidedBands buffers;
  GuidedBands::Pass pass(buffers, P, O, guide, r, R, ids, nullptr, nullptr, inputTo);
  ASSERT_EQ(pass.advanceTo(h), GuidedBands::Outcome::Done);
  ASSERT_FALSE(pass.fellToPlanes());
  EXPECT_EQ(pass.finalTo(), h);
  EXPECT_GT(stepsInsideTiles, 2);
  for (int id : {2, 3, 4}) {
    const auto ref = onePassGuided(inputs[size_t(id - 2)], guideValues, w, h, r, R);
    const auto got = readAll<float>(*O.channel(id));
    size_t differ = 0;
    for (size_t k = 0; k < ref.size(); ++k) differ += std::memcmp(&got[k], &ref[k], sizeof(float)) != 0;
    EXPECT_EQ(differ, 0u) << "channel " << id;
  }
}

// Integer channels in and out, with the four-lane kernels and without: each
// result is the one-pass value times the full scale,
// rounded half away from zero. Steep edges push some results past 0 and 1.
TEST(GuidedFilter, IntegerResultsAreTheOnePassValuesRounded) {
  const int w = 203, h = 150, r = 5;
  const Rect R(3, 0, 199, 150);
  struct Case {
    int type;
    bool lanes;
  } cases[] = {{-1, true}, {-2, true}, {-1, false}, {-2, false}};
  for (const Case& c : cases) {
    struct Lanes {
      explicit Lanes(bool on) { Tavro::DataStorage::Simd::limitLaneBits(on ? 512 : 0); }
      ~Lanes() { Tavro::DataStorage::Simd::limitLaneBits(512); }
    } lanes(c.lanes);
    const int type = c.type;
    const float full = type == kTypeU8 ? 255.0f : 65535.0f;
    auto guideValues = randomValues<float>(size_t(w) * h, 31, 0, 1);
    std::vector<float> fractions(guideValues.size());
    std::vector<uint8_t> v8(guideValues.size());
    std::vector<uint16_t> v16(guideValues.size());
    const auto noise = randomValues<float>(guideValues.size(), 32, 0, 1);
    for (size_t k = 0; k < guideValues.size(); ++k) {
      const bool bright = (k % size_t(w)) / 20 % 2 == 1;
      const float f = std::min(1.0f, 0.9f * (bright ? 1.0f : 0.05f) + 0.2f * noise[k]);
      const int level = int(f * full + 0.5f);
      v8[k] = uint8_t(std::min(level, 255));
      v16[k] = uint16_t(level);
      // Integer samples become floats as the storage converts them: times
      // the float nearest 1/255 or 1/65535.
      fractions[k] = type == kTypeU8 ? float(v8[k]) * 0x1.010102p-8f : float(v16[k]) * 0x1.0001p-16f;
      guideValues[k] = 0.6f * guideValues[k] * 0.3f + 0.7f * f;
    }
    PixelPlane in(1u << 3, type, w, h), out(1u << 3, type, w, h);
    if (type == kTypeU8)
      writeAll(*in.writableChannel(3), v8);
    else
      writeAll(*in.writableChannel(3), v16);
    DataChannel guide(w, h, kTypeF32);
    writeAll(guide, guideValues);
    ASSERT_TRUE(guidedFilter(in, out, guide, r, R, nullptr));
    const auto ref = onePassGuided(fractions, guideValues, w, h, r, R);
    std::vector<long> got;
    if (type == kTypeU8)
      for (uint8_t v : readAll<uint8_t>(*out.channel(3))) got.push_back(v);
    else
      for (uint16_t v : readAll<uint16_t>(*out.channel(3))) got.push_back(v);
    int clamped = 0;
    size_t differ = 0;
    for (int y = R.top; y < R.bottom; ++y)
      for (int x = R.left; x < R.right; ++x) {
        const size_t k = size_t(y) * w + x;
        clamped += ref[k] == 0.0f || ref[k] == 1.0f;
        differ += got[k] != long(std::floor(ref[k] * full + 0.5f));
      }
    EXPECT_EQ(differ, 0u) << "type " << type << (c.lanes ? " in lanes" : " scalar");
    EXPECT_GT(clamped, 0) << "type " << type;
  }
}

// An integer guide is read as its fractions, times the float nearest
// 1/255 or 1/65535, wherever a row starts inside a tile: float results
// keep the one-pass bits of that float guide.
TEST(GuidedFilter, IntegerGuidesGiveTheOnePassBitsOfTheirFractions) {
  const int w = 203, h = 150, r = 5;
  for (const int type : {-1, -2})
    for (const Rect R : {Rect(37, 5, 190, 150), Rect(0, 0, 203, 150)}) {
      const float full = type == kTypeU8 ? 255.0f : 65535.0f;
      const auto levels = randomValues<float>(size_t(w) * h, 41, 0, 1);
      std::vector<uint8_t> g8(levels.size());
      std::vector<uint16_t> g16(levels.size());
      std::vector<float> fractions(levels.size());
      for (size_t k = 0; k < levels.size(); ++k) {
        const int level = int(levels[k] * full + 0.5f);
        g8[k] = uint8_t(std::min(level, 255));
        g16[k] = uint16_t(level);
        fractions[k] = type == kTypeU8 ? float(g8[k]) * 0x1.010102p-8f : float(g16[k]) * 0x1.0001p-16f;
      }
      DataChannel guide(w, h, type);
      if (type == kTypeU8)
        writeAll(guide, g8);
      else
        writeAll(guide, g16);
      PixelPlane in(0x0Cu, kTypeF32, w, h), out(0x0Cu, kTypeF32, w, h);
      std::vector<std::vector<float>> inputs;
      for (int id : {2, 3}) {
        auto v = randomValues<float>(size_t(w) * h, uint32_t(50 + id), 0, 1);
        for (size_t k = 0; k < v.size(); ++k) v[k] = 0.3f * v[k] + 0.7f * fractions[k] * float(id) / 3.0f;
        writeAll(*in.writableChannel(id), v);
        inputs.push_back(v);
      }
      ASSERT_TRUE(guidedFilter(in, out, guide, r, R, nullptr));
      for (int id : {2, 3}) {
        const auto ref = onePassGuided(inputs[size_t(id - 2)], fractions, w, h, r, R);
        const auto got = readAll<float>(*out.channel(id));
        EXPECT_EQ(differingInside(got, ref, w, R), 0u)
            << "guide type " << type << " channel " << id << " from column " << R.left;
      }
    }
}

TEST(GuidedFilter, UniformImageStaysUniform) {
  PixelPlane in(0x1Cu, kTypeU8, 200, 130), out(0x1Cu, kTypeF32, 200, 130);
  const uint8_t v = 153;
  for (int id : {2, 3, 4}) in.writableChannel(id)->fill(Rect(0, 0, 200, 130), &v);
  DataChannel guide(200, 130, kTypeF32);
  const float g = 0.4f;
  guide.fill(guide.bounds(), &g);
  ASSERT_TRUE(guidedFilter(in, out, guide, 7, Rect(0, 0, 200, 130), nullptr));
  for (int id : {2, 3, 4}) {
    const DataChannel& c = *out.channel(id);
    for (uint32_t t = 0; t < c.tileCount(); ++t) {
      ASSERT_TRUE(c.isTileUniform(t));
      float got = 0;
      c.tileValue(t, &got);
      EXPECT_NEAR(got, 153.0f / 255.0f, 1e-6f);
    }
  }
}

TEST(MakeBlurViaGuided, GivesThreeBlursAndGrainAndLeavesTheSourceAlone) {
  const int w = 160, h = 120;
  PixelPlane src = rgbPlane(w, h, [](int x, int y) { return uint32_t((x * 7) ^ (y * 13)) * 0x010203u; });
  const PixelPlane before(src);
  DataChannel guide(w, h, kTypeF32);
  ASSERT_TRUE(MakeLum_PP(-1, Rect(0, 0, w, h), nullptr, src, guide));
  const auto r = readAll<uint8_t>(*src.channel(2)), g = readAll<uint8_t>(*src.channel(3)),
             b = readAll<uint8_t>(*src.channel(4));
  const auto lum = readAll<float>(guide);
  for (size_t k = 0; k < lum.size(); k += 97)
    EXPECT_FLOAT_EQ(lum[k], 0.299f * (r[k] / 255.0f) + 0.587f * (g[k] / 255.0f) + 0.114f * (b[k] / 255.0f));
  PixelPlane A(0x1Cu, kTypeF32, w, h), B(0x1Cu, kTypeF32, w, h), C(0x1Cu, kTypeF32, w, h);
  DataChannel D(w, h, kTypeF32);
  ASSERT_TRUE(MakeBlurViaGuided(Rect(0, 0, w, h), w, h, true, src, guide, A, B, C, D, nullptr));
  // Each blur is smoother than the one before.
  auto roughness = [&](const DataChannel& c) {
    const auto v = readAll<float>(c);
    double s = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 1; x < w; ++x) s += std::fabs(v[size_t(y) * w + x] - v[size_t(y) * w + x - 1]);
    return s;
  };
  const double ra = roughness(*A.channel(2)), rb = roughness(*B.channel(2)), rc = roughness(*C.channel(2));
  EXPECT_LT(rb, ra);
  EXPECT_LT(rc, rb);
  EXPECT_GT(roughness(D), 0.0);
  EXPECT_EQ(readAll<uint8_t>(*src.channel(2)), readAll<uint8_t>(*before.channel(2)));
}

TEST(MakeBlurViaGuided, APreviewCropOfALargerImageStaysInsideItsPlane) {
  // A 96 x 80 preview of a 3000 x 2000 image: the radii are the image's, the
  // margin around the rectangle must not leave the crop.
  const int w = 96, h = 80;
  PixelPlane src = rgbPlane(w, h, [](int x, int y) { return uint32_t((x * 7) ^ (y * 13)) * 0x010203u; });
  DataChannel guide(w, h, kTypeF32);
  ASSERT_TRUE(MakeLum_PP(-1, Rect(0, 0, w, h), nullptr, src, guide));
  PixelPlane A(0x1Cu, kTypeF32, w, h), B(0x1Cu, kTypeF32, w, h), C(0x1Cu, kTypeF32, w, h);
  DataChannel D(w, h, kTypeF32);
  ASSERT_TRUE(MakeBlurViaGuided(Rect(0, 0, w, h), 3000, 2000, true, src, guide, A, B, C, D, nullptr));
  const auto a = readAll<float>(*A.channel(2));
  for (float v : a) ASSERT_TRUE(v >= 0.0f && v <= 1.0f);
}

}  // namespace

namespace {

// A pass whose input is made only in the columns each strip asks for, as a
// chain of passes makes it, reads nothing else and keeps the one-pass bits;
// its parts of bands are final when they come (their rows already hold the
// one-pass values) and cover the rectangle once. Widths of one strip and
// of several, off the tile grid.
TEST(GuidedBandsPass, ColumnsAskedForAndPartsHandedOnKeepTheOnePassBits) {
  const struct {
    int w, h, r;
    Rect R;
  } cases[] = {{300, 430, 12, Rect(0, 0, 300, 430)},
               {2100, 300, 8, Rect(0, 0, 2100, 300)},
               {1700, 200, 5, Rect(3, 7, 1650, 190)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h);
    const int w = c.w, h = c.h;
    const uint32_t ids = 0x1Cu;
    const auto guideValues = randomValues<float>(size_t(w) * h, 77, 0, 1);
    DataChannel guide(w, h, kTypeF32);
    writeAll(guide, guideValues);
    PixelPlane whole(ids, kTypeF32, w, h), P(ids, kTypeF32, w, h), O(ids, kTypeF32, w, h);
    std::vector<std::vector<float>> refs;
    for (int id : {2, 3, 4}) {
      auto v = randomValues<float>(size_t(w) * h, uint32_t(90 + id), 0, 1);
      for (size_t k = 0; k < v.size(); ++k) v[k] = 0.5f * v[k] + 0.5f * guideValues[k];
      writeAll(*whole.writableChannel(id), v);
      refs.push_back(onePassGuided(v, guideValues, w, h, c.r, c.R));
    }
    // Each tile column of P gets its rows only when asked for.
    std::vector<int> made(size_t((w + 63) / 64), 0);
    bool aligned = true;
    auto inputTo = [&](int y, int x0, int x1) {
      aligned = aligned && x0 % 64 == 0 && (x1 % 64 == 0 || x1 == w);
      const int to = std::min(h, y);
      for (int tc = x0 / 64; tc * 64 < x1; ++tc) {
        int& m = made[size_t(tc)];
        if (to <= m) continue;
        const Rect piece(tc * 64, m, std::min(w, tc * 64 + 64), to);
        for (int id : {2, 3, 4})
          Tavro::DataStorage::copy(*P.writableChannel(id), *whole.channel(id), piece, piece.topLeft());
        m = to;
      }
      return true;
    };
    std::vector<uint8_t> handed(size_t(w) * h, 0);
    size_t wrongWhenHanded = 0;
    GuidedBands buffers;
    GuidedBands::Pass pass(buffers, P, O, guide, c.r, c.R, ids, nullptr, nullptr, inputTo);
    pass.handParts([&](const Rect& part) {
      EXPECT_TRUE(c.R.contains(part));
      for (int k = 0; k < 3; ++k) {
        const auto got = readAll<float>(*O.channel(2 + k));
        for (int y = part.top; y < part.bottom; ++y)
          for (int x = part.left; x < part.right; ++x) {
            const size_t i = size_t(y) * w + x;
            wrongWhenHanded += std::memcmp(&got[i], &refs[size_t(k)][i], sizeof(float)) != 0;
          }
      }
      for (int y = part.top; y < part.bottom; ++y)
        for (int x = part.left; x < part.right; ++x) ++handed[size_t(y) * w + x];
      return true;
    });
    ASSERT_EQ(pass.advanceTo(h), GuidedBands::Outcome::Done);
    ASSERT_FALSE(pass.fellToPlanes());
    EXPECT_TRUE(aligned);
    EXPECT_EQ(wrongWhenHanded, 0u);
    size_t handedOnce = 0, handedOutside = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool inside = c.R.contains(Rect(x, y, x + 1, y + 1));
        handedOnce += inside && handed[size_t(y) * w + x] == 1;
        handedOutside += !inside && handed[size_t(y) * w + x] != 0;
      }
    EXPECT_EQ(handedOnce, size_t(c.R.width()) * size_t(c.R.height()));
    EXPECT_EQ(handedOutside, 0u);
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(differingInside(readAll<float>(*O.channel(2 + k)), refs[size_t(k)], w, c.R), 0u) << "channel " << k;
  }
}

}  // namespace
