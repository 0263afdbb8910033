// The soft drop shadow: where it falls, its flat core and its fade, read
// back from a transparent image.
#include "style/DropShadow.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

QImage shadowOf(const QRect& rect, int r, int m, double a) {
  QImage img(200, 150, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  Tavro::GUI::drawDropShadow(p, rect, r, m, a);
  return img;
}

int alphaAt(const QImage& img, int x, int y) {
  return qAlpha(img.pixel(x, y));
}

// Alpha of the linear fade at distance d from its start (pixel centres),
// straight from the stops: a at 0, 0.9a at 0.2, 0.1a at 0.8, 0 at 1.
double fadeAlpha(double d, int r, double a) {
  const std::vector<std::pair<double, double>> stops = {{0.0, a}, {0.2, 0.9 * a}, {0.8, 0.1 * a}, {1.0, 0.0}};
  const double t = std::clamp(d / r, 0.0, 1.0);
  for (size_t i = 1; i < stops.size(); ++i)
    if (t <= stops[i].first) {
      const double u = (t - stops[i - 1].first) / (stops[i].first - stops[i - 1].first);
      return 255.0 * (stops[i - 1].second + u * (stops[i].second - stops[i - 1].second));
    }
  return 0.0;
}

QRect paintedBounds(const QImage& img) {
  QRect bounds;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (alphaAt(img, x, y) > 0) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

const QRect kRect(20, 20, 100, 60);  // right 119, bottom 79

TEST(DropShadow, FallsRightAndBelowStartingHalfTheSizePlusTwoIn) {
  const QImage img = shadowOf(kRect, 8, 8, 0.3);
  // h = 8 / 2 + 2 = 6; the fade ends r beyond the right and bottom edges
  const QRect bounds = paintedBounds(img);
  EXPECT_EQ(bounds.left(), kRect.left() + 6);
  EXPECT_EQ(bounds.top(), kRect.top() + 6);
  EXPECT_LE(bounds.right(), kRect.right() + 1 + 8);
  EXPECT_LE(bounds.bottom(), kRect.bottom() + 1 + 8);
}

TEST(DropShadow, CoreUnderTheCornerHasTheFullOpacity) {
  const QImage img = shadowOf(kRect, 8, 8, 0.3);
  // the bottom-right corner's centre is (112, 72); within m = 8 of it the core is flat
  for (const QPoint p : {QPoint(113, 73), QPoint(116, 76), QPoint(112, 78)})
    EXPECT_NEAR(alphaAt(img, p.x(), p.y()), 0.3 * 255, 1.5) << p.x() << "," << p.y();
}

TEST(DropShadow, EdgesFadeThroughTheFourStops) {
  const int r = 8;
  const double a = 0.5;
  const QImage img = shadowOf(kRect, r, 8, a);
  for (int k = 0; k <= r; ++k) {
    const double expected = fadeAlpha(k + 0.5, r, a);
    EXPECT_NEAR(alphaAt(img, 70, kRect.bottom() + 1 + k), expected, 2.0) << "bottom edge row " << k;
    EXPECT_NEAR(alphaAt(img, kRect.right() + 1 + k, 60), expected, 2.0) << "right edge column " << k;
  }
}

TEST(DropShadow, WithoutInsetTheCornersStartOutsideTheRectangle) {
  const QImage img = shadowOf(kRect, 8, 0, 0.3);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (alphaAt(img, x, y) > 0) {
        ASSERT_TRUE(x > kRect.right() || y > kRect.bottom()) << x << "," << y;
      }
  EXPECT_GT(alphaAt(img, kRect.right() + 1, kRect.bottom() + 1), 0.8 * 0.3 * 255);
}

TEST(DropShadow, NothingToDrawLeavesTheImageClear) {
  EXPECT_TRUE(paintedBounds(shadowOf(kRect, 0, 0, 0.3)).isNull());
}

}  // namespace
