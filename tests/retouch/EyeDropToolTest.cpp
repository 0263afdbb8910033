#include "retouch/tools/EyeDropTool.h"
#include "storage/DataPyramid.h"
#include "storage/Region.h"
#include "tests/retouch/ToolTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Screenshots.h"

#include <QAction>
#include <QCryptographicHash>
#include <QMenu>
#include <QDir>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// The ring of the fixture above, checked by eye against its sectors once.
#define RING_PIN "5e614e0fb0d2889f5c21c18499c51463"

namespace {

using Tavro::EyeDropTool;
using Tavro::DataStorage::ColorExchange;
using Tavro::DataStorage::DataPyramid;
using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::PixelFormat;
using Tavro::DataView::Test::Ramp;
using Tavro::DataView::Test::ShownWindow;

constexpr uint32_t kRgba = (1u << 2) | (1u << 3) | (1u << 4) | (1u << 13);
constexpr double kPi = 3.14159265358979323846;

struct Px {
  float r, g, b, a;
};

// A float RGBA image filled rectangle by rectangle.
struct Picture {
  Picture(int w, int h, Px background) : pyramid(kRgba, -3, QSize(w, h), {}) { fill(0, 0, w, h, background); }
  void fill(int x0, int y0, int x1, int y1, Px p) {
    Tavro::Detail::Region region;
    region = DataPyramid::Rect(x0, y0, x1, y1);
    const float px[4] = {p.r, p.g, p.b, p.a};
    pyramid.fill(region, px, PixelFormat(kRgba, kTypeF32));
  }
  DataPyramid pyramid;
};

void SetSize(EyeDropTool& tool, const char* key) {
  tool.setAroundSize(QString::fromLatin1(key));
}

struct Expect {
  double r, g, b, a;
};

void ExpectColour(const ColorExchange& c, Expect e, const char* what) {
  ASSERT_EQ(c.model, 2) << what;
  EXPECT_NEAR(c.components[0], e.r, 1e-6) << what;
  EXPECT_NEAR(c.components[1], e.g, 1e-6) << what;
  EXPECT_NEAR(c.components[2], e.b, 1e-6) << what;
  EXPECT_NEAR(c.components[3], e.a, 1e-6) << what;
}

class EyeDropToolTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { Tavro::Test::EnsureApplication(); }
};

TEST_F(EyeDropToolTest, AreaSampleWeighsColoursByAlpha) {
  // 3 x 3 around (5, 5): one column transparent (skipped), one at alpha 0.5
  // red 1, one opaque red 0.2; one pixel just below 2/255 is skipped too.
  Picture pic(10, 10, {0.2f, 0.4f, 0.6f, 1.0f});
  pic.fill(4, 4, 5, 7, {0.9f, 0.9f, 0.9f, 0.0f});
  pic.fill(5, 4, 6, 7, {1.0f, 0.0f, 0.5f, 0.5f});
  pic.fill(6, 6, 7, 7, {0.7f, 0.7f, 0.7f, 0.0078f});
  EyeDropTool tool;
  SetSize(tool, "s3");
  const double aSum = 3 * 0.5 + 2 * 1.0;
  const Expect e{(3 * 0.5 * 1.0 + 2 * 1.0 * double(0.2f)) / aSum, (2 * 1.0 * double(0.4f)) / aSum,
                 (3 * 0.5 * 0.5 + 2 * double(0.6f)) / aSum, aSum / 9};
  ExpectColour(tool.areaSample(&pic.pyramid, 5, 5), e, "3x3");

  SetSize(tool, "s1");
  ExpectColour(tool.areaSample(&pic.pyramid, 5, 5), {1.0, 0.0, 0.5, 0.5}, "point");
  ExpectColour(tool.areaSample(&pic.pyramid, 4, 5), {0.9, 0.9, 0.9, 0.0}, "point transparent");

  // No counted pixel: alpha 0.
  Picture clear(10, 10, {0.3f, 0.3f, 0.3f, 0.0f});
  SetSize(tool, "s5");
  EXPECT_EQ(tool.areaSample(&clear.pyramid, 5, 5).components[3], 0.0f);
  // No image: opaque grey 136.
  const ColorExchange none = tool.areaSample(nullptr, 5, 5);
  EXPECT_EQ(none.toQColor(), QColor(136, 136, 136));
}

TEST_F(EyeDropToolTest, LargeSampleAtACornerAveragesOnlyTheImagePart) {
  // Left 10 columns 0.1, the rest 0.7, all opaque: 51 x 51 at (0, 0) covers
  // [0, 26) x [0, 26), so 10 of 26 columns are dark.
  Picture pic(60, 40, {0.7f, 0.7f, 0.7f, 1.0f});
  pic.fill(0, 0, 10, 40, {0.1f, 0.1f, 0.1f, 1.0f});
  EyeDropTool tool;
  SetSize(tool, "s51");
  const double v = (10 * double(0.1f) + 16 * double(0.7f)) / 26;
  ExpectColour(tool.areaSample(&pic.pyramid, 0, 0), {v, v, v, 1.0}, "corner");
  // The far corner: [34, 60) x [14, 40) is all light.
  ExpectColour(tool.areaSample(&pic.pyramid, 59, 39), {0.7, 0.7, 0.7, 1.0}, "far corner");
}

TEST_F(EyeDropToolTest, MenuKeysSetSampleSizeAndRing) {
  EyeDropTool tool;
  struct Case {
    const char* key;
    int size;
  } cases[] = {{"s3", 3}, {"s5", 5}, {"s11", 11}, {"s31", 31}, {"s51", 51}, {"s1", 1}, {"bogus", 1}, {"---", 1}};
  for (const Case& c : cases) {
    SetSize(tool, c.key);
    EXPECT_EQ(tool.sampleSize(), c.size) << c.key;
  }
  QStringList texts;
  for (QAction* a : tool.menu()->actions()) texts << (a->isSeparator() ? QString("---") : a->text());
  EXPECT_EQ(texts, (QStringList{"Point Sample", "3 x 3 Average", "5 x 5 Average", "11 x 11 Average", "31 x 31 Average",
                                "51 x 51 Average", "---", "Show Sampling Ring"}));
  QAction* ring = tool.menu()->actions().last();
  ring->setChecked(false);
  ring->trigger();  // toggles back to checked, then the mapper reports it
  EXPECT_TRUE(tool.showRing());
  ring->trigger();
  EXPECT_FALSE(tool.showRing());
}

// The ring's geometry: inner band previous / current / neighbours, outer
// band lighter-darker variants and area averages, lower left empty.
TEST_F(EyeDropToolTest, RingShowsEachSwatchInItsSector) {
  // Current pixel red-ish, its right neighbour green, the rest blue.
  Picture pic(200, 200, {0.0f, 0.0f, 1.0f, 1.0f});
  pic.fill(100, 100, 101, 101, {1.0f, 0.0f, 0.0f, 1.0f});
  EyeDropTool tool;
  tool.sampleRing(&pic.pyramid, 100, 100);
  const QImage ring = tool.ringImage();
  ASSERT_EQ(ring.size(), QSize(125, 125));
  auto at = [&](int x, int y) { return ring.pixelColor(x + 62, y + 62); };
  // Inner upper right: the current colour (a 1 x 1 sample of the red pixel).
  EXPECT_EQ(at(30, -20), QColor(255, 0, 0));
  // Inner upper left: the previous colour, initially opaque grey 136.
  EXPECT_EQ(at(-30, -20), QColor(136, 136, 136));
  // Inner lower right, first sector (just below the right horizontal): neighbour (0, -1), blue.
  EXPECT_EQ(at(40, 2), QColor(0, 0, 255));
  // Outer lower right, first sector: the 3 x 3 average, one red and eight blue.
  const QColor avg3 = at(56, 2);
  EXPECT_NEAR(avg3.redF(), 1.0 / 9, 1.0 / 255);
  EXPECT_NEAR(avg3.blueF(), 8.0 / 9, 1.0 / 255);
  // Outer lower right, last sector: the 101 x 101 average.
  const QColor avg101 = at(3, 56);
  EXPECT_NEAR(avg101.redF(), 1.0 / 10201, 1.0 / 255);
  // Outer upper half: lighter at the right, darker at the left.
  const QColor right = at(56, -1), left = at(-56, -1);
  EXPECT_NEAR(right.lightnessF(), 0.8, 1.5 / 255);
  EXPECT_NEAR(left.lightnessF(), 0.2, 1.5 / 255);
  // Empty: the lower left quarter, the centre and outside the outer edge.
  for (QPoint p : {QPoint(-40, 20), QPoint(0, 0), QPoint(10, 10), QPoint(62, 62)})
    EXPECT_EQ(at(p.x(), p.y()).alpha(), 0) << p.x() << "," << p.y();
  // Every painted pixel lies in 1157 <= r^2 <= 3599 and right of -90 degrees.
  for (int y = -62; y <= 62; ++y)
    for (int x = -62; x <= 62; ++x) {
      const int r2 = x * x + y * y;
      const bool inside = r2 >= 1157 && r2 <= 3599 && std::atan2(double(-y), double(x)) > -kPi / 2;
      EXPECT_EQ(at(x, y).alpha() != 0, inside) << x << "," << y;
    }

  const QString dir = QString::fromStdString(Tavro::Test::buildPath("screenshots"));
  QDir().mkpath(dir);
  ASSERT_TRUE(Tavro::Test::savePicture(ring, dir + "/EyeDropTool-ring.png"));
  const QByteArray bytes(reinterpret_cast<const char*>(ring.constBits()), int(ring.sizeInBytes()));
  EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString(), RING_PIN);
}

TEST_F(EyeDropToolTest, RingOutsideTheImageIsGrey) {
  Picture pic(20, 20, {1.0f, 0.0f, 0.0f, 1.0f});
  EyeDropTool tool;
  tool.sampleRing(&pic.pyramid, -200, -200);
  EXPECT_EQ(tool.currentColor().components[3], 0.0f);
  const QImage ring = tool.ringImage();
  for (QPoint p : {QPoint(30, -20), QPoint(40, 2), QPoint(56, 2), QPoint(56, -1)})
    EXPECT_EQ(ring.pixelColor(p.x() + 62, p.y() + 62), QColor(136, 136, 136)) << p.x() << "," << p.y();
}

// On a shown window: the press goes through the window's input routing.
class EyeDropWindowTest : public EyeDropToolTest {
protected:
  void SetUp() override {
    shown = std::make_unique<ShownWindow>();
    shown->Show(shown->window.MasterViewport(), Ramp(100, 80));
    QApplication::processEvents();
    tool.setSources(&pic.pyramid, nullptr);
    QObject::connect(&tool, &EyeDropTool::colorSelected, [this](QColor c) { colours.push_back(c); });
    shown->window.SetTool(&tool);
  }
  void TearDown() override {
    shown->window.SetTool(nullptr);
    shown.reset();
  }
  QPoint At(int x, int y) {
    auto* vp = shown->window.MasterViewport();
    const DPoint v = vp->MapImageToViewport(DPoint{x + 0.5, y + 0.5});
    return shown->WidgetPos(vp, QPoint(int(std::floor(v.x)), int(std::floor(v.y))));
  }
  Picture pic{100, 80, {0.0f, 0.0f, 0.0f, 0.0f}};
  EyeDropTool tool;
  std::unique_ptr<ShownWindow> shown;
  std::vector<QColor> colours;
};

TEST_F(EyeDropWindowTest, ClickEmitsOpaqueColoursOnly) {
  pic.fill(10, 10, 20, 20, {1.0f, 0.6f, 0.2f, 0.4f});
  QTest::mouseClick(shown->gpu(), Qt::LeftButton, Qt::NoModifier, At(5, 5));
  EXPECT_TRUE(colours.empty());
  QTest::mouseClick(shown->gpu(), Qt::LeftButton, Qt::NoModifier, At(15, 15));
  ASSERT_EQ(colours.size(), 1u);
  EXPECT_EQ(colours[0], QColor::fromRgbF(1.0, 0.6f, 0.2f, 1.0));
}

TEST_F(EyeDropWindowTest, ShiftDragAveragesTheCrossedOpaquePixels) {
  // Row 30: x 10..12 opaque 0.2, x 13..15 transparent, x 16 opaque 0.8.
  pic.fill(10, 30, 13, 31, {0.2f, 0.2f, 0.2f, 1.0f});
  pic.fill(16, 30, 17, 31, {0.8f, 0.8f, 0.8f, 1.0f});
  QTest::mousePress(shown->gpu(), Qt::LeftButton, Qt::ShiftModifier, At(10, 30));
  Tavro::DataView::Test::SendMove(shown->gpu(), At(15, 30), Qt::LeftButton);
  Tavro::DataView::Test::SendMove(shown->gpu(), At(16, 30), Qt::LeftButton);
  QTest::mouseRelease(shown->gpu(), Qt::LeftButton, Qt::ShiftModifier, At(16, 30));
  // Press: 0.2; after the transparent stretch still 0.2; then (3 * 0.2 + 0.8) / 4.
  const double last = (3 * double(0.2f) + double(0.8f)) / 4;
  ASSERT_EQ(colours.size(), 3u);
  EXPECT_NEAR(colours[0].redF(), 0.2, 0.5 / 255);
  EXPECT_EQ(colours[1], colours[0]);
  EXPECT_NEAR(colours[2].redF(), last, 0.5 / 255);
  for (const QColor& c : colours) EXPECT_EQ(c.alpha(), 255);
}

TEST_F(EyeDropWindowTest, ShiftDragOverTransparentPixelsEmitsNothing) {
  QTest::mousePress(shown->gpu(), Qt::LeftButton, Qt::ShiftModifier, At(40, 40));
  Tavro::DataView::Test::SendMove(shown->gpu(), At(50, 45), Qt::LeftButton);
  QTest::mouseRelease(shown->gpu(), Qt::LeftButton, Qt::ShiftModifier, At(55, 45));
  EXPECT_TRUE(colours.empty());
}

TEST_F(EyeDropWindowTest, RingOffShowsTheEyeDropCursorAndHidesTheOverlay) {
  auto* vp = shown->window.MasterViewport();
  QCursor::setPos(shown->gpu()->mapToGlobal(At(30, 30)));
  QApplication::processEvents();
  QAction* ring = tool.menu()->actions().last();
  ring->setChecked(true);
  ring->trigger();  // unchecked: ring off
  ASSERT_FALSE(tool.showRing());
  tool.UpdateCursor(1);
  EXPECT_FALSE(tool.overlay().state & Tavro::GPU::Decoration::kVisible);
  EXPECT_EQ(shown->gpu()->cursor().shape(), Qt::BitmapCursor);
  EXPECT_TRUE(vp->IsConnected(&tool.overlay()));
  shown->window.SetTool(nullptr);
  EXPECT_FALSE(vp->IsConnected(&tool.overlay()));
  shown->window.SetTool(&tool);
}

}  // namespace
