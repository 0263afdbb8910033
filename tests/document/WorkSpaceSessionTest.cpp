// The sample portrait opened as a document, darkened tile by tile by a
// thread filter on a stand-in window, a second run cancelled from the
// progress strip, and an edit rolled back. The pictures go to
// document-workspace/ in the build tree for review.
#include "document/CreateDocument.h"
#include "document/EvalProgressBar.h"
#include "document/ThreadFilterUI.h"
#include "document/WorkSpace.h"
#include "core/SettingsMap.h"
#include "core/SettingsGroup.h"
#include "storage/ChannelCopy.h"
#include "storage/InterleavedExchange.h"
#include "storage/TileGrid.h"
#include "tests/support/TestSupport.h"
#include "view/ImageWindow.h"

#include "WorkJobOwner.h"
#include "tests/support/Screenshots.h"

#include <QDir>
#include <QImage>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Tavro::Document;
namespace DS = Tavro::DataStorage;
using Tavro::Test::Gate;
using Tavro::Test::waitFor;
using Rect = Tavro::Detail::RectT<int>;

constexpr int kTile = DS::TileGrid::kTileSize;
constexpr int kLayerId = 1;

// Halves the colour channels of the layer, one tile after the other, and
// waits at the gate once half the tiles are done.
class Darken : public Filters::ThreadFilterUI {
public:
  Darken() : ThreadFilterUI(Layer::kRaster) {}

  Gate halfway;
  std::atomic<bool> atHalf{false};
  int results = 0;
  int cancels = 0;

  // StartJob gets the address of a local pointer. PrepareJob copies it before StartJob returns, so
  // nothing refers to the local once Run has ended. The progress widget goes to the window before
  // the job is posted.
  void Run() {
    const Layer::ptr_t& layer = GetWorkSpace()->Document()->FindLayer(kLayerId);
    DS::PixelPlane::ptr_t plane = static_cast<RasterLayer*>(layer.get())->PlaneHolder();
    ImageWindow()->SetProgressWidget(ProgressBar(), 0);
    SetActive(true);
    StartJob(&plane);
  }

protected:
  void PrepareJob(const void* job) override { m_posted = *static_cast<const DS::PixelPlane::ptr_t*>(job); }
  // Moves the posted plane into m_job and empties m_posted, so one post is taken once. If two
  // posts come before the worker looks, the later one has overwritten the earlier and a single job
  // runs.
  bool HasJob() override {
    if (!m_posted) return false;
    m_job = m_posted;
    m_posted.reset();
    return true;
  }
  void DoJob() override {
    // The job halves a copy. The plane in the document keeps its pixels until the slot puts the
    // copy in, so a cancelled run leaves nothing to undo.
    DS::PixelPlane::ptr_t out(new DS::PixelPlane(*m_job));
    const int w = out->width(), h = out->height();
    // Rounds up so that a partial tile at the right or bottom edge counts too: a width of kTile +
    // 1 gives 2 * kTile / kTile = 2 tiles.
    const int tilesX = (w + kTile - 1) / kTile, tilesY = (h + kTile - 1) / kTile;
    Progress().beginSteps(tilesX * tilesY);
    std::vector<uint8_t> buf(kTile * kTile);
    int done = 0;
    for (int ty = 0; ty < tilesY; ++ty)
      for (int tx = 0; tx < tilesX; ++tx) {
        // Edge tiles are clipped to the picture. The buffer is sized for a full tile, and a
        // smaller one is packed into its start with r.width() as the row length.
        const Rect r(tx * kTile, ty * kTile, std::min(w, (tx + 1) * kTile), std::min(h, (ty + 1) * kTile));
        // Ids 2, 3 and 4 are the bits of 0x1C. Channel 13, the alpha, is left alone, so the edited
        // picture must still have alpha 255.
        for (int id : {2, 3, 4}) {
          DS::DataChannel* c = out->writableChannel(id);
          DS::getData(*c, r, buf.data(), r.width());
          for (int i = 0; i < r.width() * r.height(); ++i) buf[i] = uint8_t(buf[i] / 2);
          DS::setData(*c, r, buf.data(), r.width());
        }
        // Counted before the gate, so the bar can reach half while the job is held there.
        Progress().step();
        // Integer division: 16 tiles stop after the 8th, 5 tiles after the 2nd. A picture of one
        // tile gives 0, which the raised counter never equals, so the gate would not be reached.
        if (++done == tilesX * tilesY / 2) {
          atHalf = true;
          halfway.pass();
        }
        // Looked at after the gate, so a cancel made while the job is held takes effect before
        // another tile is touched.
        if (Progress().isCancelled()) {
          SignalToGUI(-3, nullptr);
          return;
        }
      }
    // The slot gets the address of a local pointer and has to use it before this call returns.
    SignalToGUI(-2, &out);
  }

  void SignalFromWorkThread(int tag, const void* userData) override {
    if (tag == -3) {
      ++cancels;
      return;
    }
    if (tag != -2) return;
    // The result goes in as one transaction. The counter is raised after the commit, so a test
    // that sees it change finds the edit in the document and in the history.
    WorkSpace* ws = GetWorkSpace();
    ws->TransactionBegin(QStringLiteral("Darken"), QString(), 10);
    Layer::ptr_t& slot = ws->ChangeLayer(ws->ChangeData(), kLayerId, 0x2000);
    static_cast<RasterLayer*>(slot.get())->SetPlane(*static_cast<const DS::PixelPlane::ptr_t*>(userData));
    ws->TransactionCommit();
    ++results;
  }

private:
  DS::PixelPlane::ptr_t m_posted;  // under the thread mutex
  DS::PixelPlane::ptr_t m_job;
};

// Gives ARGB32, the format the sample is converted to. QImage's comparison includes the format, so
// the pictures can be tested for plain equality.
QImage layerImage(const WorkSpace& ws) {
  const auto& plane = static_cast<RasterLayer*>(ws.Document()->FindLayer(kLayerId).get())->PlaneHolder();
  QImage out(plane->width(), plane->height(), QImage::Format_ARGB32);
  DS::tGetData(*plane, Rect(0, 0, plane->width(), plane->height()), out.bits(), uint32_t(out.bytesPerLine()),
               DS::PixelFormat::qimageFormat());
  return out;
}

QString outPath(const char* name) {
  return QString::fromStdString(Tavro::Test::buildPath(std::string("document-workspace/") + name));
}

TEST(WorkSpaceSession, OpenDarkenCancelRollBack) {
  QDir().mkpath(outPath(""));
  QImage portrait(QString::fromStdString(Tavro::Test::sourcePath("samples/portrait-512.png")));
  ASSERT_FALSE(portrait.isNull());
  portrait = portrait.convertToFormat(QImage::Format_ARGB32);
  DS::PixelPlane::ptr_t plane(new DS::PixelPlane(0x201C, DS::kTypeU8, portrait.width(), portrait.height()));
  DS::tSetData(*plane, Rect(0, 0, portrait.width(), portrait.height()), portrait.constBits(),
               uint32_t(portrait.bytesPerLine()), DS::PixelFormat::qimageFormat());
  plane->removeChannel(13);  // the host image comes without alpha

  WorkSpace ws(3, true);
  Tavro::DataView::ImageWindow window;
  window.resize(520, 80);
  window.show();
  ws.SetImageWindow(&window);
  UndoRedoTree::States states;
  int index = 0;
  Tavro::SettingsMap store;
  Tavro::SettingsGroupRO settings(&store, QString());
  CreateDocument(states, index, plane, portrait, -1, &settings);
  ws.OpenDocument(states, index, QStringLiteral("portrait-512.png"), 1);
  const QImage opened = layerImage(ws);
  ASSERT_TRUE(Tavro::Test::savePicture(opened, outPath("opened.png")));
  EXPECT_EQ(opened, portrait);  // opaque alpha added, colours as loaded

  auto* darken = new Darken;
  WorkSpaceFilter::ptr_t filter(darken);
  ws.SetFilter(filter);
  ASSERT_TRUE(darken->ProgressBar());

  // First run: held at half while the strip is grabbed.
  darken->halfway.close();
  darken->Run();
  ASSERT_TRUE(waitFor([&] { return darken->atHalf.load(); }));
  // The flag is set directly by the worker, while the bar needs events to be processed, so it is
  // waited for separately. It shows 500 at half of the steps.
  ASSERT_TRUE(waitFor([&] { return darken->ProgressBar()->Bar()->value() == 500; }));
  ASSERT_TRUE(darken->ProgressBar()->isVisible());
  ASSERT_TRUE(Tavro::Test::savePicture(darken->ProgressBar()->grab(), outPath("progress-strip.png")));
  darken->halfway.open();
  ASSERT_TRUE(waitFor([&] { return darken->results == 1; }));
  const QImage edited = layerImage(ws);
  ASSERT_TRUE(Tavro::Test::savePicture(edited, outPath("edited.png")));
  EXPECT_EQ(qRed(edited.pixel(100, 100)), qRed(opened.pixel(100, 100)) / 2);
  EXPECT_EQ(qAlpha(edited.pixel(100, 100)), 255);

  // Second run, cancelled from the strip's button while held at half.
  darken->atHalf = false;
  // The flag is cleared before the run starts, or the wait below would end at once on the first
  // run's value.
  darken->halfway.close();
  darken->Run();
  ASSERT_TRUE(waitFor([&] { return darken->atHalf.load(); }));
  // The click does not return until the job has ended, and the job is held at the gate. The gate
  // therefore has to open from within the click, which the timer does because the click pumps
  // events.
  QTimer::singleShot(30, [darken] { darken->halfway.open(); });
  darken->ProgressBar()->CancelButton()->click();  // waits, pumping events, for the job
  EXPECT_EQ(darken->cancels, 1);
  EXPECT_EQ(darken->results, 1);
  EXPECT_EQ(layerImage(ws), edited);

  // An edit rolled back changes nothing.
  ws.TransactionBegin(QStringLiteral("Brighten"), QString(), 0);
  Layer::ptr_t& slot = ws.ChangeLayer(ws.ChangeData(), kLayerId, 0x2000);
  auto* raster = static_cast<RasterLayer*>(slot.get());
  DS::PixelPlane::ptr_t& p = raster->PlaneForEdit();
  // The plane is replaced by a copy before drawing. The white then goes into pixels the committed
  // version does not hold, and dropping the changed version is enough to roll back.
  p = DS::PixelPlane::ptr_t(new DS::PixelPlane(*p));
  const uint8_t white = 255;
  p->writableChannel(2)->fill(Rect(0, 0, 200, 200), &white);
  ws.TransactionRollback();
  const QImage rolledBack = layerImage(ws);
  ASSERT_TRUE(Tavro::Test::savePicture(rolledBack, outPath("rolled-back.png")));
  EXPECT_EQ(rolledBack, edited);

  const auto& root = *ws.History().Working().root;
  // Neither the cancelled run nor the rolled back edit leaves a history entry.
  ASSERT_EQ(root.entries.size(), 2u);
  EXPECT_EQ(root.entries[0].name, QStringLiteral("Open"));
  EXPECT_EQ(root.entries[1].name, QStringLiteral("Darken"));
  ws.SetFilter(WorkSpaceFilter::ptr_t());
}

}  // namespace
