// What the one-click and heal tools leave in the image, clicked and dragged
// on the drawn face in the product window: the Spot Remover sinks each dot
// into the skin around it, Red Eye darkens each red pupil on the first click
// and says why on a click that finds none, the Vexlar Brush heals only under
// its dabs and meets the untouched pixels without a step.

#include "tests/retouch/ToolWindowFixture.h"

#include <cmath>

using Tavro::Test::settle;
namespace Face = Tavro::Test::Face;

namespace {

int channelDiff(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

class ToolResults : public Tavro::Test::ToolWindow {};

// --- Vexlar Brush ------------------------------------------------------------------

// Across the edge of the dabs a healed stroke steps no more than this.
constexpr int kEdgeStep = 8;

TEST_F(ToolResults, VexlarHealsUnderItsDabsAndMeetsTheTargetWithoutAStep) {
  openFace();
  Filter& f = filter();
  choose(10);
  f.panel()->form().toolsPenSize->setValue(40);
  f.syncToolState();
  // The clone of a stroke whose source runs off the image ends where the
  // image ends; the rest of the stroke heals from its own pixels.
  struct Stroke {
    const char* name;
    QPointF source, from, to;
  } strokes[] = {
      {"flat-over-sleeve", QPointF(30, 330), QPointF(40, 446), QPointF(90, 446)},
      {"source-off-the-image", QPointF(490, 300), QPointF(40, 488), QPointF(90, 488)},
  };
  for (const Stroke& s : strokes) {
    SCOPED_TRACE(s.name);
    click(s.source, Qt::AltModifier);
    idle();
    const Tavro::DataStorage::PixelPlane before = f.m_resultPlane;
    drag(s.from, s.to);
    idle();
    ASSERT_FALSE(f.m_inTransaction.load());
    const auto coverage = Tavro::Test::readAll<uint16_t>(f.m_strokes.coverage);
    const int w = f.m_resultPlane.width(), h = f.m_resultPlane.height();
    const auto painted = [&](int x, int y) { return coverage[size_t(y) * size_t(w) + size_t(x)] != 0; };
    int changedOutside = 0, steps = 0, worst = 0, inside = 0, healed = 0;
    for (int y = 1; y < h - 1; ++y)
      for (int x = 1; x < w - 1; ++x) {
        const QRgb now = resultAt(x, y);
        if (!painted(x, y)) {
          changedOutside += now != rgb(before, x, y);
          continue;
        }
        ++inside;
        healed += channelDiff(now, rgb(before, x, y)) > 2;
        for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
          if (painted(x + d.x(), y + d.y())) continue;
          const int step = channelDiff(now, resultAt(x + d.x(), y + d.y()));
          worst = std::max(worst, step);
          steps += step > kEdgeStep;
        }
      }
    saveBeforeAfter(before, QRect(0, 430, 140, 82), std::string("vexlar-") + s.name);
    EXPECT_GT(inside, 1000);
    EXPECT_GT(healed, inside / 4) << "the stroke changed little under its dabs";
    EXPECT_EQ(changedOutside, 0) << "pixels outside the dabs changed";
    EXPECT_EQ(steps, 0) << "steps over " << kEdgeStep << " levels at the edge, the worst " << worst;
  }
}

// A clone whose source runs off the image's edge goes on with the texture
// mirrored there: no stripes of a repeated edge pixel where the source has
// left the image, and no step where it crosses the edge.
TEST_F(ToolResults, VexlarFromASourceAtTheImageEdgeShowsNoSeam) {
  openFace();
  Filter& f = filter();
  choose(10);
  f.panel()->form().toolsPenSize->setValue(40);
  f.syncToolState();
  // The source on the folded sleeve, 4 pixels in from the left edge; the
  // stroke on the flat backdrop right of the face.
  click(QPointF(4, 466), Qt::AltModifier);
  idle();
  const Tavro::DataStorage::PixelPlane before = f.m_resultPlane;
  drag(QPointF(460, 330), QPointF(500, 330));
  idle();
  ASSERT_FALSE(f.m_inTransaction.load());
  saveBeforeAfter(before, QRect(420, 290, 92, 80), "vexlar-source-at-the-edge");
  // The column of the stroke that shows the image's edge column.
  const int edge = f.m_cloneLink.anchor.x() - f.m_cloneLink.source.x();
  ASSERT_GT(edge, 440);
  const auto coverage = Tavro::Test::readAll<uint16_t>(f.m_strokes.coverage);
  const int w = f.m_resultPlane.width();
  // Mean and largest step between neighbours in a row, over the columns
  // [x0, x1) of the stroke's middle rows.
  struct Steps {
    double mean = 0;
    int largest = 0;
  };
  const auto steps = [&](int x0, int x1) {
    Steps s;
    int n = 0;
    for (int y = 320; y <= 340; ++y)
      for (int x = x0; x < x1; ++x) {
        EXPECT_NE(coverage[size_t(y) * size_t(w) + size_t(x)], 0) << x << "," << y << " not painted";
        const int d = channelDiff(resultAt(x, y), resultAt(x + 1, y));
        s.mean += d;
        s.largest = std::max(s.largest, d);
        ++n;
      }
    s.mean /= std::max(n, 1);
    return s;
  };
  const Steps off = steps(edge - 12, edge - 1), on = steps(edge + 1, edge + 12), across = steps(edge - 1, edge + 1);
  EXPECT_GT(on.mean, 1.0) << "the clone brought no folds";
  EXPECT_GT(off.mean, 0.6 * on.mean) << "stripes where the source left the image";
  EXPECT_LE(across.largest, on.largest + 2) << "a step where the source crosses the edge";
}

// --- Spot Remover -------------------------------------------------------------------

// The dot's area ends this close to the skin around it.
constexpr int kSkinLevels = 6;

TEST_F(ToolResults, SpotRemoverSinksEachDotIntoTheSkinAroundIt) {
  openFace();
  Filter& f = filter();
  // The source search draws at random: a seed of the test's own makes the
  // patches the same in every run.
  f.setSpotSeed(1);
  choose(8);
  ASSERT_EQ(f.m_spotPen.size, 20);  // the default patch
  for (const QPoint& dot : Face::kDots) {
    SCOPED_TRACE(dot.x());
    const Tavro::DataStorage::PixelPlane before = f.m_resultPlane;
    click(dot);
    idle();
    ASSERT_FALSE(f.m_inTransaction.load());
    // The skin ring around the dot, as it was.
    double ring[3] = {};
    int ringCount = 0;
    for (int y = dot.y() - 9; y <= dot.y() + 9; ++y)
      for (int x = dot.x() - 9; x <= dot.x() + 9; ++x) {
        const double d = std::hypot(x - dot.x(), y - dot.y());
        if (d < 6.0 || d > 9.0) continue;
        const QRgb c = rgb(before, x, y);
        ring[0] += qRed(c), ring[1] += qGreen(c), ring[2] += qBlue(c);
        ++ringCount;
      }
    for (double& v : ring) v /= ringCount;
    int worst = 0;
    for (int y = dot.y() - 4; y <= dot.y() + 4; ++y)
      for (int x = dot.x() - 4; x <= dot.x() + 4; ++x) {
        if (std::hypot(x - dot.x(), y - dot.y()) > Face::kDotRadius + 0.5) continue;
        const QRgb c = resultAt(x, y);
        worst =
            std::max({worst, int(std::lround(std::abs(qRed(c) - ring[0]))),
                      int(std::lround(std::abs(qGreen(c) - ring[1]))), int(std::lround(std::abs(qBlue(c) - ring[2])))});
      }
    EXPECT_LE(worst, kSkinLevels);
    // The patch: the square of the patch size around the click.
    const QRect patch(dot - QPoint(10, 10), QSize(21, 21));
    int changedOutside = 0;
    for (int y = 0; y < before.height(); ++y)
      for (int x = 0; x < before.width(); ++x)
        if (!patch.contains(x, y)) changedOutside += resultAt(x, y) != rgb(before, x, y);
    EXPECT_EQ(changedOutside, 0);
    saveBeforeAfter(before, QRect(dot - QPoint(30, 30), QSize(60, 60)),
                    "spot-remover-" + std::to_string(dot.x()) + "-" + std::to_string(dot.y()));
  }
  EXPECT_EQ(f.m_strokeHistory.count(), 1 + int(std::size(Face::kDots)));  // one undo step per click
  EXPECT_TRUE(messages.empty());
}

// --- Red Eye -------------------------------------------------------------------------

TEST_F(ToolResults, RedEyeDarkensEachPupilOnTheFirstClickAndSaysWhyWhenItFindsNone) {
  openFace();
  Filter& f = filter();
  choose(7);
  for (const QPoint& pupil : Face::kPupils) {
    SCOPED_TRACE(pupil.x());
    const Tavro::DataStorage::PixelPlane before = f.m_resultPlane;
    click(pupil);
    idle();
    ASSERT_FALSE(f.m_inTransaction.load());
    double redBefore = 0, redAfter = 0;
    for (int y = pupil.y() - 4; y <= pupil.y() + 4; ++y)
      for (int x = pupil.x() - 4; x <= pupil.x() + 4; ++x) {
        if (std::hypot(x - pupil.x(), y - pupil.y()) > Face::kPupilRadius - 1.5) continue;
        redBefore += qRed(rgb(before, x, y));
        redAfter += qRed(resultAt(x, y));
      }
    EXPECT_LE(redAfter, redBefore / 2);
    EXPECT_TRUE(messages.empty());
    saveBeforeAfter(before, QRect(pupil - QPoint(30, 20), QSize(60, 40)), "red-eye-" + std::to_string(pupil.x()));
  }
  // A click on plain skin finds no pupil, and says so on that very click.
  const int steps = f.m_strokeHistory.count();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    messages.clear();
    click(Face::kDots[0] + QPoint(20, 0));
    idle();
    settle(50);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(messages[0].text.isEmpty());
    EXPECT_EQ(f.m_strokeHistory.count(), steps);
  }
}

}  // namespace
