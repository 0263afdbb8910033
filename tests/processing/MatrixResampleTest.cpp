// The bicubic and bilinear matrix resamplers and plane rescaling: identity
// and shrinking against models built in double precision from the block
// averages, alpha weighting and background compositing, the uniform and
// transparent shortcuts, palette indices, singular transforms, formats that
// do not fit, and cancellation.

#include "processing/resample/BicubicResample.h"
#include "processing/resample/BilinearResample.h"
#include "processing/resample/PlaneRescale.h"
#include "processing/resample/ResampleTraits.h"

#include "ResampleTestPlanes.h"
#include "core/ProgressData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Tavro::DataStorage;
using namespace ResampleTest;

enum class Family { Bicubic, Bilinear };

// T has to be spelled out when the background is left out, because a default argument deduces
// nothing and the plane types do not carry the sample type.
template <class T>
bool draw(Family f, const PixelPlane& s, PixelPlane& d, const Rect& r, const DAffineTransform& m,
          ProgressData* progress = nullptr, const T* background = nullptr) {
  return f == Family::Bicubic ? resamplePlane<T>(s, d, r, m, progress, background)
                              : resampleBilinear<T>(s, d, r, m, progress, background);
}

// Bit n of a channel set stands for channel id n: 0x1C is ids 2, 3 and 4, and 0x201C adds id 13,
// the alpha. The literal sets further down read the same way, 0x2 being id 1 alone and 0x1002 ids
// 1 and 12.
constexpr ChannelSet kRGB = 0x1C, kRGBA = 0x201C;

// Runs the identity twice, first over the whole plane without alpha, then through a smaller
// rectangle into a destination that has alpha. Samples are compared for equality, so an identity
// that went through rounding weights and moved a value by one step would fail.
template <class T>
void expectIdentityExact(Family f) {
  PixelPlane src = randomPlane<T>(kRGB, 150, 130, 1);
  PixelPlane dst(kRGB, typeOf<T>(), 150, 130);
  EXPECT_TRUE(draw<T>(f, src, dst, Rect(0, 0, 150, 130), DAffineTransform()));
  for (int id : {2, 3, 4}) ASSERT_EQ(channelData<T>(dst, id), channelData<T>(src, id)) << id;

  // A destination alpha becomes opaque where the source is drawn; pixels
  // outside the rectangle keep what they held.
  PixelPlane withAlpha(kRGBA, typeOf<T>(), 150, 130);
  const T seven = T(7);
  // Only channel 2 gets the marker. The alpha channel is left as created, which is why the loop
  // below expects zero alpha outside the rectangle and full alpha inside it.
  withAlpha.writableChannel(2)->fill(Rect(0, 0, 150, 130), &seven);
  EXPECT_TRUE(draw<T>(f, src, withAlpha, Rect(20, 10, 140, 100), DAffineTransform()));
  const auto in = channelData<T>(src, 2), out = channelData<T>(withAlpha, 2), a = channelData<T>(withAlpha, 13);
  for (int y = 0; y < 130; ++y)
    for (int x = 0; x < 150; ++x) {
      // The rectangle is half-open: columns 20 to 139 and rows 10 to 99 are drawn, while column
      // 140 and row 100 must still hold the marker.
      const bool inside = x >= 20 && x < 140 && y >= 10 && y < 100;
      ASSERT_EQ(out[size_t(y) * 150 + x], inside ? in[size_t(y) * 150 + x] : seven) << x << "," << y;
      ASSERT_EQ(a[size_t(y) * 150 + x], inside ? ResampleTraits<T>::kOpaque : T(0));
    }
}

TEST(MatrixResample, IdentityIsExact) {
  for (Family f : {Family::Bicubic, Family::Bilinear}) {
    expectIdentityExact<uint8_t>(f);
    expectIdentityExact<uint16_t>(f);
    expectIdentityExact<float>(f);
  }
}

// The Keys cubic convolution kernel with parameter -0.75. It is 1 at 0, reaches 0 at distances 1
// and 2, and is negative between them. For a fraction of 0.375 the four weights are about -0.110,
// 0.750, 0.426 and -0.066, which add up to 1, so a flat area keeps its level.
double keys(double t) {
  t = std::fabs(t);
  if (t < 1) return 1.25 * t * t * t - 2.25 * t * t + 1;
  if (t < 2) return -0.75 * t * t * t + 3.75 * t * t - 6 * t + 3;
  return 0;
}

// 400 x 400 to 100 x 100: the source is averaged in 4 x 4 blocks (means
// truncated) and each destination pixel samples the block grid at
// (x + 0.375, y + 0.375), block i standing at source sample 4i.
TEST(MatrixResample, FourfoldShrinkSamplesTheBlockAverages) {
  PixelPlane src = randomPlane<uint8_t>(0x2, 400, 400, 5);
  const auto in = channelData<uint8_t>(src, 1);
  std::vector<double> grid(100 * 100);
  for (int j = 0; j < 100; ++j)
    for (int i = 0; i < 100; ++i) {
      unsigned sum = 0;
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) sum += in[size_t(4 * j + y) * 400 + size_t(4 * i + x)];
      // Integer division on purpose: a sum of 4079 gives 254, not 254.94. A fractional mean here
      // would move the model by up to 15/16 of a step, more than the comparison below tolerates.
      grid[size_t(j) * 100 + i] = sum / 16;
    }
  // Blocks beyond the grid repeat the edge block. At x = 99 the bicubic sum asks for blocks 100
  // and 101 and gets 99 for both; at x = 0 it asks for -1 and gets 0.
  auto g = [&](int i, int j) { return grid[size_t(std::clamp(j, 0, 99)) * 100 + size_t(std::clamp(i, 0, 99))]; };
  for (bool bicubic : {true, false}) {
    PixelPlane dst(0x2, kTypeU8, 100, 100);
    ASSERT_TRUE(rescalePlane(src, dst, nullptr, bicubic));
    const auto out = channelData<uint8_t>(dst, 1);
    // The centre of destination pixel x lies at 4 (x + 0.5) = 4x + 2 in the source. Sample centres
    // sit half a unit in, so that is sample position 4x + 1.5, or x + 0.375 in blocks of four.
    const double t = 0.375;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        double v = 0;
        if (bicubic) {
          for (int r = -1; r <= 2; ++r)
            for (int c = -1; c <= 2; ++c) v += g(x + c, y + r) * keys(t - c) * keys(t - r);
          // The negative bicubic weights can carry the sum outside 0 to 255 next to a sharp edge.
          // The bilinear weights are non-negative and add up to 1, so that branch needs no clamp.
          v = std::clamp(v, 0.0, 255.0);
        } else {
          v = g(x, y) * (1 - t) * (1 - t) + g(x + 1, y) * t * (1 - t) + g(x, y + 1) * (1 - t) * t +
              g(x + 1, y + 1) * t * t;
        }
        // Half a step allows for rounding the result to 8 bits, and the extra 0.001 for the
        // difference between the resampler's arithmetic and this double precision model.
        ASSERT_NEAR(out[size_t(y) * 100 + x], v, 0.5 + 1e-3) << (bicubic ? "bicubic " : "bilinear ") << x << "," << y;
      }
  }
}

// With one source pixel, each neighbour a filter asks for lies outside the source and has to
// repeat that pixel. If the white pre-fill leaked in at the borders, or the weights did not add up
// to 1, some output would differ. Three different values also expose swapped channels.
TEST(MatrixResample, OnePixelSourceFillsTheWholeDestination) {
  PixelPlane src(kRGB, kTypeU8, 1, 1);
  setChannelData<uint8_t>(src, 2, {17});
  setChannelData<uint8_t>(src, 3, {200});
  setChannelData<uint8_t>(src, 4, {99});
  for (bool bicubic : {true, false}) {
    PixelPlane dst(kRGB, kTypeU8, 100, 50);
    ASSERT_TRUE(rescalePlane(src, dst, nullptr, bicubic));
    for (auto [id, v] : {std::pair{2, 17}, std::pair{3, 200}, std::pair{4, 99}})
      for (uint8_t x : channelData<uint8_t>(dst, id)) ASSERT_EQ(x, v) << bicubic;
  }
}

TEST(MatrixResample, OpaqueAlphaBehavesLikeNoAlpha) {
  for (Family f : {Family::Bicubic, Family::Bilinear}) {
    PixelPlane plain = randomPlane<uint16_t>(kRGB, 200, 170, 3);
    // The copy starts with identical colour samples, and giving channel 13 a type adds the alpha
    // to it. Full alpha is then the one difference between the two sources.
    PixelPlane alpha(plain);
    alpha.setChannelType(13, -2);
    const uint16_t full = 65535;
    alpha.writableChannel(13)->fill(Rect(0, 0, 200, 170), &full);
    const DAffineTransform m = [] {
      DAffineTransform t;
      // m carries destination points to source points. The corner (0, 0) goes to (20, -10) and
      // (150, 120) to (137, 176), so the drawn area runs past the top and bottom edges of the 200
      // x 170 source and the edge handling is compared as well.
      t.m[0] = 0.9, t.m[1] = 0.2, t.m[3] = -0.15, t.m[4] = 1.3, t.m[6] = 20, t.m[7] = -10;
      return t;
    }();
    PixelPlane a(kRGB, kTypeU16, 150, 120), b(kRGB, kTypeU16, 150, 120);
    draw<uint16_t>(f, plain, a, Rect(0, 0, 150, 120), m);
    draw<uint16_t>(f, alpha, b, Rect(0, 0, 150, 120), m);
    for (int id : {2, 3, 4}) EXPECT_EQ(channelData<uint16_t>(a, id), channelData<uint16_t>(b, id));
  }
}

// Without a background argument the missing coverage is filled with white; a pointer to zero makes
// it black. The destinations have no alpha channel, so the colour itself has to absorb the
// transparency: a sample of 100 at alpha 128 becomes 50.2 + 127 = 177.2 over white and 50.2 over
// black.
TEST(MatrixResample, HalfTransparentSourceIsCompositedOverTheBackground) {
  PixelPlane src = randomPlane<uint8_t>(0x2002, 100, 100, 4);
  const uint8_t half = 128;
  src.writableChannel(13)->fill(Rect(0, 0, 100, 100), &half);
  const auto in = channelData<uint8_t>(src, 1);
  for (Family f : {Family::Bicubic, Family::Bilinear}) {
    PixelPlane white(0x2, kTypeU8, 100, 100), black(0x2, kTypeU8, 100, 100);
    draw<uint8_t>(f, src, white, Rect(0, 0, 100, 100), DAffineTransform());
    const uint8_t zero = 0;
    draw<uint8_t>(f, src, black, Rect(0, 0, 100, 100), DAffineTransform(), nullptr, &zero);
    const auto w = channelData<uint8_t>(white, 1), k = channelData<uint8_t>(black, 1);
    const double a = 128.0 / 255.0;
    for (size_t i = 0; i < in.size(); ++i) {
      ASSERT_NEAR(w[i], in[i] * a + 255 * (1 - a), 0.5 + 1e-3) << i;
      ASSERT_NEAR(k[i], in[i] * a, 0.5 + 1e-3) << i;
    }
  }
}

// Alpha and colour are treated differently when the source is fully transparent: the destination
// alpha, set to 1 beforehand, must be written to 0, while the colour keeps its 0.25. The scale
// takes the 80 x 80 destination to about 27 x 40 source samples, so this is a real enlargement and
// not the identity.
TEST(MatrixResample, TransparentFootprintKeepsThePrefill) {
  PixelPlane src = randomPlane<float>(0x2002, 80, 80, 6);
  const float zero = 0.0f, mark = 0.25f;
  src.writableChannel(13)->fill(Rect(0, 0, 80, 80), &zero);
  for (Family f : {Family::Bicubic, Family::Bilinear}) {
    PixelPlane dst(0x2002, kTypeF32, 80, 80);
    dst.writableChannel(1)->fill(Rect(0, 0, 80, 80), &mark);
    const float one = 1.0f;
    dst.writableChannel(13)->fill(Rect(0, 0, 80, 80), &one);
    EXPECT_TRUE(draw<float>(f, src, dst, Rect(0, 0, 80, 80), DAffineTransform::scale(1.0 / 3.0, 0.5)));
    float v = -1;
    EXPECT_TRUE(dst.channel(13)->isUniform(&v));
    EXPECT_EQ(v, 0.0f);
    EXPECT_TRUE(dst.channel(1)->isUniform(&v));
    EXPECT_EQ(v, mark);
  }
}

// Shrinking 300 to 128 is not a whole factor, so the filter weights vary from pixel to pixel, yet
// a flat source must give exactly 77 everywhere. isTileUniform looks at the first tile alone;
// isUniform covers the whole channel and hands back the shared value.
TEST(MatrixResample, UniformFootprintsBecomeUniformTiles) {
  PixelPlane src(kRGB, kTypeU8, 300, 300);
  const uint8_t v = 77;
  for (int id : {2, 3, 4}) src.writableChannel(id)->fill(Rect(0, 0, 300, 300), &v);
  PixelPlane dst(kRGB, kTypeU8, 128, 128);
  ASSERT_TRUE(rescalePlane(src, dst, nullptr, true));
  for (int id : {2, 3, 4}) {
    EXPECT_TRUE(dst.channel(id)->isTileUniform(0));
    uint8_t u = 0;
    EXPECT_TRUE(dst.channel(id)->isUniform(&u));
    EXPECT_EQ(u, v);
  }
}

TEST(MatrixResample, PaletteIndicesAreNeverBlended) {
  PixelPlane src(0x1002, kTypeU8, 64, 64);
  std::vector<uint8_t> idx(64 * 64);
  // A chequer of cells three wide and two high with the indices 3 and 100, so a blend across a
  // cell border would produce an index that is in neither cell. Channel 1 beside it holds random
  // ordinary samples.
  for (int i = 0; i < 64 * 64; ++i) idx[size_t(i)] = ((i % 64) / 3 + (i / 64) / 2) % 2 ? 100 : 3;
  setChannelData(src, 12, idx);
  randomize<uint8_t>(src, 1, 2);
  // The sizes cover a mild shrink, an enlargement and a strong shrink, where other channels would
  // be averaged. For width 40, pixel 1 has its centre at 1.5 x 64 / 40 = 2.4 and must take index
  // sample 2 unchanged.
  for (bool bicubic : {true, false})
    for (auto [w, h] : {std::pair{40, 40}, std::pair{150, 90}, std::pair{13, 7}}) {
      PixelPlane dst(0x1002, kTypeU8, w, h);
      ASSERT_TRUE(rescalePlane(src, dst, nullptr, bicubic));
      const auto out = channelData<uint8_t>(dst, 12);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // The sample under the pixel centre.
          const int sx = int((x + 0.5) * 64 / w), sy = int((y + 0.5) * 64 / h);
          ASSERT_EQ(out[size_t(y) * w + x], idx[size_t(sy) * 64 + sx]) << w << "x" << h << " " << x << "," << y;
        }
    }
}

TEST(MatrixResample, SingularTransformsDrawNothing) {
  PixelPlane src = randomPlane<uint8_t>(kRGBA, 64, 64, 8);
  // A zero x scale flattens the plane to a line and has no inverse, and a NaN scale has no usable
  // determinant.
  DAffineTransform flat = DAffineTransform::scale(0, 1), nan = DAffineTransform::scale(NAN, 1);
  DAffineTransform vanishing;  // w' = 0 on the line x + y = 1... for every point: m8 = 0, m2 = m5 = 0
  vanishing.m[8] = 0;
  for (Family f : {Family::Bicubic, Family::Bilinear})
    for (const DAffineTransform& m : {flat, nan, vanishing}) {
      PixelPlane dst(kRGBA, kTypeU8, 64, 64);
      const uint8_t mark = 42;
      dst.writableChannel(13)->fill(Rect(0, 0, 64, 64), &mark);
      ProgressData progress;
      // Having nothing to draw counts as success, even though no pixel changes. The alpha must
      // keep its mark of 42; it is not cleared to 0 as it is for a transparent source.
      EXPECT_TRUE(draw<uint8_t>(f, src, dst, Rect(0, 0, 64, 64), m, &progress));
      uint8_t v = 0;
      EXPECT_TRUE(dst.channel(13)->isUniform(&v));
      EXPECT_EQ(v, mark);
    }
}

TEST(MatrixResample, PerspectiveDrawsWhereItMapsIntoTheSource) {
  PixelPlane src = randomPlane<uint8_t>(0x2002, 200, 200, 9);
  const uint8_t opaque = 255;
  src.writableChannel(13)->fill(Rect(0, 0, 200, 200), &opaque);
  DAffineTransform m;
  // The divisor is w' = 1 - 0.002x - 0.001y, which falls to about 0.1 at the far corner but stays
  // positive over the 300 x 300 destination. At y = 0, x = 100 maps to 100 / 0.8 = 125, inside the
  // source, and x = 150 to 150 / 0.7 = 214, outside it.
  m.m[2] = -0.002;
  m.m[5] = -0.001;
  for (Family f : {Family::Bicubic, Family::Bilinear}) {
    PixelPlane dst(0x2002, kTypeU8, 300, 300);
    EXPECT_TRUE(draw<uint8_t>(f, src, dst, Rect(0, 0, 300, 300), m));
    const auto a = channelData<uint8_t>(dst, 13);
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 300; ++x) {
        const DPoint p = m.map(x + 0.5, y + 0.5);
        const uint8_t v = a[size_t(y) * 300 + x];
        // Points between the two conditions are left unchecked, because a filter footprint that
        // straddles the source edge may give partial alpha there.
        if (p.x > 2 && p.y > 2 && p.x < 198 && p.y < 198) {
          ASSERT_EQ(v, 255) << x << "," << y;
        } else if (p.x > 201 || p.y > 201) {
          ASSERT_EQ(v, 0) << x << "," << y;
        }
      }
  }
}

TEST(PlaneRescale, EqualSizesShareChannelsEvenWhenCancelled) {
  PixelPlane src = randomPlane<uint16_t>(kRGBA, 90, 70, 2);
  PixelPlane dst(kRGBA, kTypeU16, 90, 70);
  ProgressData progress;
  progress.cancel();
  EXPECT_TRUE(rescalePlane(src, dst, &progress, true));
  // This compares the channels themselves, not their samples: equal sizes hand over the source's
  // channels. No resampling runs that the cancelled progress could stop, hence the true result
  // above.
  for (int id : {2, 3, 4, 13}) EXPECT_EQ(dst.channel(id), src.channel(id));
}

TEST(PlaneRescale, RefusesPlanesThatDoNotFit) {
  PixelPlane src = randomPlane<uint8_t>(kRGB, 40, 40, 2);
  // Each plane breaks one condition: an alpha the source lacks, another sample type, and a width
  // of zero.
  PixelPlane withAlpha(kRGBA, kTypeU8, 20, 20), wrongType(kRGB, kTypeU16, 20, 20), empty(kRGB, kTypeU8, 0, 20);
  EXPECT_FALSE(rescalePlane(src, withAlpha, nullptr, true));
  EXPECT_FALSE(rescalePlane(src, wrongType, nullptr, true));
  EXPECT_FALSE(rescalePlane(src, empty, nullptr, true));

  PixelPlane mixed = randomPlane<uint8_t>(kRGB, 40, 40, 2);
  // Channel 4 is 16-bit in both planes, so every channel matches its counterpart, but the types
  // differ within each plane and the call is still refused. The mark in channel 2 shows that the
  // refusal comes before the white pre-fill or any drawing.
  mixed.setChannelType(4, -2);
  PixelPlane dst(kRGB, kTypeU8, 20, 20);
  dst.setChannelType(4, -2);
  const uint8_t mark = 5;
  dst.writableChannel(2)->fill(Rect(0, 0, 20, 20), &mark);
  EXPECT_FALSE(rescalePlane(mixed, dst, nullptr, false));
  uint8_t v = 0;
  EXPECT_TRUE(dst.channel(2)->isUniform(&v));
  EXPECT_EQ(v, mark);
}

TEST(PlaneRescale, CancelledResamplingFailsAndLeavesLaterTilesPrefilled) {
  PixelPlane src = randomPlane<uint8_t>(kRGB, 1000, 800, 3);
  for (bool bicubic : {true, false}) {
    PixelPlane dst(kRGB, kTypeU8, 250, 200);
    ProgressData progress;
    // Cancelling before the call makes the stopping point predictable: the first tile is still
    // finished, then the call returns false.
    progress.cancel();
    EXPECT_FALSE(rescalePlane(src, dst, &progress, bicubic));
    // Only the first tile was drawn; the last still holds the white pre-fill.
    uint8_t v = 0;
    EXPECT_TRUE(dst.channel(2)->isUniform(Rect(192, 192, 250, 200), &v));
    EXPECT_EQ(v, 255);
    EXPECT_FALSE(dst.channel(2)->isUniform(Rect(0, 0, 64, 64), &v));
  }
}

}  // namespace
