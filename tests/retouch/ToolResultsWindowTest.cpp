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
  f.m_ui->toolsPenSize->setValue(40);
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
    const auto coverage = Tavro::Test::readAll<uint16_t>(f.m_strokeMask);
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

}  // namespace
