// The navigator's zoom texts, slider positions and typed zooms.
#include "view/NavigatorZoom.h"

#include <gtest/gtest.h>

namespace Tavro::DataView {
namespace {

TEST(Navigator, TypedZoomReadsAsTenthsOfAPercent) {
  struct Case {
    const char* text;
    bool reads;
    double percent;
  } cases[] = {{"250", true, 250.0},  {"250%", true, 250.0}, {"33.35%", true, 33.4}, {" 75 %", true, 75.0},
               {"12%34", true, 12.0}, {"abc", false, 0},     {"", false, 0},         {"%", false, 0},
               {"nan", false, 0},     {"inf%", false, 0},    {"-inf", false, 0},     {"1e400", false, 0}};
  for (const Case& c : cases) {
    double p = -1;
    EXPECT_EQ(NavigatorZoom::ReadPercent(c.text, QLocale::c(), &p), c.reads) << c.text;
    if (c.reads) {
      EXPECT_DOUBLE_EQ(p, c.percent) << c.text;
    }
  }
}

TEST(Navigator, TypedZoomWithinATenthOfAPercentIsNoChange) {
  struct Case {
    double zoom, percent;
    bool differs;
  } cases[] = {{1.0, 100.0, false}, {1.0, 100.1, true},  {0.334, 33.4, false},
               {0.335, 33.4, true}, {2.5, 250.0, false}, {1.0, 1e300, true}};
  for (const Case& c : cases) EXPECT_EQ(NavigatorZoom::Differs(c.zoom, c.percent), c.differs) << c.zoom;
}

TEST(Navigator, ZoomTextAndSlider) {
  EXPECT_EQ(NavigatorZoom::Text(1.0), "100%");
  EXPECT_EQ(NavigatorZoom::Text(0.333), "33.3%");
  EXPECT_EQ(NavigatorZoom::Text(0.01), "1%");
  EXPECT_EQ(NavigatorZoom::Text(64.0), "6400%");
  EXPECT_EQ(NavigatorZoom::SliderValue(1.0), 80000);
  EXPECT_EQ(NavigatorZoom::SliderValue(0.01), 0);
  EXPECT_EQ(NavigatorZoom::SliderValue(64.0), 160000);
}

}  // namespace
}  // namespace Tavro::DataView
