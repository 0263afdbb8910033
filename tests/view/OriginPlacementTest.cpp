// Where the origin lands, what the readout says and where its panel goes.
#include "view/MeasureUnit.h"
#include "view/OriginPlacement.h"

#include <gtest/gtest.h>

namespace Tavro::DataView {
namespace {

namespace OP = OriginPlacement;

TEST(SetOriginTool, OriginIsTheImagePixelTruncatedAfterAddingAHalf) {
  struct Case {
    DPoint image;
    bool ctrl;
    QPoint origin;
  } cases[] = {{{12.4, 7.6}, false, {12, 8}},
               {{-0.7, 3}, false, {0, 3}},  // -0.2 truncates to 0
               {{127.9, -13.2}, true, {120, -9}},
               {{-19.99, 9.99}, true, {-9, 0}}};
  for (const Case& c : cases) {
    const DPoint p = c.ctrl ? OP::ToTens(c.image) : c.image;
    EXPECT_EQ(OP::OriginAt(p), c.origin) << c.image.x << "," << c.image.y;
  }
  const DPoint tens = OP::ToTens({127.9, -13.2});
  EXPECT_EQ(tens.x, 120);
  EXPECT_EQ(tens.y, -10);
}

TEST(SetOriginTool, ReleaseOnTheFarEdgeIsOutside) {
  const ISize size{640, 480};
  struct Case {
    DPoint q;
    bool inside;
  } cases[] = {{{0, 0}, true},     {{639.9, 479.9}, true}, {{640, 10}, false},
               {{10, 480}, false}, {{-0.1, 10}, false},    {{10, -0.5}, false}};
  for (const Case& c : cases) EXPECT_EQ(OP::InsideViewport(c.q, size), c.inside) << c.q.x << "," << c.q.y;
}

TEST(SetOriginTool, ReadoutInTheViewUnit) {
  struct Case {
    int unit;
    double pixels;
    int extent;
    const char* shown;
  } cases[] = {{kUnitInches, 144, 1000, ">2.000in<"},
               {kUnitPixels, 144.6, 1000, ">145px<"},
               {kUnitPercent, 50, 200, ">25%<"},
               {kUnitMillimetres, 100, 1000, ">35.3mm<"}};
  for (const Case& c : cases) {
    const MeasureUnit* to = &measureUnits[c.unit];
    const double v = c.unit == kUnitPixels ? c.pixels
                                           : ConvertUnits(&measureUnits[kUnitPixels], to, c.extent, c.pixels, 72.0);
    const QString text = OP::Readout(v, v, c.unit);
    EXPECT_EQ(text.count(QString::fromLatin1(c.shown)), 2) << text.toStdString();
  }
}

TEST(MouseInfoPanel, PlacedBesideThePointerAndFlippedBelowNearTheEdge) {
  const QRect screen(0, 0, 1280, 1024);
  const QSize size(100, 40);
  struct Case {
    QPoint g;
    int offset;
    QPoint at;
  } cases[] = {
      {{500, 500}, -10, {510, 465}},                              // above the pointer
      {{1250, 500}, -10, {1178, 505}},                            // pushed left, so below
      {{1250, 1000}, -10, {1178, 965}},                           // pushed left, no room below
      {{10, 10}, 10, {20, 20}},         {{-50, 5}, -10, {2, 2}},  // pushed right and down: stays where it is pushed
  };
  for (const Case& c : cases)
    EXPECT_EQ(OP::PanelPosition(c.g, size, screen, c.offset), c.at) << c.g.x() << "," << c.g.y();
}

}  // namespace
}  // namespace Tavro::DataView
