/*
 * Tests where masks and pixel data end up when a layer is moved, cropped or fitted to its
 * document. A channel is stored with an offset in document coordinates, and fitting may enlarge it
 * and move that offset onto a 64-pixel grid while the content stays where it was. The tests
 * therefore check size, offset and single pixels together. Pointer comparisons show whether a
 * buffer was kept or made anew.
 */
#include "document/DocumentData.h"
#include "document/layers/RasterLayer.h"
#include "storage/ChannelCopy.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Tavro::Document;
namespace DS = Tavro::DataStorage;
using Rect = Layer::Rect;
using Point = Layer::Point;

// Reads a single pixel. Rectangles exclude their right and bottom edges, so x to x + 1 is one
// column.
uint8_t at(const DS::DataChannel& c, int x, int y) {
  uint8_t v = 0;
  DS::getData(c, Rect(x, y, x + 1, y + 1), &v, 1);
  return v;
}

// The rectangle is in the channel's own pixels, not the document's. An empty one leaves the
// channel without content.
DS::DataChannel::ptr_t channel8(int w, int h, const Rect& filled, uint8_t value = 255) {
  DS::DataChannel::ptr_t c(new DS::DataChannel(QSize(w, h), DS::kTypeU8));
  if (!filled.isEmpty()) c->fill(filled, &value);
  return c;
}

DocumentData::ptr_t document(int w, int h) {
  DocumentData::ptr_t d(new DocumentData);
  d->SetSize(w, h);
  return d;
}

TEST(Geometry, FitRect) {
  struct Case {
    const char* name;
    Rect content;
    QSize channel;
    Point origin;
    QSize doc;
    bool pinned;
    QSize size;
    Point newOrigin;
    Point copy;
  };
  // In the second row the content's left edge is at -10, which snaps down to -64. The width is
  // then 64 + 300 = 364, and the content is copied to -10 + 64 = 54. In the third, 10 + 50 = 60
  // and 10 + 40 = 50 exceed the document's 30, so the content sets the size.
  const Case cases[] = {
      {"grows to the document", Rect(0, 0, 100, 100), QSize(100, 100), Point(0, 0), QSize(300, 200), false,
       QSize(300, 200), Point(0, 0), Point(0, 0)},
      {"left of the document snaps to -64", Rect(0, 0, 20, 20), QSize(20, 20), Point(-10, 0), QSize(300, 200), false,
       QSize(364, 200), Point(-64, 0), Point(54, 0)},
      {"empty content counts as the channel", Rect(), QSize(50, 40), Point(10, 10), QSize(30, 30), false, QSize(60, 50),
       Point(0, 0), Point(10, 10)},
      {"no document keeps the content's size", Rect(5, 5, 15, 25), QSize(50, 50), Point(100, 100), QSize(0, 0), false,
       QSize(10 + 41, 20 + 41), Point(64, 64), Point(41, 41)},
      {"pinned", Rect(5, 5, 15, 25), QSize(50, 60), Point(7, 3), QSize(300, 200), true, QSize(50, 60), Point(0, 0),
       Point(12, 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With no document, content at 100 + 5 = 105 gets origin 64 and lies 41 pixels in, so the size
    // is 10 + 41 by 20 + 41. Pinned keeps the channel's size and puts the origin at 0.
    const Layer::Fit f = Layer::FitRect(c.content, c.channel, c.origin, c.doc, c.pinned);
    EXPECT_EQ(f.size, c.size);
    EXPECT_EQ(f.origin, c.newOrigin);
    // The copy offset is the content's corner plus the old origin minus the new one; for the
    // pinned row, 5 + 7 - 0 = 12 and 5 + 3 - 0 = 8.
    EXPECT_EQ(f.copyOffset, c.copy);
  }
}

TEST(Geometry, MaskGrowsToDocument) {
  DocumentData::ptr_t doc = document(300, 200);
  RasterLayer::ptr_t layer(new RasterLayer);
  layer->SetMask(channel8(100, 100, Rect(0, 0, 100, 100), 200));
  layer->FitMask(*doc, false);
  ASSERT_TRUE(layer->mask());
  EXPECT_EQ(layer->mask()->size(), QSize(300, 200));
  EXPECT_EQ(layer->maskOffset(), Point(0, 0));
  EXPECT_EQ(at(*layer->mask(), 0, 0), 200);
  EXPECT_EQ(at(*layer->mask(), 99, 99), 200);
  EXPECT_EQ(at(*layer->mask(), 100, 50), 0);
  // The mask is now 300 x 200, but its content rectangle still covers the old area only.
  EXPECT_EQ(layer->MaskRect(), Rect(0, 0, 100, 100));
  EXPECT_FALSE(layer->flags() & Layer::kMaskFitPending);

  // Fitted already: nothing is allocated again.
  const DS::DataChannel* fitted = layer->mask().get();
  layer->FitMask(*doc, false);
  EXPECT_EQ(layer->mask().get(), fitted);
}

TEST(Geometry, MoveMaskShiftThenFit) {
  DocumentData::ptr_t doc = document(300, 200);
  RasterLayer::ptr_t layer(new RasterLayer);
  layer->SetMask(channel8(300, 200, Rect(0, 0, 20, 20)));
  layer->FitMask(*doc, false);
  const DS::DataChannel* before = layer->mask().get();
  // This move changes only the offset and sets the pending flag; the pixels stay in the same
  // buffer until FitMask does the copying.
  layer->MoveMask({-10, 5}, QSize(300, 200), nullptr, 2);
  EXPECT_EQ(layer->maskOffset(), Point(-10, 5));
  EXPECT_TRUE(layer->flags() & Layer::kMaskFitPending);
  EXPECT_EQ(layer->mask().get(), before);

  layer->FitMask(*doc, true);
  EXPECT_EQ(layer->maskOffset(), Point(-64, 0));
  EXPECT_EQ(layer->mask()->size(), QSize(364, 200));
  // The fit changes offset and size but not the place in the document: 54 - 64 = -10 across and 5
  // + 0 = 5 down.
  EXPECT_EQ(layer->MaskPlacement(), Rect(-10, 5, 10, 25));
  EXPECT_EQ(at(*layer->mask(), 54, 5), 255);
  EXPECT_EQ(at(*layer->mask(), 53, 5), 0);
}

TEST(Geometry, CropMakesDocumentSizedMask) {
  RasterLayer::ptr_t layer(new RasterLayer);
  layer->SetMask(channel8(500, 400, Rect(0, 0, 500, 400)));
  layer->SetMaskOffset({-64, -64});
  layer->MoveMask({0, 0}, QSize(300, 200), nullptr, 1);
  EXPECT_EQ(layer->mask()->size(), QSize(300, 200));
  EXPECT_EQ(layer->maskOffset(), Point(0, 0));
  EXPECT_EQ(layer->MaskRect(), Rect(0, 0, 300, 200));
  // The document's last pixel (299, 199) comes from old mask pixel (363, 263), since the offset
  // was -64. That lies inside 500 x 400, so it is filled.
  EXPECT_EQ(at(*layer->mask(), 299, 199), 255);
}

TEST(Geometry, RasterRebuiltInDocumentType) {
  DocumentData::ptr_t doc = document(128, 128);
  RasterLayer::ptr_t layer(new RasterLayer);
  DS::PixelPlane::ptr_t plane(new DS::PixelPlane(0x201C, DS::kTypeU8, 128, 128));
  const uint8_t v = 255;
  plane->writableChannel(13)->fill(Rect(0, 0, 128, 128), &v);
  layer->SetPlane(plane);
  layer->FitMask(*doc, false);
  EXPECT_EQ(layer->PlaneHolder().get(), plane.get());  // nothing to change

  // The size already fits, so the channel type alone must cause the rebuild.
  doc->SetChannelType(DS::kTypeU16);
  layer->FitMask(*doc, false);
  ASSERT_NE(layer->PlaneHolder().get(), plane.get());
  EXPECT_EQ(layer->Plane().channelType(0), DS::kTypeU16);
  EXPECT_EQ(layer->Plane().width(), 128);
  EXPECT_EQ(layer->dataOrigin(), Point(0, 0));
  uint16_t a = 0;
  DS::getData(*layer->Plane().channel(13), Rect(5, 5, 6, 6), &a, 2);
  // Values are scaled to the full range of the new type: 255 in 8 bits becomes 65535 in 16.
  EXPECT_EQ(a, 65535);
  EXPECT_FALSE(layer->flags() & Layer::kDataMoved);
}

TEST(Geometry, ChannelWordRules) {
  DocumentData::ptr_t doc = document(64, 64);  // RGB + alpha: 0x201C
  struct Case {
    uint32_t before;
    bool withMask;
    uint32_t after;
  };
  const Case cases[] = {
      {0x6000, false, 0x2000},                        // alpha and mask bits only: mask follows
      {0x6000, true, 0x6000},  {0x2, false, 0x201C},  // grey on RGB: the document's set
      {0x1C, false, 0x201C},                          // same model: kept, alpha added
      {0x401C, false, 0x201C},                        // mask bit follows the missing mask
      {0x8000, false, 0x201C},                        // another bit without colours: document's set
      {0, false, 0x2000},
  };
  for (const Case& c : cases) {
    RasterLayer layer;
    layer.SetChannels(c.before);
    // The mask has no content, yet its presence alone decides whether bit 0x4000 stays.
    if (c.withMask) layer.SetMask(channel8(64, 64, Rect()));
    layer.FitMask(*doc, false);
    EXPECT_EQ(layer.channels(), c.after) << std::hex << c.before;
  }
}

TEST(Geometry, MoveDataByTileSharesAndByPixelCopies) {
  RasterLayer::ptr_t layer(new RasterLayer);
  DS::PixelPlane::ptr_t plane(new DS::PixelPlane(0x201C, DS::kTypeU8, 128, 128));
  const uint8_t v = 255;
  plane->writableChannel(13)->fill(Rect(0, 0, 128, 128), &v);
  layer->SetPlane(plane);
  // A shift by 64 is one whole tile: the plane grows to 128 + 64 = 192 with its origin at 0, and
  // what passes the document's edge is kept.
  layer->MoveData({64, 0}, QSize(128, 128), nullptr, 0);
  EXPECT_EQ(layer->dataOrigin(), Point(0, 0));
  EXPECT_EQ(layer->Plane().width(), 192);
  EXPECT_EQ(layer->Bounds(), Rect(64, 0, 192, 128));
  // One more pixel is off the grid, so the data is copied and cut to the document: 64 to 192 moves
  // to 65 to 193 and ends at 128.
  layer->MoveData({1, 0}, QSize(128, 128), nullptr, 1);
  EXPECT_EQ(layer->Plane().width(), 128);
  EXPECT_EQ(layer->Bounds(), Rect(65, 0, 128, 128));
}

// The mask is read where it lies in document coordinates, also when its
// offset is off the tile grid.
TEST(Geometry, ApplyMaskToDataAtOffGridOffset) {
  RasterLayer::ptr_t layer(new RasterLayer);
  DS::PixelPlane::ptr_t plane(new DS::PixelPlane(0x201C, DS::kTypeU8, 128, 128));
  const uint8_t v = 255;
  plane->writableChannel(13)->fill(Rect(0, 0, 128, 128), &v);
  layer->SetPlane(plane);
  layer->SetDataOrigin({-64, 0});
  // The filled square is 10 pixels wide and high and has the value 128, so full alpha of 255 turns
  // into 128 under it and into 0 elsewhere.
  layer->SetMask(channel8(200, 200, Rect(47, 74, 57, 84), 128));
  layer->SetMaskOffset({-101, -61});
  // The local plane still holds a reference, so the layer doesn't own its pixels alone when the
  // mask is applied.
  DS::PixelPlane* old = plane.get();
  layer->ApplyMaskToData();
  EXPECT_NE(layer->PlaneHolder().get(), old);       // shared plane copied first
  EXPECT_EQ(at(*plane->channel(13), 15, 15), 255);  // the original is untouched
  const DS::DataChannel& alpha = *layer->Plane().channel(13);
  // Mask pixel (47, 74) lies at document (-54, 13), plane (10, 13).
  EXPECT_EQ(at(alpha, 10, 13), 128);
  // The square covers plane columns 10 to 19 and rows 13 to 22. This is its last pixel; columns 9
  // and 20 lie just outside and must be 0.
  EXPECT_EQ(at(alpha, 19, 22), 128);
  EXPECT_EQ(at(alpha, 9, 13), 0);
  EXPECT_EQ(at(alpha, 20, 22), 0);
  EXPECT_TRUE(layer->flags() & Layer::kBoundsDirty);
  EXPECT_EQ(layer->Bounds(), Rect(10, 13, 20, 23));
}

}  // namespace
