/*
 * Checks the skin smoothing recombination at three levels: the arithmetic of one pixel, the kernel
 * that runs it over a rectangle of one channel, and the whole filter step with its blurs. The
 * pixel function is first pinned by a table of worked results and then serves as the reference for
 * the kernel in all three sample types. Lane widths are also compared with each other through a
 * process-wide limit, which the tests that lower it set to 512 bits when done. The remaining tests
 * run the full step with and without a cache, with nothing to do, and cancelled.
 */
#include "retouch/kernels/SkinSmoothing.h"

#include "core/LaneWidth.h"
#include "retouch/kernels/ColorConversions.h"
#include "tests/retouch/RetouchFixtures.h"
#include "tests/retouch/SmoothingFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace Tavro::Document::Filters;
using namespace Tavro::Test;

namespace {

TEST(HighpassArgs, FromTheParameterRecord) {
  BriselParams p;
  p.baseBlur = 30;
  p.detailBlur = 50;
  p.bigSpotBlur = 100;
  p.noiseAmount = 40;
  p.smoothFade = 0.25f;
  const HighpassArgs a = highpassArgsOf(p);
  // A base blur of 30 gives a negative factor: the a − b band is then subtracted twice over, not
  // merely dropped, so the result moves past b.
  EXPECT_FLOAT_EQ(a.smoothFactor, -2.0f);
  EXPECT_FLOAT_EQ(a.detailKeep, 0.5f);
  EXPECT_FLOAT_EQ(a.bigSpot, 1.0f);
  EXPECT_EQ(a.noiseAmount, 40);
  EXPECT_FLOAT_EQ(a.opacity, 0.25f);
}

// v = (s − a)·detail + (a − b)·smooth + (big·m)·c + (1 − big·m)·b, limited;
// r = v·(op·m) + (1 − op·m)·s; grain overlay t = (2·N·n + 128)/255.
TEST(HighpassPixel, FormulaTable) {
  // The args initialisers are, in order, detailKeep, smoothFactor, opacity, bigSpot and
  // noiseAmount. The overshoot row gives (0.9 − 0.1)·1 + (0.1 − 0.9)·(−2) + 0.9 = 3.3, limited to
  // 1; the undershoot row gives −2.3, limited to 0. In the bright grain row t = (2·40·2 + 128)/255
  // = 288/255 is already above 1, and the result must still end at 1.
  struct Row {
    const char* name;
    HighpassArgs args;
    float s, m, a, b, c, n;
    float expected;
  } rows[] = {
      {"identity", {1, 1, 1, 0, 0}, 0.3f, 1, 0.2f, 0.1f, 0.9f, 0, 0.3f},
      {"full smooth to b", {0, 0, 1, 0, 0}, 0.3f, 1, 0.2f, 0.1f, 0.9f, 0, 0.1f},
      {"big spot to c", {0, 0, 1, 1, 0}, 0.3f, 1, 0.2f, 0.1f, 0.9f, 0, 0.9f},
      {"half mask", {0, 0, 1, 0, 0}, 0.5f, 0.5f, 0.2f, 0.1f, 0.9f, 0, 0.5f * 0.1f + 0.5f * 0.5f},
      {"opacity 0", {0, 0, 0, 0, 0}, 0.3f, 1, 0.2f, 0.1f, 0.9f, 0, 0.3f},
      {"mask 0", {0, -2, 1, 1, 20}, 0.3f, 0, 0.2f, 0.1f, 0.9f, 1, 0.3f},
      {"overshoot clamps", {1, -2, 1, 0, 0}, 0.9f, 1, 0.1f, 0.9f, 0, 0, 1.0f},
      {"undershoot clamps", {1, -2, 1, 0, 0}, 0.1f, 1, 0.9f, 0.1f, 0, 0, 0.0f},
      {"grain zero is grey overlay", {1, 1, 1, 0, 10}, 0.3f, 1, 0.3f, 0.3f, 0, 0, 2 * 0.3f * (128.0f / 255.0f)},
      {"grain bright", {1, 1, 1, 0, 40}, 0.75f, 1, 0.75f, 0.75f, 0, 2, 1.0f},
  };
  for (const Row& r : rows)
    EXPECT_NEAR(highpassPixel(r.args, r.s, r.m, r.a, r.b, r.c, r.n), r.expected, 1e-6f) << r.name;
}

// Inputs with a varying source and flat blurs, so the expected result can be written down as a
// constant. The mask and the grain D start without values written here: a test must fill the mask
// it wants and keep the noise amount at 0 if it passes D on.
struct Layers {
  PixelPlane src;
  PixelPlane A, B, C;
  DataChannel D;
  DataChannel mask;
  Layers(int w, int h) : A(0x1Cu, -3, w, h), B(0x1Cu, -3, w, h), C(0x1Cu, -3, w, h), D(w, h, -3), mask(w, h, -1) {
    // The sum passes 255 within the larger sizes, and its product then carries into the
    // neighbouring bytes, so the three channels are not copies of each other everywhere.
    src = rgbPlane(w, h, [](int x, int y) { return uint32_t(x * 3 + y * 5) * 0x010101u; });
    const float a = 0.2f, b = 0.5f, c = 0.6f;
    for (int id : {2, 3, 4}) {
      A.writableChannel(id)->fill(Rect(0, 0, w, h), &a);
      B.writableChannel(id)->fill(Rect(0, 0, w, h), &b);
      C.writableChannel(id)->fill(Rect(0, 0, w, h), &c);
    }
  }
};

TEST(HighpassPP, EightBitStoresRoundedAndSkipsZeroMask) {
  Layers s(150, 100);
  std::vector<uint8_t> m(150 * 100, 0);
  for (int y = 0; y < 100; ++y)
    for (int x = 70; x < 150; ++x) m[size_t(y) * 150 + x] = 255;
  writeAll(s.mask, m);
  HighpassArgs args{0, 0, 1, 0, 0};  // r = b = 0.5 inside the mask
  // Starting from a copy of the source makes a skipped pixel show up as its source value.
  PixelPlane dst(s.src);
  const Rect rect(10, 10, 140, 90);
  ASSERT_TRUE(Highpass_PP(-1, rect, nullptr, args, s.mask, *s.src.channel(2), *s.A.channel(2), *s.B.channel(2),
                          *s.C.channel(2), s.D, *dst.writableChannel(2)));
  const auto in = readAll<uint8_t>(*s.src.channel(2)), out = readAll<uint8_t>(*dst.channel(2));
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 150; ++x) {
      const size_t k = size_t(y) * 150 + x;
      // Both limits count: columns 70 to 139 of rows 10 to 89 change, while columns 140 to 149
      // have a full mask but lie outside the rectangle.
      const bool changed = x >= 70 && x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
      EXPECT_EQ(out[k], changed ? 128 : in[k]) << x << "," << y;  // 127.5 rounds away from zero
    }
}

// Every sample type, eight pixels at a time and one at a time, with and
// without grain: each pixel is the one-pixel rule rounded half away from
// zero (float samples as they are); pixels outside the mask keep their
// sample. The mask has lone zeros, runs of zeros and a tile of full value.
TEST(HighpassPP, EveryTypeFollowsTheOnePixelRule) {
  const int w = 150, h = 100;
  // Cut at the 64-pixel tile edges, the rows fall into runs of 61, 64 and 19 pixels; the first and
  // last are no multiple of eight and leave single pixels over.
  const Rect rect(3, 2, 147, 99);
  const size_t n = size_t(w) * h;
  // The finest blur reaches below 0 and above 1, so the limiting of v is exercised too.
  const auto fa = randomValues<float>(n, 41, -0.1, 1.1), fb = randomValues<float>(n, 42, 0, 1),
             fc = randomValues<float>(n, 43, 0, 1), fn = randomValues<float>(n, 44, -1, 1),
             fs = randomValues<float>(n, 45, 0, 1);
  std::vector<uint8_t> m(n);
  for (size_t k = 0; k < n; ++k) {
    const int x = int(k % size_t(w)), y = int(k / size_t(w));
    // Beyond the first tile, every seventh pixel is a lone zero and columns 101 to 112 are a run
    // of twelve, longer than one group of eight.
    m[k] = (x < 64 && y < 64) ? 200 : (k % 7 == 0 || (x > 100 && x < 113)) ? 0 : uint8_t(k * 37 % 256);
  }
  DataChannel A(w, h, kTypeF32), B(w, h, kTypeF32), C(w, h, kTypeF32), D(w, h, kTypeF32), mask(w, h, kTypeU8);
  writeAll(A, fa), writeAll(B, fb), writeAll(C, fc), writeAll(D, fn), writeAll(mask, m);
  // The tile of one mask value is uniform, as the stages make them.
  const uint8_t full = 200;
  mask.fill(Rect(0, 0, 64, 64), &full);
  for (int type : {-1, -2, -3})
    for (int grain : {0, 35})
      for (int lanes : {256, 128, 0}) {
        Tavro::DataStorage::Simd::limitLaneBits(lanes);
        const HighpassArgs args{0.4f, -1.5f, 0.8f, 0.7f, grain};
        DataChannel src(w, h, type), dst(w, h, type);
        std::vector<float> sv(n);
        const float scale = type == kTypeU8 ? 255.0f : type == kTypeU16 ? 65535.0f : 1.0f;
        if (type == kTypeF32) {
          writeAll(src, fs), writeAll(dst, fs);
          sv = fs;
        } else {
          std::vector<uint16_t> q16(n);
          std::vector<uint8_t> q8(n);
          for (size_t k = 0; k < n; ++k) {
            // With the 8-bit scale q16 is at most 255, so the low byte is the whole value. With
            // the 16-bit scale q8 is meaningless, but it is not written anywhere then.
            q16[k] = uint16_t(fs[k] * scale + 0.5f), q8[k] = uint8_t(q16[k] & 0xFF);
            // The reference must start from the stored, quantised sample, not from fs, because
            // that is all the kernel can read.
            sv[k] = type == kTypeU8 ? float(q8[k]) / 255.0f : float(q16[k]) / 65535.0f;
          }
          if (type == kTypeU8)
            writeAll(src, q8), writeAll(dst, q8);
          else
            writeAll(src, q16), writeAll(dst, q16);
        }
        ASSERT_TRUE(Highpass_PP(type, rect, nullptr, args, mask, src, A, B, C, D, dst));
        // A double holds every 8-bit, 16-bit and float sample exactly, so one comparison without
        // tolerance serves all three types.
        std::vector<double> got(n);
        if (type == kTypeU8)
          std::copy_n(readAll<uint8_t>(dst).begin(), n, got.begin());
        else if (type == kTypeU16)
          std::copy_n(readAll<uint16_t>(dst).begin(), n, got.begin());
        else
          std::copy_n(readAll<float>(dst).begin(), n, got.begin());
        const auto maskNow = readAll<uint8_t>(mask);
        size_t differ = 0;
        for (size_t k = 0; k < n; ++k) {
          const int x = int(k % size_t(w)), y = int(k / size_t(w));
          // The default is the untouched sample; rounding takes the normalised value back to the
          // integer it came from.
          double want = type == kTypeF32 ? double(sv[k]) : std::round(double(sv[k]) * scale);
          if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom && maskNow[k] != 0) {
            const float r = highpassPixel(args, sv[k], float(maskNow[k]) / 255.0f, fa[k], fb[k], fc[k], fn[k]);
            // The half is added in float before the floor. For r = 0.5 in 8 bits that is 127.5 +
            // 0.5 = 128.
            want = type == kTypeF32 ? double(r)
                                    : std::min(std::max(std::floor(double(r * scale + 0.5f)), 0.0), double(scale));
          }
          differ += got[k] != want;
        }
        EXPECT_EQ(differ, 0u) << "type " << type << " grain " << grain << " lanes " << lanes;
      }
  // The lane limit outlives this test, so it is raised again for those that follow in the same
  // process.
  Tavro::DataStorage::Simd::limitLaneBits(512);
}

// The AVX2 recombination against the SSE2 one, bit for bit, on inputs at and
// past their ends: blurs and grain of NaN, infinities, huge and tiny values,
// sources at 0 and full scale, every mask value, and a zero mask at every
// lane position and in runs. The rectangle starts and ends inside a group of
// eight and crosses tiles.
TEST(HighpassPP, WideLanesAreTheSseLanes) {
  namespace Simd = Tavro::DataStorage::Simd;
  if (Simd::laneBits() < 256) GTEST_SKIP() << "no 256-bit lanes here";
  const int w = 203, h = 70;
  const Rect rect(3, 1, 197, 69);
  const size_t n = size_t(w) * h;
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  // 1e-40f is a subnormal float and 0.49999997f lies just below one half.
  const float specials[] = {nan, inf, -inf, 0.0f, -0.0f, 1.0f, 0.5f, 1e30f, -1e30f, 1e-40f, 0.49999997f, 2.0f};
  // Every fifth value is replaced by a special one, starting at seed % 5. The consecutive seeds 51
  // to 55 start at 1, 2, 3, 4 and 0, so each pixel has a special value in exactly one of the five
  // inputs, and no input hides the effect of another. Seeds that share a remainder would lose
  // this.
  auto values = [&](uint32_t seed, double lo, double hi) {
    auto v = randomValues<float>(n, seed, lo, hi);
    for (size_t k = seed % 5; k < n; k += 5) v[k] = specials[(k / 5 + seed) % std::size(specials)];
    return v;
  };
  const auto fa = values(51, -0.2, 1.2), fb = values(52, 0, 1), fc = values(53, 0, 1), fn = values(54, -2, 2),
             fs = values(55, 0, 1);
  std::vector<uint8_t> m(n);
  for (size_t k = 0; k < n; ++k) {
    // The lone zero appears in every third row only; since 3 and 8 share no factor, rows 0, 3, 6
    // up to 21 already put it at all eight lanes. The runs are 11 long, so each empties one whole
    // group and three lanes of the next.
    const int x = int(k % size_t(w)), y = int(k / size_t(w));
    // Row y has a zero at lane y % 8 of each group, every fourth row runs of
    // zeros, and the rest every mask value.
    m[k] = (x % 8 == y % 8 && y % 3 == 0) || (y % 4 == 1 && x % 24 < 11) ? 0 : uint8_t((k * 91 + 255) % 256);
  }
  DataChannel A(w, h, kTypeF32), B(w, h, kTypeF32), C(w, h, kTypeF32), D(w, h, kTypeF32), mask(w, h, kTypeU8);
  writeAll(A, fa), writeAll(B, fb), writeAll(C, fc), writeAll(D, fn), writeAll(mask, m);
  const uint8_t full = 255;
  // This overwrites the pattern in one whole tile, giving the kernel a uniform full mask beside
  // the varied ones.
  mask.fill(Rect(64, 0, 128, 64), &full);
  for (int type : {-1, -2, -3})
    for (int grain : {0, 1, 100})
      for (const HighpassArgs& args :
           {HighpassArgs{0.4f, -1.5f, 0.8f, 0.7f, grain}, HighpassArgs{1.0f, 1.0f, 1.0f, 1.0f, grain},
            HighpassArgs{0.0f, -9.0f, 0.0f, 0.0f, grain}}) {
        std::vector<std::vector<uint8_t>> bytes;
        // The order matters: bytes[0] is the 128-bit result and bytes[1] the 256-bit one.
        for (int bits : {128, 256}) {
          Simd::limitLaneBits(bits);
          DataChannel src(w, h, type), dst(w, h, type);
          if (type == kTypeF32) {
            writeAll(src, fs), writeAll(dst, fs);
          } else {
            std::vector<uint16_t> q16(n);
            std::vector<uint8_t> q8(n);
            for (size_t k = 0; k < n; ++k) {
              // Both ends of the scale as well as values between.
              const uint32_t v = k % 11 == 0 ? 0u : k % 11 == 1 ? 65535u : uint32_t(fs[k] * 65535.0f + 0.5f);
              q16[k] = uint16_t(v), q8[k] = uint8_t(k % 11 == 1 ? 255u : v >> 8);
            }
            if (type == kTypeU8)
              writeAll(src, q8), writeAll(dst, q8);
            else
              writeAll(src, q16), writeAll(dst, q16);
          }
          ASSERT_TRUE(Highpass_PP(type, rect, nullptr, args, mask, src, A, B, C, D, dst));
          std::vector<uint8_t> raw;
          // The comparison is on raw bytes because float equality would reject two identical NaNs
          // and accept 0 against −0.
          auto keep = [&](const auto& v) {
            raw.resize(v.size() * sizeof(v[0]));
            std::memcpy(raw.data(), v.data(), raw.size());
          };
          if (type == kTypeU8)
            keep(readAll<uint8_t>(dst));
          else if (type == kTypeU16)
            keep(readAll<uint16_t>(dst));
          else
            keep(readAll<float>(dst));
          bytes.push_back(raw);
        }
        Simd::limitLaneBits(512);
        // Comparing inside EXPECT_TRUE keeps a failure to one line of settings instead of a dump
        // of thousands of bytes.
        EXPECT_TRUE(bytes[0] == bytes[1]) << "type " << type << " grain " << grain << " detail " << args.detailKeep;
      }
}

TEST(BriselHighpass, NothingToDoCopiesOnly) {
  Layers s(100, 70);
  const uint8_t full = 255;
  s.mask.fill(s.mask.bounds(), &full);
  BriselParams p;
  p.baseBlur = p.detailBlur = p.bigSpotBlur = p.noiseAmount = 0;
  // The destination is a separate new plane, so equality with the source proves that the step
  // copied the pixels and did not just return early.
  PixelPlane dst(0x1Cu, kTypeU8, 100, 70);
  QString error;
  DataChannel guide(100, 70, kTypeF32);
  ASSERT_TRUE(BriselHighpass(Rect(0, 0, 100, 70), 100, 70, nullptr, s.src, guide, s.mask, p, dst, nullptr, error));
  EXPECT_EQ(readAll<uint8_t>(*dst.channel(3)), readAll<uint8_t>(*s.src.channel(3)));
  // A zero mask also ends it before any blur.
  p.baseBlur = 15;
  // A null value pointer fills with zero.
  s.mask.fill(s.mask.bounds(), nullptr);
  // A second new plane is needed, as the first already holds the source and would pass without any
  // copy.
  PixelPlane dst2(0x1Cu, kTypeU8, 100, 70);
  ASSERT_TRUE(BriselHighpass(Rect(0, 0, 100, 70), 100, 70, nullptr, s.src, guide, s.mask, p, dst2, nullptr, error));
  EXPECT_EQ(readAll<uint8_t>(*dst2.channel(3)), readAll<uint8_t>(*s.src.channel(3)));
}

TEST(BriselHighpass, CacheAndOwnBlursAgreeAndSourceStays) {
  const int w = 180, h = 130;
  // The texture adds 0 to 15 to each byte of the base colour, which never carries: the largest
  // bytes are CF, 9F and 7F.
  PixelPlane src =
      rgbPlane(w, h, [](int x, int y) { return 0xC09070u + uint32_t(((x * 13) ^ (y * 7)) & 15) * 0x010101u; });
  const PixelPlane before(src);
  PixelPlane yuv(kHsiChannels, kTypeF32, w, h);
  ASSERT_TRUE(convertRGBtoYUV(src, yuv, Rect(0, 0, w, h), nullptr));
  DataChannel mask(w, h, kTypeU8);
  std::vector<uint8_t> m(size_t(w) * h);
  for (size_t k = 0; k < m.size(); ++k) m[k] = uint8_t(k % 256);
  writeAll(mask, m);
  BriselParams p;
  // With noise on, the cached grain has to match the grain the step makes for itself, not only the
  // blurs.
  p.noiseAmount = 20;
  p.bigSpotBlur = 30;
  QString error;
  // This plane is both source and destination below, so the blurs must come from the original
  // pixels although the result is written over them.
  PixelPlane own(src);
  ASSERT_TRUE(
      BriselHighpass(Rect(0, 0, w, h), w, h, nullptr, own, *yuv.channel(kChannelY), mask, p, own, nullptr, error));
  s_briselPrecalc cache;
  ASSERT_TRUE(makeGuidedCache(cache, src, *yuv.channel(kChannelY), w, h));
  PixelPlane cached(0x1Cu, kTypeU8, w, h);
  ASSERT_TRUE(
      BriselHighpass(Rect(0, 0, w, h), w, h, &cache, src, *yuv.channel(kChannelY), mask, p, cached, nullptr, error));
  for (int id : {2, 3, 4}) {
    EXPECT_EQ(readAll<uint8_t>(*own.channel(id)), readAll<uint8_t>(*cached.channel(id)));
    // The source fed the cache and the cached run; neither may have written to it.
    EXPECT_EQ(readAll<uint8_t>(*src.channel(id)), readAll<uint8_t>(*before.channel(id)));
  }
  // Pixels outside the mask keep their values exactly, grain or not.
  const auto out = readAll<uint8_t>(*own.channel(2)), in = readAll<uint8_t>(*src.channel(2));
  int changed = 0;
  for (size_t k = 0; k < m.size(); ++k) {
    if (m[k] == 0) {
      EXPECT_EQ(out[k], in[k]);
    }
    changed += out[k] != in[k];
  }
  // More than 5,850 of the 23,400 pixels must differ. Without this, two runs that both did nothing
  // would agree and pass.
  EXPECT_GT(changed, int(m.size() / 4));
}

TEST(BriselHighpass, CancelledReportsFalse) {
  Layers s(100, 70);
  const uint8_t full = 255;
  // A full mask rules out the early exit for a zero mask, which returns true.
  s.mask.fill(s.mask.bounds(), &full);
  BriselParams p;
  PixelPlane dst(0x1Cu, kTypeU8, 100, 70);
  DataChannel guide(100, 70, kTypeF32);
  Tavro::DataStorage::ProgressData progress;
  // The cancel comes before the call, so the outcome does not depend on timing.
  progress.cancel();
  QString error;
  EXPECT_FALSE(BriselHighpass(Rect(0, 0, 100, 70), 100, 70, nullptr, s.src, guide, s.mask, p, dst, &progress, error));
}

}  // namespace
