// The window on screen: a portrait fitted, zoomed around an eye, panned by
// wheel and scroll bar, and split; each picture is read back from the X
// server, checked against the portrait's pixels as the colour engine turns
// them into the monitor's colours, and kept as a PNG under the build tree's
// view/ folder.
#include "tests/support/TestSupport.h"
#include "tests/support/ViewWaits.h"
#include "tests/view/ViewTestSupport.h"

#include "cmm/CMMProcessing.h"
#include "cmm/ColorFormat.h"
#include "cmm/ManagerCMM.h"
#include "cmm/Profile.h"
#include "gpu/Zoom.h"
#include "tests/support/Screenshots.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace Tavro::DataView::Test {
namespace {

constexpr int kNotch = 120;
constexpr int kBackground = 136;  // the viewports' default background grey
const QPoint kEye(205, 108);      // the portrait's right eye (left in the picture)

void Save(const QImage& image, const QString& name) {
  const QString dir = QString::fromStdString(Tavro::Test::buildPath("view"));
  QDir().mkpath(dir);
  Tavro::Test::savePicture(image, dir + "/" + name);
}

// The whole window once two reads in a row agree (the paint has landed).
QImage Grab(ShownWindow& shown) {
  return Tavro::Test::stableRead(shown.window, [&] {
    shown.gpu()->RequestUpdate();
    QTest::qWait(50);
    return QGuiApplication::primaryScreen()
        ->grabWindow(shown.window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  });
}

QImage GpuPart(ShownWindow& shown, const QImage& window) {
  return window.copy(shown.gpu()->geometry());
}

QImage Portrait() {
  QImage p(QString::fromStdString(Tavro::Test::sourcePath("samples/portrait-512.png")));
  return p.convertToFormat(QImage::Format_RGB32);
}

constexpr const char* kMonitorProfile = "/usr/share/color/icc/colord/AdobeRGB1998.icc";

CMM::ProfilePtr Srgb() {
  return DataStorage::ProfileLookup::instance().profile(DataStorage::ProfileLookup::builtinProfileName(2));
}

// The portrait in sRGB as the viewport should show it: turned into the
// monitor profile by the colour engine when the viewport has one that
// differs, unchanged otherwise.
QImage Displayed(const QImage& portrait, FastViewport* v) {
  const CMM::ProfilePtr monitor = v->MonitorProfile();
  const CMM::ProfilePtr srgb = Srgb();
  if (!monitor || monitor == srgb) return portrait;
  CMM::cXForm::ptr_t xf = CMM::cManagerCMM_XForm::instance()->xform(srgb, CMM::Word::canonical(CMM::Word::kCsRgb, 0, 1),
                                                                    monitor, CMM::Word::kDisplayBGR, nullptr,
                                                                    uint32_t(-1), uint32_t(-1), uint32_t(-1));
  EXPECT_TRUE(xf);
  if (!xf) return portrait;
  auto conv = DataStorage::createDisplayProcessing(xf);
  EXPECT_TRUE(conv);
  if (!conv) return portrait;
  const QImage in = portrait.convertToFormat(QImage::Format_RGB888);
  QImage out(in.size(), QImage::Format_RGB32);
  std::vector<uint8_t> bgr(std::size_t(in.width()) * 3);
  for (int y = 0; y < in.height(); ++y) {
    conv->Process(in.constScanLine(y), bgr.data(), in.width());
    QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < in.width(); ++x) row[x] = qRgb(bgr[3 * x + 2], bgr[3 * x + 1], bgr[3 * x]);
  }
  return out;
}

// The image columns (or rows) a sample at u may come from.
std::vector<int> Candidates(double u) {
  constexpr double kEdge = 1.0 / 16;
  const int i = int(std::floor(u));
  const double f = u - i;
  std::vector<int> out{i};
  if (f < kEdge) out.push_back(i - 1);
  if (f > 1 - kEdge) out.push_back(i + 1);
  return out;
}

bool Near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1 && std::abs(qBlue(a) - qBlue(b)) <= 1;
}

void SendWheel(ShownWindow& shown, const QPoint& widgetPos, int delta, Qt::KeyboardModifiers modifiers) {
  QWheelEvent e(QPointF(widgetPos), QPointF(shown.gpu()->mapToGlobal(widgetPos)), QPoint(), QPoint(0, delta),
                Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
  QApplication::sendEvent(shown.gpu(), &e);
}

TEST(ImageWindow, PortraitFitsTheWindow) {
  ShownWindow shown(800, 600);
  const QImage original = Portrait();
  ASSERT_FALSE(original.isNull());
  // A monitor whose profile differs from the picture's, so every shown
  // pixel has been through the colour engine.
  auto monitor = makePtr<CMM::cProfile>();
  ASSERT_TRUE(monitor->load(QString::fromLatin1(kMonitorProfile)));
  FastViewport* master = shown.window.MasterViewport();
  master->MonitorProfileChanged(monitor, master->MonitorProfile());
  ASSERT_EQ(master->MonitorProfile(), monitor);
  shown.Show(master, original, Srgb());
  const QImage portrait = Displayed(original, master);
  // The profiles really differ: most pixels change on the way.
  int changed = 0;
  for (int y = 0; y < original.height(); ++y)
    for (int x = 0; x < original.width(); ++x)
      if (!Near(portrait.pixel(x, y), original.pixel(x, y))) ++changed;
  EXPECT_GT(changed, original.width() * original.height() / 2);
  shown.window.Fit2Viewport();
  const int W = shown.gpu()->width(), H = shown.gpu()->height();
  const double s = std::trunc(std::min(W / 512.0, H / 512.0) * 1e6) / 1e6;
  ASSERT_EQ(shown.window.ImageZoom(), s);
  const QImage window = Grab(shown);
  Save(window, "image-window-portrait-fit.png");
  const QImage view = GpuPart(shown, window);
  // Centred on both axes, at whole pixels.
  const double ox = std::floor(512 * s / 2 - W / 2.0 + 0.5), oy = std::floor(512 * s / 2 - H / 2.0 + 0.5);
  // A picture smaller than the view gets a one-pixel black frame just
  // outside its rectangle.
  const int l = int(-ox), t = int(-oy), r = int(std::floor(512 * s - ox + 0.5)),
            b = int(std::floor(512 * s - oy + 0.5));
  auto onFrame = [&](int x, int y) {
    const bool column = (x == l - 1 || x == r) && y >= t - 1 && y <= b;
    const bool row = (y == t - 1 || y == b) && x >= l - 1 && x <= r;
    return column || row;
  };
  int off = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // The image pixel under the screen pixel's centre; a centre within a
      // sixteenth of a pixel of an image pixel's edge may take either side
      // (the texture unit's coordinates are not exact).
      const double u = (x + 0.5 + ox) / s, v = (y + 0.5 + oy) / s;
      const bool inside = x >= l && x < r && y >= t && y < b;
      if (inside) {
        bool matched = false;
        for (int ix : Candidates(u))
          for (int iy : Candidates(v))
            if (ix >= 0 && iy >= 0 && ix < 512 && iy < 512 && Near(view.pixel(x, y), portrait.pixel(ix, iy)))
              matched = true;
        if (!matched && off++ < 3)
          ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << view.pixel(x, y) << " for "
                        << portrait.pixel(int(u), int(v));
        continue;
      }
      const QRgb expected = onFrame(x, y) ? qRgb(0, 0, 0) : qRgb(kBackground, kBackground, kBackground);
      if (Near(view.pixel(x, y), expected)) continue;
      if (off++ < 3)
        ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << view.pixel(x, y) << " for " << expected;
    }
  EXPECT_EQ(off, 0);
}

TEST(ImageWindow, PortraitZoomsAroundAnEyeAndPans) {
  // Small enough that the zoomed portrait overfills the view both ways, so
  // neither the zoom nor the pan is held back at an image edge.
  ShownWindow shown(500, 450);
  const QImage original = Portrait();
  shown.Show(shown.window.MasterViewport(), original, Srgb());
  const QImage portrait = Displayed(original, shown.window.MasterViewport());
  shown.window.Fit2Viewport();
  FastViewport* master = shown.window.MasterViewport();
  const DPoint eyeOnScreen = shown.window.MapImageToViewport(DPoint{double(kEye.x()), double(kEye.y())});
  const QPoint local(int(eyeOnScreen.x), int(eyeOnScreen.y));
  const DPoint before = shown.window.MapViewportToImage(DPoint{double(local.x()), double(local.y())});
  SendWheel(shown, shown.WidgetPos(master, local), kNotch, Qt::AltModifier);
  SendWheel(shown, shown.WidgetPos(master, local), kNotch, Qt::AltModifier);
  const double z = shown.window.ImageZoom();
  EXPECT_EQ(z, Tavro::Zoom::next(Tavro::Zoom::next(
                   std::trunc(std::min(shown.gpu()->width(), shown.gpu()->height()) / 512.0 * 1e6) / 1e6)));
  const DPoint after = shown.window.MapViewportToImage(DPoint{double(local.x()), double(local.y())});
  EXPECT_NEAR(after.x, before.x, 1.0 / z);
  EXPECT_NEAR(after.y, before.y, 1.0 / z);
  const QImage zoomedWindow = Grab(shown);
  Save(zoomedWindow, "image-window-portrait-zoomed.png");
  const QImage zoomed = GpuPart(shown, zoomedWindow);
  // The eye's pixel is still under the pointer.
  EXPECT_TRUE(Near(zoomed.pixel(local), portrait.pixel(int(after.x), int(after.y))));

  // Two notches down move the picture up by 40 screen pixels; a scroll-bar
  // drag of 20 pixels moves it left by 20.
  SendWheel(shown, shown.WidgetPos(master, local), -kNotch, Qt::NoModifier);
  SendWheel(shown, shown.WidgetPos(master, local), -kNotch, Qt::NoModifier);
  QScrollBar* h = shown.layout()->HorizontalScrollBar();
  h->setSliderDown(true);
  h->setSliderPosition(h->value() + 20 * ImageWindow::kScrollUnits);
  h->setSliderDown(false);
  const QImage pannedWindow = Grab(shown);
  Save(pannedWindow, "image-window-portrait-panned.png");
  const QImage panned = GpuPart(shown, pannedWindow);
  const int dx = 20, dy = 40;
  int off = 0, compared = 0;
  for (int y = 0; y + dy < panned.height(); ++y)
    for (int x = 0; x + dx < panned.width(); ++x) {
      ++compared;
      if (!Near(panned.pixel(x, y), zoomed.pixel(x + dx, y + dy))) ++off;
    }
  EXPECT_GT(compared, 0);
  EXPECT_EQ(off, 0);
}

TEST(ImageWindow, SplitSideBySideShowsOneContinuousPicture) {
  // Two halves of equal width: the views' offsets then round alike.
  ShownWindow shown(799, 600);
  const QImage original = Portrait();
  shown.Show(shown.window.MasterViewport(), original, Srgb());
  shown.window.SetSplitMode(2, 0);
  shown.Show(shown.window.SlaveViewport(), original, Srgb());
  const QImage portrait = Displayed(original, shown.window.MasterViewport());
  shown.window.SetImagePivotZoom({256, 256}, 1.0, false);
  const QImage window = Grab(shown);
  Save(window, "image-window-split.png");
  const QImage view = GpuPart(shown, window);
  FastViewport* slave = shown.window.SlaveViewport();
  FastViewport* master = shown.window.MasterViewport();
  const int c = slave->ViewportRect().right;
  EXPECT_EQ(shown.views()->SplitLine()->ViewportRect(), IRect(c, 0, c + 3, shown.gpu()->height()));
  // Both halves sample the one picture the slave starts: the master goes on
  // three pixels later, under the line.
  const double ox = slave->ViewportOffset().x, oy = slave->ViewportOffset().y;
  int off = 0, compared = 0;
  const int H = shown.gpu()->height();
  for (int y = 0; y < H - 40; ++y)  // the captions sit at the bottom
    for (int x = 0; x < view.width(); ++x) {
      if (x >= c && x < c + 3) continue;
      const int ix = x + int(ox), iy = y + int(oy);
      if (ix < 0 || iy < 0 || ix >= 512 || iy >= 512) continue;
      ++compared;
      if (!Near(view.pixel(x, y), portrait.pixel(ix, iy))) ++off;
    }
  EXPECT_GT(compared, 100000);
  EXPECT_EQ(off, 0);
  EXPECT_EQ(master->ViewportRect().left, c + 3);
  // The middle of the line differs from the background beside it.
  EXPECT_NE(view.pixel(c + 1, 10), view.pixel(c, 10));
  // Captions: light text in the slave's bottom-left and the master's bottom-right corner.
  auto lightIn = [&view](QRect r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (qGray(view.pixel(x, y)) > kBackground + 60) ++n;
    return n;
  };
  EXPECT_GT(lightIn(QRect(5, H - 25, 70, 24)), 20);
  EXPECT_GT(lightIn(QRect(view.width() - 75, H - 25, 70, 24)), 20);
  EXPECT_EQ(master->Caption(), "After");
  EXPECT_EQ(slave->Caption(), "Before");
}

TEST(ImageWindow, SingleTabbedAndSideBySidePictures) {
  ShownWindow shown(800, 600);
  const QImage portrait = Portrait();
  shown.Show(shown.window.MasterViewport(), portrait, Srgb());
  shown.window.Fit2Viewport();
  Save(Grab(shown), "image-window-single.png");
  shown.window.SetSplitMode(1, 0);
  shown.Show(shown.window.SlaveViewport(), portrait.convertToFormat(QImage::Format_Grayscale8), Srgb());
  shown.window.SetSplitTabbedIndex(1, true);
  const QImage tabbed = Grab(shown);
  Save(tabbed, "image-window-tabbed.png");
  EXPECT_TRUE(shown.layout()->TabButton(0)->isVisible());
  EXPECT_EQ(shown.gpu()->geometry().top(), shown.layout()->TabButton(1)->sizeHint().height() + 1);
  shown.window.SetSplitMode(3, 0);
  shown.window.Fit2Viewport();
  const QImage sideBySide = Grab(shown);
  Save(sideBySide, "image-window-side-by-side.png");
  EXPECT_EQ(shown.window.SlaveViewport()->ImageZoom(), shown.window.MasterViewport()->ImageZoom());
}

}  // namespace
}  // namespace Tavro::DataView::Test
