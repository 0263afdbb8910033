// The text layer: its box, layout resolution, rasterisation into its plane
// and placement through a transform. Text is DejaVu Sans loaded by file and
// is compared with a plain painter render of the same document.
#include "document/layers/ScratchImage.h"
#include "document/layers/TextLayer.h"
#include "document/layers/Unpremultiply.h"
#include "storage/ChannelCopy.h"
#include "storage/QImageConversion.h"

#include <QDir>
#include <QFontDatabase>
#include <QPainter>
#include <QTextDocument>

#include "tests/document/DejaVuFont.h"
#include "tests/document/LayerPictures.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Screenshots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace {

using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document;
using Tavro::DataStorage::PixelPlane;
using Rect = Tavro::Detail::RectT<int>;
using Point = Tavro::Detail::PointT<int>;

using Tavro::Test::dejaVu;

// The font is set by pixel size, which unlike a point size does not follow the resolution, so the
// layout is the same on any layout device. SetDPI overrides it with a point size for that reason.
TextLayer::sDataHolder::ptr_t holderWith(const QString& text, int pixelSize = 24) {
  TextLayer::sDataHolder::ptr_t h(new TextLayer::sDataHolder);
  QFont font(dejaVu());
  font.setPixelSize(pixelSize);
  h->document->setDefaultFont(font);
  h->document->setDocumentMargin(4);
  h->document->setPlainText(text);
  return h;
}

// Reads one pixel of channel 13, the alpha plane, by copying a region one pixel wide and high. The
// pointer from channel(13) is dereferenced unchecked, so the plane must have that channel.
uint8_t alphaAt(const PixelPlane& p, int x, int y) {
  uint8_t v = 0;
  Tavro::DataStorage::getData(*p.channel(13), Rect(x, y, x + 1, y + 1), &v, 1);
  return v;
}

// A default-constructed region goes in as the area; RenderMatchesAPlainPainterRender relies on the
// whole text being drawn with it.
void render(TextLayer::sDataHolder& h, Tavro::Detail::Region* changed = nullptr) {
  Tavro::Detail::Region all;
  TextLayer::PaintContext context;
  h.Render(all, context, changed);
}

// The expectations form a sequence and must keep their order: the request for 10 x 10 still yields
// 2048 x 256 because the one before it had grown the image that far. The new thread starts the
// sequence from a fresh state. With false as the second argument the earlier growth has no effect.
// A request of 3000 is capped at 2048, and small ones get at least 256 x 256.
TEST(ScratchImage, GrowsWithinItsLimits) {
  std::thread([] {
    EXPECT_EQ(ScratchImage(QSize(100, 30), true).size(), QSize(256, 256));
    EXPECT_EQ(ScratchImage(QSize(3000, 40), true).size(), QSize(2048, 256));
    EXPECT_EQ(ScratchImage(QSize(10, 10), true).size(), QSize(2048, 256));
    EXPECT_EQ(ScratchImage(QSize(10, 10), false).size(), QSize(256, 256));
    EXPECT_EQ(ScratchImage(QSize(10, 10), true).format(), QImage::Format_ARGB32_Premultiplied);
  }).join();
}

// Each colour byte becomes c * 255 / a, rounded. For 0x40 under alpha 0x80 that is 64 * 255 / 128
// = 127.5, which gives 0x80, and 0x3F gives 125.5, hence 0x7E. Opaque pixels pass unchanged, and
// alpha 0 gives 0 whatever the colour bytes hold, so there is no division by zero.
TEST(UnpremultiplyPixels, WorkedValues) {
  struct Case {
    uint32_t in, out;
  } cases[] = {{0x80404040u, 0x80808080u},
               {0x803F3F3Fu, 0x807E7E7Eu},
               {0xFF123456u, 0xFF123456u},
               {0x00FFFFFFu, 0u},
               {0x01010000u, 0x01FF0000u}};
  for (const Case& c : cases) {
    // Starts at 1 so that the transparent case, whose result is 0, fails if nothing is written.
    uint32_t out = 1;
    UnpremultiplyPixels(&c.in, &out, 1);
    EXPECT_EQ(out, c.out) << std::hex << c.in;
  }
}

TEST(TextLayer, TextBox) {
  TextLayer::sDataHolder::ptr_t h = holderWith(QStringLiteral("Hello"));
  const QSizeF laid = h->document->size();
  // Without a box size the laid-out size counts, cut down to whole pixels and not rounded.
  EXPECT_EQ(h->TextBox(), QSize(int(laid.width()), int(laid.height())));
  h->boxSize = QSize(100, 50);
  EXPECT_EQ(h->TextBox(), QSize(100, 50));
  // A box with one side at 0 does not count as set: the width comes from the document again, not
  // from the 100, and is capped at 16000.
  h->boxSize = QSize(100, 0);
  h->document->setTextWidth(30000);
  EXPECT_EQ(h->TextBox().width(), 16000);
  TextLayer::sDataHolder empty;
  empty.document->setDocumentMargin(0);
  EXPECT_EQ(empty.TextBox(), QSize(0, 0));
}

// Dots per metre are DPI / 0.0254, rounded: 72 gives 2834.6, so 2835 is the default, and 150 gives
// 5905.5, so 5906.
TEST(TextLayer, SetDPI) {
  TextLayer::sDataHolder h;
  EXPECT_EQ(h.layoutDevice.dotsPerMeterX(), 2835);
  EXPECT_EQ(h.layoutDevice.dotsPerMeterY(), 2835);
  h.SetDPI(300, 150);
  EXPECT_EQ(h.layoutDevice.dotsPerMeterX(), 11811);
  EXPECT_EQ(h.layoutDevice.dotsPerMeterY(), 5906);
  // A point size follows the resolution.
  TextLayer::sDataHolder::ptr_t t = holderWith(QStringLiteral("Size"));
  QFont f(dejaVu());
  f.setPointSize(12);
  t->document->setDefaultFont(f);
  const double at72 = t->document->size().height();
  t->SetDPI(144, 144);
  // Twice the resolution about doubles the line height; the factor 1.5 leaves room for rounded
  // font metrics.
  EXPECT_GT(t->document->size().height(), at72 * 1.5);
}

TEST(TextLayer, EmptyBoxClearsThePlane) {
  TextLayer::sDataHolder h;
  h.document->setDocumentMargin(0);
  h.plane = PixelPlane(0x201C, kTypeU8, 128, 64);
  const uint8_t full = 255;
  // Full alpha beforehand makes a skipped clear visible at (5, 5). The changed region must name
  // the whole old plane, since those pixels have lost their content even though there is no new
  // text.
  h.plane.writableChannel(13)->fill(Rect(0, 0, 128, 64), &full);
  Tavro::Detail::Region changed;
  render(h, &changed);
  EXPECT_EQ(changed.rects(), std::vector<Rect>{Rect(0, 0, 128, 64)});
  EXPECT_EQ(alphaAt(h.plane, 5, 5), 0);
}

// The plane is the box rounded up to a multiple of 64: 450 gives 512, 300 gives 320 and 100 gives
// 128. The second case shows that a plane that is too large shrinks again.
TEST(TextLayer, PlaneSizing) {
  struct Case {
    int before, box, after;
  } cases[] = {{512, 450, 512}, {512, 300, 320}, {0, 100, 128}};
  for (const Case& c : cases) {
    TextLayer::sDataHolder::ptr_t h = holderWith(QStringLiteral("x"));
    h->boxSize = QSize(c.box, c.box);
    if (c.before) h->plane = PixelPlane(0x201C, kTypeU8, c.before, c.before);
    ASSERT_EQ(h->TextBox(), QSize(c.box, c.box));
    render(*h);
    EXPECT_EQ(h->plane.width(), c.after) << c.box;
    EXPECT_EQ(h->plane.height(), c.after) << c.box;
  }
}

// The layer's render against a plain, untiled painter render of the same
// document: coverage may differ by antialiasing only.
TEST(TextLayer, RenderMatchesAPlainPainterRender) {
  TextLayer::sDataHolder::ptr_t h = holderWith(QStringLiteral("Brisel text layer\nsecond line of text"));
  render(*h);
  const QSize box = h->TextBox();
  QImage reference(box, QImage::Format_ARGB32_Premultiplied);
  reference.fill(0);
  {
    QPainter p(&reference);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    h->document->documentLayout()->draw(&p, ctx);
  }
  // Only alpha is compared, summed over the text box; the plane may be larger than the box because
  // of its rounding. With 100000 of ink in the reference, the differences must add up to less than
  // 2000.
  long long diff = 0, ink = 0;
  for (int y = 0; y < box.height(); ++y)
    for (int x = 0; x < box.width(); ++x) {
      const int a = qAlpha(reference.pixel(x, y));
      ink += a;
      diff += std::abs(a - alphaAt(h->plane, x, y));
    }
  EXPECT_GT(ink, 0);
  EXPECT_LT(double(diff), 0.02 * double(ink));
  Tavro::Test::saveLayerPicture(h->plane, QStringLiteral("text-paragraph.png"));
}

TEST(TextLayer, RotatedParagraphKeepsItsInkInsideThePlacedBox) {
  TextLayer::sDataHolder::ptr_t h = holderWith(QStringLiteral("A rotated paragraph\nof two lines"), 28);
  h->angle = 30.0f;
  render(*h);
  const LayerTransform t = h->Placement(Point());
  const QSize box = h->TextBox();
  // The centre of the first glyph row maps into the plane; far corners of
  // the plane outside the rotated box stay transparent.
  EXPECT_GE(h->plane.width(), box.width());
  // The top right corner of the plane lies outside the box once it is turned by 30 degrees.
  EXPECT_EQ(alphaAt(h->plane, h->plane.width() - 1, 0), 0);
  long long ink = 0;
  for (int y = 0; y < h->plane.height(); ++y)
    for (int x = 0; x < h->plane.width(); ++x) ink += alphaAt(h->plane, x, y);
  // Without this check an empty plane would pass the loop below, which tests inked pixels only.
  EXPECT_GT(ink, 0);
  // Ink only where the inverse placement lands inside the text box.
  for (int y = 0; y < h->plane.height(); y += 3)
    for (int x = 0; x < h->plane.width(); x += 3)
      if (alphaAt(h->plane, x, y) > 0) {
        // The pixel centre is mapped back into text coordinates. The slack of 2 on every side
        // allows for antialiased edges.
        const DPoint p = t.inverse.map(x + 0.5, y + 0.5);
        EXPECT_GT(p.x, -2.0);
        EXPECT_LT(p.x, box.width() + 2.0);
        EXPECT_GT(p.y, -2.0);
        EXPECT_LT(p.y, box.height() + 2.0);
      }
  Tavro::Test::saveLayerPicture(h->plane, QStringLiteral("text-rotated-paragraph.png"));
}

// Angles add up, 10 + 30 = 40, and the scale multiplies the stored one, 1 * 2 = 2. The target must
// end up with a holder of its own, or the change would show in the source layer as well.
TEST(TextLayer, TransformData) {
  struct Case {
    float sourceAngle;
    double angle, scaleX;
    float expectedAngle;
    double expectedScaleX;
  } cases[] = {{10.0f, 30.0, 1.0, 40.0f, 1.0}, {0.0f, 0.0, 2.0, 0.0f, 2.0}};
  for (const Case& c : cases) {
    TextLayer source;
    TextLayer::sDataHolder::ptr_t h = holderWith(QStringLiteral("Move me"));
    h->angle = c.sourceAngle;
    source.SetData(h);
    TextLayer target(source);
    LayerTransform t;
    t.angle = float(c.angle);
    t.scale = {c.scaleX, 1.0};
    t.SetSource(Point(0, 0), QSize(200, 100));
    target.TransformData(source, t, QSize(500, 500), nullptr);
    EXPECT_NEAR(target.Data()->angle, c.expectedAngle, 1e-4) << c.angle << " " << c.scaleX;
    EXPECT_NEAR(target.Data()->scaleX, c.expectedScaleX, 1e-9) << c.angle << " " << c.scaleX;
    EXPECT_NE(target.Data().get(), source.Data().get());
    EXPECT_EQ(source.Data()->angle, c.sourceAngle);
  }
  // An identity transform of a layer onto itself changes nothing, so the holder must stay the very
  // same object.
  TextLayer layer;
  layer.SetData(holderWith(QStringLiteral("Still")));
  const auto* before = layer.Data().get();
  layer.TransformData(layer, LayerTransform(), QSize(100, 100), nullptr);
  EXPECT_EQ(layer.Data().get(), before);
}

// Moving shifts the origin by (5, -3) and leaves the flags as they were.
TEST(TextLayer, MoveDataOnlyMovesTheOrigin) {
  TextLayer layer;
  layer.SetData(holderWith(QStringLiteral("x")));
  const uint32_t flags = layer.flags();
  layer.MoveData(Point(5, -3), QSize(), nullptr, 0);
  EXPECT_EQ(layer.dataOrigin(), Point(5, -3));
  EXPECT_EQ(layer.flags(), flags);
}

}  // namespace
