// The style framework: resource names, cache keys, colour merging, the line
// triangle, the painter saver, the fake-disabled walk and the busy
// progress-bar timer.
#include "style/PainterStateSaver.h"
#include "style/StyleHelpers.h"
#include "style/TavroStyle.h"

#include "StyleTestSupport.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QProgressBar>
#include <QStyleOption>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace Tavro::Style;
using StyleTest::AppStyle;

TEST(StyleFramework, RelativeNamesResolveUnderTheApplicationStylesRoot) {
  // Relative names resolve under the root of the application's style, so a style must be installed
  // before the first name is looked up.
  AppStyle scope(new TavroStyle);
  const struct {
    const char* name;
    const char* expected;
  } rows[] = {
      {"skin/checkbox-normal.svg", ":/Styles/TavroStyle/skin/checkbox-normal.svg"},
      {"std/arrow_back", ":/Styles/TavroStyle/std/arrow_back"},
      {"", ""},
      {"$var/x.png", "$var/x.png"},
      {"/usr/share/x.png", "/usr/share/x.png"},
      {":/Styles/DarkStyle/a.svg", ":/Styles/DarkStyle/a.svg"},
      {"\\share\\x.png", "\\share\\x.png"},
      {"C:/pictures/x.png", "C:/pictures/x.png"},
  };
  // Only the first two names get the prefix. An empty name, and one that starts with a dollar
  // sign, a slash, a colon, a backslash or a drive letter, comes back unchanged. No extension is
  // added either, as arrow_back shows.
  for (const auto& row : rows)
    EXPECT_EQ(resolveResourcePath(QString::fromLatin1(row.name)), QString::fromLatin1(row.expected)) << row.name;
}

TEST(StyleFramework, PixmapCacheKeyNamesStateDirectionSubControlsPaletteAndSize) {
  QStyleOption plain;
  plain.state = QStyle::State_Enabled | QStyle::State_MouseOver;
  plain.direction = Qt::RightToLeft;
  // The number is read from the very option that is passed below, because a cache key identifies
  // one palette instance and cannot be written as a constant.
  const QString palette = QString::number(plain.palette.cacheKey());
  // The 0 in the third place is the sub-control field, since a plain option has no active
  // sub-controls.
  EXPECT_EQ(
      pixmapCacheKey(QStringLiteral("toolbarhandle"), &plain, QSize(10, 20)),
      QStringLiteral("toolbarhandle-%1-%2-0-%3-10x20").arg(int(plain.state)).arg(int(Qt::RightToLeft)).arg(palette));

  QStyleOptionSlider complex;
  complex.activeSubControls = QStyle::SC_SliderHandle;
  // Only the start is compared: the palette key and the size that follow are covered by the check
  // above.
  EXPECT_TRUE(pixmapCacheKey(QStringLiteral("k"), &complex, QSize(1, 2))
                  .startsWith(QStringLiteral("k-%1-%2-%3-")
                                  .arg(int(complex.state))
                                  .arg(int(complex.direction))
                                  .arg(int(QStyle::SC_SliderHandle))));
}

TEST(StyleFramework, MergedColorsTruncatesEachComponentAndKeepsTheFirstAlpha) {
  QColor red(255, 0, 0, 77);
  const QColor blue(0, 0, 255, 200);
  const struct {
    // The share of the first colour in percent. At 50 each channel gets 127.5, which truncates to
    // 127 and not 128. The second colour's alpha of 200 never shows in the results.
    int f;
    QColor expected;
  } rows[] = {
      {100, QColor(255, 0, 0, 77)},
      {0, QColor(0, 0, 255, 77)},
      {50, QColor(127, 0, 127, 77)},
      {33, QColor(84, 0, 170, 77)},  // 255·33/100 = 84.15; 255·67/100 = 170.85
  };
  for (const auto& row : rows) EXPECT_EQ(mergedColors(red, blue, row.f), row.expected) << row.f;
}

// Collects the (x, y) of each pixel that is exactly black. A blended edge pixel would be missed,
// so the drawing must not be antialiased. The set makes the comparison independent of drawing
// order.
std::set<std::pair<int, int>> inkedPixels(const QImage& image) {
  std::set<std::pair<int, int>> inked;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == qRgb(0, 0, 0)) inked.insert({x, y});
  return inked;
}

TEST(StyleFramework, LineTriangleHasItsApexOffsetPixelsOutAndWidensByOnePerLine) {
  // count 3, offset 2 around (10, 10): the apex row or column lies 2 pixels
  // out, the base one on the centre, 5 pixels long.
  const struct {
    int direction;
    std::set<std::pair<int, int>> expected;
  } rows[] = {
      {TriangleLeft, {{8, 10}, {9, 9}, {9, 10}, {9, 11}, {10, 8}, {10, 9}, {10, 10}, {10, 11}, {10, 12}}},
      {TriangleRight, {{12, 10}, {11, 9}, {11, 10}, {11, 11}, {10, 8}, {10, 9}, {10, 10}, {10, 11}, {10, 12}}},
      {TriangleUp, {{10, 8}, {9, 9}, {10, 9}, {11, 9}, {8, 10}, {9, 10}, {10, 10}, {11, 10}, {12, 10}}},
      {TriangleDown, {{10, 12}, {9, 11}, {10, 11}, {11, 11}, {8, 10}, {9, 10}, {10, 10}, {11, 10}, {12, 10}}},
  };
  for (const auto& row : rows) {
    const QImage image = StyleTest::paint(QSize(20, 20), Qt::white, [&](QPainter& p) {
      p.setPen(Qt::black);
      // Three lines of 1, 3 and 5 pixels give the nine points of each row. A count of 0, tried
      // after the loop, must draw nothing at all.
      drawLineTriangle(&p, QPoint(10, 10), 3, 2, row.direction);
    });
    EXPECT_EQ(inkedPixels(image), row.expected) << row.direction;
  }
  const QImage none = StyleTest::paint(QSize(20, 20), Qt::white, [](QPainter& p) {
    p.setPen(Qt::black);
    drawLineTriangle(&p, QPoint(10, 10), 0, 2, TriangleDown);
  });
  EXPECT_TRUE(inkedPixels(none).empty());
}

TEST(StyleFramework, PainterStateSaverPutsBackPenBrushAndClip) {
  QImage image(10, 10, QImage::Format_ARGB32);
  QPainter p(&image);
  p.setPen(Qt::red);
  p.setBrush(Qt::blue);
  {
    // The saver restores in its destructor, so the inner block sets the moment of the restore. The
    // checks come after its closing brace for that reason.
    PainterStateSaver saver(&p);
    p.setPen(Qt::green);
    p.setBrush(Qt::yellow);
    p.setClipRect(QRect(1, 1, 2, 2));
  }
  EXPECT_EQ(p.pen().color(), QColor(Qt::red));
  EXPECT_EQ(p.brush().color(), QColor(Qt::blue));
  // No clip was set before the block, so clipping must be off again and not merely widened. The
  // next block covers the other case, where an earlier clip has to come back with its own
  // rectangle.
  EXPECT_FALSE(p.hasClipping());
  p.setClipRect(QRect(0, 0, 5, 5));
  {
    PainterStateSaver saver(&p);
    p.setClipRect(QRect(2, 2, 1, 1));
  }
  EXPECT_TRUE(p.hasClipping());
  EXPECT_EQ(p.clipRegion().boundingRect(), QRect(0, 0, 5, 5));
  {
    // With true as the second argument the saver also covers opacity, which the earlier blocks do
    // not test.
    PainterStateSaver full(&p, true);
    p.setOpacity(0.5);
  }
  EXPECT_EQ(p.opacity(), 1.0);
}

TEST(StyleFramework, FakeDisabledFollowsTheMarkedAncestorsUpToTheWindow) {
  QWidget window;
  auto* panel = new QWidget(&window);
  auto* child = new QWidget(panel);
  auto* grandChild = new QWidget(child);
  EXPECT_FALSE(isFakeDisabled(child));
  EXPECT_FALSE(isFakeDisabled(nullptr));
  panel->setProperty("FakeDisabled", 1);
  // The mark counts for the widget that carries it and for those below it, but never for its
  // parent.
  EXPECT_TRUE(isFakeDisabled(panel));
  EXPECT_TRUE(isFakeDisabled(grandChild));
  EXPECT_FALSE(isFakeDisabled(&window));
  child->setEnabled(false);  // explicitly disabled without the property
  // A widget disabled on its own account ends the walk, so the panel's mark reaches neither it nor
  // its child. Marking the widget itself makes the answer true again for those below.
  EXPECT_FALSE(isFakeDisabled(child));
  EXPECT_FALSE(isFakeDisabled(grandChild));
  child->setProperty("FakeDisabled", 1);
  EXPECT_TRUE(isFakeDisabled(grandChild));

  // The walk ends at the window: a marked owner window does not count.
  QWidget owner;
  owner.setProperty("FakeDisabled", 1);
  // The Qt::Window flag makes this a window of its own although it has a parent, so the walk stops
  // here before it reaches the marked owner.
  auto* dialog = new QWidget(&owner, Qt::Window);
  EXPECT_FALSE(isFakeDisabled(dialog));
}

TEST(StyleFramework, ProgressBarTimerRunsExactlyWhileABarIsShown) {
  auto* style = new TavroStyle;
  AppStyle scope(style);
  QProgressBar a, b;
  // Only this bar is a busy one. The other keeps its default range, and yet showing it alone is
  // enough to keep the timer running.
  a.setRange(0, 0);
  EXPECT_EQ(style->animationTimerId(), 0);
  a.show();
  const int id = style->animationTimerId();
  EXPECT_NE(id, 0);
  b.show();
  EXPECT_EQ(style->animationTimerId(), id);  // one timer for both
  a.hide();
  EXPECT_EQ(style->animationTimerId(), id);
  b.hide();
  EXPECT_EQ(style->animationTimerId(), 0);

  // 40-ms steps since the start: the step follows the time shown, however
  // late a loaded machine delivers the ticks.
  QElapsedTimer shown;
  // The clock starts before the bar is shown, so the elapsed time is never shorter than the
  // animation's own. That makes elapsed / 40 a sound upper limit: step 2 needs at least 80 ms. If
  // the timer never ticks, the wait ends after 60 seconds and the check below fails instead of
  // hanging.
  shown.start();
  a.show();
  while (style->animationStep() < 2 && shown.elapsed() < 60000) QTest::qWait(10);
  EXPECT_GE(style->animationStep(), 2);
  EXPECT_LE(style->animationStep(), shown.elapsed() / 40);
  a.hide();
}

}  // namespace
