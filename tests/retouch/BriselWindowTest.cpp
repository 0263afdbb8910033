// The filter on a shown image window: what the Before and After views show
// in the tabbed and side-by-side split modes, the preview box with the
// preview computed on the work thread, the mask display and the visible-area
// run. Each view is read back from the X server and compared, pixel by
// pixel, with the retouch stages run on the same area.

#include "retouch/filter/Brisel.h"

#include "core/SettingsGroup.h"
#include "core/SettingsMap.h"
#include "document/WorkSpace.h"
#include "gui/TavroParam.h"
#include "retouch/kernels/ColorConversions.h"
#include "retouch/kernels/SkinSmoothing.h"
#include "retouch/pipeline/StageFrame.h"
#include "retouch/pipeline/StartupCache.h"
#include "retouch/kernels/ToneMask.h"
#include "retouch/panel/BriselPanel.h"
#include "retouch/panel/ui_BriselUI.h"
#include "storage/ColorManagedCopy.h"
#include "storage/PlaneCopy.h"
#include "tests/retouch/FilterTestSupport.h"
#include "tests/retouch/RunFixtures.h"
#include "tests/retouch/StartPlanes.h"
#include "tests/retouch/ToolTestSupport.h"
#include "tests/support/ViewWaits.h"
#include "tests/support/Screenshots.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeU8;
using Lines = Tavro::Test::FilterLog;
using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::PixelPlane;
using Tavro::DataView::Test::ShownWindow;
using Tavro::Document::WorkSpace;
using Tavro::Document::WorkSpaceFilter;
using Tavro::Document::Filters::BriselParams;
using Tavro::Document::Filters::Rect;
using Tavro::GPU::FastViewport;
using Tavro::Test::waitFor;
using Filter = Tavro::Document::Filters::Brisel;
namespace F = Tavro::Document::Filters;

constexpr int kAfterTab = 0;
constexpr int kBeforeTab = 1;
constexpr int kTabbed = 1;
constexpr int kSideBySide = 2;
constexpr int kMaskWhite = 1;
constexpr int kMaskBlack = 2;
constexpr int kCaptionBand = 48;  // screen pixels at the bottom of a side-by-side view

// The portrait's 8-bit samples as one QImage per plane, for the oracles.
QImage toImage(const PixelPlane& p) {
  const Rect r(0, 0, p.width(), p.height());
  const std::vector<uint8_t> s = Tavro::Test::samples(p, r);
  QImage out(p.width(), p.height(), QImage::Format_RGB32);
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x) {
      const size_t i = (size_t(y) * size_t(p.width()) + size_t(x)) * 3;
      out.setPixel(x, y, qRgb(s[i], s[i + 1], s[i + 2]));
    }
  return out;
}

// The preview of r as the batch stages compute it for that area alone: the
// tone mask finds its automatic tone in the area, the smoothing blurs the
// area with the radii of the whole image.
PixelPlane previewOracle(const PixelPlane& image, const Rect& r, const BriselParams& params) {
  const int w = r.width(), h = r.height();
  PixelPlane crop(image.pixelFormat(), w, h, image.profile());
  Tavro::DataStorage::copy(crop, image, image.channelMask(), r, F::Point(0, 0));
  Tavro::Test::StartPlanes start = Tavro::Test::startPlanes(crop);
  EXPECT_TRUE(start.converted);
  PixelPlane &working = start.rgb, &yuv = start.yuv, &hsi = start.hsi;
  const Rect whole(0, 0, w, h);
  DataChannel mask(w, h, kTypeU8);
  QString error;
  EXPECT_TRUE(F::BriselMasking(nullptr, F::Point(0, 0), F::Point(w, h), nullptr, hsi, working,
                               F::toneMaskParamsOf(params), mask, nullptr, error));
  const DataChannel luminance(*yuv.writableChannel(F::kChannelY));
  EXPECT_TRUE(F::BriselHighpass(whole, image.width(), image.height(), nullptr, working, luminance, mask, params,
                                working, nullptr, error));
  Tavro::DataStorage::copy(crop, working, whole, F::Point(0, 0));
  return crop;
}

// The tone mask of the whole image from the batch stages.
DataChannel maskOracle(const PixelPlane& image, const BriselParams& params) {
  PixelPlane output(image.pixelFormat(), image.width(), image.height());
  Tavro::CMM::ProfilePtr profile;
  F::StageOutputs stages;
  QString error;
  EXPECT_TRUE(F::runRetouchStages(image, params, output, profile, &stages, nullptr, error));
  return stages.mask;
}

bool near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1 && std::abs(qBlue(a) - qBlue(b)) <= 1;
}

// The image columns (or rows) whose pixel may lie under a screen pixel
// centred at u: one, or two within a sixteenth of a pixel of an edge.
std::vector<int> candidates(double u) {
  constexpr double kEdge = 1.0 / 16;
  const int i = int(std::floor(u));
  const double f = u - i;
  std::vector<int> out{i};
  if (f < kEdge) out.push_back(i - 1);
  if (f > 1 - kEdge) out.push_back(i + 1);
  return out;
}

// The visible area of the viewport in image pixels, each side truncated.
Rect visibleArea(FastViewport* v) {
  const DPoint tl = v->MapViewportToImage(DPoint{0.0, 0.0});
  const DPoint br = v->MapViewportToImage(DPoint{double(v->LocalRect().width()), double(v->LocalRect().height())});
  return Rect(int(std::trunc(tl.x)), int(std::trunc(tl.y)), int(std::trunc(br.x)), int(std::trunc(br.y)));
}

// A change of the panel as the control reports it.
void changeSmoothing(Filter& f, int amount) {
  TavroParam* row = f.panel()->form().smoothAmount;
  {
    const QSignalBlocker quiet(row);
    row->setIntValue(amount);
  }
  emit row->valueChanged(amount);
}

class BriselWindow : public ::testing::Test {
protected:
  void SetUp() override {
    Tavro::Test::EnsureApplication();
    lines = std::make_unique<Lines>();
    shown = std::make_unique<ShownWindow>(900, 700);
    image = Tavro::Test::portraitPlane();
    ws = Tavro::Test::openPlaneDocument(image, QStringLiteral("portrait"));
    ws->SetImageWindow(&shown->window);
    raw = new Filter;
    filter = WorkSpaceFilter::ptr_t(raw);
    raw->MakePropertyUI();
    ws->SetFilter(filter);
    ASSERT_TRUE(waitFor([&] { return F::isCacheValid(raw->m_cache); }));
    ASSERT_TRUE(idle());
    // The sample preset's smoothing and tone mask in the panel.
    raw->toScreenFrom(Tavro::Test::presetParams("TAVRO Default"));
  }

  void TearDown() override {
    if (ws) {
      ws->SetFilter(WorkSpaceFilter::ptr_t());
      ws->SetImageWindow(nullptr);
    }
    raw = nullptr;
    filter = WorkSpaceFilter::ptr_t();
    ws.reset();
    shown.reset();
    QCoreApplication::processEvents();
    const std::vector<std::string> warnings = lines->connectWarnings();
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    lines.reset();
  }

  bool idle() {
    return waitFor([&] {
      QCoreApplication::sendPostedEvents();
      return !raw->IsWorking() && !raw->m_inTransaction.load();
    });
  }

  // Zoom 1 with the image's centre in the viewport's centre.
  void actualPixels() {
    shown->window.SetImagePivotZoom(DPoint{image.width() / 2.0, image.height() / 2.0}, 1.0, false);
    QCoreApplication::processEvents();
  }

  // The window as the X server shows it, once two reads in a row agree.
  // Other suites' windows share the display: ours is raised above them
  // before every read.
  QImage grab() {
    return Tavro::Test::stableRead(shown->window, [&] {
      shown->window.raise();
      shown->gpu()->RequestUpdate();
      QTest::qWait(50);
      return QGuiApplication::primaryScreen()
          ->grabWindow(shown->window.winId())
          .toImage()
          .convertToFormat(QImage::Format_RGB32);
    });
  }

  // Resizes the window and waits until it has the new size and the report of
  // the change, which the window sends after a pause, has been handled.
  bool resizeTo(int w, int h) {
    shown->window.resize(w, h);
    return waitFor([&] {
      QCoreApplication::sendPostedEvents();
      return shown->window.size() == QSize(w, h) && !shown->window.DeferredTimerRunning() && !raw->IsWorking() &&
             !raw->m_inTransaction.load();
    });
  }

  void save(const QImage& picture, const char* name) {
    const QString dir = QString::fromStdString(Tavro::Test::buildPath("screenshots"));
    QDir().mkpath(dir);
    EXPECT_TRUE(Tavro::Test::savePicture(picture, dir + "/" + name));
  }

  // Screen pixels of the viewport whose image pixel lies in area and is
  // not expected(ix, iy) within one step; the first few are reported.
  // shown counts the pixels compared.
  int mismatches(const QImage& window, FastViewport* v, const Rect& area, const std::function<QRgb(int, int)>& expected,
                 int* compared = nullptr) {
    const QPoint origin = shown->gpu()->mapTo(&shown->window, QPoint(0, 0)) +
                          QPoint(v->ViewportRect().left, v->ViewportRect().top);
    const QRect local = v->LocalRect();
    int off = 0, n = 0;
    for (int y = 0; y < local.height(); ++y)
      for (int x = 0; x < local.width(); ++x) {
        const DPoint p = v->MapViewportToImage(DPoint{x + 0.5, y + 0.5});
        const int ix = int(std::floor(p.x)), iy = int(std::floor(p.y));
        if (ix < area.left + 1 || iy < area.top + 1 || ix >= area.right - 1 || iy >= area.bottom - 1) continue;
        ++n;
        const QRgb seen = window.pixel(origin + QPoint(x, y));
        bool matched = false;
        for (int cx : candidates(p.x))
          for (int cy : candidates(p.y))
            if (near(seen, expected(cx, cy))) matched = true;
        if (matched) continue;
        if (off++ < 3)
          ADD_FAILURE() << "image pixel " << ix << "," << iy << ": shown " << std::hex << seen << ", expected "
                        << expected(ix, iy);
      }
    if (compared) *compared = n;
    return off;
  }

  std::unique_ptr<Lines> lines;
  std::unique_ptr<ShownWindow> shown;
  PixelPlane image;
  std::unique_ptr<WorkSpace> ws;
  WorkSpaceFilter::ptr_t filter;
  Filter* raw = nullptr;
};

TEST_F(BriselWindow, TabbedBeforeShowsTheSourceWithThePreviewInTheBox) {
  Tavro::DataView::ImageWindow& window = shown->window;
  // Attaching put the window into tabbed mode on the Before tab with the
  // preview box as its tool.
  ASSERT_EQ(window.SplitMode(), kTabbed);
  EXPECT_EQ(window.SplitTabbedIndex(), kBeforeTab);
  EXPECT_EQ(window.Tool(), &raw->m_previewTool);
  actualPixels();
  raw->m_previewSize = 200;
  raw->updatePreviewSize(true, false);
  const Rect box(156, 156, 356, 356);
  ASSERT_EQ(raw->m_previewTool.effectRect, box);
  raw->recalcPreview();
  ASSERT_TRUE(idle());
  EXPECT_EQ(raw->m_previewRect, box);
  ASSERT_EQ(raw->m_previewPlane.width(), 200);

  const QImage picture = grab();
  save(picture, "Brisel-before-preview.png");
  const QImage source = toImage(image);
  const QImage preview = toImage(previewOracle(image, box, raw->m_params));
  // The preview really differs from the source inside the box.
  int changed = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) changed += !near(preview.pixel(x, y), source.pixel(box.left + x, box.top + y));
  EXPECT_GT(changed, 2000);

  FastViewport* before = window.TabViewport();
  ASSERT_EQ(before, window.SlaveViewport());
  int n = 0;
  EXPECT_EQ(mismatches(
                picture, before, box, [&](int x, int y) { return preview.pixel(x - box.left, y - box.top); }, &n),
            0);
  EXPECT_GT(n, 190 * 190);
  // Outside the box: the source. The box's frame lies on its edge pixels.
  const auto outside = [&](int x, int y) { return source.pixel(x, y); };
  EXPECT_EQ(mismatches(picture, before, Rect(0, 0, 512, box.top - 3), outside), 0);
  EXPECT_EQ(mismatches(picture, before, Rect(0, box.bottom + 3, 512, 512), outside), 0);
}

TEST_F(BriselWindow, AWholeImageRunShowsTheResultOnTheAfterTab) {
  Tavro::DataView::ImageWindow& window = shown->window;
  actualPixels();
  raw->OnCalcResult();
  ASSERT_TRUE(idle());
  QCoreApplication::processEvents();
  // The committed run selects the After tab, which shows the result.
  EXPECT_EQ(window.SplitTabbedIndex(), kAfterTab);
  EXPECT_TRUE(raw->m_resultReady);
  FastViewport* after = window.TabViewport();
  ASSERT_EQ(after, window.MasterViewport());
  const QImage picture = grab();
  save(picture, "Brisel-after-result.png");
  const QImage result = toImage(Tavro::Test::batchRun(image, raw->m_params));
  const QImage source = toImage(image);
  int changed = 0;
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) changed += !near(result.pixel(x, y), source.pixel(x, y));
  EXPECT_GT(changed, 10000);
  int n = 0;
  EXPECT_EQ(mismatches(
                picture, after, Rect(0, 0, 512, 512), [&](int x, int y) { return result.pixel(x, y); }, &n),
            0);
  EXPECT_GT(n, 500 * 500);

  // Back on the Before tab the source shows again, with the preview box.
  window.SetSplitTabbedIndex(kBeforeTab, true);
  ASSERT_TRUE(idle());
  const QImage beforePicture = grab();
  EXPECT_EQ(window.TabViewport(), window.SlaveViewport());
  const Rect box = raw->m_previewTool.effectRect;
  EXPECT_EQ(mismatches(beforePicture, window.SlaveViewport(), Rect(0, 0, 512, box.top - 3),
                       [&](int x, int y) { return source.pixel(x, y); }),
            0);
}

TEST_F(BriselWindow, TheMaskDisplayShowsTheToneMaskInItsColour) {
  Tavro::DataView::ImageWindow& window = shown->window;
  actualPixels();
  const QImage source = toImage(image);
  const std::vector<uint8_t> mask = Tavro::Test::readAll<uint8_t>(maskOracle(image, raw->m_params));
  int partial = 0;
  for (uint8_t m : mask) partial += m > 20 && m < 235;
  EXPECT_GT(partial, 1000);
  struct Case {
    int index;
    QColor colour;
    const char* file;
  };
  for (const Case& c : {Case{kMaskWhite, QColor(Qt::white), "Brisel-mask-white.png"},
                        Case{kMaskBlack, QColor(Qt::black), "Brisel-mask-black.png"}}) {
    SCOPED_TRACE(c.file);
    {
      const QSignalBlocker quiet(raw->panel()->form().briselShowMask);
      raw->panel()->form().briselShowMask->setCurrentIndex(c.index);
    }
    raw->OnShowMaskChanged();
    raw->recalcMask();
    ASSERT_TRUE(idle());
    QCoreApplication::processEvents();
    EXPECT_EQ(raw->m_showMask, c.index);
    EXPECT_TRUE(raw->m_maskViewReady);
    EXPECT_EQ(window.SplitTabbedIndex(), kBeforeTab);
    FastViewport* before = window.SlaveViewport();
    EXPECT_EQ(before->MaskColor(), c.colour);
    // The preview box is not part of this picture.
    raw->m_previewTool.SetRectVisible(false, false);
    const QImage picture = grab();
    save(picture, c.file);
    // The mask colour where the mask is clear: the colour over the source
    // with weight 1 - m / 255.
    const int k = c.colour.red();
    const auto shownPixel = [&](int x, int y) {
      const double m = mask[size_t(y) * 512 + size_t(x)] / 255.0;
      const QRgb s = source.pixel(x, y);
      const auto mix = [&](int v) { return int(std::lround(k * (1.0 - m) + v * m)); };
      return qRgb(mix(qRed(s)), mix(qGreen(s)), mix(qBlue(s)));
    };
    EXPECT_EQ(mismatches(picture, before, Rect(0, 0, 512, 512), shownPixel), 0);
  }
}

TEST_F(BriselWindow, APreviewRequestCancelsTheWholeImageRunFirst) {
  Tavro::DataView::ImageWindow& window = shown->window;
  actualPixels();
  raw->m_previewSize = 200;
  raw->updatePreviewSize(true, false);
  // Other smoothing than the start-up computed, so the run has cells to do.
  changeSmoothing(*raw, 28);
  ASSERT_TRUE(idle());
  const auto index = [&](const std::string& text) {
    const std::vector<std::string> all = lines->lines();
    for (size_t i = all.size(); i-- > 0;)
      if (all[i] == text) return int(i);
    return -1;
  };
  changeSmoothing(*raw, 26);
  // The work thread waits at the run's start until the preview request has
  // asked it to stop. The request waits for the job to end, so the job is let
  // go from another thread once the stop is asked for, however late that
  // comes: a hold that ran out first would let the run finish uncancelled.
  lines->holdAt("RunCore() started", 120000);
  raw->OnCalcResult();
  ASSERT_TRUE(waitFor([&] { return index("RunCore() started") >= 0; }));
  std::thread letGo([&] {
    QElapsedTimer t;
    t.start();
    while (!raw->Progress().isCancelled() && t.elapsed() < 60000)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    lines->release();
  });
  raw->recalcPreview();
  letGo.join();
  ASSERT_TRUE(idle());
  const int cancelled = index("RunCore() canceled");
  // The run's end came before the preview began, and it was rolled back.
  ASSERT_GE(cancelled, 0) << [&] {
    std::string all;
    for (const std::string& l : lines->lines()) all += l + "\n";
    return all;
  }();
  EXPECT_LT(cancelled, index("RunPreview() started"));
  EXPECT_FALSE(raw->m_resultReady);
  EXPECT_EQ(window.SplitTabbedIndex(), kBeforeTab);
  const Rect box(156, 156, 356, 356);
  EXPECT_EQ(raw->m_previewRect, box);
  const QImage preview = toImage(previewOracle(image, box, raw->m_params));
  const QImage picture = grab();
  EXPECT_EQ(mismatches(picture, window.SlaveViewport(), box,
                       [&](int x, int y) { return preview.pixel(x - box.left, y - box.top); }),
            0);
}

TEST_F(BriselWindow, SideBySideComputesTheVisibleAreaBesideTheSource) {
  Tavro::DataView::ImageWindow& window = shown->window;
  window.SetSplitMode(kSideBySide, window.SplitDirection());
  actualPixels();
  raw->OnViewAreaChanged();
  ASSERT_TRUE(idle());
  FastViewport* after = window.MasterViewport();
  FastViewport* before = window.SlaveViewport();
  // The visible area is what the After view shows, and no more than that.
  const DPoint tl = after->MapViewportToImage(DPoint{0.0, 0.0});
  const DPoint br =
      after->MapViewportToImage(DPoint{double(after->LocalRect().width()), double(after->LocalRect().height())});
  const Rect visible = Rect(int(std::trunc(tl.x)), int(std::trunc(tl.y)), int(std::trunc(br.x)), int(std::trunc(br.y)));
  EXPECT_EQ(raw->m_viewAreaRect, visible);
  const Rect area = visible.intersected(Rect(0, 0, 512, 512));
  ASSERT_FALSE(area.isEmpty());
  EXPECT_LT(area.width(), 512);
  EXPECT_FALSE(raw->m_resultReady);

  const QImage picture = grab();
  save(picture, "Brisel-side-by-side.png");
  const QImage result = toImage(Tavro::Test::batchRun(image, raw->m_params));
  const QImage source = toImage(image);
  int n = 0;
  EXPECT_EQ(mismatches(
                picture, after, area, [&](int x, int y) { return result.pixel(x, y); }, &n),
            0);
  EXPECT_GT(n, (area.width() - 2) * (area.height() - 2) / 2);
  EXPECT_EQ(mismatches(
                picture, before, Rect(0, 0, 512, 512), [&](int x, int y) { return source.pixel(x, y); }, &n),
            0);
  EXPECT_GT(n, 1000);
}

// A left-button drag of the widget from one point to another, in steps.
void drag(QWidget* w, QPoint from, QPoint to) {
  const auto send = [&](QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    QCoreApplication::processEvents();
  };
  send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
  send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  constexpr int kSteps = 8;
  for (int i = 1; i <= kSteps; ++i)
    send(QEvent::MouseMove, from + (to - from) * i / kSteps, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

TEST_F(BriselWindow, MovingThePreviewBoxPreviewsTheNewArea) {
  Tavro::DataView::ImageWindow& window = shown->window;
  ASSERT_EQ(window.Tool(), &raw->m_previewTool);
  actualPixels();
  raw->m_previewSize = 200;
  raw->updatePreviewSize(true, false);
  raw->recalcPreview();
  ASSERT_TRUE(idle());
  FastViewport* before = window.SlaveViewport();
  // From the middle of the box at (156, 156) to the face.
  const QPoint grip = shown->WidgetPos(before, QPoint(0, 0)) +
                      QPoint(int(std::lround(before->MapImageToViewport(DPoint{256.0, 256.0}).x)),
                             int(std::lround(before->MapImageToViewport(DPoint{256.0, 256.0}).y)));
  const QPoint shift(-30, -140);
  drag(shown->gpu(), grip, grip + shift);
  ASSERT_TRUE(idle());
  const Rect moved(126, 16, 326, 216);
  EXPECT_EQ(raw->m_previewTool.effectRect, moved);
  // The drag's end asked for a preview of the new area, which shows in it.
  EXPECT_EQ(raw->m_previewRect, moved);
  EXPECT_EQ(raw->m_previewPlane.width(), 200);
  const QImage picture = grab();
  save(picture, "Brisel-preview-moved.png");
  const QImage preview = toImage(previewOracle(image, moved, raw->m_params));
  const QImage source = toImage(image);
  int changed = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) changed += !near(preview.pixel(x, y), source.pixel(moved.left + x, moved.top + y));
  EXPECT_GT(changed, 2000);
  int n = 0;
  EXPECT_EQ(mismatches(
                picture, before, moved, [&](int x, int y) { return preview.pixel(x - moved.left, y - moved.top); }, &n),
            0);
  EXPECT_GT(n, 190 * 190);
  // Where the box was and is no more, the source shows again.
  EXPECT_EQ(mismatches(picture, before, Rect(156, moved.bottom + 3, 356, 356),
                       [&](int x, int y) { return source.pixel(x, y); }),
            0);
}

TEST_F(BriselWindow, SideBySideAParameterChangeAndAResizeComputeWhatIsVisible) {
  Tavro::DataView::ImageWindow& window = shown->window;
  window.SetSplitMode(kSideBySide, window.SplitDirection());
  // Small enough that each view shows only part of the image.
  ASSERT_TRUE(resizeTo(460, 420));
  actualPixels();
  raw->OnViewAreaChanged();
  ASSERT_TRUE(idle());
  FastViewport* after = window.MasterViewport();
  // The views' captions sit over the bottom of each view.
  const auto aboveCaption = [&](const Rect& r) {
    const DPoint bottom = after->MapViewportToImage(DPoint{0.0, double(after->LocalRect().height() - kCaptionBand)});
    return Rect(r.left, r.top, r.right, std::min(r.bottom, int(bottom.y)));
  };

  // A smoothing change clears the shown result and runs the visible area
  // again with the new value.
  changeSmoothing(*raw, 30);
  ASSERT_TRUE(idle());
  EXPECT_EQ(raw->m_params.baseBlur, 30);
  EXPECT_FALSE(raw->m_resultReady);
  const Rect first = visibleArea(after).intersected(Rect(0, 0, 512, 512));
  EXPECT_EQ(raw->m_viewAreaRect.intersected(Rect(0, 0, 512, 512)), first);
  const QImage result = toImage(Tavro::Test::batchRun(image, raw->m_params));
  QImage picture = grab();
  EXPECT_EQ(mismatches(picture, after, aboveCaption(first), [&](int x, int y) { return result.pixel(x, y); }), 0);

  // A larger window shows parts of the image never shown: the resize alone
  // computes them.
  const int runs = lines->count("OnViewAreaChanged(): m_threadTask = eTaskRunVArea");
  ASSERT_TRUE(resizeTo(900, 700));
  ASSERT_TRUE(idle());
  EXPECT_GT(lines->count("OnViewAreaChanged(): m_threadTask = eTaskRunVArea"), runs);
  const Rect second = visibleArea(after).intersected(Rect(0, 0, 512, 512));
  ASSERT_LT(second.top, first.top);
  EXPECT_EQ(raw->m_viewAreaRect.intersected(Rect(0, 0, 512, 512)), second);
  picture = grab();
  save(picture, "Brisel-side-by-side-resized.png");
  int n = 0;
  EXPECT_EQ(mismatches(
                picture, after, aboveCaption(second), [&](int x, int y) { return result.pixel(x, y); }, &n),
            0);
  EXPECT_GT(n, (second.width() - 2) * (first.top - second.top));
}

TEST_F(BriselWindow, TabbedAParameterChangePreviewsTheBoxAgain) {
  Tavro::DataView::ImageWindow& window = shown->window;
  actualPixels();
  raw->m_previewSize = 200;
  raw->updatePreviewSize(true, false);
  raw->recalcPreview();
  ASSERT_TRUE(idle());
  const int previews = lines->count("RunPreview() finished");
  changeSmoothing(*raw, 5);
  ASSERT_TRUE(idle());
  EXPECT_EQ(raw->m_params.baseBlur, 5);
  EXPECT_GT(lines->count("RunPreview() finished"), previews);
  EXPECT_EQ(window.SplitTabbedIndex(), kBeforeTab);
  const Rect box(156, 156, 356, 356);
  const QImage preview = toImage(previewOracle(image, box, raw->m_params));
  const QImage picture = grab();
  EXPECT_EQ(mismatches(picture, window.SlaveViewport(), box,
                       [&](int x, int y) { return preview.pixel(x - box.left, y - box.top); }),
            0);
}

TEST_F(BriselWindow, WhileTheWholeResultShowsAViewChangeComputesNothing) {
  Tavro::DataView::ImageWindow& window = shown->window;
  window.SetSplitMode(kSideBySide, window.SplitDirection());
  ASSERT_TRUE(resizeTo(460, 420));
  actualPixels();
  raw->OnCalcResult();
  ASSERT_TRUE(idle());
  ASSERT_TRUE(raw->m_resultReady);
  const int runs = lines->count("OnViewAreaChanged() exec");
  ASSERT_TRUE(resizeTo(900, 700));
  ASSERT_TRUE(idle());
  EXPECT_EQ(lines->count("OnViewAreaChanged() exec"), runs);
  // The whole result is there already: the newly shown part is the batch run.
  FastViewport* after = window.MasterViewport();
  const Rect area = visibleArea(after).intersected(Rect(0, 0, 512, 512));
  const DPoint bottom = after->MapViewportToImage(DPoint{0.0, double(after->LocalRect().height() - kCaptionBand)});
  const QImage result = toImage(Tavro::Test::batchRun(image, raw->m_params));
  int n = 0;
  EXPECT_EQ(mismatches(
                grab(), after, Rect(area.left, area.top, area.right, std::min(area.bottom, int(bottom.y))),
                [&](int x, int y) { return result.pixel(x, y); }, &n),
            0);
  EXPECT_GT(n, 10000);
}

// A view change that comes while another one waits for the running job to
// stop (from that wait's event processing) is taken up by the waiting one:
// one stop, one visible-area run, rather than a second wait inside the first.
TEST_F(BriselWindow, AViewChangeDuringTheStopOfAnotherJoinsIt) {
  Tavro::DataView::ImageWindow& window = shown->window;
  window.SetSplitMode(kSideBySide, window.SplitDirection());
  ASSERT_TRUE(resizeTo(460, 420));
  actualPixels();
  ASSERT_TRUE(idle());
  // A visible-area run held inside its computation.
  const std::string held = "RunCore() started";
  const int started = lines->count(held);
  lines->holdAt(held, 120000);
  raw->OnViewAreaChanged();
  ASSERT_TRUE(waitFor([&] { return lines->count(held) > started; }));
  const std::string exec = "OnViewAreaChanged() exec";
  const std::string run = "OnViewAreaChanged(): m_threadTask = eTaskRunVArea";
  const int execs = lines->count(exec);
  const int runs = lines->count(run);
  QMetaObject::invokeMethod(raw, &Tavro::Document::Filters::Brisel::OnViewAreaChanged, Qt::QueuedConnection);
  // Once the first change has begun to stop the job, a second one comes
  // and the job is let go.
  std::thread second([&] {
    QElapsedTimer t;
    t.start();
    while (lines->count(exec) == execs && t.elapsed() < 60000)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    QMetaObject::invokeMethod(raw, &Tavro::Document::Filters::Brisel::OnViewAreaChanged, Qt::QueuedConnection);
    lines->release();
  });
  const bool ended = idle();
  second.join();
  ASSERT_TRUE(ended);
  EXPECT_EQ(lines->count(exec), execs + 1);
  EXPECT_EQ(lines->count(run), runs + 1);
  EXPECT_FALSE(raw->m_viewAreaDeferred);
  // The one run computed the area visible now.
  EXPECT_EQ(raw->m_viewAreaRect.intersected(Rect(0, 0, 512, 512)),
            visibleArea(window.MasterViewport()).intersected(Rect(0, 0, 512, 512)));
}

}  // namespace
