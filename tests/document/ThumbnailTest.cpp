/*
 * Follows a layer's thumbnail from the request to its arrival in several versions of a document.
 * The job is posted for the first version, and an edit then creates a second version before the
 * result can be delivered. The result must reach both copies of the layer, unless the later one
 * already holds a newer thumbnail.
 */
#include "document/WorkSpace.h"
#include "document/layers/RasterLayer.h"
#include "document/scenegraph/ThumbnailThread.h"
#include "document/scenegraph/cSceneGraph.h"

#include "WorkJobOwner.h"

#include <gtest/gtest.h>

namespace {

using namespace Tavro::Document;
namespace DS = Tavro::DataStorage;
using Tavro::Test::waitFor;

DocumentData::ptr_t docWithLayer() {
  DocumentData::ptr_t d(new DocumentData);
  d->SetSize(100, 50);
  RasterLayer::ptr_t r(new RasterLayer);
  r->SetId(1);
  r->SetName(QStringLiteral("L"));
  r->SetPlane(DS::PixelPlane::ptr_t(new DS::PixelPlane(0x201C, DS::kTypeU8, 100, 50)));
  d->RootGroup()->children().push_back(r);
  return d;
}

// A thumbnail made for one version is handed on to the later versions'
// copies of the layer, up to the first that has a newer one.
TEST(Thumbnails, ReachLaterVersionsBySerial) {
  for (bool newerLater : {false, true}) {
    WorkSpace ws(3, true);
    int ready = 0;
    // Counts deliveries of type 0 for layer 1 and ignores any others.
    QObject::connect(&ws, &WorkSpace::ThumbnailReady, [&](int type, int id) { ready += type == 0 && id == 1; });
    ws.OpenDocument({{docWithLayer(), QString()}}, -1, QString(), 1);
    ASSERT_FALSE(ws.SceneGraph()->requests.empty());
    const DocumentData::ptr_t v1 = ws.Document();
    ws.UpdateAfterValidation(v1.get());  // jobs posted; delivery needs this thread

    ws.TransactionBegin(QStringLiteral("edit"), QString(), 0);
    // The change gives the new version its own copy of the layer, so the two thumbnails can
    // differ.
    ws.ChangeLayer(ws.ChangeData(), 1, 0)->SetName(QStringLiteral("M"));
    ws.TransactionCommit();
    Layer* later = ws.Document()->FindLayer(1).get();
    ASSERT_NE(later, v1->FindLayer(1).get());
    if (newerLater) {
      QImage mark(4, 4, QImage::Format_RGB32);
      // The number after the @ makes this thumbnail newer than the one still on its way, which
      // therefore must not replace it.
      later->SetThumbnail(mark, false, QStringLiteral("ShapeCache_1:1:1@999999"));
    }
    ASSERT_TRUE(waitFor([&] { return ready == 1; }));
    const QString key = v1->FindLayer(1)->ThumbnailText(false);
    EXPECT_TRUE(key.startsWith(QStringLiteral("ShapeCache_"))) << key.toStdString();
    EXPECT_EQ(v1->FindLayer(1)->thumbnails().front().size(), QSize(100, 50));
    if (newerLater)
      EXPECT_EQ(later->ThumbnailText(false), QStringLiteral("ShapeCache_1:1:1@999999"));
    else
      EXPECT_EQ(later->ThumbnailText(false), key);
  }
}

}  // namespace
