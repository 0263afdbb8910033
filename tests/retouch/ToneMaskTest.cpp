#include "retouch/kernels/ToneMask.h"

#include "core/LaneWidth.h"
#include "retouch/kernels/ColorConversions.h"
#include "retouch/kernels/PlaneBlur.h"
#include "storage/TileGrid.h"
#include "storage/TileMemory.h"
#include "tests/retouch/RetouchFixtures.h"
#include "tests/storage/HeldTileBytes.h"
#include "tests/support/LittleCmsProfiles.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

using namespace Tavro::Document::Filters;
using namespace Tavro::Test;

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

ToneMaskParams manual(uint32_t c1, float density = 0.85f, float range = 0.7f, float feather = 0.0f) {
  ToneMaskParams p;
  p.kMFu = density;
  p.kMLa = range;
  p.kMFe = feather;
  p.kMAu = 0;
  p.kMC1 = c1;
  return p;
}

PixelPlane hsiOf(const PixelPlane& rgb) {
  PixelPlane hsi(kHsiChannels, kTypeF32, rgb.width(), rgb.height());
  convertRGBtoHSI(rgb, hsi, Rect(0, 0, rgb.width(), rgb.height()), nullptr);
  return hsi;
}

TEST(MaskShape, DerivedValues) {
  ToneMaskParams p = manual(0xFF808080u, 0.0f, 0.49f, 4.0f);
  MaskShape s = maskShapeOf(p);
  EXPECT_FLOAT_EQ(s.fuzziness, 2.0f);  // density 0, manual
  EXPECT_FLOAT_EQ(s.latitude, 0.7f);
  // Feathering 4 (r 4, blocks of 16): from a block's last position the
  // last pass reads back to its block's start less 4, the pass before from
  // 16 before that less 4, the first from 16 before that less 4: 15 + 36.
  EXPECT_EQ(s.margin, 51);
  p.kMAu = 1;
  p.kMFu = 1.0f;
  EXPECT_FLOAT_EQ(maskShapeOf(p).fuzziness, 0.7f);
  // Feathering 0.5: round(1.5) = 2, but the blur (r 1, blocks of one
  // position) reaches 3 pixels.
  p.kMFe = 0.5f;
  EXPECT_EQ(maskShapeOf(p).margin, 3);
}

TEST(ToneMembership, Table) {
  const ToneColour skin{float(20 * kDeg), 0.4f, 0.6f};
  const std::vector<ToneColour> one{skin};
  struct Row {
    const char* name;
    float h, s, i, latitude;
    float expected;  // negative: just check (0, 1)
  } rows[] = {
      {"exact match", skin.hue, skin.saturation, skin.intensity, 0.7f, 1.0f},
      {"grey pixel", -2.0f, 0.0f, 0.6f, 1.0f, 0.0f},
      {"far hue, range 0", float(200 * kDeg), 0.4f, 0.6f, 0.0f, 0.0f},
      {"near, range 0", float(21 * kDeg), 0.4f, 0.6f, 0.0f, 0.0f},
      {"far hue, range 1", float(200 * kDeg), 0.4f, 0.6f, 1.0f, -1.0f},
  };
  for (const Row& r : rows) {
    const float m = toneMembership(r.h, r.s, r.i, one, 1.0f, r.latitude);
    if (r.expected >= 0)
      EXPECT_EQ(m, r.expected) << r.name;
    else
      EXPECT_TRUE(m > 0.0f && m < 1.0f) << r.name;
  }
  // Hues 350° and 10° are 20° apart, the same as 10° and 30°.
  const std::vector<ToneColour> at10{{float(10 * kDeg), 0.4f, 0.6f}};
  EXPECT_NEAR(toneMembership(float(350 * kDeg), 0.4f, 0.6f, at10, 1.0f, 1.0f),
              toneMembership(float(30 * kDeg), 0.4f, 0.6f, at10, 1.0f, 1.0f), 1e-5f);
  // The nearest of several tones counts.
  const std::vector<ToneColour> two{{float(200 * kDeg), 0.4f, 0.6f}, skin};
  EXPECT_EQ(toneMembership(skin.hue, skin.saturation, skin.intensity, two, 1.0f, 0.7f), 1.0f);
}

// Saturations one float apart make the radicand of the colour distance,
// (√S − √s)² in exact arithmetic, come out a hair below zero in single
// precision; it must count as 0, so the pixel is a full member, never NaN.
TEST(ToneMembership, NegativeRadicandIsZero) {
  int seen = 0;
  for (int k = 1; k < 20000; ++k) {
    const float S = float(k) / 20000.0f;
    const float s = std::nextafter(S, 1.0f);
    const float rad = S + s - 2.0f * std::sqrt(S * s) * std::cos(0.0f);
    if (!(rad < 0.0f)) continue;
    ++seen;
    const std::vector<ToneColour> t{{0.3f, s, 0.5f}};
    ASSERT_EQ(toneMembership(0.3f, S, 0.5f, t, 1.0f, 0.7f), 1.0f) << S;
  }
  EXPECT_GT(seen, 0);
}

// The rule written out in single precision, every tone formed in full.
float membershipModel(float H, float S, float I, const std::vector<ToneColour>& tones, float k, float latitude) {
  if (H < 0.0f) return 0.0f;
  float best = 0.0f;
  for (const ToneColour& t : tones) {
    float dh = std::fabs(H - t.hue);
    if (!(double(dh) < 3.141592653589793)) dh = 6.2831855f - dh;
    const float radicand = std::max(S + t.saturation - 2.0f * std::sqrt(S * t.saturation) * std::cos(dh), 0.0f);
    const float ds = S - t.saturation, di = I - t.intensity;
    const float spacing = 8.5f * std::sqrt(radicand) + 0.12f * (ds * ds) + 0.3f * (di * di);
    float m = std::exp(-k * spacing);
    if (m < 1.0f - latitude) m = 0.0f;
    best = std::max(best, m);
  }
  return best;
}

// Pixels far from and near to the tones, with the fuzziness and latitude
// of the presets and their extremes (a latitude of 1 or more and a
// fuzziness of 0 or below leave nothing to pass over), bit for bit.
TEST(ToneMembership, PassingOverFarTonesChangesNoBit) {
  const std::vector<ToneColour> tones{{0.35f, 0.3f, 0.62f}, {6.1f, 0.05f, 0.4f}, {2.0f, 0.9f, 0.9f}};
  const float ks[] = {0.7f, 1.0f, 1.4f, 2.0f, 0.0f, -0.3f};
  const float latitudes[] = {0.0f, 0.2f, 0.5477f, 0.9f, 0.999f, 1.0f, 1.2f};
  const auto h = randomValues<float>(4000, 31, -0.5, 6.3), sat = randomValues<float>(4000, 32, 0.0, 1.0),
             in = randomValues<float>(4000, 33, 0.0, 1.0);
  size_t zeros = 0, members = 0;
  for (float k : ks)
    for (float latitude : latitudes) {
      const ToneMembership membership(tones, k, latitude);
      for (size_t n = 0; n < h.size(); ++n) {
        // Every other pixel has the first tone's hue and saturation and an
        // intensity a small step further away each time, across the point
        // where the result turns from a value to 0.
        const bool near = n % 2 == 0;
        const float d = float(n % 389) / 389.0f * 0.62f;
        const float H = near ? tones[0].hue : h[n];
        const float S = near ? tones[0].saturation : sat[n];
        const float I = near ? tones[0].intensity - d : in[n];
        const float want = membershipModel(H, S, I, tones, k, latitude);
        const float got = membership(H, S, I);
        ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0)
            << "k " << k << ", latitude " << latitude << ", pixel " << H << " " << S << " " << I << ": " << got
            << " against " << want;
        ASSERT_EQ(toneMembership(H, S, I, tones, k, latitude), want);
        (want == 0.0f ? zeros : members) += 1;
      }
    }
  EXPECT_GT(zeros, 1000u);
  EXPECT_GT(members, 1000u);
}

// Four pixels at a time against one at a time, bit for bit: random
// pixels, hue differences on both sides of π (compared in double) and of
// zero, lanes left out, one and three tones, tight and wide ranges.
TEST(ToneMembership, FourAtATimeAsOneByOne) {
  const float pi = float(3.141592653589793);  // just above the double π
  std::vector<float> H = randomValues<float>(4000, 31, 0.0, 6.2831), S = randomValues<float>(4000, 32, 0.0, 1.0),
                     I = randomValues<float>(4000, 33, 0.0, 1.0);
  const float edges[] = {pi, std::nextafter(pi, 0.0f), std::nextafter(pi, 4.0f), 0.0f, 1e-7f, 6.2831855f};
  for (size_t k = 0; k < std::size(edges); ++k) H[k * 4] = edges[k] + 0.3f, H[k * 4 + 1] = edges[k];
  const std::vector<ToneColour> one = {{0.3f, 0.4f, 0.6f}}, oneAtZero = {{0.0f, 0.4f, 0.6f}},
                                three = {{0.3f, 0.4f, 0.6f}, {2.0f, 0.8f, 0.3f}, {5.9f, 0.1f, 0.9f}};
  for (const auto* tones : {&one, &oneAtZero, &three})
    for (const float k : {0.7f, 2.0f, 0.0f})
      for (const float latitude : {0.2f, 0.9f, 1.0f}) {
        const ToneMembership membership(*tones, k, latitude);
        for (size_t p = 0; p + 4 <= H.size(); p += 4) {
          // The edge pixels in every lane, the rest with lanes left out.
          const int lanes = p < 64 ? 15 : int(p / 4) % 16;
          float got[4];
          membership.four(&H[p], &S[p], &I[p], lanes, got);
          for (int l = 0; l < 4; ++l) {
            const float want = (lanes >> l) & 1 ? membership(H[p + l], S[p + l], I[p + l]) : 0.0f;
            ASSERT_EQ(0, std::memcmp(&got[l], &want, 4)) << "pixel " << p + l << ", k " << k << ", latitude "
                                                         << latitude << ": " << got[l] << " against " << want;
          }
        }
      }
}

// The pixels of a 64-pixel-wide tile as the mask meets them from RGB:
// random colours, greys, the tones' own colours and their neighbours,
// with saturations just outside 0..1 and cosines that are no number.
struct DeferredPixels {
  static constexpr int kCount = 4096;
  std::vector<float> cosine, side, saturation, intensity;
  DeferredPixels() : cosine(kCount + 8), side(kCount + 8), saturation(kCount + 8), intensity(kCount + 8) {
    const auto r = randomValues<float>(kCount, 41, 0.0, 1.0), g = randomValues<float>(kCount, 42, 0.0, 1.0),
               b = randomValues<float>(kCount, 43, 0.0, 1.0);
    std::vector<float> R(r), G(g), B(b);
    for (int k = 0; k < kCount; ++k) {
      if (k % 7 == 3) G[k] = B[k] = R[k];  // grey
      if (k % 11 == 5) R[k] = 0.85f, G[k] = 0.6f, B[k] = 0.5f;
      if (k % 13 == 6) R[k] = 0.85f + float(k % 5) / 255.0f, G[k] = 0.6f, B[k] = 0.5f - float(k % 3) / 255.0f;
    }
    Tavro::Document::Filters::Detail::rgbToHsiRowDeferred(R.data(), G.data(), B.data(), cosine.data(), side.data(),
                                                          saturation.data(), intensity.data(), kCount);
    saturation[100] = std::nextafter(1.0f, 2.0f);
    saturation[101] = -0.0f;
    saturation[102] = std::nextafter(0.0f, -1.0f);
    cosine[103] = std::nanf("");
    side[103] = 1.0f;
    cosine[104] = 1.0f, side[104] = -1.0f;
    cosine[105] = -1.0f, side[105] = 1.0f;
  }
};

// Holds the kernels to four lanes, or lets them take eight, for one scope.
struct LaneWidth {
  explicit LaneWidth(bool wide) { Tavro::DataStorage::Simd::allowWideLanes(wide); }
  ~LaneWidth() { Tavro::DataStorage::Simd::allowWideLanes(true); }
};

const std::vector<std::vector<ToneColour>>& laneToneSets() {
  static const std::vector<std::vector<ToneColour>> sets = {
      {{0.35f, 0.3f, 0.62f}}, {{0.35f, 0.3f, 0.62f}, {6.1f, 0.05f, 0.4f}, {2.0f, 0.9f, 0.9f}},
      {{0.0f, 0.0f, 0.0f}},   {{0.35f, 1.0f, 1.0f}},
      {{9.0f, 0.3f, 0.62f}},  // a hue outside the bound's reach: every colour is formed
  };
  return sets;
}

// A row's picked pixels, eight lanes or four, against mayCount4 on each
// group of four from the row's start (the pixels beyond the row left out):
// every start and length within a tile row, so each pixel sits in every
// lane and every remainder is met.
TEST(ToneMembership, RowPicksAsMayCount4) {
  const DeferredPixels px;
  for (const auto& tones : laneToneSets())
    for (const float k : {0.7f, 2.0f, 0.0f})
      for (const float latitude : {0.2f, 0.9f, 1.0f}) {
        const ToneMembership membership(tones, k, latitude);
        for (int first = 0; first < 64 * 8; first += 61)
          for (int n = 0; n <= 64; ++n) {
            std::vector<int> want;
            for (int j = 0; j < n; j += 4) {
              const int i = first + j;
              const int bits = membership.mayCount4(&px.saturation[i], &px.intensity[i], &px.cosine[i], &px.side[i]);
              for (int l = 0; l < std::min(4, n - j); ++l)
                if ((bits >> l) & 1) want.push_back(i + l);
            }
            for (const bool wide : {true, false}) {
              const LaneWidth width(wide);
              std::vector<int> got(size_t(n) + 1, -1);
              const int count = membership.mayCountRow(px.saturation.data(), px.intensity.data(), px.cosine.data(),
                                                       px.side.data(), first, n, got.data());
              got.resize(size_t(count));
              ASSERT_EQ(got, want) << "first " << first << ", n " << n << ", wide " << wide << ", tones "
                                   << tones.size() << ", k " << k << ", latitude " << latitude;
            }
          }
      }
}

// Many pixels at a time, eight lanes or four, against four on groups of
// four and against one at a time, bit for bit: hues on both sides of π and
// of zero in every lane, pixels picked out of order, every count up to
// past two groups of eight and a whole tile.
TEST(ToneMembership, ManyAsFourAndOneByOne) {
  constexpr int kN = 600;
  const float pi = float(3.141592653589793);
  std::vector<float> H = randomValues<float>(kN, 51, 0.0, 6.2831), S = randomValues<float>(kN, 52, 0.0, 1.0),
                     I = randomValues<float>(kN, 53, 0.0, 1.0);
  const float edges[] = {pi, std::nextafter(pi, 0.0f), std::nextafter(pi, 4.0f), 0.0f, 1e-7f, 6.2831855f};
  for (size_t e = 0; e < std::size(edges); ++e)
    for (int l = 0; l < 8; ++l) H[e * 8 + size_t(l)] = l % 2 ? edges[e] : edges[e] + 0.35f;
  for (int p = 48; p < 96; ++p) S[size_t(p)] = 0.3f, I[size_t(p)] = 0.62f - float(p - 48) * 0.01f;
  std::vector<int> at(kN);
  for (int j = 0; j < kN; ++j) at[size_t(j)] = (j * 367) % kN;  // a permutation
  std::vector<float> hue(kN);
  for (int j = 0; j < kN; ++j) hue[size_t(j)] = H[size_t(at[size_t(j)])];
  for (const auto& tones : laneToneSets())
    for (const float k : {0.7f, 2.0f, 0.0f})
      for (const float latitude : {0.2f, 0.9f, 1.0f}) {
        const ToneMembership membership(tones, k, latitude);
        std::vector<float> want(kN);
        for (int j = 0; j < kN; j += 4) {
          alignas(16) float h4[4], s4[4], i4[4];
          for (int l = 0; l < 4; ++l) {
            const size_t p = size_t(at[size_t(j + l)]);
            h4[l] = H[p], s4[l] = S[p], i4[l] = I[p];
          }
          membership.four(h4, s4, i4, 15, &want[size_t(j)]);
          for (int l = 0; l < 4; ++l) {
            const float one = membership(h4[l], s4[l], i4[l]);
            ASSERT_EQ(0, std::memcmp(&one, &want[size_t(j + l)], 4)) << "pixel " << j + l;
          }
        }
        for (const bool wide : {true, false}) {
          const LaneWidth width(wide);
          for (int offset : {0, 3, 8})
            for (int count = 0; count <= 40; ++count) {
              std::vector<float> got(size_t(count) + 1, -9.0f);
              membership.many(hue.data() + offset, S.data(), I.data(), at.data() + offset, count, got.data());
              ASSERT_EQ(got[size_t(count)], -9.0f) << "written past the count";
              for (int j = 0; j < count; ++j)
                ASSERT_EQ(0, std::memcmp(&got[size_t(j)], &want[size_t(j + offset)], 4))
                    << "pixel " << j + offset << " of " << count << ", wide " << wide << ", k " << k << ", latitude "
                    << latitude << ": " << got[size_t(j)] << " against " << want[size_t(j + offset)];
            }
          std::vector<float> got(kN);
          membership.many(hue.data(), S.data(), I.data(), at.data(), kN, got.data());
          ASSERT_EQ(0, std::memcmp(got.data(), want.data(), sizeof(float) * kN)) << "wide " << wide;
        }
      }
}

TEST(BriselMasking, ManualWithoutColoursFillsTheRectangle) {
  const PixelPlane rgb = rgbPlane(100, 100, [](int, int) { return 0x808080u; });
  DataChannel mask(100, 100, kTypeU8);
  ToneMaskParams p = manual(0);
  p.kMAu = 2;
  QString error;
  ASSERT_TRUE(BriselMasking(nullptr, {10, 10}, {50, 60}, nullptr, hsiOf(rgb), rgb, p, mask, nullptr, error));
  const auto m = readAll<uint8_t>(mask);
  EXPECT_EQ(m[10 * 100 + 10], 255);
  EXPECT_EQ(m[59 * 100 + 49], 255);
  EXPECT_EQ(m[60 * 100 + 49], 0);
  // Manual mode 0 without colours: an empty list gives 0.
  p.kMAu = 0;
  ASSERT_TRUE(BriselMasking(nullptr, {0, 0}, {100, 100}, nullptr, hsiOf(rgb), rgb, p, mask, nullptr, error));
  for (uint8_t v : readAll<uint8_t>(mask)) ASSERT_EQ(v, 0);
}

TEST(BriselMasking, ExactColourAndGreyPixelsBeforeTheBlur) {
  const uint32_t skin = 0xE6C8B4u;
  const PixelPlane rgb = rgbPlane(70, 40, [&](int x, int) { return x < 30 ? skin : 0x777777u; });
  DataChannel mask(70, 40, kTypeU8);
  QString error;
  ASSERT_TRUE(BriselMasking(nullptr, {0, 0}, {70, 40}, nullptr, hsiOf(rgb), rgb, manual(0xFF000000u | skin), mask,
                            nullptr, error));
  const auto m = readAll<uint8_t>(mask);
  EXPECT_EQ(m[5], 255);
  EXPECT_EQ(m[50], 0);
  EXPECT_TRUE(error.isEmpty());
}

// A profile Little CMS made, loaded as the engine loads one, and the sRGB
// Little CMS shows one pixel of it as. Closes the profile; false on failure.
bool loadAndShow(cmsHPROFILE made, cmsUInt32Number format, const uint8_t* pixel, Tavro::CMM::ProfilePtr& loaded,
                 uint8_t shown[3]) {
  cmsUInt32Number bytes = 0;
  std::vector<char> icc;
  bool ok = made && cmsSaveProfileToMem(made, nullptr, &bytes);
  if (ok) {
    icc.resize(bytes);
    ok = cmsSaveProfileToMem(made, icc.data(), &bytes);
  }
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHTRANSFORM toSrgb = ok ? cmsCreateTransform(made, format, srgb, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0)
                            : nullptr;
  if (toSrgb) {
    cmsDoTransform(toSrgb, pixel, shown, 1);
    cmsDeleteTransform(toSrgb);
  }
  cmsCloseProfile(srgb);
  if (made) cmsCloseProfile(made);
  loaded = Tavro::CMM::ProfilePtr(new Tavro::CMM::cProfile);
  return toSrgb && loaded->loadFromMemory(icc.data(), icc.size());
}

// A picked tone colour is kept as the pickers show it, in sRGB; in an image
// of another RGB profile it must select the pixels of that colour, which
// carry other numbers there. Little CMS gives the sRGB of the image's colour.
TEST(BriselMasking, PickedColourSelectsItsPixelsInAnImageOfAnotherProfile) {
  // A wide-gamut space: ProPhoto-like primaries, D50, gamma 1.8.
  cmsHPROFILE wide =
      Tavro::Test::gammaRgbProfile(5003, {{0.7347, 0.2653, 1.0}, {0.1596, 0.8404, 1.0}, {0.0366, 0.0001, 1.0}}, 1.8);
  const uint8_t skinInImage[3] = {200, 150, 120};
  uint8_t shown[3];
  Tavro::CMM::ProfilePtr profile;
  ASSERT_TRUE(loadAndShow(wide, TYPE_RGB_8, skinInImage, profile, shown));
  const uint32_t picked = uint32_t(shown[0]) << 16 | uint32_t(shown[1]) << 8 | shown[2];
  ASSERT_GT(std::abs(int(shown[0]) - 200) + std::abs(int(shown[1]) - 150) + std::abs(int(shown[2]) - 120), 30)
      << "the two spaces must give the colour other numbers";

  // Left the skin in the image's numbers, right the picked numbers taken
  // as the image's own (another colour there).
  PixelPlane rgb = rgbPlane(64, 32, [&](int x, int) { return x < 32 ? 0xC89678u : picked; });
  struct Case {
    bool withProfile;
    int selected, other;  // columns whose mask is (nearly) full and whose mask is low
  };
  for (const Case& c : {Case{true, 5, 50}, Case{false, 50, 5}}) {
    rgb.setProfile(c.withProfile ? profile : Tavro::CMM::ProfilePtr());
    DataChannel mask(64, 32, kTypeU8);
    QString error;
    ASSERT_TRUE(BriselMasking(nullptr, {0, 0}, {64, 32}, nullptr, hsiOf(rgb), rgb, manual(0xFF000000u | picked), mask,
                              nullptr, error));
    const auto m = readAll<uint8_t>(mask);
    // Nearly full: the picked colour was rounded to 8 bits in sRGB.
    EXPECT_GE(m[size_t(c.selected)], 240) << "with profile " << c.withProfile;
    EXPECT_LT(m[size_t(c.other)], 128) << "with profile " << c.withProfile;
  }
}

TEST(BriselMasking, CachedZeroToneGivesAnEmptyMask) {
  const PixelPlane rgb = rgbPlane(80, 80, [](int, int) { return 0xE6C8B4u; });
  DataChannel mask(80, 80, kTypeU8);
  const uint8_t seven = 7;
  mask.fill(mask.bounds(), &seven);
  s_briselPrecalc cache;
  cache.autoTone = {0.0f, 0.0f, 0.0f};
  ToneMaskParams p = manual(0, 0.85f, 0.7f, 4.0f);
  p.kMAu = 1;
  QString error;
  ASSERT_TRUE(BriselMasking(nullptr, {0, 0}, {80, 80}, &cache, hsiOf(rgb), rgb, p, mask, nullptr, error));
  for (uint8_t v : readAll<uint8_t>(mask)) ASSERT_EQ(v, 0);
  // Scanning itself finds the skin colour of this plane.
  ASSERT_TRUE(BriselMasking(nullptr, {0, 0}, {80, 80}, nullptr, hsiOf(rgb), rgb, p, mask, nullptr, error));
  for (uint8_t v : readAll<uint8_t>(mask)) ASSERT_EQ(v, 255);
}

TEST(BriselMasking, GreyImagesUseLuminance) {
  PixelPlane grey(0x2u, kTypeU8, 64, 64);
  std::vector<uint8_t> g(64 * 64);
  for (size_t i = 0; i < g.size(); ++i) g[i] = (i % 64) < 32 ? 200 : 20;
  writeAll(*grey.writableChannel(1), g);
  DataChannel mask(64, 64, kTypeU8);
  ToneMaskParams p = manual(0, 0.85f, 0.01f, 0.0f);
  p.kMAu = 1;
  QString error;
  ASSERT_TRUE(BriselMasking(nullptr, {0, 0}, {64, 64}, nullptr, grey, grey, p, mask, nullptr, error));
  const auto m = readAll<uint8_t>(mask);
  EXPECT_EQ(m[0], 255);  // 200/255 is the automatic grey tone
  EXPECT_EQ(m[40], 0);
}

// The same for a grey image with a grey profile of its own (shown through
// it): a picked grey selects the pixels that show as it, not those whose
// samples carry its sRGB numbers. Little CMS gives the sRGB of the grey.
TEST(BriselMasking, PickedGreySelectsItsPixelsInAGreyImageOfItsOwnProfile) {
  cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
  cmsHPROFILE greyLinear = cmsCreateGrayProfile(cmsD50_xyY(), linear);
  cmsFreeToneCurve(linear);
  const uint8_t inImage = 50;
  uint8_t shown[3];
  Tavro::CMM::ProfilePtr profile;
  ASSERT_TRUE(loadAndShow(greyLinear, TYPE_GRAY_8, &inImage, profile, shown));
  ASSERT_GT(int(shown[1]) - int(inImage), 40) << "a linear grey must show much lighter";
  const uint32_t picked = uint32_t(shown[0]) << 16 | uint32_t(shown[1]) << 8 | shown[2];

  // Left the grey in the image's numbers, right the picked numbers.
  PixelPlane grey(0x2u, kTypeU8, 64, 32);
  std::vector<uint8_t> g(64 * 32);
  for (size_t i = 0; i < g.size(); ++i) g[i] = (i % 64) < 32 ? inImage : shown[1];
  writeAll(*grey.writableChannel(1), g);
  struct Case {
    bool withProfile;
    int selected, other;
  };
  for (const Case& c : {Case{true, 5, 50}, Case{false, 50, 5}}) {
    grey.setProfile(c.withProfile ? profile : Tavro::CMM::ProfilePtr());
    DataChannel mask(64, 32, kTypeU8);
    QString error;
    ASSERT_TRUE(BriselMasking(nullptr, {0, 0}, {64, 32}, nullptr, grey, grey,
                              manual(0xFF000000u | picked, 0.85f, 0.01f), mask, nullptr, error));
    const auto m = readAll<uint8_t>(mask);
    EXPECT_GE(m[size_t(c.selected)], 240) << "with profile " << c.withProfile;
    EXPECT_LT(m[size_t(c.other)], 128) << "with profile " << c.withProfile;
  }
}

// Mask cells made one by one must equal the whole-image mask.
TEST(BriselMasking, CellsAgreeWithTheWholeImage) {
  const int w = 300, h = 260;
  const PixelPlane rgb = rgbPlane(w, h, [](int x, int y) {
    const int k = (x / 7 + y / 5) % 3;
    return k == 0 ? 0xE6C8B4u : k == 1 ? 0xD0A080u : 0x3060A0u;
  });
  const PixelPlane hsi = hsiOf(rgb);
  for (float feather : {0.5f, 2.0f, 5.5f}) {
    ToneMaskParams p = manual(0xFFE6C8B4u, 0.85f, 0.7f, feather);
    DataChannel whole(w, h, kTypeU8), cells(w, h, kTypeU8);
    QString error;
    ASSERT_TRUE(BriselMasking(nullptr, {0, 0}, {w, h}, nullptr, hsi, rgb, p, whole, nullptr, error));
    for (int y = 0; y < h; y += 128)
      for (int x = 0; x < w; x += 128)
        ASSERT_TRUE(BriselMasking(nullptr, {x, y}, {std::min(x + 128, w), std::min(y + 128, h)}, nullptr, hsi, rgb, p,
                                  cells, nullptr, error));
    EXPECT_EQ(readAll<uint8_t>(whole), readAll<uint8_t>(cells)) << feather;
  }
}

TEST(BriselMasking, TransparentTilesAreCleared) {
  const int w = 200, h = 100;
  PixelPlane rgba(0x201Cu, kTypeU8, w, h);
  const PixelPlane rgb = rgbPlane(w, h, [](int, int) { return 0xE6C8B4u; });
  for (int id : {2, 3, 4}) rgba.setChannel(id, *rgb.channel(id));
  std::vector<uint8_t> a(size_t(w) * h, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 64; ++x) a[size_t(y) * w + x] = 0;  // a transparent tile column
  a[size_t(10) * w + 150] = 0;                              // and one pixel
  writeAll(*rgba.writableChannel(13), a);
  DataChannel mask(w, h, kTypeU8);
  QString error;
  ASSERT_TRUE(BriselMasking(nullptr, {0, 0}, {w, h}, nullptr, hsiOf(rgba), rgba, manual(0xFFE6C8B4u, 0.85f, 0.7f, 2.0f),
                            mask, nullptr, error));
  EXPECT_TRUE(mask.isTileUniform(0));
  const auto m = readAll<uint8_t>(mask);
  EXPECT_EQ(m[0], 0);
  EXPECT_EQ(m[size_t(10) * w + 150], 0);
  EXPECT_EQ(m[size_t(10) * w + 180], 255);
}

// A skin-toned texture of the channel type (0xRRGGBB fractions spread over
// the type's range), with an alpha channel that is zero in places when
// asked for.
PixelPlane texturedPlane(int type, bool withAlpha, int w, int h) {
  PixelPlane p(withAlpha ? 0x201Cu : 0x1Cu, type, w, h);
  const size_t n = size_t(w) * size_t(h);
  const float base[3] = {0.9f, 0.72f, 0.6f};
  for (int c = 0; c < 4; ++c) {
    if (c == 3 && !withAlpha) break;
    std::vector<float> f(n);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const size_t i = size_t(y) * size_t(w) + size_t(x);
        if (c == 3) {
          f[i] = (x / 9 + y / 13) % 5 == 0 ? 0.0f : 1.0f;
        } else {
          const int k = (x * (5 + c) + y * 3 + (x ^ y) % 11) % 97;
          // Some grey pixels (no hue) and dark ones among the skin.
          f[i] = (x + y) % 17 == 0 ? 0.5f : std::min(1.0f, base[c] - 0.004f * float(k) + 0.001f * float(c * x % 7));
        }
      }
    writeFractions(*p.writableChannel(c == 3 ? 13 : 2 + c), type, f);
  }
  return p;
}

// Without an HSI plane the scan and the mask form hue, saturation and
// intensity from the source tile by tile: every mask byte must be the one
// the whole HSI plane gives, for each sample type, with and without alpha,
// for a size off the tile grid and for rectangles inside the image.
TEST(BriselMasking, WithoutAnHsiPlaneTheSameBits) {
  const int w = 150, h = 97;
  struct Case {
    const char* what;
    ToneMaskParams params;
  };
  ToneMaskParams automatic = manual(0);
  automatic.kMAu = 1;
  automatic.kMFe = 2.5f;
  const Case cases[] = {
      {"automatic, feathered", automatic},
      {"manual, sharp", manual(0xFFE0B8A0u, 0.9f, 0.6f, 0.0f)},
      {"manual, feathered", manual(0xFFD8B098u, 0.7f, 0.8f, 1.5f)},
  };
  for (int type : {-1, -2, -3})
    for (bool withAlpha : {false, true})
      for (const Rect r : {Rect(0, 0, w, h), Rect(13, 7, 141, 90), Rect(70, 65, 150, 97)})
        for (const Case& c : cases) {
          SCOPED_TRACE(::testing::Message() << c.what << ", type " << type << (withAlpha ? ", alpha" : "") << ", ("
                                            << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")");
          const PixelPlane rgb = texturedPlane(type, withAlpha, w, h);
          PixelPlane hsi(kHsiChannels, kTypeF32, w, h);
          ASSERT_TRUE(convertRGBtoHSI(rgb, hsi, Rect(0, 0, w, h), nullptr));
          DataChannel held(w, h, kTypeU8), formed(w, h, kTypeU8);
          QString error;
          ASSERT_TRUE(BriselMasking(nullptr, {r.left, r.top}, {r.right, r.bottom}, nullptr, hsi, rgb, c.params, held,
                                    nullptr, error));
          ASSERT_TRUE(BriselMasking(nullptr, {r.left, r.top}, {r.right, r.bottom}, nullptr, PixelPlane(), rgb, c.params,
                                    formed, nullptr, error));
          const auto a = readAll<uint8_t>(held), b = readAll<uint8_t>(formed);
          EXPECT_EQ(a, b);
          EXPECT_TRUE(std::any_of(a.begin(), a.end(), [](uint8_t v) { return v > 0 && v < 255; }));
        }
}

// A feathered mask over the whole image is the sharp mask blurred by the
// plane blur on its own (automatic and manual tones, shapes off the tile
// grid, one row and one column); and across a wide image the blur does not
// hold the sharp mask and the blurred one at once: its tiles (64 rows of a
// one-row image each) would then cost two whole planes.
TEST(BriselMasking, FeatheredWholeMaskIsTheSharpOneBlurredWithOnePlaneHeld) {
  struct Case {
    const char* what;
    int w, h;
    ToneMaskParams params;
  };
  ToneMaskParams automatic = manual(0, 0.85f, 0.7f, 2.5f);
  automatic.kMAu = 1;
  const Case cases[] = {
      {"automatic, 150 x 97", 150, 97, automatic},
      {"manual, 150 x 97", 150, 97, manual(0xFFD8B098u, 0.7f, 0.8f, 1.5f)},
      {"manual, 20000 x 1", 20000, 1, manual(0xFFD8B098u, 0.7f, 0.8f, 3.0f)},
      {"automatic, 1 x 9000", 1, 9000, automatic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PixelPlane rgb = texturedPlane(-1, false, c.w, c.h);
    ToneMaskParams sharpParams = c.params;
    sharpParams.kMFe = 0.0f;
    DataChannel sharp(c.w, c.h, kTypeU8), expected(c.w, c.h, kTypeU8), feathered(c.w, c.h, kTypeU8);
    QString error;
    ASSERT_TRUE(
        BriselMasking(nullptr, {0, 0}, {c.w, c.h}, nullptr, PixelPlane(), rgb, sharpParams, sharp, nullptr, error));
    blurChannel(sharp, expected, c.params.kMFe, c.params.kMFe, sharp.bounds(), sharp.bounds(), nullptr, true);
    const size_t plane = size_t(sharp.tileCount()) * Tavro::DataStorage::Detail::kTileElements;
    sharp = DataChannel();
    const size_t before = Tavro::Test::heldTileBytes();
    Tavro::DataStorage::resetTileBytesPeak();
    ASSERT_TRUE(
        BriselMasking(nullptr, {0, 0}, {c.w, c.h}, nullptr, PixelPlane(), rgb, c.params, feathered, nullptr, error));
    const size_t peak = Tavro::DataStorage::tileBytesPeak() - before;
    const auto got = readAll<uint8_t>(feathered);
    EXPECT_EQ(got, readAll<uint8_t>(expected));
    EXPECT_TRUE(std::any_of(got.begin(), got.end(), [](uint8_t v) { return v > 0 && v < 255; }));
    // One mask plane and the blur's scratch tiles in flight.
    if (c.w >= 20000) {
      EXPECT_LE(peak, plane + plane / 2);
    }
  }
}

// Every 8-bit colour, a quarter of them per plane, unfeathered: the mask
// formed from RGB, which leaves a pixel at 0 without its arc cosine where a
// bound shows every tone too far away, is the one the whole HSI plane gives,
// for tight and wide colour ranges, tones next to hue 0 and several tones.
TEST(BriselMasking, EveryEightBitColourAsFromTheHsiPlane) {
  ToneMaskParams automatic = manual(0, 0.85f, 0.7f);
  automatic.kMAu = 1;
  ToneMaskParams three = manual(0xFFE6C8B4u, 1.0f, 0.3f);
  three.kMC2 = 0xFF2060E0u;
  three.kMC3 = 0xFF30C040u;
  const struct {
    const char* what;
    ToneMaskParams params;
  } cases[] = {
      {"automatic", automatic},
      {"tight, next to hue 0", manual(0xFFE0A0A8u, 0.2f, 0.05f)},
      {"wide", manual(0xFFC09070u, 0.0f, 0.99f)},
      {"three tones", three},
  };
  const int w = 4096, h = 1024;
  size_t zero[std::size(cases)] = {}, all = 0;
  for (uint32_t quarter = 0; quarter < 4; ++quarter) {
    const PixelPlane rgb = rgbPlane(w, h, [&](int x, int y) { return (quarter << 22) | uint32_t(y * w + x); });
    const PixelPlane hsi = hsiOf(rgb);
    all += size_t(w) * h;
    for (size_t k = 0; k < std::size(cases); ++k) {
      SCOPED_TRACE(::testing::Message() << cases[k].what << ", quarter " << quarter);
      DataChannel held(w, h, kTypeU8), formed(w, h, kTypeU8);
      QString error;
      const ToneMaskParams& p = cases[k].params;
      ASSERT_TRUE(BriselMasking(nullptr, {0, 0}, {w, h}, nullptr, hsi, rgb, p, held, nullptr, error));
      ASSERT_TRUE(BriselMasking(nullptr, {0, 0}, {w, h}, nullptr, PixelPlane(), rgb, p, formed, nullptr, error));
      const auto a = readAll<uint8_t>(held), b = readAll<uint8_t>(formed);
      size_t differing = 0;
      for (size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i], zero[k] += a[i] == 0;
      EXPECT_EQ(differing, 0u);
    }
  }
  // Both kinds of pixel are there: some left at 0, some not.
  for (size_t k = 0; k < std::size(cases); ++k) {
    EXPECT_GT(zero[k], 0u) << cases[k].what;
    EXPECT_LT(zero[k], all) << cases[k].what;
  }
}

TEST(BriselMasking, CancelledReportsFalse) {
  const PixelPlane rgb = rgbPlane(80, 80, [](int, int) { return 0xE6C8B4u; });
  DataChannel mask(80, 80, kTypeU8);
  Tavro::DataStorage::ProgressData progress;
  progress.cancel();
  QString error;
  EXPECT_FALSE(
      BriselMasking(nullptr, {0, 0}, {80, 80}, nullptr, hsiOf(rgb), rgb, manual(0xFFE6C8B4u), mask, &progress, error));
  for (uint8_t v : readAll<uint8_t>(mask)) ASSERT_EQ(v, 0);
}

}  // namespace
