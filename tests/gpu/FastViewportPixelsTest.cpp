// Fast viewports drawn by the software renderer: the draw modes over a base
// image, a small image in its frame, decorations, a selection outline, a
// caption and a partial redraw. Pixels are checked against the drawing
// formulas of the image programs (within one level).
#include "GLTestWindow.h"
#include "ViewportSupport.h"

#include "gpu/Decoration.h"
#include "gpu/FastViewport.h"
#include "gpu/GPUWidget.h"
#include "gpu/SelectionDI.h"
#include "gpu/VirtualImage.h"
#include "storage/ChannelTraits.h"
#include "storage/PixelPlane.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Screenshots.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <sys/wait.h>

namespace Tavro::GPU {
namespace {

using Tavro::Test::colourPyramid;
using Tavro::Test::maskPyramid;
using Tavro::Test::solidPyramid;

constexpr int kCell = 64;

int over(int src, double a, int dst) {
  return int(std::lround(src * a + dst * (1.0 - a)));
}

void expectPixel(const QImage& img, int x, int y, int r, int g, int b) {
  const QColor c = img.pixelColor(x, y);
  EXPECT_NEAR(c.red(), r, 1) << x << "," << y;
  EXPECT_NEAR(c.green(), g, 1) << x << "," << y;
  EXPECT_NEAR(c.blue(), b, 1) << x << "," << y;
}

// Viewports on one shown, active window.
class FastViewportPixels : public ::testing::Test {
protected:
  void open(int w, int h) {
    win = std::make_unique<Tavro::Test::GLTestWindow>(w, h);
    ASSERT_TRUE(win->showAndWait());
    win->top()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(win->top(), 60000));
  }
  FastViewport& addViewport(const IRect& r) {
    views.push_back(std::make_unique<FastViewport>());
    FastViewport& vp = *views.back();
    vp.SetGPUWidget(win->widget());
    vp.SetViewportRect(r);
    vp.show();
    return vp;
  }
  // Paints until no viewport waits for tiles or stripes; the last frame.
  QImage paint(int frames = 12) {
    QImage img;
    for (int i = 0; i < frames; ++i) {
      img = win->paintAndRead();
      bool busy = false;
      for (auto& v : views) busy = busy || v->TimerActive();
      if (!busy && i > 0) break;
    }
    return img;
  }
  // Sources and decorations live as long as the fixture, past the viewports.
  DataStorage::DataPyramid* keep(std::unique_ptr<DataStorage::DataPyramid> p) {
    sources.push_back(std::move(p));
    return sources.back().get();
  }
  Decoration& decoration() {
    decorations.push_back(std::make_unique<Decoration>());
    return *decorations.back();
  }

  std::unique_ptr<Tavro::Test::GLTestWindow> win;
  std::vector<std::unique_ptr<DataStorage::DataPyramid>> sources;
  std::vector<std::unique_ptr<Decoration>> decorations;
  std::vector<std::unique_ptr<FastViewport>> views;
};

// Blue with alpha rising from 0 at the left to 255 at the right.
int rampAlpha(int x) {
  return int(std::lround(x * 255.0 / (kCell - 1)));
}

TEST_F(FastViewportPixels, DrawModesOverABaseImage) {
  const int modes[] = {0, 1, 2, 3, 4, 5, 6, 7, 9};
  const int n = int(std::size(modes));
  open(n * kCell, kCell);
  const QColor baseColour(200, 180, 40);
  auto* ramp = keep(colourPyramid(
      kCell, kCell, [](int x, int) { return QColor(0, 0, 255, rampAlpha(x)); }, true));
  auto* base = keep(solidPyramid(kCell, kCell, baseColour));
  for (int i = 0; i < n; ++i) {
    FastViewport& vp = addViewport(IRect(i * kCell, 0, (i + 1) * kCell, kCell));
    if (modes[i] == 0) {
      vp.ConnectDataSource(ramp, {0, 0}, 0);
    } else {
      vp.ConnectDataSource(base, {0, 0}, 0);
      vp.ConnectDataSource(ramp, {0, 0}, modes[i]);
    }
  }
  const QImage img = paint();
  Tavro::Test::saveViewShot(img, "viewport-draw-modes.png");
  const int R = baseColour.red(), G = baseColour.green(), B = baseColour.blue();
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(modes[i]);
    const int x0 = i * kCell;
    // Checker colour of a cell, its phase read where the image is clear.
    const int phase0 = img.pixelColor(x0, 0).red();
    for (int x = 0; x < kCell; x += 7)
      for (int y = 0; y < kCell; y += 9) {
        const double a = rampAlpha(x) / 255.0;
        const bool even = ((x / 8) + (y / 8)) % 2 == 0;
        switch (modes[i]) {
        case 0: {
          ASSERT_TRUE(phase0 == 214 || phase0 == 255);
          const int c = even ? phase0 : (phase0 == 214 ? 255 : 214);
          expectPixel(img, x0 + x, y, over(0, a, c), over(0, a, c), over(255, a, c));
          break;
        }
        case 2:
        case 7: expectPixel(img, x0 + x, y, over(0, a, R), over(0, a, G), over(255, a, B)); break;
        case 3: expectPixel(img, x0 + x, y, rampAlpha(x), rampAlpha(x), rampAlpha(x)); break;
        case 4: {
          const int v = rampAlpha(x) == 0 ? 0 : rampAlpha(x) == 255 ? 255 : 128;
          expectPixel(img, x0 + x, y, v, v, v);
          break;
        }
        case 5:
          expectPixel(img, x0 + x, y, over(255, 128 / 255.0 * (1 - a), R), over(0, 128 / 255.0 * (1 - a), G),
                      over(0, 128 / 255.0 * (1 - a), B));
          break;
        case 6:
          expectPixel(img, x0 + x, y, over(255, 128 / 255.0 * a, R), over(0, 128 / 255.0 * a, G),
                      over(0, 128 / 255.0 * a, B));
          break;
        default: break;
        }
      }
    if (modes[i] == 1) {
      // The light and dark colours of pattern 2 where the ramp is opaque.
      const QColor c = img.pixelColor(x0 + kCell - 1, 0);
      const bool light = c == QColor(240, 240, 200), dark = c == QColor(15, 15, 15);
      EXPECT_TRUE(light || dark) << c.red() << "," << c.green() << "," << c.blue();
      expectPixel(img, x0, 0, R, G, B);  // clear: the base shows
    }
    if (modes[i] == 9) {
      // Full alpha over the base: 1 - min(1, 2d)^256 per channel.
      expectPixel(img, x0 + kCell - 1, 5, 0, 0, 255);
      expectPixel(img, x0, 5, R, G, B);
    }
  }
}

TEST_F(FastViewportPixels, SmallImageSitsCentredInABlackFrame) {
  open(100, 80);
  FastViewport& vp = addViewport(IRect(0, 0, 100, 80));
  auto* base = keep(solidPyramid(40, 30, QColor(20, 120, 220)));
  vp.ConnectDataSource(base, {0, 0}, 0);
  const QImage img = paint();
  Tavro::Test::saveViewShot(img, "viewport-small-image.png");
  // Offsets (20 - 50, 15 - 40): the image covers (30, 25)-(70, 55).
  EXPECT_EQ(vp.ImageRect(), IRect(30, 25, 70, 55));
  expectPixel(img, 30, 25, 20, 120, 220);
  expectPixel(img, 69, 54, 20, 120, 220);
  for (auto p : {std::pair{29, 40}, {70, 40}, {50, 24}, {50, 55}, {29, 24}, {70, 55}})
    expectPixel(img, p.first, p.second, 0, 0, 0);
  for (auto p : {std::pair{28, 40}, {71, 40}, {50, 23}, {50, 56}, {0, 0}, {99, 79}})
    expectPixel(img, p.first, p.second, 136, 136, 136);
}

// A long strip at fit is far thinner than a pixel (3 x 20000 in 400 rows is
// 0.06 pixels wide): it still takes one pixel column (or row) inside its
// black frame, in its own colour, all along its length, also where its
// texture tile is thinner than a pixel on screen.
TEST_F(FastViewportPixels, StripThinnerThanAPixelIsDrawnAtFit) {
  const struct {
    const char* name;
    int iw, ih, vw, vh;
    bool vertical;
  } cases[] = {{"strip-3x20000", 3, 20000, 100, 400, true},
               {"strip-20000x3", 20000, 3, 400, 100, false},
               // One pyramid level, shown at 0.094: its only tile is 0.19
               // pixels wide on screen.
               {"strip-2x64", 2, 64, 100, 6, true}};
  const QColor colour(200, 40, 40);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    views.clear();
    open(c.vw, c.vh);
    FastViewport& vp = addViewport(IRect(0, 0, c.vw, c.vh));
    auto* base = keep(solidPyramid(c.iw, c.ih, colour));
    vp.ConnectDataSource(base, {0, 0}, 0);
    vp.FitImage(false);
    const QImage img = paint();
    const QString dir = QString::fromStdString(Tavro::Test::buildPath("screenshots/display"));
    QDir().mkpath(dir);
    Tavro::Test::savePicture(img, dir + "/" + c.name + "-fit.png");
    const IRect r = vp.ImageRect();
    if (c.vertical) {
      ASSERT_EQ(r.width(), 1);
      EXPECT_EQ(r.height(), c.vh);
      for (int y : {0, c.vh / 3, c.vh - 1}) {
        expectPixel(img, r.left, y, colour.red(), colour.green(), colour.blue());
        expectPixel(img, r.left - 1, y, 0, 0, 0);
        expectPixel(img, r.right, y, 0, 0, 0);
      }
    } else {
      ASSERT_EQ(r.height(), 1);
      EXPECT_EQ(r.width(), c.vw);
      for (int x : {0, c.vw / 3, c.vw - 1}) {
        expectPixel(img, x, r.top, colour.red(), colour.green(), colour.blue());
        expectPixel(img, x, r.top - 1, 0, 0, 0);
        expectPixel(img, x, r.bottom, 0, 0, 0);
      }
    }
  }
}

TEST_F(FastViewportPixels, Decorations) {
  open(200, 120);
  FastViewport& vp = addViewport(IRect(0, 0, 200, 120));
  // White, black and grey bands under the contrast lines.
  auto* base = keep(colourPyramid(
      200, 120,
      [](int x, int) { return x < 140   ? QColor(255, 255, 255)
                              : x < 170 ? QColor(0, 0, 0)
                                        : QColor(128, 128, 128); },
      false));
  vp.ConnectDataSource(base, {0, 0}, 0);
  Decoration& d = decoration();
  d.Reset(2, true, 0, 1.0f);
  d.SetColor(QColor(255, 0, 0));
  d.AddLine(true, 1, 10, 10, 100, 10);
  d.SetStipple(0x1F0F0);
  d.AddLine(true, 2, 10, 20, 100, 20);
  d.SetStipple(Decoration::kSolidStipple);
  d.SetColor(QColor(0, 0, 255));
  d.AddArea(false, true, 3, 10, 30, 49, 59);
  d.SetColor(QColor(0, 160, 0));
  d.AddPie({90, 50}, 1, true, 4, 15, 1.0, 0, 2 * M_PI);
  d.SetDrawStyle(9);
  d.AddLine(true, 5, 120, 100, 190, 100);
  d.SetDrawStyle(8);
  d.SetColor(QColor(255, 255, 255));
  d.AddArea(false, true, 6, 10, 70, 79, 109);
  d.UpdateBounds();
  vp.ConnectDecoration(&d);
  const QImage img = paint();
  Tavro::Test::saveViewShot(img, "viewport-decorations.png");
  // GL leaves out the last pixel of a line.
  for (int x = 10; x < 100; x += 10) expectPixel(img, x, 10, 255, 0, 0);
  expectPixel(img, 99, 10, 255, 0, 0);
  int red = 0;
  for (int x = 10; x < 90; ++x) red += img.pixelColor(x, 20) == QColor(255, 0, 0);
  EXPECT_NEAR(red, 40, 4);  // four on, four off
  // The frame covers the outermost pixels of (10, 30)-(49, 59) and nothing inside.
  for (auto p : {std::pair{10, 30}, {49, 30}, {49, 59}, {10, 59}, {30, 30}, {49, 45}})
    expectPixel(img, p.first, p.second, 0, 0, 255);
  expectPixel(img, 30, 45, 255, 255, 255);
  expectPixel(img, 50, 45, 255, 255, 255);
  expectPixel(img, 9, 45, 255, 255, 255);
  expectPixel(img, 90, 50, 0, 160, 0);
  expectPixel(img, 95, 55, 0, 160, 0);
  // Contrast lines show against white, black and grey.
  EXPECT_LT(img.pixelColor(130, 100).lightness(), 64);
  EXPECT_GT(img.pixelColor(155, 100).lightness(), 192);
  EXPECT_NE(img.pixelColor(180, 100), QColor(128, 128, 128));
  // Stripes: both colours of pattern 4 along the frame.
  int white = 0, black = 0;
  for (int x = 10; x < 80; ++x) {
    const QColor c = img.pixelColor(x, 70);
    white += c == QColor(255, 255, 255);
    black += c == QColor(0, 0, 0);
  }
  EXPECT_GT(white, 10);
  EXPECT_GT(black, 10);
}

TEST_F(FastViewportPixels, SelectionStripesFollowTheContourAndMove) {
  open(128, 128);
  FastViewport& vp = addViewport(IRect(0, 0, 128, 128));
  Tavro::Test::ManualClock clock;
  vp.SetClock(clock.function());
  const QColor grey(100, 140, 180);
  auto* base = keep(solidPyramid(128, 128, grey));
  // Above the threshold inside (30, 40)-(90, 100); 127 is not above it.
  auto* mask = keep(maskPyramid(128, 128, [](int x, int y) {
    if (x >= 30 && x < 90 && y >= 40 && y < 100) return 200;
    return x < 10 ? 127 : 0;
  }));
  vp.ConnectDataSource(base, {0, 0}, 0);
  vp.ConnectDataSource(mask, {0, 0}, 8);
  const QImage first = paint(3);
  Tavro::Test::saveViewShot(first, "viewport-selection.png");
  auto striped = [](const QColor& c) { return c == QColor(255, 255, 255) || c == QColor(0, 0, 0); };
  int on = 0, total = 0;
  for (int x = 30; x < 90; ++x)
    for (int y : {40, 99}) {
      ++total;
      on += striped(first.pixelColor(x, y));
    }
  for (int y = 40; y < 100; ++y)
    for (int x : {30, 89}) {
      ++total;
      on += striped(first.pixelColor(x, y));
    }
  EXPECT_EQ(on, total);
  for (auto p : {std::pair{60, 70}, {31, 41}, {29, 70}, {5, 5}, {100, 100}})
    expectPixel(first, p.first, p.second, grey.red(), grey.green(), grey.blue());
  // The outline keeps the timer running; a tenth of a second later the
  // stripes moved a step (a second would move them a whole number of their
  // periods, which looks the same).
  EXPECT_TRUE(vp.TimerActive());
  clock.now += 100;
  vp.TimerTick();
  const QImage second = win->paintAndRead();
  Tavro::Test::saveViewShot(second, "viewport-selection-later.png");
  int changed = 0;
  for (int x = 30; x < 90; ++x) changed += first.pixelColor(x, 40) != second.pixelColor(x, 40);
  EXPECT_GT(changed, 10);
  expectPixel(second, 60, 70, grey.red(), grey.green(), grey.blue());
}

TEST_F(FastViewportPixels, CaptionWithHaloAtTheBottomRight) {
  open(320, 120);
  FastViewport& vp = addViewport(IRect(0, 0, 320, 120));
  const QColor grey(100, 100, 100);
  auto* base = keep(solidPyramid(320, 120, grey));
  vp.ConnectDataSource(base, {0, 0}, 0);
  FastViewport::sCaptionStyle style = vp.CaptionStyle();
  style.alignment = Qt::AlignRight | Qt::AlignBottom;
  vp.SetCaptionStyle(style);
  vp.SetCaption(QStringLiteral("After"));
  const QImage img = paint();
  Tavro::Test::saveViewShot(img, "viewport-caption.png");
  const double* b = vp.CaptionDecoration().MappedBounds();
  const int bw = int(b[2] - b[0]), bh = int(b[3] - b[1]);
  EXPECT_EQ(int(b[0]), 320 - 10 - bw);
  EXPECT_EQ(int(b[1]), 120 - 2 - bh);
  int bright = 0, dark = 0, outside = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 320; ++x) {
      const QColor c = img.pixelColor(x, y);
      const bool in = x >= b[0] && x < b[2] && y >= b[1] && y < b[3];
      if (!in) {
        outside += c != grey;
        continue;
      }
      bright += c.lightness() > 150;
      dark += c.lightness() < 80;
    }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(bright, 20);  // the text
  EXPECT_GT(dark, 20);    // its halo
}

TEST_F(FastViewportPixels, SourceUpdateRedrawsOnlyItsTiles) {
  open(256, 256);
  FastViewport& vp = addViewport(IRect(0, 0, 256, 256));
  auto* base = keep(colourPyramid(
      256, 256, [](int x, int y) { return QColor(x, y, 128); }, false));
  vp.ConnectDataSource(base, {0, 0}, 0);
  const QImage before = paint();
  Tavro::Test::saveViewShot(before, "viewport-partial-before.png");
  const int rgb[] = {2, 3, 4, -1};
  DataStorage::PixelPlane patch(DataStorage::PixelFormat(rgb, DataStorage::kTypeU8), 10, 10);
  base->setData(patch, DataStorage::ChannelSet(0x1C), Tavro::Detail::RectT<int>(0, 0, 10, 10), {150, 20});
  base->clearDirty();
  ASSERT_TRUE(win->widget()->MakeCurrent());
  int paints = 0, present = 0;
  vp.OnTestPaintGPU(false, &paints, &present);
  win->widget()->DoneCurrent();
  EXPECT_FALSE(vp.ClearsBackground());
  EXPECT_FALSE(vp.WholeFrame());
  ASSERT_FALSE(vp.RepaintRegion().isEmpty());
  // Only the 128-pixel tile that holds the patch.
  EXPECT_EQ(const_cast<Tavro::Detail::Region&>(vp.RepaintRegion()).bounds(), IRect(128, 0, 256, 128));
  const QImage after = paint();
  Tavro::Test::saveViewShot(after, "viewport-partial-after.png");
  int changedOutside = 0, changedPatch = 0;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      if (before.pixel(x, y) == after.pixel(x, y)) continue;
      if (x >= 150 && x < 160 && y >= 20 && y < 30)
        ++changedPatch;
      else
        ++changedOutside;
    }
  EXPECT_EQ(changedPatch, 100);
  EXPECT_EQ(changedOutside, 0);
  expectPixel(after, 155, 25, 0, 0, 0);
}

// Run as a child on a screen of scale 1.25 (QT_SCALE_FACTOR set before the
// application exists): decorations land on device pixels at their logical
// place times the scale, and after they move, repainting only where they
// were and are leaves the screen as a whole repaint draws it. One moved
// alone repaints two rectangles under the scissor; nine moved together
// repaint through the depth mask.
TEST_F(FastViewportPixels, DISABLED_PartialRepaintsOnAScaledScreen) {
  constexpr double kScale = 1.25;
  ASSERT_DOUBLE_EQ(qApp->devicePixelRatio(), kScale);
  open(200, 120);
  FastViewport& vp = addViewport(IRect(0, 0, 200, 120));
  auto* base = keep(colourPyramid(
      200, 120, [](int x, int y) { return QColor(x, 2 * y, 128); }, false));
  vp.ConnectDataSource(base, {0, 0}, 0);
  std::vector<Decoration*> marks;
  for (int i = 0; i < 9; ++i) {
    Decoration& d = decoration();
    d.Reset(2, true, 0, 1.0f);
    d.SetColor(QColor(255, 0, 0));
    d.AddArea(true, true, 1, 11 + 19 * i, 13, 17 + 19 * i, 21);
    d.UpdateBounds();
    vp.ConnectDecoration(&d);
    marks.push_back(&d);
  }
  QImage img = paint();
  ASSERT_EQ(img.size(), QSize(250, 150));
  // The first mark, logical pixels (11, 13) to (17, 21) inclusive, is device
  // (13.75, 16.25)-(22.5, 27.5).
  QRect red;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 30; ++x)
      if (img.pixelColor(x, y) == QColor(255, 0, 0)) red |= QRect(x, y, 1, 1);
  EXPECT_NEAR(red.left(), 13.75, 1.0);
  EXPECT_NEAR(red.top(), 16.25, 1.0);
  EXPECT_NEAR(red.right() + 1, 22.5, 1.0);
  EXPECT_NEAR(red.bottom() + 1, 27.5, 1.0);
  const auto moveBy = [](Decoration* d, double dx, double dy) {
    DAffineTransform t = d->transform;
    t.m[6] += dx;
    t.m[7] += dy;
    d->SetTransform(t);
  };
  for (const int together : {1, 9}) {
    SCOPED_TRACE(together);
    for (int step = 0; step < 5; ++step) {
      for (int i = 0; i < together; ++i) moveBy(marks[size_t(i)], 3, 7);
      img = paint();
      EXPECT_NE(vp.LastPaintKind(), FastViewport::PaintKind::None);
      EXPECT_FALSE(vp.WholeFrame()) << "the move repainted everything";
    }
    Tavro::Test::saveViewShot(img, together == 1 ? "viewport-125-one-moved.png" : "viewport-125-nine-moved.png");
    vp.OnScreenChanged();  // everything drawn again
    const QImage whole = paint();
    int stale = 0;
    for (int y = 0; y < whole.height(); ++y)
      for (int x = 0; x < whole.width(); ++x) stale += img.pixel(x, y) != whole.pixel(x, y);
    EXPECT_EQ(stale, 0) << "pixels left over from before the moves";
  }
}

TEST(FastViewportScaled, PartialRepaintsLeaveNoStalePixels) {
  Tavro::Test::ChildSpec spec;
  spec.test = "FastViewportPixels.DISABLED_PartialRepaintsOnAScaledScreen";
  spec.unset = {"QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING"};
  spec.env = {{"QT_SCALE_FACTOR", "1.25"}};
  spec.outPath = Tavro::Test::buildPath("viewport-scaled.out");
  spec.errPath = Tavro::Test::buildPath("viewport-scaled.err");
  const int status = Tavro::Test::runTestChild(spec);
  QFile out(QString::fromStdString(spec.outPath));
  out.open(QIODevice::ReadOnly);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out.readAll().toStdString();
}

}  // namespace
}  // namespace Tavro::GPU
