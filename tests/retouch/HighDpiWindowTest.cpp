// The product window on a scaled screen (QT_SCALE_FACTOR or
// QT_SCREEN_SCALE_FACTORS, which must be set before the application exists:
// each case runs this program again as a child with the factor set). Read back in device pixels, the view shows
// the portrait centred at the size its zoom says, the navigator shows it
// whole and centred, the brush outline and a brush click land under the
// pointer, and the window's minimum fits the screen.

#include "gpu/FastViewport.h"
#include "gpu/GPUWidget.h"
#include "retouch/panel/BriselPanel.h"
#include "retouch/panel/ui_BriselUI.h"
#include "tests/retouch/ScaledChild.h"
#include "tests/retouch/ToolWindowFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PrivateDisplay.h"
#include "view/Navigator.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

using Tavro::Test::settle;

// Named: the suites of this folder are compiled in batches, one unit each.
namespace HighDpiWindowTest {

// Where the screen's reads may stray from the exact device positions: one
// device pixel for the rounding of the edges, one for the frame's line.
constexpr double kDevicePixels = 2.0;
// A level difference from the background that no smooth shading makes.
constexpr int kDiffers = 12;
constexpr int kPortraitSide = 512;
// The display path (8-bit texture, monitor transform) may move a channel
// by this many levels from the result's.
constexpr int kDisplayLevels = 1;
// How far from the viewport's centre the picture's corner may be sought.
constexpr int kPlaceSlack = 2;
// Its dab is a plain disc, whatever the pixels under it.
constexpr int kBlurTool = 11;
constexpr int kBrushSize = 30;
// A picture wider than the view at every factor, so that Fit shrinks it,
// and lower than the preview box's start size (600), so that the box the
// window opens with runs along its top and bottom.
constexpr int kFitWidth = 1600;
constexpr int kFitHeight = 560;
constexpr int kPreviewBoxTool = 1;
// How far from where the zoom puts it the frame's line is sought.
constexpr int kFrameSearch = 3;

// The factor the parent asked for (BRISEL_HIDPI_FACTOR), however it set it;
// "auto" takes what the application found for the screen.
double screenFactor() {
  const char* f = std::getenv("BRISEL_HIDPI_FACTOR");
  if (f && std::string(f) == "auto") return qApp->devicePixelRatio();
  return f ? std::atof(f) : 1.0;
}

int channelDiff(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The box (device pixels of the read) of the rows and columns inside `area`
// where at least a tenth of the pixels differ from the background.
QRect pictureBox(const QImage& shot, const QRect& within, QRgb background) {
  const QRect area = within & shot.rect();
  std::vector<int> cols(size_t(shot.width()), 0), rows(size_t(shot.height()), 0);
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (channelDiff(shot.pixel(x, y), background) > kDiffers) {
        ++cols[size_t(x)];
        ++rows[size_t(y)];
      }
  int l = -1, r = -1, t = -1, b = -1;
  for (int x = area.left(); x <= area.right(); ++x)
    if (cols[size_t(x)] * 10 >= area.height()) {
      if (l < 0) l = x;
      r = x;
    }
  for (int y = area.top(); y <= area.bottom(); ++y)
    if (rows[size_t(y)] * 10 >= area.width()) {
      if (t < 0) t = y;
      b = y;
    }
  return l < 0 || t < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
}

// A logical rectangle of a widget as the device pixels it spans at f.
QRectF deviceOf(const QRect& r, double f) {
  return QRectF(r.left() * f, r.top() * f, r.width() * f, r.height() * f);
}

// The zoom the navigator's box shows, "78.5%" as 0.785.
double zoomShown(const Tavro::DataView::Navigator& n) {
  QString text = n.zoomEdit->currentText();
  text.remove(QLatin1Char('%'));
  bool ok = false;
  const double z = text.trimmed().toDouble(&ok) / 100.0;
  return ok ? z : 0.0;
}

void expectEdges(const QRect& box, const QRectF& want, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_NEAR(box.left(), want.left(), kDevicePixels);
  EXPECT_NEAR(box.top(), want.top(), kDevicePixels);
  EXPECT_NEAR(box.right() + 1, want.right(), kDevicePixels);
  EXPECT_NEAR(box.bottom() + 1, want.bottom(), kDevicePixels);
}

class HighDpiChild : public Tavro::Test::ToolWindow {
protected:
  QImage read(QWidget* w) {
    return Tavro::Test::stableRead(*window->mainView, [&] { return w->screen()->grabWindow(w->winId()).toImage(); });
  }
  void save(const QImage& shot, const QString& what) {
    const QString dir = Tavro::Test::screenshotDir(QStringLiteral("hidpi"));
    QDir().mkpath(dir);
    Tavro::Test::savePicture(shot, dir + QStringLiteral("/%1-%2.png").arg(what).arg(screenFactor()));
  }
  // The window at the screen's corner, as large as the screen lets it be
  // up to most, with the filter run.
  PluginUI& openAndRun(const QSize& most) {
    PluginUI& w = open();
    const QRect room = w.screen()->availableGeometry();
    w.move(room.topLeft());
    w.resize(room.size().boundedTo(most));
    w.runFilter();
    idle();
    return w;
  }
};

// Run as a child on a scaled screen.
TEST_F(HighDpiChild, DISABLED_ViewNavigatorAndStrokeInDevicePixels) {
  const double f = screenFactor();
  ASSERT_DOUBLE_EQ(qApp->devicePixelRatio(), f);
  ASSERT_GT(f, 1.2) << "the screen is not scaled";
  // The whole window on the screen, which the reads come from.
  PluginUI& w = openAndRun(QSize(1100, 760));
  ASSERT_TRUE(filter().m_resultReady);
  w.mainView->SetSplitMode(0, w.mainView->SplitDirection());  // the result alone
  settle(200);
  idle();

  Tavro::GPU::GPUWidget* gpu = w.mainView->GPUWidget();
  Tavro::GPU::FastViewport* vp = w.mainView->MasterViewport();
  ASSERT_DOUBLE_EQ(gpu->PixelRatio(), f);
  const QImage view = read(gpu);
  save(view, QStringLiteral("view"));
  ASSERT_EQ(view.size(), gpu->size() * f) << "the read is not in device pixels";
  const Tavro::GPU::IRect vr = vp->ViewportRect();
  const QRectF area = deviceOf(QRect(vr.left, vr.top, vr.width(), vr.height()), f);
  const double z = zoomShown(*w.mainNavigator);
  ASSERT_GT(z, 0.1);
  // The portrait at the zoom shown (image pixels per device pixel),
  // centred in the view.
  const double side = kPortraitSide * z;
  const QRectF want(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
  const QRect box = pictureBox(view, area.toAlignedRect(), vp->BackgroundColor().rgb());
  ASSERT_FALSE(box.isEmpty());
  // The frame line one device pixel round the picture, where the view has
  // room for it.
  expectEdges(box, want.adjusted(-1, -1, 1, 1).intersected(area), "view");

  Tavro::DataView::Navigator* nav = w.mainNavigator;
  const QImage small = read(nav->gpu);
  save(small, QStringLiteral("navigator"));
  ASSERT_EQ(small.size(), nav->gpu->size() * f);
  const QRectF navArea(QPointF(0, 0), QSizeF(small.size()));
  const double fit = std::min(navArea.width(), navArea.height());
  const QRect navBox = pictureBox(small, navArea.toAlignedRect(), nav->Viewport()->BackgroundColor().rgb());
  ASSERT_FALSE(navBox.isEmpty());
  expectEdges(navBox, QRectF(navArea.center().x() - fit / 2, navArea.center().y() - fit / 2, fit, fit), "navigator");

  // A brush click at a screen point off the picture's centre: its dab is
  // centred on the image point the screen shows there.
  choose(kBlurTool);
  filter().panel()->form().toolsPenSize->setValue(kBrushSize);
  filter().syncToolState();
  const QPointF aim(want.left() + 0.37 * side, want.top() + 0.61 * side);  // device pixels of the view
  const QPointF imageAim((aim.x() - want.left()) / side * kPortraitSide, (aim.y() - want.top()) / side * kPortraitSide);
  // As the window system hands over a pointer at that device pixel.
  const QPoint logical((aim / f).toPoint());
  // The brush outline follows the pointer: centred on it, read with the
  // pointer there and far off on the picture's other side.
  const QPointF away(want.left() + 0.8 * side, want.top() + 0.2 * side);
  QTest::mouseMove(gpu->windowHandle(), (away / f).toPoint());
  settle(50);
  const QImage off = read(gpu);
  QTest::mouseMove(gpu->windowHandle(), logical);
  settle(50);
  const QImage on = read(gpu);
  save(on, QStringLiteral("outline"));
  QRect outline;
  const QRect near = QRectF(aim - QPointF(side / 4, side / 4), QSizeF(side / 2, side / 2)).toAlignedRect();
  for (int y = near.top(); y <= near.bottom(); ++y)
    for (int x = near.left(); x <= near.right(); ++x)
      if (on.rect().contains(x, y) && channelDiff(on.pixel(x, y), off.pixel(x, y)) > kDiffers)
        outline |= QRect(x, y, 1, 1);
  ASSERT_FALSE(outline.isEmpty()) << "no brush outline under the pointer";
  EXPECT_NEAR((outline.left() + outline.right() + 1) / 2.0, aim.x(), kDevicePixels) << "outline";
  EXPECT_NEAR((outline.top() + outline.bottom() + 1) / 2.0, aim.y(), kDevicePixels) << "outline";
  QTest::mouseClick(gpu->windowHandle(), Qt::LeftButton, Qt::NoModifier, logical);
  idle();
  save(read(gpu), QStringLiteral("stroke"));
  const auto coverage = Tavro::Test::readAll<uint16_t>(filter().m_strokes.coverage);
  double sum = 0, sx = 0, sy = 0;
  for (int y = 0; y < kPortraitSide; ++y)
    for (int x = 0; x < kPortraitSide; ++x) {
      const double c = coverage[size_t(y) * kPortraitSide + size_t(x)];
      sum += c;
      sx += c * (x + 0.5);
      sy += c * (y + 0.5);
    }
  ASSERT_GT(sum, 0) << "the click painted nothing";
  // The dab's centre, back on the screen.
  const QPointF landed(want.left() + sx / sum / kPortraitSide * side, want.top() + sy / sum / kPortraitSide * side);
  EXPECT_NEAR(landed.x(), aim.x(), kDevicePixels) << "aimed at image " << imageAim.x() << "," << imageAim.y();
  EXPECT_NEAR(landed.y(), aim.y(), kDevicePixels) << "aimed at image " << imageAim.x() << "," << imageAim.y();
}

// Run as a child on a scaled screen of its own, large enough for the
// portrait at 100 % with its frame: 100 % shows one result pixel on one
// device pixel, every pixel as the result holds it, the frame round it and
// never over it; the zoom steps and the box agree.
TEST_F(HighDpiChild, DISABLED_HundredPercentIsOneToOne) {
  const double f = screenFactor();
  ASSERT_DOUBLE_EQ(qApp->devicePixelRatio(), f);
  PluginUI& w = openAndRun(QSize(1400, 1000));
  ASSERT_TRUE(filter().m_resultReady);
  w.mainView->SetSplitMode(0, w.mainView->SplitDirection());  // the After view alone
  settle(200);
  idle();
  w.zoomScaleToOne();
  settle(100);
  idle();
  EXPECT_EQ(w.mainNavigator->zoomEdit->currentText(), QStringLiteral("100%"));

  Tavro::GPU::GPUWidget* gpu = w.mainView->GPUWidget();
  Tavro::GPU::FastViewport* vp = w.mainView->MasterViewport();
  const QImage shot = read(gpu);
  save(shot, QStringLiteral("hundred"));
  ASSERT_EQ(shot.size(), gpu->size() * f) << "the read is not in device pixels";
  const Tavro::GPU::IRect vr = vp->ViewportRect();
  const QRect area = deviceOf(QRect(vr.left, vr.top, vr.width(), vr.height()), f).toAlignedRect() & shot.rect();
  ASSERT_GE(area.width(), kPortraitSide + 2);
  ASSERT_GE(area.height(), kPortraitSide + 2);
  const QImage result = Tavro::Test::rgbPlaneImage(filter().m_resultPlane);
  ASSERT_EQ(result.size(), QSize(kPortraitSide, kPortraitSide));

  // The place near the view's centre where the screen shows the result
  // pixel for pixel; none other shows it at all at 100 %.
  const QPoint centred(area.center().x() + 1 - kPortraitSide / 2, area.center().y() + 1 - kPortraitSide / 2);
  QPoint corner;
  long bestSame = -1, bestWorst = 0;
  for (int dy = -kPlaceSlack; dy <= kPlaceSlack; ++dy)
    for (int dx = -kPlaceSlack; dx <= kPlaceSlack; ++dx) {
      long same = 0;
      int worst = 0;
      for (int y = 0; y < kPortraitSide; ++y)
        for (int x = 0; x < kPortraitSide; ++x) {
          const int d = channelDiff(shot.pixel(centred.x() + dx + x, centred.y() + dy + y), result.pixel(x, y));
          same += d <= kDisplayLevels;
          worst = std::max(worst, d);
        }
      if (same > bestSame) {
        bestSame = same;
        bestWorst = worst;
        corner = centred + QPoint(dx, dy);
      }
    }
  EXPECT_EQ(bestSame, long(kPortraitSide) * kPortraitSide)
      << "pixels unlike the result's at the best place " << corner.x() << "," << corner.y() << " (worst by "
      << bestWorst << " levels)";
  // The frame: every device pixel of the ring just outside the picture is
  // black, so none of it lies over the picture's edge pixels.
  const QRect picture(corner, QSize(kPortraitSide, kPortraitSide));
  const QRect ring = picture.adjusted(-1, -1, 1, 1);
  int frame = 0, notBlack = 0;
  for (int x = ring.left(); x <= ring.right(); ++x)
    for (int y : {ring.top(), ring.bottom()}) {
      ++frame;
      notBlack += shot.pixel(x, y) != qRgb(0, 0, 0);
    }
  for (int y = picture.top(); y <= picture.bottom(); ++y)
    for (int x : {ring.left(), ring.right()}) {
      ++frame;
      notBlack += shot.pixel(x, y) != qRgb(0, 0, 0);
    }
  EXPECT_EQ(notBlack, 0) << "of the frame's " << frame << " device pixels";
  // Beyond the frame the view's background again.
  const QRgb background = vp->BackgroundColor().rgb();
  for (const QPoint& p : {QPoint(ring.left() - 1, ring.center().y()), QPoint(ring.right() + 1, ring.center().y()),
                          QPoint(ring.center().x(), ring.top() - 1), QPoint(ring.center().x(), ring.bottom() + 1)})
    EXPECT_LE(channelDiff(shot.pixel(p), background), kDisplayLevels) << p.x() << "," << p.y();

  // One step in is 125 % of device pixels, as the ladder has it, in the box
  // and on the screen.
  w.zoomIn();
  settle(100);
  idle();
  EXPECT_EQ(w.mainNavigator->zoomEdit->currentText(), QStringLiteral("125%"));
  const QImage larger = read(gpu);
  save(larger, QStringLiteral("step-in"));
  const QRect box = pictureBox(larger, area, background);
  ASSERT_FALSE(box.isEmpty());
  // The picture with its frame, where the view has room for both.
  const double side = kPortraitSide * 1.25 + 2;
  if (side <= area.width()) {
    EXPECT_NEAR(box.width(), side, kDevicePixels);
  }
  if (side <= area.height()) {
    EXPECT_NEAR(box.height(), side, kDevicePixels);
  }
  w.zoomOut();
  settle(100);
  idle();
  EXPECT_EQ(w.mainNavigator->zoomEdit->currentText(), QStringLiteral("100%"));
}

// Run as a child with QT_SCALE_FACTOR set, on a screen of the size
// BRISEL_HIDPI_SCREEN names in device pixels ("1280x800"): the window as the
// product opens it.
TEST_F(HighDpiChild, DISABLED_WindowFitsTheScreen) {
  const double f = screenFactor();
  const QStringList given = QString::fromLatin1(std::getenv("BRISEL_HIDPI_SCREEN")).split(QLatin1Char('x'));
  ASSERT_EQ(given.size(), 2);
  const QSize screen(given[0].toInt(), given[1].toInt());
  window = std::make_unique<PluginUI>(nullptr, &status, std::make_unique<Tavro::Test::PortraitPort>(state));
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 60000));
  settle(100);
  idle();
  settle(100);
  // The whole screen, in device pixels.
  const QImage shown = window->screen()->grabWindow(0).toImage();
  save(shown, QStringLiteral("window-%1x%2").arg(screen.width()).arg(screen.height()));
  ASSERT_EQ(shown.size(), screen);
  const auto fits = [&](const QSize& logical, const char* what) {
    EXPECT_LE(logical.width() * f, screen.width()) << what << " " << logical.width() << "x" << logical.height();
    EXPECT_LE(logical.height() * f, screen.height()) << what << " " << logical.width() << "x" << logical.height();
  };
  fits(window->minimumSize(), "minimum");
  fits(window->minimumSizeHint(), "minimum hint");
  fits(window->frameGeometry().size(), "window");
  const QRect frame = window->frameGeometry();
  EXPECT_GE(frame.left(), 0);
  EXPECT_GE(frame.top(), 0);
  // The panel ends inside the window and scrolls what is below.
  const QWidget* area = window->scrollArea;
  EXPECT_LE(area->mapTo(window.get(), QPoint(0, area->height())).y(), window->height());
  EXPECT_GT(window->scrollArea->verticalScrollBar()->maximum(), 0);
}

// Run as a child on a scaled screen of its own: at the Fit zoom, with the
// preview box the window opens with as high as the picture, the view's
// background shows
// nothing but the picture's one-pixel frame round it; the box's corner
// marks, which lie beside the box, have no picture there to lie on.
TEST_F(HighDpiChild, DISABLED_FitShowsNothingOverTheBackground) {
  const double f = screenFactor();
  ASSERT_DOUBLE_EQ(qApp->devicePixelRatio(), f);
  const QImage portrait(QString::fromStdString(Tavro::Test::sourcePath("samples/portrait-512.png")));
  ASSERT_FALSE(portrait.isNull());
  state->image = portrait.scaled(kFitWidth, kFitHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  PluginUI& w = open();
  // The view as the product opens it: the Before tab with the Preview Box.
  ASSERT_EQ(w.mainView->SplitMode(), 1);
  ASSERT_EQ(filter().m_currentTool, kPreviewBoxTool);
  const Tavro::GPU::IRect box = filter().m_previewTool.effectRect;
  ASSERT_EQ(box.top, 0);
  ASSERT_EQ(box.bottom, kFitHeight);
  w.zoomFitToView();
  settle(100);
  idle();
  const double z = zoomShown(*w.mainNavigator);
  ASSERT_GT(z, 0.1);
  ASSERT_LT(z, 1.0) << "not fitted";

  Tavro::GPU::GPUWidget* gpu = w.mainView->GPUWidget();
  Tavro::GPU::FastViewport* vp = filter().m_previewTool.ToolViewport();
  ASSERT_NE(vp, nullptr);
  const QImage shot = read(gpu);
  save(shot, QStringLiteral("fit-box"));
  ASSERT_EQ(shot.size(), gpu->size() * f) << "the read is not in device pixels";
  const Tavro::GPU::IRect vr = vp->ViewportRect();
  const QRect area = deviceOf(QRect(vr.left, vr.top, vr.width(), vr.height()), f).toAlignedRect() & shot.rect();
  const QSizeF shown(kFitWidth * z, kFitHeight * z);
  const QRectF want(area.center().x() + 1 - shown.width() / 2, area.center().y() + 1 - shown.height() / 2,
                    shown.width(), shown.height());
  const QRgb background = vp->BackgroundColor().rgb();

  // The frame's lines, found near where the zoom puts the picture's edges:
  // the row (column) black along two thirds of the picture's side at least
  // (corner marks laid over it take up to 30 % of it). A side on the
  // view's edge has its line beyond it.
  const QRect span = want.toAlignedRect().adjusted(4, 4, -4, -4) & area;
  const auto blackRow = [&](int y) {
    int n = 0;
    for (int x = span.left(); x <= span.right(); ++x) n += shot.pixel(x, y) == qRgb(0, 0, 0);
    return n * 3 >= span.width() * 2;
  };
  const auto blackColumn = [&](int x) {
    int n = 0;
    for (int y = span.top(); y <= span.bottom(); ++y) n += shot.pixel(x, y) == qRgb(0, 0, 0);
    return n * 3 >= span.height() * 2;
  };
  const auto line = [&](double at, int first, int last, const std::function<bool(int)>& black) {
    const int from = std::max(first, int(std::floor(at)) - kFrameSearch);
    const int to = std::min(last, int(std::ceil(at)) + kFrameSearch);
    for (int i = from; i <= to; ++i)
      if (black(i)) return i;
    return at - first < kFrameSearch ? first - 1 : last + 1;  // beyond the view
  };
  // The first black line from outside on each side.
  const int top = line(want.top() - 1, area.top(), area.bottom(), blackRow);
  const int left = line(want.left() - 1, area.left(), area.right(), blackColumn);
  int bottom = area.bottom() + 1, right = area.right() + 1;
  for (int y = std::min(area.bottom(), int(std::ceil(want.bottom())) + kFrameSearch);
       y >= int(want.bottom()) - kFrameSearch; --y)
    if (blackRow(y)) {
      bottom = y;
      break;
    }
  for (int x = std::min(area.right(), int(std::ceil(want.right())) + kFrameSearch);
       x >= int(want.right()) - kFrameSearch; --x)
    if (blackColumn(x)) {
      right = x;
      break;
    }
  const QRect ring(QPoint(left, top), QPoint(right, bottom));
  ASSERT_LE(std::abs(top - (want.top() - 1)), kFrameSearch) << "zoom " << z << ", the picture's top at " << want.top();
  ASSERT_LE(std::abs(bottom - want.bottom()), kFrameSearch) << "zoom " << z << ", its bottom at " << want.bottom();

  // The frame whole: nothing laid over it either.
  int broken = 0;
  for (int x = std::max(ring.left(), area.left()); x <= std::min(ring.right(), area.right()); ++x)
    for (int y : {ring.top(), ring.bottom()})
      if (area.contains(x, y)) broken += shot.pixel(x, y) != qRgb(0, 0, 0);
  for (int y = std::max(ring.top(), area.top()); y <= std::min(ring.bottom(), area.bottom()); ++y)
    for (int x : {ring.left(), ring.right()})
      if (area.contains(x, y)) broken += shot.pixel(x, y) != qRgb(0, 0, 0);
  EXPECT_EQ(broken, 0) << "pixels of the frame that are not black";

  int stray = 0;
  QPoint first;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (!ring.contains(x, y) && channelDiff(shot.pixel(x, y), background) > kDisplayLevels) {
        if (stray++ == 0) first = QPoint(x, y);
      }
  EXPECT_EQ(stray, 0) << "pixels over the background outside the frame " << ring.left() << "," << ring.top() << " - "
                      << ring.right() << "," << ring.bottom() << ", the first at " << first.x() << "," << first.y();
}

struct Scale {
  const char* variable;  // the one the factor is set by
  const char* value;
  const char* factor;
  const char* name;
  // Where set, on a screen of its own of this many dots per inch.
  const char* dpi = nullptr;
};

class HighDpiWindow : public ::testing::TestWithParam<Scale> {};

TEST_P(HighDpiWindow, ShowsThePortraitAtItsZoomAndStrokesLandUnderThePointer) {
  std::unique_ptr<Tavro::Test::PrivateDisplay> server;
  Tavro::Test::ChildSpec spec;
  spec.test = "HighDpiChild.DISABLED_ViewNavigatorAndStrokeInDevicePixels";
  spec.env = {{GetParam().variable, GetParam().value}, {"BRISEL_HIDPI_FACTOR", GetParam().factor}};
  if (GetParam().dpi) {
    server =
        std::make_unique<Tavro::Test::PrivateDisplay>("1280x1024x24", std::vector<std::string>{"-dpi", GetParam().dpi});
    ASSERT_FALSE(server->name().empty()) << server->error();
    // The screen's own factor as it comes, 1.5 or near it, not rounded to
    // a whole one.
    spec.env.push_back({"QT_SCALE_FACTOR_ROUNDING_POLICY", "PassThrough"});
    spec.env.push_back({"DISPLAY", server->name().c_str()});
  }
  spec.timeoutMs = 180000;
  Tavro::Test::expectScaledChildPasses(spec, std::string("hidpi-") + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Factors, HighDpiWindow,
                         ::testing::Values(Scale{"QT_SCALE_FACTOR", "1.25", "1.25", "125"},
                                           Scale{"QT_SCALE_FACTOR", "1.5", "1.5", "150"},
                                           Scale{"QT_SCALE_FACTOR", "2", "2", "200"},
                                           Scale{"QT_SCREEN_SCALE_FACTORS", "1.75", "1.75", "screen175"},
                                           Scale{"QT_AUTO_SCREEN_SCALE_FACTOR", "1", "auto", "auto144", "144"}),
                         [](const ::testing::TestParamInfo<Scale>& i) { return std::string(i.param.name); });

class HundredPercent : public ::testing::TestWithParam<Tavro::Test::ScaleFactor> {};

TEST_P(HundredPercent, ShowsTheResultPixelForPixelInsideItsFrame) {
  // Room for the portrait at 100 % with the panel beside it at factor 2.
  Tavro::Test::expectChildPassesAtFactor("HighDpiChild.DISABLED_HundredPercentIsOneToOne", "BRISEL_HIDPI_FACTOR",
                                         GetParam(), "hidpi-hundred-", 180000);
}

INSTANTIATE_TEST_SUITE_P(Factors, HundredPercent, Tavro::Test::wholeAndHalfFactors(), Tavro::Test::scaleFactorName);

class FitBackground : public ::testing::TestWithParam<Tavro::Test::ScaleFactor> {};

TEST_P(FitBackground, ShowsNothingButThePicturesFrameOverTheBackground) {
  Tavro::Test::expectChildPassesAtFactor("HighDpiChild.DISABLED_FitShowsNothingOverTheBackground",
                                         "BRISEL_HIDPI_FACTOR", GetParam(), "hidpi-fit-", 180000);
}

INSTANTIATE_TEST_SUITE_P(Factors, FitBackground, Tavro::Test::wholeAndHalfFactors(), Tavro::Test::scaleFactorName);

struct Screen {
  const char* size;
  const char* name;
};

class HighDpiScreen : public ::testing::TestWithParam<Screen> {};

TEST_P(HighDpiScreen, WindowAtAFactorOf175FitsTheScreen) {
  const Tavro::Test::PrivateDisplay server(std::string(GetParam().size) + "x24");
  ASSERT_FALSE(server.name().empty()) << server.error();
  Tavro::Test::ChildSpec spec;
  spec.test = "HighDpiChild.DISABLED_WindowFitsTheScreen";
  spec.env = {{"QT_SCALE_FACTOR", "1.75"},
              {"BRISEL_HIDPI_FACTOR", "1.75"},
              {"DISPLAY", server.name().c_str()},
              {"BRISEL_HIDPI_SCREEN", GetParam().size}};
  spec.timeoutMs = 180000;
  Tavro::Test::expectScaledChildPasses(spec, std::string("hidpi-window-") + GetParam().name, true);
}

INSTANTIATE_TEST_SUITE_P(Screens, HighDpiScreen,
                         ::testing::Values(Screen{"1280x800", "1280x800"}, Screen{"1920x1000", "1920x1000"}),
                         [](const ::testing::TestParamInfo<Screen>& i) { return std::string(i.param.name); });

}  // namespace HighDpiWindowTest
