// The viewport caption's placement and rendering bookkeeping, and the two
// Gaussian blurs of its halo against direct double-precision evaluations.
#include "gpu/CaptionBlur.h"
#include "gpu/FastViewport.h"
#include "gpu/ShapeImage.h"
#include "core/ProgressData.h"
#include "storage/ChannelTraits.h"
#include "storage/PixelPlane.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace Tavro::GPU {
namespace {

// The id 1 is also the one captionOfSize writes to. The cast itself checks nothing, so it leans on
// the kImage argument to pick a shape of the right type.
cShapeImage* captionShape(FastViewport& vp) {
  return static_cast<cShapeImage*>(vp.CaptionDecoration().FindShape(1, cDecoShape::kImage));
}

// Gives the caption an image of w x h so that placement can be checked
// against round numbers.
void captionOfSize(FastViewport& vp, int w, int h) {
  Decoration& d = vp.CaptionDecoration();
  d.BeginUpdate();
  // Reusing id 1 puts this image in place of the rendered text. A later call that renders the
  // caption again would undo the round size, so a test calls this after SetCaption and then
  // changes nothing but placement.
  d.SetImage(1, DataStorage::PixelPlane(DataStorage::ChannelSet(0x201C), DataStorage::kTypeU8, w, h), IRect(0, 0, w, h),
             {0, 0});
  d.EndUpdate();
}

// The expected positions come from a margin of 10 at the sides and 2 at top and bottom. For the
// 100 x 20 image in 301 x 200, right and bottom give x = 191 and y = 178; the vertical centre
// gives 100 - 10 = 90.
TEST(FastViewport, CaptionPlacement) {
  struct Case {
    const char* name;
    int alignment;
    double x, y;
  } cases[] = {
      {"centred: 301 / 2 = 150, less 50", Qt::AlignHCenter | Qt::AlignTop, 100, 2},
      {"right and bottom", Qt::AlignRight | Qt::AlignBottom, 301 - 10 - 100, 200 - 2 - 20},
      {"left and vertical centre", Qt::AlignLeft | Qt::AlignVCenter, 10, 100 - 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FastViewport vp;
    vp.SetCaption(QStringLiteral("After"));
    ASSERT_TRUE(vp.CaptionDecoration().state & Decoration::kVisible);
    ASSERT_TRUE(vp.IsConnected(&vp.CaptionDecoration()));
    captionOfSize(vp, 100, 20);
    FastViewport::sCaptionStyle style = vp.CaptionStyle();
    style.alignment = c.alignment;
    vp.SetCaptionStyle(style);
    // The rectangle is set last, so the caption has to be placed again when the viewport changes,
    // not just when its style does.
    vp.SetViewportRect(IRect(0, 0, 301, 200));
    // Elements 6 and 7 of the matrix hold the x and y translation. The expected values are whole
    // numbers, which a double holds exactly, so no tolerance is needed.
    EXPECT_EQ(vp.CaptionDecoration().transform.m[6], c.x);
    EXPECT_EQ(vp.CaptionDecoration().transform.m[7], c.y);
    vp.SetCaption(QString());
    EXPECT_FALSE(vp.CaptionDecoration().state & Decoration::kVisible);
    EXPECT_TRUE(vp.IsConnected(&vp.CaptionDecoration()));  // stays connected
  }
}

TEST(FastViewport, CaptionRendersOnlyForTextAndLook) {
  FastViewport vp;
  vp.SetViewportRect(IRect(0, 0, 400, 100));
  vp.SetCaption(QStringLiteral("After"));
  cShapeImage* s = captionShape(vp);
  // The grid's transaction number serves as a render counter: it stays equal while the caption is
  // merely moved and differs once the image has been drawn again.
  const int rendered = s->grid.transaction;
  const DRect size = s->imageRect;
  EXPECT_GT(size.right, 4);
  // Text box plus two pixels of halo room on every side.
  QFontMetrics fm(vp.CaptionStyle().font);
  EXPECT_EQ(size.right, fm.size(0, QStringLiteral("After")).width() + 4);
  // The opacity follows the alpha of the caption colour, 160 here and 200 after the recolouring
  // below.
  EXPECT_FLOAT_EQ(s->opacity, 160.0f / 255.0f);
  FastViewport::sCaptionStyle style = vp.CaptionStyle();
  style.alignment = Qt::AlignRight | Qt::AlignBottom;
  const double x0 = vp.CaptionDecoration().transform.m[6];
  vp.SetCaptionStyle(style);
  EXPECT_EQ(s->grid.transaction, rendered);  // only moved
  EXPECT_NE(vp.CaptionDecoration().transform.m[6], x0);
  style.color = QColor(255, 255, 0, 200);
  vp.SetCaptionStyle(style);
  EXPECT_NE(s->grid.transaction, rendered);
  EXPECT_FLOAT_EQ(s->opacity, 200.0f / 255.0f);
  // The recolouring has moved the counter, so a new reference value is needed before the unchanged
  // style is set again.
  const int recoloured = s->grid.transaction;
  vp.SetCaptionStyle(style);  // unchanged: nothing
  EXPECT_EQ(s->grid.transaction, recoloured);
}

// ---- blurs ----

// The recurrences evaluated plainly in double precision: forward from
// y0 = x0 over the row continued by round(3 sigma) copies of its last
// sample, backward from the last sample.
std::vector<double> recursiveLine(const std::vector<double>& x, double sigma) {
  // Sigma 3.0 takes the linear branch and gives q = 1.998; 1.5 and 0.8 take the root, with q =
  // 0.769 at 1.5. The root needs sigma below about 3.72, which the limit of 2.5 ensures.
  const double q = sigma >= 2.5 ? 0.98711 * sigma - 0.96330 : 3.97156 - 4.14554 * std::sqrt(1 - 0.26891 * sigma);
  const double b0 = 1.57825 + 2.44413 * q + 1.4281 * q * q + 0.422205 * q * q * q;
  const double b1 = (2.44413 * q + 2.85619 * q * q + 1.26661 * q * q * q) / b0;
  const double b2 = -(1.4281 * q * q + 1.26661 * q * q * q) / b0;
  const double b3 = 0.422205 * q * q * q / b0;
  // B and the three feedback weights add up to 1, so a constant row passes through with its value
  // unchanged.
  const double B = 1 - (b1 + b2 + b3);
  std::vector<double> in = x;
  // lround takes halves away from zero: sigma 1.5 gives 4.5 and so 5 extra samples, 3.0 gives 9.
  // The row must not be empty, since back() is read.
  in.insert(in.end(), std::size_t(std::lround(3 * sigma)), x.back());
  const int n = int(in.size());
  std::vector<double> y(in.size()), z(in.size());
  // Indices before the start read y[0], which the loop seeds first. At i = 1 the terms i - 2 and i
  // - 3 therefore both use y[0].
  auto Y = [&](int i) { return i < 0 ? y[0] : y[std::size_t(i)]; };
  for (int i = 0; i < n; ++i)
    y[std::size_t(i)] = i == 0 ? in[0] : B * in[std::size_t(i)] + b1 * Y(i - 1) + b2 * Y(i - 2) + b3 * Y(i - 3);
  auto Z = [&](int i) { return i >= n ? z[std::size_t(n - 1)] : z[std::size_t(i)]; };
  // This runs from the end of the padding, so the backward pass has settled somewhat before it
  // reaches the real samples. Z repeats the last value for indices past the end.
  for (int i = n - 1; i >= 0; --i)
    z[std::size_t(i)] = i == n - 1 ? y[std::size_t(i)]
                                   : B * y[std::size_t(i)] + b1 * Z(i + 1) + b2 * Z(i + 2) + b3 * Z(i + 3);
  // Drops the padding, so the result is as long as the input row.
  z.resize(x.size());
  return z;
}

// The fixed seed makes each run use the same picture. The block spans a quarter to a half of each
// side: columns 9 to 17 and rows 5 to 10 at 37 x 23, but just the pixel (1, 1) at 5 x 5.
std::vector<uint8_t> noiseImage(int w, int h, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(std::size_t(w) * h);
  for (auto& b : v) b = uint8_t(rng() % 256);
  // A hard-edged block so that the halo has something to spread.
  for (int y = h / 4; y < h / 2; ++y)
    for (int x = w / 4; x < w / 2; ++x) v[std::size_t(y) * w + x] = 255;
  return v;
}

int roundAway(double v) {
  return int(v < 0 ? v - 0.5 : v + 0.5);
}

TEST(RecursiveGaussianBlur, MatchesTheRecurrencesInDoublePrecision) {
  struct Case {
    int w, h;
    float sigma;
  } cases[] = {{37, 23, 1.5f}, {16, 40, 3.0f}, {5, 5, 0.8f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sigma);
    const std::vector<uint8_t> src = noiseImage(c.w, c.h, 7);
    std::vector<uint8_t> dst(src.size());
    const bool enabled = true;
    RecursiveGaussianBlur(c.w, c.h, src.data(), c.w, dst.data(), c.w, c.sigma, &enabled, nullptr, nullptr);
    std::vector<double> rows(src.size());
    for (int y = 0; y < c.h; ++y) {
      std::vector<double> line(src.begin() + y * c.w, src.begin() + (y + 1) * c.w);
      const auto r = recursiveLine(line, c.sigma);
      // Row results go into the column pass as fractions, narrowed to float but not rounded to
      // bytes; rounding here would add an error of its own.
      for (int x = 0; x < c.w; ++x) rows[std::size_t(y) * c.w + x] = float(r[std::size_t(x)]);
    }
    int worst = 0;
    for (int x = 0; x < c.w; ++x) {
      std::vector<double> col(std::size_t(c.h));
      for (int y = 0; y < c.h; ++y) col[std::size_t(y)] = rows[std::size_t(y) * c.w + x];
      const auto r = recursiveLine(col, c.sigma);
      for (int y = 0; y < c.h; ++y) {
        // The filter's result is not bound to the byte range, so it is clamped after rounding.
        const int expected = std::clamp(roundAway(r[std::size_t(y)]), 0, 255);
        worst = std::max(worst, std::abs(expected - int(dst[std::size_t(y) * c.w + x])));
      }
    }
    EXPECT_LE(worst, 1);
  }
}

TEST(RecursiveGaussianBlur, StaysNearTheDirectGaussianAndKeepsFlatAreas) {
  const int w = 40, h = 30;
  std::vector<uint8_t> src(std::size_t(w) * h, 0);
  for (int y = 10; y < 20; ++y)
    for (int x = 10; x < 30; ++x) src[std::size_t(y) * w + x] = 255;
  std::vector<uint8_t> iir(src.size()), flat(src.size(), 90), flatOut(src.size());
  const bool enabled = true;
  RecursiveGaussianBlur(w, h, src.data(), w, iir.data(), w, 1.5f, &enabled, nullptr, nullptr);
  RecursiveGaussianBlur(w, h, flat.data(), w, flatOut.data(), w, 1.5f, &enabled, nullptr, nullptr);
  // Direct separable Gaussian of sigma 1.5, renormalised at the borders.
  auto g = [](int d) { return std::exp(-d * d / (2 * 1.5 * 1.5)); };
  int worst = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double s = 0, n = 0;
      // Six pixels are four sigma, where the weight has dropped to exp(-8), about 0.0003, so the
      // cut-off tail hardly counts.
      for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -6; dx <= 6; ++dx) {
          const int xx = x + dx, yy = y + dy;
          if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
          s += g(dx) * g(dy) * src[std::size_t(yy) * w + xx];
          // Sums just the weights that fell inside the image. At the corner (0, 0) that is one
          // quadrant, and dividing by n keeps the border from darkening.
          n += g(dx) * g(dy);
        }
      worst = std::max(worst, std::abs(int(std::lround(s / n)) - int(iir[std::size_t(y) * w + x])));
      EXPECT_NEAR(flatOut[std::size_t(y) * w + x], 90, 1);
    }
  // The recursion only approximates a Gaussian, hence the wide limit: 12 is just under 5 percent
  // of the 255 step at the block's edge.
  EXPECT_LE(worst, 12);
}

TEST(RecursiveGaussianBlur, CopiesWhenDisabledAndStopsWhenCancelled) {
  const int w = 12, h = 9;
  const std::vector<uint8_t> src = noiseImage(w, h, 3);
  std::vector<uint8_t> dst(src.size(), 0);
  bool enabled = false;
  RecursiveGaussianBlur(w, h, src.data(), w, dst.data(), w, 1.5f, &enabled, nullptr, nullptr);
  EXPECT_EQ(dst, src);
  enabled = true;
  // Clears the earlier copy, which would otherwise satisfy the next comparison even if a sigma of
  // 0 wrote nothing.
  std::fill(dst.begin(), dst.end(), 0);
  RecursiveGaussianBlur(w, h, src.data(), w, dst.data(), w, 0.0f, &enabled, nullptr, nullptr);
  EXPECT_EQ(dst, src);
  DataStorage::ProgressData progress;
  progress.cancel();
  // The fill of 7 shows whether a call cancelled beforehand still writes to the destination.
  std::fill(dst.begin(), dst.end(), 7);
  RecursiveGaussianBlur(w, h, src.data(), w, dst.data(), w, 1.5f, &enabled, nullptr, &progress);
  EXPECT_EQ(dst, std::vector<uint8_t>(src.size(), 7));
  EXPECT_EQ(progress.depth(), 0u);
}

TEST(KernelGaussianBlur, MatchesADirectConvolutionWithRenormalisedBorders) {
  const int w = 9, h = 7;
  const std::vector<uint8_t> src = noiseImage(w, h, 11);
  std::vector<float> kernel;
  GaussianKernel(kernel, 1.0f, 255);
  ASSERT_EQ(kernel.size(), 7u);  // round(6) + 1
  double sum = 0;
  for (float k : kernel) sum += k;
  EXPECT_NEAR(sum, 1.0, 1e-6);
  std::vector<uint8_t> dst(src.size());
  const bool enabled = true;
  KernelGaussianBlur(w, h, src.data(), w, dst.data(), w, kernel, &enabled, nullptr);
  const int r = 3;
  std::vector<double> rows(src.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double s = 0, n = 0;
      // Both sums after the if are joined by a comma, so they are skipped together outside the
      // row. At x = 0 the offsets 0 to 3 remain, four of the seven weights.
      for (int k = -r; k <= r; ++k)
        if (x + k >= 0 && x + k < w)
          s += kernel[std::size_t(k + r)] * src[std::size_t(y) * w + x + k], n += kernel[std::size_t(k + r)];
      rows[std::size_t(y) * w + x] = s / n;
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double s = 0, n = 0;
      // With seven rows and a radius of 3, only y = 3 sees the whole kernel; the other rows all
      // test the renormalising.
      for (int k = -r; k <= r; ++k)
        if (y + k >= 0 && y + k < h)
          s += kernel[std::size_t(k + r)] * rows[std::size_t(y + k) * w + x], n += kernel[std::size_t(k + r)];
      EXPECT_NEAR(dst[std::size_t(y) * w + x], std::lround(s / n), 1) << x << "," << y;
    }
  // Small images take this path from the recursive entry too.
  std::vector<uint8_t> viaRecursive(src.size());
  // The source is nine pixels wide, so these nine bytes are its first row, read as a 3 x 3 image.
  std::vector<uint8_t> tiny(src.begin(), src.begin() + 3 * 3);
  std::vector<uint8_t> a(9), b(9);
  std::vector<float> k15;
  GaussianKernel(k15, 1.5f, 255);
  RecursiveGaussianBlur(3, 3, tiny.data(), 3, a.data(), 3, 1.5f, &enabled, nullptr, nullptr);
  KernelGaussianBlur(3, 3, tiny.data(), 3, b.data(), 3, k15, &enabled, nullptr);
  // With the same sigma and kernel arguments both calls must agree byte for byte, without the
  // tolerance of 1 used above.
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace Tavro::GPU
