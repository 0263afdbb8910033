// A striped frame over an image, left alone while its stripes move: each
// frame is compared with the same frame drawn whole by a second, identical
// view, as the display shows them, quantum by quantum with a stepped clock.
// The frame is the preview rectangle's: a striped outline with contrast
// corner marks two image pixels outside it, which down to a quarter's zoom
// lie beside the stripes and below it on them.
#include "ViewportSupport.h"

#include "gpu/Decoration.h"
#include "gpu/FastViewport.h"
#include "gpu/GPUWidget.h"
#include "storage/PixelPlane.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Screenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Tavro::GPU {
namespace {

using Kind = FastViewport::PaintKind;

constexpr int kSide = 420;
constexpr int kImageW = 300, kImageH = 220;
constexpr uint32_t kStripes = 8;
constexpr uint32_t kContrast = 9;
constexpr int kQuantum = FastViewport::kQuantumMs;
// The stripes move one texture width (256 pixels) in 10 s: 8.192 pixels
// in ten quanta, so 60 quanta show every phase several times.
constexpr int kFrames = 60;

// One double-buffered drawing widget in a window of its own at (x, 0),
// with one viewport on it and nothing else painting.
class Rig {
public:
  Rig(int x, double zoom) {
    top.setGeometry(x, 0, kSide, kSide);
    widget = new GPUWidget(&top);
    widget->format.doubleBuffer = true;
    widget->setGeometry(0, 0, kSide, kSide);
    top.show();
    // A loaded display server may take a while to expose the window; the
    // minute only guards against one that never does.
    QElapsedTimer waited;
    waited.start();
    while (!(widget->windowHandle() && shown()) && waited.elapsed() < 60000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(2);
    }
    base = Tavro::Test::colourPyramid(
        kImageW, kImageH, [](int x, int y) { return QColor((x * 7) % 256, (y * 5) % 256, (x + y) % 256); }, false);
    vp.SetGPUWidget(widget);
    vp.SetViewportRect(IRect(0, 0, kSide, kSide));
    vp.show();
    vp.SetClock(clock.function());
    vp.ConnectDataSource(base.get(), {0, 0}, 0);
    // The preview rectangle's frame around the whole image.
    const double w = kImageW, h = kImageH, cw = 0.2 * w, ch = 0.2 * h;
    frame.Reset(2, true, 0, 1.0f);
    frame.SetColor(Qt::white);
    frame.SetDrawStyle(kStripes);
    frame.AddArea(false, true, 1, 0, 0, w - 1, h - 1);
    frame.SetDrawStyle(kContrast);
    const DPoint marks[16] = {{-2, ch},        {-2, -2},       {-2, -2},       {cw, -2},
                              {w - cw, -2},    {w + 1, -2},    {w + 1, -2},    {w + 1, ch},
                              {w + 1, h - ch}, {w + 1, h + 1}, {w + 1, h + 1}, {w - cw, h + 1},
                              {cw, h + 1},     {-2, h + 1},    {-2, h + 1},    {-2, h - ch}};
    frame.AddLines(marks, 16, true, 2);
    frame.UpdateBounds();
    vp.ConnectDecoration(&frame);
    vp.SetImagePivotScale({w / 2, h / 2}, {zoom, zoom}, false);
    frame.SetTransform(vp.ImageToViewportTransform());
  }
  ~Rig() {
    vp.DisconnectDecoration(&frame);
    vp.DisconnectDataSource(base.get());
    vp.SetGPUWidget(nullptr);
  }
  bool shown() const { return widget->HasGLContext() && widget->windowHandle()->isExposed(); }

  // Moves the clock by ms, lets the timer see it and runs one paint cycle,
  // drawn whole when asked; the screen afterwards.
  QImage step(int ms, bool whole) {
    clock.now += ms;
    vp.TimerTick();
    if (whole) widget->forceRepaint = true;
    if (!widget->MakeCurrent()) return QImage();
    widget->PaintFrame();
    widget->DoneCurrent();
    // What the display shows of the window.
    return widget->windowHandle()->screen()->grabWindow(widget->winId()).toImage();
  }

  QWidget top;
  GPUWidget* widget = nullptr;
  std::unique_ptr<DataStorage::DataPyramid> base;
  Decoration frame;
  FastViewport vp;
  Tavro::Test::ManualClock clock;
};

void save(const QImage& img, const std::string& name) {
  const QString dir = QString::fromStdString(Tavro::Test::buildPath("screenshots/idle"));
  QDir().mkpath(dir);
  Tavro::Test::savePicture(img, dir + "/" + QString::fromStdString(name));
}

TEST(MovingStripes, DrawnAloneTheyShowWhatAWholeRepaintShows) {
  const struct {
    const char* name;
    double zoom;
    bool marksOnStripes;
  } cases[] = {{"100", 1.0, false}, {"137", 1.37, false}, {"50", 0.5, false}, {"389", 0.389, false}, {"20", 0.2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig alone(0, c.zoom), whole(kSide + 20, c.zoom);
    ASSERT_TRUE(alone.shown() && whole.shown());
    for (int i = 0; i < 3; ++i) {
      alone.step(kQuantum, true);
      whole.step(kQuantum, true);
    }
    // Just before the stripes' 10-second cycle starts again.
    const int jump = 9600;
    QImage previous = whole.step(jump, true);
    alone.step(jump, true);
    int differing = 0, unchanged = 0, skipped = 0, alone_drawn = 0;
    for (int k = 0; k < kFrames; ++k) {
      const QImage a = alone.step(kQuantum, false);
      const Kind kind = alone.vp.LastPaintKind();
      const QImage b = whole.step(kQuantum, true);
      ASSERT_FALSE(a.isNull() || b.isNull());
      if (a != b) ++differing;
      if (b == previous) ++unchanged;
      if (kind == Kind::None) ++skipped;
      if (kind == Kind::Stripes) ++alone_drawn;
      if (k < 3) {
        save(a, std::string("stripes-") + c.name + "-" + std::to_string(k) + "-drawn-alone.png");
        save(b, std::string("stripes-") + c.name + "-" + std::to_string(k) + "-whole.png");
      }
      previous = b;
    }
    EXPECT_EQ(differing, 0);
    // Only the frames in which the stripes would come out as before are
    // left out; after the first, which draws their cells whole again behind
    // a whole frame, every other one draws the stripes alone.
    EXPECT_EQ(skipped, unchanged);
    EXPECT_GT(unchanged, 0);
    EXPECT_EQ(alone_drawn, kFrames - unchanged - 1);
    EXPECT_EQ(!alone.frame.StripeOverlaps().empty(), c.marksOnStripes);
  }
}

TEST(MovingStripes, AnythingElseThatChangesIsDrawnWithTheRegion) {
  const struct {
    const char* name;
    void (*change)(Rig&);
  } cases[] = {
      {"frame colour", [](Rig& r) { r.frame.SetShapeColor(1, Qt::yellow); }},
      {"marks moved", [](Rig& r) { r.frame.SetTransform(r.vp.ImageToViewportTransform()); }},
      {"image tiles",
       [](Rig& r) {
         const int rgb[] = {2, 3, 4, -1};
         DataStorage::PixelPlane patch(DataStorage::PixelFormat(rgb, DataStorage::kTypeU8), 10, 10);
         r.base->setData(patch, DataStorage::ChannelSet(0x1C), Tavro::Detail::RectT<int>(0, 0, 10, 10), {5, 5});
         r.base->clearDirty();
       }},
      {"whole frame presented", [](Rig& r) { r.widget->forceRepaint = true; }},
  };
  // The next quantum in which the view draws anything (the stripes stand
  // still in about one in twenty).
  auto next = [](Rig& r) {
    r.step(kQuantum, false);
    if (r.vp.LastPaintKind() == Kind::None) r.step(kQuantum, false);
    return r.vp.LastPaintKind();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r(0, 1.0);
    ASSERT_TRUE(r.shown());
    r.step(kQuantum, true);
    next(r);
    ASSERT_EQ(next(r), Kind::Stripes);
    c.change(r);
    EXPECT_EQ(next(r), Kind::Region);
    // The stripes' cells drawn whole once more, then the stripes alone.
    next(r);
    EXPECT_EQ(next(r), Kind::Stripes);
  }
}

}  // namespace
}  // namespace Tavro::GPU
