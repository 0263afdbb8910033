// Draw items on a viewport of a shown widget: the base image's offset rule,
// the pyramid level of a zoom, images outside the view, and selection
// outlines of empty and non-empty masks.
#include "ShownViewportTest.h"
#include "ViewportSupport.h"

#include "gpu/FastViewport.h"
#include "gpu/GPUWidget.h"
#include "gpu/SelectionDI.h"
#include "gpu/VirtualImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Tavro::Test {
namespace {

using GPU::DRect;
using GPU::IRect;
using Region = Tavro::Detail::Region;

class ItemFixture : public ShownViewportTest {
protected:
  void SetUp() override {
    ShownViewportTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(win.widget()->MakeCurrent());
  }
  void TearDown() override {
    win.widget()->DoneCurrent();
    ShownViewportTest::TearDown();
  }
};

// Suites named after the draw items.
class VirtualImage : public ItemFixture {};
class SelectionDI : public ItemFixture {};

TEST_F(VirtualImage, BaseTakesNoOffset) {
  auto* a = keep(solidPyramid(64, 64, Qt::red));
  auto* b = keep(solidPyramid(64, 64, Qt::blue));
  MessageLog log;
  GPU::VirtualImage base(&vp, a, {3, 0}, 0, 1.0f);
  GPU::VirtualImage overlay(&vp, b, {3, 0}, 2, 1.0f);
  EXPECT_EQ(base.Offset().x, 0);
  EXPECT_EQ(overlay.Offset().x, 3);
  int critical = 0;
  for (const auto& m : log.messages) critical += m.second == QStringLiteral("At base image, offset not allowed\n");
  EXPECT_EQ(critical, 1);
  overlay.SetDrawMode(0);  // becoming a base drops the offset too
  EXPECT_EQ(overlay.Offset().x, 0);
  EXPECT_EQ(base.Channels(), 0x1Cu);
}

TEST_F(VirtualImage, DrawsTheLevelOfTheZoom) {
  auto* src = keep(solidPyramid(1000, 800, Qt::green));
  vp.ConnectDataSource(src, {0, 0}, 0);
  vp.SetImagePivotScale({500, 400}, {0.3, 0.3}, false);
  auto* item = static_cast<GPU::VirtualImage*>(vp.ItemOf(src));
  Region dirty;
  int requests = 0;
  ASSERT_TRUE(item->TestPaint(&vp, dirty, IRect(0, 0, 100, 100), false, &requests));
  EXPECT_EQ(item->grid.level, 1);
  EXPECT_NEAR(item->grid.scale[0], 0.6, 1e-9);
  // Offsets (100, 70): the view shows image pixels (333.3, 233.3) to
  // (666.7, 566.7), level-1 pixels (166, 116)-(334, 284), nodes 1 to 3 by 0 to 3.
  EXPECT_EQ(item->grid.range, IRect(1, 0, 3, 3));
  EXPECT_EQ(item->drawn, IRect(0, 0, 100, 100));
}

TEST_F(VirtualImage, OutsideTheViewAddsNothing) {
  auto* base = keep(solidPyramid(100, 100, Qt::white));
  auto* far = keep(solidPyramid(20, 20, Qt::red));
  vp.ConnectDataSource(base, {0, 0}, 0);
  vp.ConnectDataSource(far, {500, 500}, 2);
  Region dirty;
  int requests = 0;
  EXPECT_FALSE(vp.ItemOf(far)->TestPaint(&vp, dirty, IRect(0, 0, 100, 100), false, &requests));
  EXPECT_TRUE(dirty.isEmpty());
  EXPECT_FALSE(vp.ItemOf(far)->Intersects(dirty));
}

TEST_F(SelectionDI, OfAnEmptyMaskDrawsNothingAndStaysQuiet) {
  struct Case {
    const char* name;
    int inside;
    bool outline;
  } cases[] = {{"nothing above 127", 127, false}, {"a square above it", 128, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* base = keep(solidPyramid(100, 100, Qt::white));
    auto* mask = keep(
        maskPyramid(100, 100, [&](int x, int y) { return x >= 20 && x < 60 && y >= 30 && y < 50 ? c.inside : 0; }));
    vp.ConnectDataSource(base, {0, 0}, 0);
    vp.ConnectDataSource(mask, {0, 0}, 8);
    auto* sel = static_cast<GPU::SelectionDI*>(vp.ItemOf(mask));
    Region dirty;
    int requests = 0;
    const bool painted = sel->TestPaint(&vp, dirty, IRect(0, 0, 100, 100), false, &requests);
    EXPECT_EQ(painted, c.outline);
    EXPECT_EQ(requests, c.outline ? 1 : 0);
    EXPECT_EQ(sel->Intersects(dirty), c.outline);
    if (c.outline) {
      // The contour runs over the inside pixels of the square's edge.
      EXPECT_EQ(sel->Bounds(), IRect(20, 30, 60, 50));
      EXPECT_EQ(dirty.bounds(), IRect(20, 30, 60, 50));
      const DRect b = vp.SelectionBounds();
      EXPECT_EQ(b, DRect(20, 30, 60, 50));
    } else {
      EXPECT_TRUE(dirty.isEmpty());
      EXPECT_TRUE(vp.SelectionBounds().isEmpty());
    }
    // After the mask goes, the outline's old place is repainted once.
    sel->Invalidate(0);
    vp.SetSourceVisible(mask, false, false);
    Region after;
    EXPECT_EQ(sel->TestPaint(&vp, after, IRect(0, 0, 100, 100), false, &requests), c.outline);
    vp.DisconnectDataSource(mask);
    vp.DisconnectDataSource(base);
  }
}

}  // namespace
}  // namespace Tavro::Test
