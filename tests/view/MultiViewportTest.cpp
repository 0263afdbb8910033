// Split viewports: the two views kept in step across image sizes, the clamp
// of the combined picture, fits with and without the zoom range, and the
// signals heard while a change is applied.
#include "tests/view/ViewTestSupport.h"

#include <QSignalSpy>

#include <cmath>
#include <string>

namespace Tavro::DataView::Test {
namespace {

TEST(MultiViewport, TwoViewsOfDifferentSizesStayInStep) {
  ShownWindow shown;
  shown.ShowSplit(3, Ramp(2000, 1000), Ramp(1000, 500));
  struct Case {
    DPoint pivot;
    double zoom;
  } cases[] = {{{800, 400}, 0.5}, {{1000, 500}, 1.0}, {{1200, 600}, 2.0}};
  for (const Case& c : cases) {
    shown.window.SetImagePivotZoom(c.pivot, c.zoom, false);
    FastViewport* master = shown.window.MasterViewport();
    FastViewport* slave = shown.window.SlaveViewport();
    EXPECT_EQ(master->ImageZoom(), c.zoom);
    EXPECT_EQ(slave->ImageScale().x, 2 * master->ImageScale().x) << c.zoom;
    EXPECT_EQ(slave->ImageScale().y, 2 * master->ImageScale().y) << c.zoom;
    // Each view rounds its offset to whole screen pixels.
    EXPECT_NEAR(slave->ImagePivot().x, master->ImagePivot().x / 2, 0.5 / slave->ImageZoom()) << c.zoom;
    EXPECT_NEAR(slave->ImagePivot().y, master->ImagePivot().y / 2, 0.5 / slave->ImageZoom()) << c.zoom;
  }
}

TEST(MultiViewport, TabsHandTheViewOverScaledByTheImageSizes) {
  ShownWindow shown;
  shown.ShowSplit(1, Ramp(2000, 1000), Ramp(1000, 500));
  shown.window.SetImagePivotZoom({900, 450}, 1.0, false);
  shown.window.SetSplitTabbedIndex(1, true);
  FastViewport* slave = shown.window.SlaveViewport();
  EXPECT_EQ(shown.views()->ReferenceIndex(), 1);
  EXPECT_EQ(slave->ImageZoom(), 2.0);
  EXPECT_NEAR(slave->ImagePivot().x, 450, 0.25);
  // Requests now go to the visible tab.
  shown.window.SetImageZoom(4.0);
  EXPECT_EQ(slave->ImageZoom(), 4.0);
  EXPECT_EQ(shown.window.MasterViewport()->ImageZoom(), 1.0);
}

TEST(MultiViewport, SplitPictureIsClampedToTheImage) {
  struct Case {
    int iw, ih;
    DPoint request;
    bool low;  // expect the lower bound, else the upper one
  } cases[] = {
      {3000, 2000, {-500, -500}, true},
      {3000, 2000, {9000, 9000}, false},
      {100, 80, {-500, -500}, true},  // smaller than the view: centred
      {100, 80, {9000, 9000}, false},
  };
  for (const Case& c : cases) {
    ShownWindow shown;
    shown.ShowSplit(2, Ramp(c.iw, c.ih), Ramp(c.iw, c.ih));
    shown.window.SetImageZoom(1.0, false);
    shown.window.SetImagePivot(c.request);
    const ISize area = shown.views()->ViewSize();
    const double lowerX = std::min<double>(c.iw, area.width) / 2, lowerY = std::min<double>(c.ih, area.height) / 2;
    const DPoint expected = c.low ? DPoint{lowerX, lowerY} : DPoint{c.iw - lowerX, c.ih - lowerY};
    EXPECT_DOUBLE_EQ(shown.window.ImagePivot().x, expected.x) << c.iw << " " << c.low;
    EXPECT_DOUBLE_EQ(shown.window.ImagePivot().y, expected.y) << c.iw << " " << c.low;
    if (c.iw < area.width) {
      EXPECT_DOUBLE_EQ(shown.window.ImagePivot().x, c.iw / 2.0);
    }
  }
}

TEST(MultiViewport, SplitHalvesShowOneContinuousPicture) {
  ShownWindow shown;
  shown.ShowSplit(2, Ramp(3000, 2000), Ramp(3000, 2000));
  shown.window.SetImagePivotZoom({1500, 1000}, 1.0, false);
  FastViewport* slave = shown.window.SlaveViewport();    // left
  FastViewport* master = shown.window.MasterViewport();  // right
  // The picture goes on under the three-pixel line into the master.
  const double slaveRight = slave->MapViewportToImage(DPoint{double(slave->ViewportSize().width), 0}).x;
  const double masterLeft = master->MapViewportToImage(DPoint{0, 0}).x;
  EXPECT_DOUBLE_EQ(masterLeft, slaveRight + 3);
  EXPECT_DOUBLE_EQ(master->MapViewportToImage(DPoint{0, 0}).y, slave->MapViewportToImage(DPoint{0, 0}).y);
  EXPECT_NEAR(shown.window.ImagePivot().x, 1500, 0.5);
}

// Growing or shrinking the window re-places both views; the second one to
// get its rectangle must not keep the position the first one left behind.
// Side by side in mode 3 both views show the same picture, so an image point
// lands on the same spot of each; in mode 2 they form one picture, so it
// lands on the same spot of the drawing widget. The sizes make the image
// cross from larger than the view to smaller along an axis, which moves the
// picture (it is centred once it fits).
TEST(MultiViewport, AResizeKeepsBothViewsInStep) {
  struct Case {
    int mode, direction;
    bool swapped;
    QSize from, to;
  } cases[] = {
      {2, 0, false, {460, 420}, {900, 700}}, {2, 0, true, {460, 420}, {900, 700}},
      {2, 1, false, {460, 420}, {900, 700}}, {2, 0, false, {900, 700}, {460, 420}},
      {3, 0, false, {460, 420}, {900, 700}}, {3, 1, false, {460, 420}, {900, 700}},
      {3, 0, false, {900, 700}, {460, 420}},
  };
  const DPoint points[] = {{0, 0}, {128, 96}, {256, 256}, {511, 380}};
  for (const Case& c : cases) {
    const std::string name = "mode " + std::to_string(c.mode) + " direction " + std::to_string(c.direction) +
                             (c.swapped ? " swapped" : "") + " to " + std::to_string(c.to.width());
    ShownWindow shown(c.from.width(), c.from.height());
    shown.Show(shown.window.MasterViewport(), Ramp(512, 512));
    shown.window.SetSplitMode(c.mode, c.direction);
    if (c.swapped) shown.window.SetSplitSwapped(true);
    shown.Show(shown.window.SlaveViewport(), Ramp(512, 512));
    shown.window.SetImagePivotZoom({180, 140}, 1.0, false);
    const ISize before = shown.window.MasterViewport()->ViewportSize();
    shown.window.resize(c.to);
    // The X server confirms the resize later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !(shown.window.MasterViewport()->ViewportSize() == before); }, 60000));
    QApplication::processEvents();
    FastViewport* master = shown.window.MasterViewport();
    FastViewport* slave = shown.window.SlaveViewport();
    ASSERT_FALSE(master->ViewportSize() == before) << name;  // the resize reached the views
    const IRect mr = master->ViewportRect(), sr = slave->ViewportRect();
    for (const DPoint& p : points) {
      DPoint m = master->MapImageToViewport(p), s = slave->MapImageToViewport(p);
      if (c.mode == 2) {
        m = {m.x + mr.left, m.y + mr.top};
        s = {s.x + sr.left, s.y + sr.top};
      }
      // Each view rounds its own offset to whole pixels (and mode 3's halves
      // may differ by one pixel), so the views agree to within one pixel.
      const double tolerance = 1.0;
      EXPECT_NEAR(s.x, m.x, tolerance) << name << " at " << p.x << "," << p.y;
      EXPECT_NEAR(s.y, m.y, tolerance) << name << " at " << p.x << "," << p.y;
    }
  }
}

TEST(MultiViewport, FitsWithAndWithoutTheZoomRange) {
  ShownWindow shown;
  shown.Show(shown.window.MasterViewport(), Ramp(7, 7));
  const ISize view = shown.views()->ViewSize();
  const double quotient = std::min(view.width / 7.0, view.height / 7.0);
  ASSERT_GT(quotient, 64.0);
  shown.window.FitRect2Viewport(IRect(0, 0, 7, 7));  // tests the range
  EXPECT_EQ(shown.window.ImageZoom(), 64.0);
  shown.window.Fit2Viewport();  // does not
  EXPECT_EQ(shown.window.ImageZoom(), std::trunc(quotient * 1e6) / 1e6);
  shown.window.SetImageZoom(1.0);
  shown.window.FitFilled2Viewport(true);  // never range-tested
  const double fill = std::max(view.width / 7.0, view.height / 7.0);
  EXPECT_EQ(shown.window.ImageZoom(), std::trunc(fill * 1e6) / 1e6);
  shown.window.Fit2Viewport(true);
  EXPECT_EQ(shown.window.ImageZoom(), 64.0);

  shown.Show(shown.window.MasterViewport(), Ramp(3000, 3000));
  shown.window.Fit2Viewport(true);
  const double z = std::min(view.width / 3000.0, view.height / 3000.0);
  EXPECT_EQ(shown.window.ImageZoom(), std::round(z * 1000) / 1000);
  EXPECT_NEAR(shown.window.ImagePivot().x, 1500, 0.5 / z);
}

TEST(MultiViewport, SlaveSignalDuringAMasterChangeIsDropped) {
  ShownWindow shown;
  shown.ShowSplit(3, Ramp(2000, 1000), Ramp(1000, 500));
  QSignalSpy zoomed(shown.views(), SIGNAL(ImageZoomed(double)));
  shown.window.SetImageZoom(2.0);
  ASSERT_EQ(zoomed.count(), 1);
  EXPECT_EQ(zoomed.at(0).at(0).toDouble(), 2.0);
  EXPECT_EQ(shown.window.SlaveViewport()->ImageZoom(), 4.0);
  // A request arriving while a change is applied is refused.
  EXPECT_EQ(shown.views()->ApplyingIndex(), MultiViewport::kNone);
}

TEST(MultiViewport, IndexesAndNeutralValues) {
  MultiViewport views;
  EXPECT_EQ(views.Viewport(2), nullptr);
  EXPECT_EQ(views.IndexOf(nullptr), MultiViewport::kNone);
  EXPECT_EQ(views.ImageZoom(), 1.0);
  EXPECT_EQ(views.ImageScale().x, 1.0);
  EXPECT_EQ(views.ViewSize(), ISize());
  EXPECT_TRUE(views.VisibleImageRect(true).isEmpty());
  EXPECT_FALSE(views.HasImage());
  views.SetImageZoom(2.0);  // no reference viewport: nothing happens
  EXPECT_EQ(views.ImageZoom(), 1.0);
}

}  // namespace
}  // namespace Tavro::DataView::Test
