// The view tools on screen over the portrait: each picture is read back from
// the X server, checked where the tool draws, and kept as a PNG under the
// build tree's screenshots/ folder for a person to look at.
#include "tests/support/TestSupport.h"
#include "tests/support/ViewWaits.h"
#include "tests/view/ViewTestSupport.h"

#include "storage/InterleavedExchange.h"
#include "storage/PixelPlane.h"
#include "view/InternalAssistant.h"
#include "view/Navigator.h"
#include "view/PenTool.h"
#include "view/PreviewRectTool.h"
#include "view/Ruler.h"
#include "view/ZoomTool.h"
#include "tests/support/Screenshots.h"

#include <QDir>
#include <QScreen>

#include <cmath>

namespace Tavro::DataView::Test {
namespace {

void Save(const QImage& image, const char* name) {
  const QString dir = QString::fromStdString(Tavro::Test::buildPath("screenshots"));
  QDir().mkpath(dir);
  EXPECT_TRUE(Tavro::Test::savePicture(image, dir + "/" + name));
}

// A widget's window once two reads in a row agree (the paint has landed).
QImage Read(QWidget* top, GPU::GPUWidget* gpu) {
  gpu->RequestUpdate();
  QTest::qWait(60);
  return QGuiApplication::primaryScreen()->grabWindow(top->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}
QImage Grab(QWidget* top, GPU::GPUWidget* gpu) {
  return Tavro::Test::stableRead([&] { return Read(top, gpu); });
}

QImage Portrait() {
  return QImage(QString::fromStdString(Tavro::Test::sourcePath("samples/portrait-512.png")))
      .convertToFormat(QImage::Format_RGB32);
}

int Differing(const QImage& a, const QImage& b, const QRect& area) {
  int n = 0;
  for (int y = std::max(0, area.top()); y <= std::min(a.height() - 1, area.bottom()); ++y)
    for (int x = std::max(0, area.left()); x <= std::min(a.width() - 1, area.right()); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) ++n;
  return n;
}

struct PortraitWindow : ShownWindow {
  explicit PortraitWindow(double zoom = 1.0) {
    Show(window.MasterViewport(), Portrait());
    window.SetImagePivotZoom({256, 256}, zoom, false);
  }
  QImage Grab() {
    return Tavro::Test::stableRead(window, [&] { return Read(&window, gpu()); });
  }
  // A viewport point in the grabbed window's pixels.
  QPoint InWindow(QPoint viewport) { return gpu()->mapTo(&window, viewport); }
};

TEST(Navigator, ScreenshotGreenFrameWhileDraggingAndShadeOutside) {
  PortraitWindow shown(2.0);
  Navigator nav;
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  nav.move(screen.right() - 1100, screen.bottom() - 420);
  nav.resize(260, 300);
  nav.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&nav, 60000));
  shown.sources.Show(nav.Viewport(), Portrait());
  shown.window.SetNavigator(&nav);
  shown.window.SetImagePivot({180, 200}, false);
  QApplication::processEvents();
  const QImage still = Grab(&nav, nav.gpu);
  // Press inside the frame: it turns green while the drag runs.
  const DRect R = shown.window.VisibleImageRect(true);
  const DPoint c = nav.Viewport()->MapImageToViewport(DPoint{(R.left + R.right) / 2, (R.top + R.bottom) / 2});
  const QPoint p(int(c.x), int(c.y));
  QMouseEvent press(QEvent::MouseButtonPress, p, nav.gpu->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(nav.gpu, &press);
  const QImage dragging = Grab(&nav, nav.gpu);
  Save(dragging, "navigator.png");
  int green = 0;
  for (int y = 0; y < dragging.height(); ++y)
    for (int x = 0; x < dragging.width(); ++x) {
      const QRgb px = dragging.pixel(x, y);
      if (qGreen(px) > 200 && qRed(px) < 60 && qBlue(px) < 60) ++green;
    }
  EXPECT_GT(green, 100);
  // The shade darkens the picture outside the frame: compare the corner of
  // the navigator's picture with the portrait's own pixel there.
  const QPoint gpuAt = nav.gpu->mapTo(&nav, QPoint(0, 0));
  const DPoint img = nav.Viewport()->MapImageToViewport(DPoint{5, 5});
  const QRgb shaded = dragging.pixel(gpuAt.x() + int(img.x) + 2, gpuAt.y() + int(img.y) + 2);
  const QRgb inside = dragging.pixel(gpuAt.x() + p.x(), gpuAt.y() + p.y());
  EXPECT_NE(shaded, inside);
  EXPECT_GT(Differing(still, dragging, QRect(QPoint(0, 0), still.size() - QSize(1, 1))), 0);
  QMouseEvent release(QEvent::MouseButtonRelease, p, nav.gpu->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(nav.gpu, &release);
  shown.window.SetNavigator(nullptr);
}

TEST(InternalAssistant, ScreenshotRulersAndGrid) {
  PortraitWindow shown(1.0);
  InternalAssistant* a = shown.window.Assistant();
  a->rulersShown = true;
  a->gridShown = true;
  shown.window.resize(shown.window.width() + 1, shown.window.height());
  QApplication::processEvents();
  const QImage picture = shown.Grab();
  Save(picture, "rulers-grid.png");
  // The top ruler: white background with black ticks.
  const QRect ruler = a->horizontalRuler->geometry();
  int white = 0, black = 0;
  for (int x = ruler.left(); x <= ruler.right(); ++x) {
    const QRgb px = picture.pixel(x, ruler.bottom() - 1);
    if (qGray(px) > 240) ++white;
    if (qGray(px) < 40) ++black;
  }
  EXPECT_GT(white, ruler.width() / 2);
  EXPECT_GT(black, 5);
  // The grid draws over the image: compare with the grid hidden.
  a->gridShown = false;
  a->DrawGrid(0);
  const QImage plain = shown.Grab();
  EXPECT_GT(Differing(picture, plain, shown.gpu()->geometry()), 200);
}

TEST(PenTool, ScreenshotOutlineAtFullSize) {
  PortraitWindow shown(1.0);
  const QImage plain = shown.Grab();
  PenTool pen(0);
  shown.window.SetTool(&pen);
  const QPoint centre(shown.gpu()->width() / 2, shown.gpu()->height() / 2);
  bool a = false;
  pen.OnMouseMove(centre, Qt::NoButton, Qt::NoModifier, &a, 0, nullptr);
  pen.UpdateCursor(1);
  const QImage outlined = shown.Grab();
  Save(outlined, "pen-outline.png");
  const QPoint c = shown.InWindow(centre);
  // The ring of radius 25 and the cross, drawn in contrast: changed pixels
  // on the ring and at the centre, none halfway in between.
  int ring = 0;
  for (int i = 0; i < 72; ++i) {
    const double t = i * 2 * M_PI / 72;
    const QPoint q = c + QPoint(int(std::lround(25 * std::cos(t))), int(std::lround(25 * std::sin(t))));
    if (Differing(outlined, plain, QRect(q - QPoint(1, 1), QSize(3, 3))) > 0) ++ring;
  }
  EXPECT_GT(ring, 60);
  EXPECT_GT(Differing(outlined, plain, QRect(c - QPoint(4, 1), QSize(10, 3))), 3);
  EXPECT_EQ(Differing(outlined, plain, QRect(c + QPoint(10, 10), QSize(3, 3))), 0);
  shown.window.SetTool(nullptr);
}

TEST(ZoomTool, ScreenshotRectangleWhileDragging) {
  PortraitWindow shown(1.0);
  const QImage plain = shown.Grab();
  ZoomTool zoom;
  shown.window.SetTool(&zoom);
  bool a = false;
  zoom.OnMousePress(QPoint(150, 120), Qt::LeftButton, Qt::NoModifier, Qt::LeftButton, &a, 0, nullptr);
  zoom.OnMouseMove(QPoint(420, 330), Qt::LeftButton, Qt::NoModifier, &a, 0, nullptr);
  const QImage framed = shown.Grab();
  Save(framed, "zoom-rectangle.png");
  const QPoint tl = shown.InWindow(QPoint(150, 120)), br = shown.InWindow(QPoint(420, 330));
  EXPECT_GT(Differing(framed, plain, QRect(QPoint(tl.x() + 20, tl.y() - 1), QPoint(br.x() - 20, tl.y() + 1))), 100);
  EXPECT_EQ(Differing(framed, plain, QRect(tl + QPoint(40, 40), QSize(20, 20))), 0);
  zoom.OnMouseRelease(QPoint(420, 330), Qt::NoButton, Qt::NoModifier, Qt::LeftButton, &a, 0, nullptr);
  shown.window.SetTool(nullptr);
}

TEST(PreviewRectTool, ScreenshotStripesCornerMarksAndPreview) {
  PortraitWindow shown(1.0);
  const QImage plain = shown.Grab();
  PreviewRectTool tool(0);
  shown.window.SetTool(&tool);
  const IRect r(150, 140, 350, 300);
  tool.SetEffectRect(r, true);
  // A preview: the portrait's part turned to its negative.
  QImage part = Portrait().copy(150, 140, 200, 160).convertToFormat(QImage::Format_RGB888);
  part.invertPixels();
  const int ids[] = {2, 3, 4, -1};
  const DataStorage::PixelFormat f(ids, DataStorage::kTypeU8);
  DataStorage::PixelPlane plane(f, part.width(), part.height());
  DataStorage::tSetData(plane, IRect(0, 0, part.width(), part.height()), part.constBits(),
                        uint32_t(part.bytesPerLine()), f);
  tool.SetPreviewImage(plane);
  const QImage shownPreview = shown.Grab();
  Save(shownPreview, "preview-rect.png");
  const DPoint tl = shown.window.MasterViewport()->MapImageToViewport(DPoint{150, 140});
  const QPoint w = shown.InWindow(QPoint(int(tl.x), int(tl.y)));
  // Inside: the negative (every pixel changed); on the frame: stripes; two
  // pixels outside the corner: the marks.
  EXPECT_GT(Differing(shownPreview, plain, QRect(w + QPoint(20, 20), QSize(40, 40))), 1500);
  EXPECT_GT(Differing(shownPreview, plain, QRect(w + QPoint(10, 0), QSize(150, 1))), 50);
  EXPECT_GT(Differing(shownPreview, plain, QRect(w + QPoint(-2, -2), QSize(20, 1))), 10);
  shown.window.SetTool(nullptr);
}

}  // namespace
}  // namespace Tavro::DataView::Test
