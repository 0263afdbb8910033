#include "retouch/kernels/ColorConversions.h"

#include "cmm/Profile.h"
#include "core/LaneWidth.h"
#include "storage/ChannelCopy.h"
#include "storage/ColorManagedCopy.h"
#include "tests/retouch/RetouchFixtures.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <type_traits>

using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeF64;
using Tavro::DataStorage::kTypeU16;
using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document::Filters;
using namespace Tavro::Test;

namespace {

// The row kernels with lanes (as wide as the processor offers) or in their
// scalar forms, for the time the object lives.
struct LaneForm {
  explicit LaneForm(bool lanes) { Tavro::DataStorage::Simd::limitLaneBits(lanes ? 512 : 0); }
  ~LaneForm() { Tavro::DataStorage::Simd::limitLaneBits(512); }
};

constexpr float kPi = 3.14159265f;

struct HsiRow {
  const char* name;
  float r, g, b;
  float h, s, i;
};

TEST(RgbToHsi, WorkedValues) {
  const HsiRow rows[] = {
      {"grey", 0.5f, 0.5f, 0.5f, -2.0f, 0.0f, 0.5f},
      {"black", 0.0f, 0.0f, 0.0f, -2.0f, 1.0f, 0.0f},
      {"red", 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f / 3.0f},
      {"green", 0.0f, 1.0f, 0.0f, 2.0f * kPi / 3.0f, 1.0f, 1.0f / 3.0f},
      {"blue", 0.0f, 0.0f, 1.0f, 4.0f * kPi / 3.0f, 1.0f, 1.0f / 3.0f},
  };
  for (const HsiRow& row : rows) {
    float h, s, i;
    rgbToHsi(&h, &s, &i, row.r, row.g, row.b);
    EXPECT_NEAR(h, row.h, 1e-6f) << row.name;
    EXPECT_NEAR(s, row.s, 1e-6f) << row.name;
    EXPECT_NEAR(i, row.i, 1e-6f) << row.name;
  }
}

TEST(HsiToRgb, WithoutHueGivesGrey) {
  float r = -1, g = -1, b = -1;
  hsiToRgb(&r, &g, &b, -2.0f, 0.7f, 0.4f);
  EXPECT_EQ(r, 0.4f);
  EXPECT_EQ(g, 0.4f);
  EXPECT_EQ(b, 0.4f);
}

TEST(HsiToRgb, RoundTripsSaturatedColours) {
  const float colours[][3] = {{1, 0, 0},          {0, 1, 0},          {0, 0, 1},
                              {0.8f, 0.5f, 0.3f}, {0.2f, 0.4f, 0.9f}, {0.6f, 0.1f, 0.7f}};
  for (const auto& c : colours) {
    float h, s, i, r, g, b;
    rgbToHsi(&h, &s, &i, c[0], c[1], c[2]);
    hsiToRgb(&r, &g, &b, h, s, i);
    EXPECT_NEAR(r, c[0], 2e-5f);
    EXPECT_NEAR(g, c[1], 2e-5f);
    EXPECT_NEAR(b, c[2], 2e-5f);
  }
}

// The float nearest 2π lies above the double 2π that bounds the sectors; a
// hue there must still give a colour (it is the red end of the circle).
TEST(HsiToRgb, FloatTwoPiIsWritten) {
  const float twoPi = 6.2831855f;
  ASSERT_GT(double(twoPi), 6.283185307179586);
  float r = NAN, g = NAN, b = NAN;
  hsiToRgb(&r, &g, &b, twoPi, 0.01f, 0.5f);
  EXPECT_FALSE(std::isnan(r) || std::isnan(g) || std::isnan(b));
  float r0, g0, b0;
  hsiToRgb(&r0, &g0, &b0, 0.0f, 0.01f, 0.5f);
  EXPECT_NEAR(r, r0, 1e-4f);
  EXPECT_NEAR(g, g0, 1e-4f);
  EXPECT_NEAR(b, b0, 1e-4f);

  // The 8-bit colours that reach that hue after a YUV round trip.
  int reached = 0;
  for (int R = 0; R < 256; ++R)
    for (int G = 0; G < 256; ++G)
      for (int B : {G - 1, G, G + 1}) {
        if (B < 0 || B > 255) continue;
        float fr = R / 255.0f, fg = G / 255.0f, fb = B / 255.0f, y, u, v, h, s, i;
        Detail::rgbToYuvRow(&fr, &fg, &fb, &y, &u, &v, 1);
        Detail::yuvToRgbRow(&y, &u, &v, &fr, &fg, &fb, 1);
        rgbToHsi(&h, &s, &i, fr, fg, fb);
        if (double(h) > 6.283185307179586) {
          ++reached;
          float o[3] = {NAN, NAN, NAN};
          hsiToRgb(&o[0], &o[1], &o[2], h, s, i);
          EXPECT_FALSE(std::isnan(o[0]) || std::isnan(o[1]) || std::isnan(o[2]));
        }
      }
  EXPECT_GT(reached, 0);
  std::printf("8-bit colours reaching the float 2pi hue: %d\n", reached);
}

TEST(YuvRows, LanesAndPlainAgreeBitForBit) {
  const int n = 1003;
  auto r = randomValues<float>(n, 1, -0.2, 1.2), g = randomValues<float>(n, 2, -0.2, 1.2),
       b = randomValues<float>(n, 3, -0.2, 1.2);
  std::vector<float> y1(n), u1(n), v1(n), y2(n), u2(n), v2(n);
  Detail::rgbToYuvRow(r.data(), g.data(), b.data(), y1.data(), u1.data(), v1.data(), n);
  {
    const LaneForm plain(false);
    Detail::rgbToYuvRow(r.data(), g.data(), b.data(), y2.data(), u2.data(), v2.data(), n);
  }
  EXPECT_EQ(0, std::memcmp(y1.data(), y2.data(), n * 4));
  EXPECT_EQ(0, std::memcmp(u1.data(), u2.data(), n * 4));
  EXPECT_EQ(0, std::memcmp(v1.data(), v2.data(), n * 4));
  Detail::yuvToRgbRow(y1.data(), u1.data(), v1.data(), r.data(), g.data(), b.data(), n);
  {
    const LaneForm plain(false);
    Detail::yuvToRgbRow(y1.data(), u1.data(), v1.data(), y2.data(), u2.data(), v2.data(), n);
  }
  EXPECT_EQ(0, std::memcmp(r.data(), y2.data(), n * 4));
  EXPECT_EQ(0, std::memcmp(g.data(), u2.data(), n * 4));
  EXPECT_EQ(0, std::memcmp(b.data(), v2.data(), n * 4));
}

// The rule in single precision, one rounding per step, as a model of the
// row conversion.
void hsiModel(float r, float g, float b, float* h, float* s, float* i) {
  const float I = ((r + b) + g) / 3.0f;
  const float m = std::min(std::min(r, g), b);
  *i = I;
  *s = m > 0.0f ? 1.0f - m / I : 1.0f;
  const float rg = r - g, rb = r - b, gb = g - b;
  const float d = 2.0f * ((rg * rg + rb * rb) + gb * gb);
  if (d == 0.0f) {
    *h = -2.0f;
    return;
  }
  const float k = std::min(std::max(((2.0f * r - g) - b) / std::sqrt(d), -1.0f), 1.0f);
  const float theta = std::acos(k);
  *h = b <= g ? theta : float(6.283185307179586 - double(theta));
}

// Greys and black (no hue, no intensity), b equal to g, hues next to the
// clamp at plus and minus one, 8-bit steps and random fractions, in rows
// whose length is no multiple of four.
TEST(HsiRows, LanesAndPlainFollowTheRuleBitForBit) {
  std::vector<float> r, g, b;
  auto add = [&](float x, float y, float z) { r.push_back(x), g.push_back(y), b.push_back(z); };
  add(0, 0, 0), add(0.5f, 0.5f, 0.5f), add(1, 1, 1), add(0.2f, 0.7f, 0.7f), add(1, 0, 0), add(0, 1, 0), add(0, 0, 1);
  add(1.0f, 1e-7f, 0.0f), add(0.0f, 1.0f, 1.0f), add(0.3f, 0.0f, 0.0f), add(0.0f, 0.3f, 0.3f);
  for (int v = 0; v < 256; v += 3) add(v / 255.0f, (255 - v) / 255.0f, ((v * 7) % 256) / 255.0f);
  const auto x = randomValues<float>(600, 4, 0, 1), y = randomValues<float>(600, 5, 0, 1),
             z = randomValues<float>(600, 6, 0, 1);
  for (size_t k = 0; k < x.size(); ++k) add(x[k], y[k], z[k]);
  for (int n : {int(r.size()), 3, 5}) {
    for (bool sse : {true, false}) {
      const LaneForm form(sse);
      std::vector<float> h(static_cast<size_t>(n)), s(h), i(h), cosine(h), side(h), ds(h), di(h);
      Detail::rgbToHsiRow(r.data(), g.data(), b.data(), h.data(), s.data(), i.data(), n);
      // The deferred form: the same saturation and intensity, and the hue
      // from its two parts.
      Detail::rgbToHsiRowDeferred(r.data(), g.data(), b.data(), cosine.data(), side.data(), ds.data(), di.data(), n);
      for (int k = 0; k < n; ++k) {
        float mh, ms, mi;
        hsiModel(r[size_t(k)], g[size_t(k)], b[size_t(k)], &mh, &ms, &mi);
        const float got[3] = {h[size_t(k)], s[size_t(k)], i[size_t(k)]}, want[3] = {mh, ms, mi};
        EXPECT_EQ(0, std::memcmp(got, want, sizeof got))
            << "pixel " << k << " of " << n << (sse ? " lanes" : " plain") << ": " << got[0] << " " << got[1] << " "
            << got[2] << " want " << want[0] << " " << want[1] << " " << want[2];
        const float deferred[3] = {Detail::hueOf(cosine[size_t(k)], side[size_t(k)]), ds[size_t(k)], di[size_t(k)]};
        EXPECT_EQ(0, std::memcmp(deferred, want, sizeof deferred))
            << "deferred pixel " << k << " of " << n << (sse ? " lanes" : " plain");
      }
    }
  }
}

uint32_t floatBits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// The inputs at the borders of the arc cosine's paths (2^-26, 0.5, 1),
// zeros, subnormals, infinities and NaNs of both signs: every lane of every
// width, rows of every length up to 19, is the library's bit for bit.
TEST(AcosLanes, EdgeInputsAreTheLibrarysInEveryLane) {
  ASSERT_TRUE(Detail::acosLanesExact());
  std::vector<float> x;
  for (float edge : {0x1p-26f, 0x1p-25f, 0.5f, 1.0f, 0x1p-140f, 0.7071068f, 0.99999994f}) {
    x.push_back(edge);
    x.push_back(std::nextafter(edge, 0.0f));
    x.push_back(std::nextafter(edge, 2.0f));
  }
  x.insert(x.end(), {0.0f, 1e-30f, 0.25f, 0.75f, 2.0f, INFINITY, NAN, std::numeric_limits<float>::max()});
  const size_t n = x.size();
  for (size_t k = 0; k < n; ++k) x.push_back(-x[k]);
  while (x.size() % 16) x.push_back(0.3f);
  for (int bits : {128, 256, 512})
    for (size_t k = 0; k < x.size(); k += 16) {
      // Each value in every lane position, beside values of other paths.
      for (int rot = 0; rot < 16; ++rot) {
        float in[16], got[16];
        for (int l = 0; l < 16; ++l) in[l] = x[k + size_t((l + rot) % 16)];
        Tavro::DataStorage::Simd::limitLaneBits(bits);
        Detail::acosRow(in, 16, got);
        Tavro::DataStorage::Simd::limitLaneBits(512);
        for (int l = 0; l < 16; ++l)
          EXPECT_EQ(floatBits(got[l]), floatBits(std::acos(in[l])))
              << bits << "-bit lanes, input " << in[l] << " bits " << std::hex << floatBits(in[l]);
      }
    }
  for (int len = 0; len <= 19; ++len)
    for (size_t k = 0; k + size_t(len) <= x.size(); k += 7) {
      std::vector<float> out(size_t(len) + 1, -7.0f);
      Detail::acosRow(x.data() + k, len, out.data());
      for (int l = 0; l < len; ++l)
        EXPECT_EQ(floatBits(out[size_t(l)]), floatBits(std::acos(x[k + size_t(l)]))) << "row of " << len;
      EXPECT_EQ(out[size_t(len)], -7.0f) << "written past a row of " << len;
    }
}

// Hues of picked pixels (greys with an undefined cosine among them, both
// sides, clamped cosines): each is hueOf of its two parts, for counts that
// end on every lane of four and eight, with and without the wide lanes.
TEST(AcosLanes, HuesOfPickedPixelsAreHueOf) {
  std::vector<float> cosine, side;
  auto add = [&](float c, float s) { cosine.push_back(c), side.push_back(s); };
  add(NAN, 0.0f), add(1.0f, 1.0f), add(-1.0f, 1.0f), add(1.0f, -1.0f), add(-1.0f, -1.0f), add(0.0f, -1.0f);
  add(-0.0f, 1.0f), add(0.5f, -1.0f), add(0.3f, 0.0f), add(0.999f, -1.0f), add(-0.6f, 1.0f);
  const auto c = randomValues<float>(300, 11, -1, 1), s = randomValues<float>(300, 12, -1, 1);
  for (size_t k = 0; k < c.size(); ++k) add(c[k], s[k] > 0.3f ? 1.0f : s[k] < -0.3f ? -1.0f : 0.0f);
  // Every third pixel, backwards, so neighbours in the list are far apart.
  std::vector<int> at;
  for (int i = int(cosine.size()) - 1; i >= 0; i -= 3) at.push_back(i);
  for (bool wide : {true, false}) {
    Tavro::DataStorage::Simd::limitLaneBits(wide ? 512 : 128);
    for (int count : {0, 1, 3, 4, 5, 7, 8, 9, 15, 17, int(at.size())}) {
      std::vector<float> hue(size_t(count) + 1, 5.0f);
      Detail::huesAt(cosine.data(), side.data(), at.data(), count, hue.data());
      for (int j = 0; j < count; ++j) {
        const int i = at[size_t(j)];
        EXPECT_EQ(floatBits(hue[size_t(j)]), floatBits(Detail::hueOf(cosine[size_t(i)], side[size_t(i)])))
            << "pixel " << i << " of " << count << (wide ? " wide" : "");
      }
      EXPECT_EQ(hue[size_t(count)], 5.0f);
    }
  }
  Tavro::DataStorage::Simd::limitLaneBits(512);
}

TEST(YuvRows, Constants) {
  float r = 1, g = 1, b = 1, y, u, v;
  Detail::rgbToYuvRow(&r, &g, &b, &y, &u, &v, 1);
  EXPECT_NEAR(y, 1.0f, 1e-6f);
  EXPECT_NEAR(u, 0.0f, 1e-6f);
  EXPECT_NEAR(v, 0.0f, 1e-6f);
  // Pure red: Y = 0.299, U = -0.16874, V = 0.5.
  r = 1, g = 0, b = 0;
  Detail::rgbToYuvRow(&r, &g, &b, &y, &u, &v, 1);
  EXPECT_FLOAT_EQ(y, 0.299f);
  EXPECT_FLOAT_EQ(u, -0.16874f);
  EXPECT_FLOAT_EQ(v, 0.5f);
}

class PlaneConversions : public ::testing::TestWithParam<bool> {
protected:
  void SetUp() override { Tavro::DataStorage::Simd::limitLaneBits(GetParam() ? 512 : 0); }
  void TearDown() override { Tavro::DataStorage::Simd::limitLaneBits(512); }
};

TEST_P(PlaneConversions, WhiteRoundTripAndClamps) {
  PixelPlane rgb = rgbPlane(70, 66, [](int x, int) { return x < 35 ? 0xFFFFFFu : 0x204080u; });
  const PixelPlane before(rgb);
  PixelPlane yuv(kHsiChannels, kTypeF32, 70, 66);
  ASSERT_TRUE(convertRGBtoYUV(rgb, yuv, Rect(0, 0, 70, 66), nullptr));
  const auto Y = readAll<float>(*yuv.channel(kChannelY));
  EXPECT_NEAR(Y[0], 1.0f, 1e-6f);
  // Float destination: Y = 1, V = 0.5 gives R = 1 (limited).
  yuv.writableChannel(kChannelV)->fill(Rect(0, 0, 70, 66), nullptr);
  const float half = 0.5f;
  yuv.writableChannel(kChannelV)->fill(Rect(0, 0, 1, 1), &half);
  PixelPlane f(0x1Cu, kTypeF32, 70, 66);
  ASSERT_TRUE(convertYUVtoRGB(yuv, f, Rect(0, 0, 70, 66), nullptr));
  EXPECT_EQ(readAll<float>(*f.channel(kChannelRed))[0], 1.0f);
  PixelPlane out8(0x1Cu, kTypeU8, 70, 66);
  ASSERT_TRUE(convertYUVtoRGB(yuv, out8, Rect(0, 0, 70, 66), nullptr));
  EXPECT_EQ(readAll<uint8_t>(*out8.channel(kChannelRed))[0], 255);
  EXPECT_EQ(readAll<uint8_t>(*out8.channel(kChannelGreen))[1], 255);
  // The source planes are never written.
  EXPECT_EQ(readAll<uint8_t>(*rgb.channel(2)), readAll<uint8_t>(*before.channel(2)));
}

TEST_P(PlaneConversions, EightBitRoundTripIsExact) {
  PixelPlane rgb = rgbPlane(130, 70, [](int x, int y) { return uint32_t(x * 2 + y * 65536 * 3 + (x ^ y) * 256); });
  PixelPlane yuv(kHsiChannels, kTypeF32, 130, 70);
  ASSERT_TRUE(convertRGBtoYUV(rgb, yuv, Rect(0, 0, 130, 70), nullptr));
  PixelPlane back(0x1Cu, kTypeU8, 130, 70);
  ASSERT_TRUE(convertYUVtoRGB(yuv, back, Rect(0, 0, 130, 70), nullptr));
  for (int id : {2, 3, 4}) EXPECT_EQ(readAll<uint8_t>(*back.channel(id)), readAll<uint8_t>(*rgb.channel(id)));
}

// A plane of Y alone (the run's guide) gets the luma of every pixel, the
// same bits as the Y of a full conversion, and no U or V.
TEST_P(PlaneConversions, YAloneIsTheLumaOfEveryPixel) {
  const int w = 130, h = 70;
  auto colour = [](int x, int y) {
    return uint32_t((x * 37 + y) % 256) << 16 | uint32_t((y * 11) % 256) << 8 | uint32_t((x ^ y) % 256);
  };
  const PixelPlane rgb = rgbPlane(w, h, colour);
  PixelPlane alone(1u << kChannelY, kTypeF32, w, h);
  ASSERT_TRUE(convertRGBtoYUV(rgb, alone, Rect(0, 0, w, h), nullptr));
  EXPECT_EQ(alone.channelMask(), 1u << kChannelY);
  const auto Y = readAll<float>(*alone.channel(kChannelY));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t c = colour(x, y);
      const double luma = (0.299 * double(c >> 16) + 0.587 * double((c >> 8) & 0xFF) + 0.114 * double(c & 0xFF)) /
                          255.0;
      ASSERT_NEAR(Y[size_t(y) * w + x], luma, 1e-6) << x << "," << y;
    }
  PixelPlane full(kHsiChannels, kTypeF32, w, h);
  ASSERT_TRUE(convertRGBtoYUV(rgb, full, Rect(0, 0, w, h), nullptr));
  EXPECT_EQ(Y, readAll<float>(*full.channel(kChannelY)));
}

INSTANTIATE_TEST_SUITE_P(SseOrPlain, PlaneConversions, ::testing::Bool());

TEST(RgbToHsiPlane, TransparentPixelsConvertLikeBlackAndAlphaIsCopied) {
  PixelPlane rgb = rgbPlane(10, 10, [](int, int) { return 0xC08040u; });
  rgb = PixelPlane(rgb);
  PixelPlane withAlpha(0x201Cu, kTypeU8, 10, 10);
  for (int id : {2, 3, 4}) withAlpha.setChannel(id, *rgb.channel(id));
  std::vector<uint8_t> a(100, 255);
  a[0] = 0;
  writeAll(*withAlpha.writableChannel(kChannelAlpha), a);
  PixelPlane hsi(kHsiChannels | (1u << 13), kTypeF32, 10, 10);
  ASSERT_TRUE(convertRGBtoHSI(withAlpha, hsi, Rect(0, 0, 10, 10), nullptr));
  EXPECT_EQ(readAll<float>(*hsi.channel(kChannelHue))[0], -2.0f);
  EXPECT_EQ(readAll<float>(*hsi.channel(kChannelSaturation))[0], 1.0f);
  EXPECT_EQ(readAll<float>(*hsi.channel(kChannelIntensity))[0], 0.0f);
  EXPECT_GT(readAll<float>(*hsi.channel(kChannelHue))[1], 0.0f);
  const auto alphaOut = readAll<float>(*hsi.channel(kChannelAlpha));
  EXPECT_EQ(alphaOut[0], 0.0f);
  EXPECT_EQ(alphaOut[1], 1.0f);
}

// Samples of type T with an alpha channel of another type (0: none), and
// the HSI of every pixel of a rectangle against the rule per pixel: tile
// rows whose pieces start and end off the lanes, transparent pixels
// scattered through them, lanes on and off.
template <class T>
void checkHsiPlane(int alphaType, bool sse) {
  const int w = 133, h = 70;
  const int type = std::is_same_v<T, uint8_t> ? -1 : std::is_same_v<T, uint16_t> ? -2 : -3;
  const double full = type == kTypeU8 ? 255.0 : type == kTypeU16 ? 65535.0 : 1.0;
  PixelPlane rgb(0x1Cu | (alphaType ? 1u << kChannelAlpha : 0u), type, w, h);
  std::vector<std::vector<T>> samples;
  for (int c = 0; c < 3; ++c) {
    const auto v = randomValues<double>(size_t(w) * h, 40 + uint32_t(c), 0.0, full);
    std::vector<T> s(v.size());
    for (size_t k = 0; k < v.size(); ++k) s[k] = type == kTypeF32 ? T(v[k]) : T(std::lround(v[k]));
    samples.push_back(s);
  }
  // Greys and black too.
  for (size_t k = 0; k < samples[0].size(); k += 17)
    samples[1][k] = samples[2][k] = k % 3 ? samples[0][k] : (samples[0][k] = T(0));
  for (int c = 0; c < 3; ++c) writeAll(*rgb.writableChannel(2 + c), samples[size_t(c)]);
  std::vector<bool> clear(size_t(w) * h, false);
  for (size_t k = 0; k < clear.size(); ++k) clear[k] = (k * 7919) % 11 < 3;
  if (alphaType) {
    DataChannel a(w, h, alphaType);
    if (alphaType == kTypeU8) {
      std::vector<uint8_t> v(clear.size());
      for (size_t k = 0; k < v.size(); ++k) v[k] = clear[k] ? 0 : uint8_t(1 + k % 255);
      writeAll(a, v);
    } else if (alphaType == kTypeU16) {
      std::vector<uint16_t> v(clear.size());
      for (size_t k = 0; k < v.size(); ++k) v[k] = clear[k] ? 0 : uint16_t(1 + k % 65535);
      writeAll(a, v);
    } else {
      std::vector<float> v(clear.size());
      for (size_t k = 0; k < v.size(); ++k) v[k] = clear[k] ? (k % 2 ? -0.0f : 0.0f) : 1e-30f * float(1 + k % 9);
      writeAll(a, v);
    }
    rgb.setChannel(kChannelAlpha, a);
  }
  const Rect rect(3, 5, 130, 69);
  PixelPlane hsi(kHsiChannels, kTypeF32, w, h);
  Tavro::DataStorage::Simd::limitLaneBits(sse ? 512 : 0);
  const bool done = convertRGBtoHSI(rgb, hsi, rect, nullptr);
  Tavro::DataStorage::Simd::limitLaneBits(512);
  ASSERT_TRUE(done);
  const auto H = readAll<float>(*hsi.channel(kChannelHue)), S = readAll<float>(*hsi.channel(kChannelSaturation)),
             I = readAll<float>(*hsi.channel(kChannelIntensity));
  auto fractionOf = [&](T v) { return type == kTypeF32 ? float(v) : float(v) / float(full); };
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) {
      const size_t k = size_t(y) * w + x;
      const bool transparent = alphaType && clear[k];
      float mh, ms, mi;
      hsiModel(transparent ? 0.0f : fractionOf(samples[0][k]), transparent ? 0.0f : fractionOf(samples[1][k]),
               transparent ? 0.0f : fractionOf(samples[2][k]), &mh, &ms, &mi);
      const float got[3] = {H[k], S[k], I[k]}, want[3] = {mh, ms, mi};
      ASSERT_EQ(0, std::memcmp(got, want, sizeof got))
          << "type " << type << ", alpha " << alphaType << (sse ? " sse" : " plain") << ", pixel " << x << "," << y;
    }
}

TEST(RgbToHsiPlane, EveryPixelFollowsTheRuleForEveryTypeAndAlpha) {
  for (bool sse : {true, false})
    for (int alphaType : {0, -1, -2, -3}) {
      checkHsiPlane<uint8_t>(alphaType, sse);
      checkHsiPlane<uint16_t>(alphaType, sse);
      checkHsiPlane<float>(alphaType, sse);
    }
}

TEST(PlaneConversionsFail, UnsupportedTypeGivesFalse) {
  PixelPlane rgb(0x1Cu, kTypeF64, 8, 8);
  PixelPlane out(kHsiChannels, kTypeF32, 8, 8);
  EXPECT_FALSE(convertRGBtoYUV(rgb, out, Rect(0, 0, 8, 8), nullptr));
  EXPECT_FALSE(convertRGBtoHSI(rgb, out, Rect(0, 0, 8, 8), nullptr));
  EXPECT_FALSE(convertYUVtoRGB(out, rgb, Rect(0, 0, 8, 8), nullptr));
}

TEST(PlaneConversionsCancel, StopsAfterTheFirstTile) {
  PixelPlane rgb = rgbPlane(200, 64, [](int, int) { return 0xFFFFFFu; });
  PixelPlane yuv(kHsiChannels | (1u << 13), kTypeF32, 200, 64);
  Tavro::DataStorage::ProgressData progress;
  progress.cancel();
  EXPECT_FALSE(convertRGBtoYUV(rgb, yuv, Rect(0, 0, 200, 64), &progress));
  const auto Y = readAll<float>(*yuv.channel(kChannelY));
  EXPECT_NEAR(Y[0], 1.0f, 1e-6f);                        // first tile converted
  EXPECT_EQ(Y[100], 0.0f);                               // the rest not
  EXPECT_EQ(readAll<float>(*yuv.channel(13))[0], 0.0f);  // no alpha step
}

TEST(MakeInnerRgb, RgbAndGreySourcesAreSharedWithoutProfile) {
  PixelPlane rgb = rgbPlane(20, 20, [](int, int) { return 0x123456u; });
  PixelPlane working;
  Tavro::CMM::ProfilePtr holder;
  makeInnerRgb(rgb, working, holder);
  EXPECT_FALSE(bool(holder));
  EXPECT_EQ(working.channel(2), rgb.channel(2));
  PixelPlane grey(0x2u, kTypeU16, 20, 20);
  makeInnerRgb(grey, working, holder);
  EXPECT_EQ(working.channel(1), grey.channel(1));
  EXPECT_FALSE(bool(holder));
}

}  // namespace

namespace {

QStringList g_messages;
// Only this stage's own line; the colour engine logs its own.
void collect(QtMsgType, const QMessageLogContext&, const QString& m) {
  if (m.startsWith(QStringLiteral("profile '"))) g_messages << m;
}

// The working-space profile is loaded into the holder once (logged once),
// from the profiles compiled in.
TEST(MakeInnerRgb, CmykSourceGetsAFloatWorkingPlane) {
  PixelPlane cmyk(0x21E0u, kTypeU16, 70, 40);
  const uint16_t opaque = 65535, ink = 20000;
  cmyk.writableChannel(13)->fill(Rect(0, 0, 70, 40), &opaque);
  for (int id : {5, 6, 7, 8}) cmyk.writableChannel(id)->fill(Rect(0, 0, 70, 40), &ink);
  Tavro::CMM::ProfilePtr holder;
  PixelPlane working;
  g_messages.clear();
  const auto previous = qInstallMessageHandler(collect);
  makeInnerRgb(cmyk, working, holder);
  const QStringList first = g_messages;
  g_messages.clear();
  PixelPlane again;
  makeInnerRgb(cmyk, again, holder);
  qInstallMessageHandler(previous);
  ASSERT_EQ(first.size(), 1);
  EXPECT_EQ(first[0], QStringLiteral("profile ':/profiles/Resources/AdobeRGB1998.icc' loaded\n"));
  EXPECT_TRUE(g_messages.isEmpty());
  ASSERT_TRUE(bool(holder));
  EXPECT_FALSE(holder->tags().empty());
  EXPECT_EQ(working.channelMask(), 0x1Cu);  // the uniform alpha is dropped
  EXPECT_EQ(working.channelType(0), -3);
  EXPECT_EQ(working.width(), 70);
}

// An 8-bit CMYK plane (tiles of one colour, tiles of noise, ragged edge
// tiles) becomes the float plane the plain colour-managed copy makes of it,
// bit for bit, with or without an alpha, and a tile of one colour stays one
// value.
TEST(MakeInnerRgb, EightBitInksGiveTheColourManagedCopysFloats) {
  for (bool alpha : {false, true}) {
    SCOPED_TRACE(alpha ? "with alpha" : "inks alone");
    const int w = 64 * 3 + 17, h = 64 * 2 + 5;
    PixelPlane cmyk(0x1E0u | (alpha ? 0x2000u : 0u), kTypeU8, w, h);
    std::mt19937 rng(3);
    std::vector<uint8_t> row(static_cast<size_t>(w));
    for (int id : {5, 6, 7, 8})
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) row[size_t(x)] = x < 64 && y < 64 ? uint8_t(40 * (id - 4)) : uint8_t(rng());
        Tavro::DataStorage::setData(*cmyk.writableChannel(id), Rect(0, y, w, y + 1), row.data(), int32_t(w));
      }
    if (alpha)
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) row[size_t(x)] = uint8_t(x + y);
        Tavro::DataStorage::setData(*cmyk.writableChannel(13), Rect(0, y, w, y + 1), row.data(), int32_t(w));
      }
    Tavro::CMM::ProfilePtr holder;
    PixelPlane working;
    makeInnerRgb(cmyk, working, holder);
    PixelPlane copied(working.pixelFormat(), w, h, holder);
    Tavro::DataStorage::copy(copied, cmyk, Rect(0, 0, w, h), Tavro::Detail::PointT<int>(0, 0));
    for (int id : {2, 3, 4}) {
      SCOPED_TRACE(id);
      const auto a = readAll<float>(*working.channel(id)), b = readAll<float>(*copied.channel(id));
      ASSERT_EQ(a.size(), b.size());
      EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
      EXPECT_TRUE(working.channel(id)->isUniform(Rect(0, 0, 64, 64), nullptr));
    }
  }
}

}  // namespace
