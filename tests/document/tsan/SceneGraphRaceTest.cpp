// The scene graph edited, invalidated, rebuilt, refocused and destroyed
// while its work thread composes.

#include "document/scenegraph/cSceneGraph.h"
#include "tests/document/ImageViewFixture.h"
#include "tests/document/SceneGraphSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>

namespace Tavro::Test::SG {
namespace {

using namespace Tavro::Document::Detail;

Layer::ptr_t layer(int w, int h, Layer::Point origin, float opacity) {
  return makeRaster(
      makePlane(
          w, h, -1, [](int x, int) { return (x % 97) / 96.0; }, [](int, int y) { return (y % 61) / 60.0; },
          [](int, int) { return 0.3; }, [](int x, int y) { return ((x + 2 * y) % 50) / 49.0; }),
      origin, opacity);
}

// A new version of the document with one tile of a layer changed.
DocumentData::ptr_t edited(const DocumentData::ptr_t& d, uint32_t id, int tile) {
  DocumentData::ptr_t v(d->Clone());
  v->RootForEdit().detach();
  Layer::ptr_t& slot = v->RootForEdit()->FindLayerForEdit(id);
  slot.detach();
  PixelPlane::ptr_t& p = static_cast<RasterLayer*>(slot.get())->PlaneForEdit();
  // The plane is replaced by a new one before the write, so the flipped byte lands in this
  // version's plane object and not in the one the earlier version holds.
  p = PixelPlane::ptr_t(new PixelPlane(*p));
  DataChannel* c = p->writableChannel(2);
  DataChannel::TileReadWrite t(*c, uint32_t(tile) % c->tileCount());
  // Flipping all the bits changes the byte whatever it held, so every edit is a real difference.
  static_cast<uint8_t*>(t.data())[0] ^= 0xFF;
  return v;
}

void spin(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
}

TEST(SceneGraphRace, EditsRebuildsAndDestructionWhileComposing) {
  for (int round = 0; round < 3; ++round) {
    std::vector<DocumentData::ptr_t> versions{makeDocument(1536, 1024, -1)};
    std::vector<uint32_t> ids;
    const uint32_t g = add(*versions[0], makeGroup(combiner(0.9f)));
    for (int i = 0; i < 4; ++i)
      ids.push_back(add(*versions[0], layer(1536 - 100 * i, 1024 - 60 * i, {11 * i, 5 * i}, 0.7f), i == 2 ? g : 0));
    auto graph = std::make_unique<cSceneGraph>(3, true);
    Tavro::Test::ImageViewFixture image(1536, 1024);
    image.show(0, 0, 600, 400);
    graph->SetImageViewport(&image.view);
    graph->Build(versions.back(), 0, std::vector<uint32_t>{ids[3]}, 1);
    graph->Validate(kValidateNowLevel0);
    for (int step = 0; step < 12; ++step) {
      const uint32_t id = ids[std::size_t(step) % ids.size()];
      // There are four ids and four cases, so id follows the case: 1 invalidates ids[1], 2 focuses
      // ids[2] inside the group, 3 updates ids[3], the layer that case 0 edits.
      switch (step % 4) {
      case 0:
        versions.push_back(edited(versions.back(), ids[3], step));
        graph->Build(versions.back(), 0, std::vector<uint32_t>{ids[3]}, 1);
        break;
      case 1: graph->InvalidateNode(id, 0x201C); break;
      case 2: graph->SetFocusLayer(versions.back()->FindLayer(id).get(), false, true); break;
      case 3:
        graph->UpdateNode(id, -2, 0x201C);
        // Steps 3 and 11 zoom to 0.5, step 7 back to 1.0.
        image.zoom(step % 8 == 3 ? 0.5 : 1.0);
        graph->ViewportZoomed(image.view.ImageZoom());
        break;
      }
      graph->Validate(kValidateView);
      // Steps 0, 3, 6 and 9 wait about 1 ms, so the next change can arrive during composing.
      spin(step % 3 == 0 ? 1 : 15);
      if (step == 6) graph->Validate(kValidateNowLevel0);
    }
    // Destroyed while a job may still compose.
    graph->InvalidateNode(ids[0], 0x201C);
    graph->Validate(kValidateView);
    // Waits 0, 3 and 6 ms by round; the first handles no events at all.
    spin(round * 3);
    // The graph was given a pointer to the view, and image, declared later, would be destroyed
    // first at scope end.
    graph.reset();
  }
  SUCCEED();
}

}  // namespace
}  // namespace Tavro::Test::SG
