// The workspace on a real image window: the viewport colours saved at attach
// and put back at detach, the black and white backgrounds forced over them,
// colour picking, and the workspace tool slot.
#include "document/CreateDocument.h"
#include "document/ProxyWorkSpaceTool.h"
#include "document/WorkSpace.h"
#include "document/WorkSpaceColorPiker.h"
#include "document/WorkSpaceFilter.h"
#include "document/WorkSpaceTool.h"
#include "document/scenegraph/cSceneGraph.h"
#include "document/layers/LayerGroup.h"
#include "document/layers/RasterLayer.h"
#include "core/SettingsGroup.h"
#include "core/SettingsMap.h"
#include "gpu/DrawItemWO.h"
#include "gpu/GPUWidget.h"
#include "storage/DataPyramid.h"
#include "storage/InterleavedExchange.h"
#include "view/ImageWindow.h"
#include "view/Navigator.h"

#include <QApplication>
#include <QVariant>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Tavro::Document;
namespace DS = Tavro::DataStorage;
using Tavro::GPU::FastViewport;
using Rect = Tavro::Detail::RectT<int>;

// Bits of a channel word, where bit n stands for channel id n. kRgb covers ids 2, 3 and 4, and
// together with kAlpha it makes the 0x201C used for the planes and documents below.
constexpr uint32_t kGrey = 0x2;
constexpr uint32_t kRgb = 0x1C;
constexpr uint32_t kAlpha = 0x2000;
constexpr uint32_t kMaskTarget = 0x4000;
constexpr uint32_t kMaskShown = 0x8000;

FastViewport::sSchemePattern grid(QColor a, QColor b, int size) {
  FastViewport::sSchemePattern p;
  p.a = a;
  p.b = b;
  p.size = size;
  return p;
}

// False both for a source that is not connected and for one that is connected but hidden. Tests
// that care about the difference ask IsConnected as well.
bool shown(FastViewport* v, DS::DataPyramid* source) {
  Tavro::GPU::DrawItemWO* item = v->ItemOf(source);
  return item && item->IsVisible();
}

bool sameGrid(const FastViewport::sSchemePattern& p, QColor a, QColor b, int size) {
  return p.a == a && p.b == b && p.size == size;
}

// The workspace is declared before the window, so the window is destroyed first. The destructor
// detaches it while both still exist, which also puts the user's colours back.
class WorkSpaceView : public ::testing::Test {
protected:
  WorkSpaceView() : ws(3, true) {
    window.resize(400, 300);
    window.show();
    // An ASSERT cannot be used in a constructor because it returns from the function, so a failure
    // here is recorded and the setup goes on.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    QApplication::processEvents();
    v = window.MasterViewport();
    // The user's own scheme before the workspace sees the window.
    v->SetMaskColor(userMask);
    v->SetTransparencyGrid(grid(userA, userB, 12));
  }
  ~WorkSpaceView() override { ws.SetImageWindow(nullptr); }

  // The scene graph showing a single layer's alpha in the given kind.
  void showAlpha(uint32_t channels, uint32_t kind) {
    Detail::cSceneGraph* sg = ws.SceneGraph();
    // Both display kinds get the same value, so the channel word alone decides whether the alpha
    // or the mask look applies. In these tests mode 1 is the plain composed view and mode 3 the
    // channel view.
    sg->viewMode = 2;
    sg->workingChannels = channels | kAlpha;
    sg->alphaDisplay = kind;
    sg->maskDisplay = kind;
  }

  void openImage(const QImage& picture) {
    // Converted first because the plane is filled from rows in the QImage pixel format. A picture
    // without alpha becomes opaque in the conversion.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    DS::PixelPlane::ptr_t plane(new DS::PixelPlane(0x201C, DS::kTypeU8, argb.width(), argb.height()));
    DS::tSetData(*plane, Rect(0, 0, argb.width(), argb.height()), argb.constBits(), uint32_t(argb.bytesPerLine()),
                 DS::PixelFormat::qimageFormat());
    UndoRedoTree::States states;
    int index = 0;
    Tavro::SettingsMap store;
    Tavro::SettingsGroupRO settings(&store, QString());
    CreateDocument(states, index, plane, argb, -1, &settings);
    ws.OpenDocument(states, index, QStringLiteral("picked"), 1);
  }

  // Half transparent, so it cannot be mistaken for the opaque black or white that gets forced.
  const QColor userMask = QColor(200, 30, 40, 128);
  const QColor userA = QColor(10, 60, 200);
  const QColor userB = QColor(250, 240, 20);
  WorkSpace ws;
  Tavro::DataView::ImageWindow window;
  // Belongs to the window and stays usable after the workspace has let go of the window.
  FastViewport* v = nullptr;
};

TEST_F(WorkSpaceView, AGreyDocumentOnWhiteShowsAPlainWhiteGridThatOutlivesTheUsersChanges) {
  ws.SetImageWindow(&window);
  showAlpha(kGrey, 3);
  ws.ApplyViewBackground();
  EXPECT_EQ(ws.ViewBackgroundKind(), 3u);
  EXPECT_TRUE(sameGrid(v->TransparencyGrid(), QColor(255, 255, 255, 255), QColor(255, 255, 255, 255), 64));
  EXPECT_EQ(v->MaskColor(), userMask);

  // The user picks another grid: it is kept, and the white one shown again.
  const QColor otherA(1, 2, 3), otherB(4, 5, 6);
  // The change is taken as the user's new choice and stored, then the white grid is forced again.
  // Detaching must therefore give back this grid and not the one from the fixture.
  v->SetTransparencyGrid(grid(otherA, otherB, 20));
  EXPECT_TRUE(sameGrid(v->TransparencyGrid(), Qt::white, Qt::white, 64));

  ws.SetImageWindow(nullptr);
  // Kind 4 means that no look is being forced. It is reported after detaching as well as in the
  // plain view.
  EXPECT_EQ(ws.ViewBackgroundKind(), 4u);
  EXPECT_TRUE(sameGrid(v->TransparencyGrid(), otherA, otherB, 20));
  EXPECT_EQ(v->MaskColor(), userMask);
}

TEST_F(WorkSpaceView, ForcedLooksByKindAndChannels) {
  struct Case {
    const char* name;
    uint32_t channels;
    uint32_t kind;
    bool gridForced;
    QColor mask;  // the mask colour shown
    // Tells whether a grid the user sets while the look is forced is at once replaced by the
    // forced one again.
    bool userGridForcedBack;
  };
  const QColor black(0, 0, 0, 255), white(255, 255, 255, 255);
  const Case cases[] = {
      {"grey on black", kGrey, 2, true, userMask, true},
      {"grey on white", kGrey, 3, true, userMask, true},
      // Three colour channels: the grid is forced once, a user's grid stays.
      {"rgb on white", kRgb, 3, true, userMask, false},
      {"mask on black", kGrey | kMaskTarget | kMaskShown, 2, false, black, false},
      {"mask on white", kRgb | kMaskTarget | kMaskShown, 3, false, white, false},
      {"kind 0 keeps the user's", kGrey, 0, false, userMask, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The user's scheme is set again before attaching, because the attach saves whatever the
    // viewport shows at that moment, and the round before has left its own colours there.
    v->SetMaskColor(userMask);
    v->SetTransparencyGrid(grid(userA, userB, 12));
    ws.SetImageWindow(&window);
    showAlpha(c.channels, c.kind);
    ws.ApplyViewBackground();
    EXPECT_EQ(ws.ViewBackgroundKind(), c.kind);
    // Kind 2 is black and kind 3 white. Kind 0 also ends up with white here, but no grid is forced
    // for it, so the colour is only used to check that it does not appear.
    const int g = c.kind == 2 ? 0 : 255;
    const QColor forced(g, g, g, 255);
    if (c.gridForced)
      EXPECT_TRUE(sameGrid(v->TransparencyGrid(), forced, forced, 64));
    else
      EXPECT_TRUE(sameGrid(v->TransparencyGrid(), userA, userB, 12));
    EXPECT_EQ(v->MaskColor(), c.mask);
    // The single-layer view is connected for kind 0 too: the kind chooses the colours, not the
    // source.
    EXPECT_EQ(v->IsConnected(&ws.SceneGraph()->singleView), true);

    // The user's new mask colour and grid are saved; forced ones come back.
    const QColor newMask(5, 6, 7, 200);
    v->SetMaskColor(newMask);
    // Where black or white is forced for the mask, the new colour is stored without being shown.
    // Elsewhere it is shown at once.
    EXPECT_EQ(v->MaskColor(), c.mask == userMask ? newMask : c.mask);
    v->SetTransparencyGrid(grid(Qt::red, Qt::blue, 16));
    // A grey document forces its grid back over the user's. With three colour channels the new red
    // and blue grid stays.
    EXPECT_EQ(sameGrid(v->TransparencyGrid(), forced, forced, 64), c.userGridForcedBack);

    ws.SetImageWindow(nullptr);
    // The user's last choice comes back, even where the forced mask colour kept it from ever being
    // shown.
    EXPECT_EQ(v->MaskColor(), newMask);
    EXPECT_TRUE(sameGrid(v->TransparencyGrid(), Qt::red, Qt::blue, 16));
    EXPECT_FALSE(v->IsConnected(&ws.SceneGraph()->singleView));
    EXPECT_FALSE(v->IsConnected(&ws.SceneGraph()->composite));
  }
}

TEST_F(WorkSpaceView, BackToThePlainViewTheUsersColoursReturn) {
  ws.SetImageWindow(&window);
  showAlpha(kGrey, 3);
  // Updating the sources also applies the background, so the test does not call
  // ApplyViewBackground itself.
  ws.UpdateViewSources();
  EXPECT_EQ(ws.ViewBackgroundKind(), 3u);
  EXPECT_TRUE(sameGrid(v->TransparencyGrid(), Qt::white, Qt::white, 64));

  ws.SceneGraph()->viewMode = 1;
  ws.UpdateViewSources();
  EXPECT_EQ(ws.ViewBackgroundKind(), 4u);
  EXPECT_TRUE(sameGrid(v->TransparencyGrid(), userA, userB, 12));
  EXPECT_EQ(v->MaskColor(), userMask);
  EXPECT_TRUE(v->IsConnected(&ws.SceneGraph()->composite));
}

TEST_F(WorkSpaceView, AttachingTheSameWindowTwiceKeepsTheFirstSavedColours) {
  ws.SetImageWindow(&window);
  EXPECT_TRUE(v->IsConnected(&ws.SceneGraph()->composite));
  showAlpha(kGrey, 2);
  ws.ApplyViewBackground();
  // Saving the colours again here would take the black grid for the user's own, and the detach
  // below would then leave it in the window.
  ws.SetImageWindow(&window);  // nothing: the forced black grid is not saved
  ws.SetImageWindow(nullptr);
  EXPECT_TRUE(sameGrid(v->TransparencyGrid(), userA, userB, 12));
}

TEST_F(WorkSpaceView, PickColorReadsTheShownImageAndGivesAnEmptyColourOffIt) {
  QImage picture(64, 48, QImage::Format_RGB32);
  // The three components change with the position and stay within 0 to 255: the last pixel (63,
  // 47) gives 252, 235 and 145. A pick that lands on a neighbouring pixel gives another colour.
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x * 4, y * 5, 255 - x - y));
  openImage(picture);
  ws.SetImageWindow(&window);
  QApplication::processEvents();
  ASSERT_EQ(v->BaseImageSize().width, 64);
  // The composed image stays the base, drawn with the chosen channels.
  Tavro::GPU::DrawItemWO* composed = v->ItemOf(&ws.SceneGraph()->composite);
  ASSERT_NE(composed, nullptr);
  EXPECT_EQ(composed->DrawMode(), 0);
  EXPECT_EQ(composed->Channels(), 0x201Cu);

  WorkSpaceColorPiker piker(&ws);
  // MapImageToViewport gives points relative to the viewport, while the picker takes global ones.
  // This is the viewport's corner on the screen, which is added to each mapped point.
  const QPoint origin = window.GPUWidget()->mapToGlobal(QPoint(v->ViewportRect().left, v->ViewportRect().top));
  const auto globalOf = [&](double x, double y) {
    // Aims at the middle of the pixel, so that cutting the result to whole numbers does not fall
    // onto the pixel before it.
    const DPoint p = v->MapImageToViewport(DPoint{x + 0.5, y + 0.5});
    return origin + QPoint(int(p.x), int(p.y));
  };
  // The first and the last pixel of the 64 x 48 image are included to test its edges.
  for (const QPoint pixel : {QPoint(0, 0), QPoint(10, 20), QPoint(63, 47), QPoint(31, 7)}) {
    SCOPED_TRACE(testing::Message() << pixel.x() << "," << pixel.y());
    const QPoint at = globalOf(pixel.x(), pixel.y());
    ASSERT_TRUE(piker.IsOverImage(at));
    const DS::ColorExchange c = piker.PickColor(at);
    // Model 2 is RGB with components from 0 to 1; model 0 is the empty colour given off the image.
    ASSERT_EQ(c.model, 2);
    const QRgb want = picture.pixel(pixel);
    EXPECT_FLOAT_EQ(c.components[0], qRed(want) / 255.0f);
    EXPECT_FLOAT_EQ(c.components[1], qGreen(want) / 255.0f);
    EXPECT_FLOAT_EQ(c.components[2], qBlue(want) / 255.0f);
  }

  const Tavro::GPU::IRect shown = v->MapImageToViewport(Tavro::GPU::IRect(0, 0, 64, 48));
  std::vector<QPoint> off = {window.mapToGlobal(QPoint(-30, -30))};
  // The points beside and below the image are added only if the viewport has room there. The first
  // point lies outside the window, so the check for two makes sure that at least one is inside the
  // viewport but off the image.
  if (shown.left > 2) off.push_back(origin + QPoint(shown.left - 2, (shown.top + shown.bottom) / 2));
  if (shown.bottom < v->ViewportRect().height() - 2)
    off.push_back(origin + QPoint((shown.left + shown.right) / 2, shown.bottom + 1));
  ASSERT_GE(off.size(), 2u);  // the small image leaves room around it
  for (const QPoint at : off) {
    EXPECT_FALSE(piker.IsOverImage(at));
    EXPECT_EQ(piker.PickColor(at).model, 0);
  }

  // Picking marks the window busy while it lasts.
  piker.PickingStarted();
  EXPECT_EQ(window.InteractionLock(), 1);
  piker.PickingFinished();
  EXPECT_EQ(window.InteractionLock(), 0);
  ws.SetImageWindow(nullptr);
  // The point lies over the image, but a workspace without a window has nothing to pick from.
  EXPECT_EQ(piker.PickColor(globalOf(1, 1)).model, 0);
}

// Writes down the hooks in the order they are called, so a test can compare the whole sequence and
// also catch a hook called twice.
class RecordingTool : public WorkSpaceTool {
public:
  void OnConnectWorkSpace() override { trace.push_back("connect"); }
  void OnDisconnectWorkSpace() override { trace.push_back("disconnect"); }
  void OnAttachImageWindow() override { trace.push_back("attach"); }
  void OnDetachImageWindow() override { trace.push_back("detach"); }
  std::vector<std::string> trace;
};

TEST_F(WorkSpaceView, TheToolSlotFollowsTheFiltersProtocolAndAFilterEmptiesIt) {
  using Trace = std::vector<std::string>;
  ws.SetTool(WorkSpaceTool::ptr_t());  // empty on empty: nothing
  EXPECT_FALSE(ws.Tool());

  ws.SetImageWindow(&window);
  auto* tool = new RecordingTool;
  // Keeps the tool alive when a workspace gives it up, so the bare pointer can still be read after
  // the slot is emptied.
  WorkSpaceTool::ptr_t held(tool);
  ws.SetTool(held);
  // The workspace is connected first and the window attached second; letting go runs the other way
  // round, detach before disconnect.
  EXPECT_EQ(tool->trace, (Trace{"connect", "attach"}));
  EXPECT_EQ(window.Tool(), static_cast<Tavro::DataView::AbstractTool*>(tool->Proxy()));
  EXPECT_EQ(tool->ToolImageWindow(), &window);
  EXPECT_EQ(tool->GetWorkSpace(), &ws);

  // Detaching the window unhooks the tool; attaching again hooks it back.
  ws.SetImageWindow(nullptr);
  // Only the window hooks run: the tool stays in the slot and connected to the workspace while the
  // window changes.
  ws.SetImageWindow(&window);
  EXPECT_EQ(tool->trace, (Trace{"connect", "attach", "detach", "attach"}));

  // Another workspace takes it: detached here first, with this one's hooks.
  WorkSpace other(3, false);
  // The second workspace has no window, so after being released by the first the tool gets a
  // connect but no attach.
  other.SetTool(held);
  EXPECT_EQ(tool->trace, (Trace{"connect", "attach", "detach", "attach", "detach", "disconnect", "connect"}));
  EXPECT_FALSE(ws.Tool());
  EXPECT_EQ(tool->GetWorkSpace(), &other);
  EXPECT_FALSE(window.Tool());

  ws.SetTool(held);
  tool->trace.clear();
  // A filter and a tool do not stay together: setting the filter detaches and disconnects the tool
  // and leaves the slot empty.
  ws.SetFilter(WorkSpaceFilter::ptr_t(new WorkSpaceFilter));
  EXPECT_EQ(tool->trace, (Trace{"detach", "disconnect"}));
  EXPECT_FALSE(ws.Tool());
  EXPECT_FALSE(tool->GetWorkSpace());
  ws.SetFilter(WorkSpaceFilter::ptr_t());
}

TEST(WorkSpaceChannelSetClass, ClassOfAChannelWord) {
  struct Case {
    uint32_t word;
    int cls;
  };
  // A word has a class only if its colour bits belong to a single group, and part of a group is
  // enough: 0x4 counts like 0x1C. Bits of two groups give 0, as in 0x1E, which is 0x1C with the
  // grey 0x2, or 0x1002, which is 0x1000 with 0x2.
  const Case cases[] = {
      {0x0, 0},   {0x2000, 0},                             // alpha alone is no colour set
      {0x1C, 2},  {0x4, 2},    {0x201C, 2}, {0x1C01C, 2},  // extra channels do not count
      {0xE00, 4}, {0x200, 4},  {0x2, 1},    {0x1000, 5},  {0x1E0, 3}, {0x20, 3}, {0x1FC, 0},  // RGB and CMYK together
      {0x1E, 0},  {0x1002, 0}, {0x1E00, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(WorkSpace::ChannelSetClass(c.word), c.cls) << std::hex << c.word;
}

DocumentData::ptr_t sizedDocument(int w, int h, uint32_t channels) {
  DocumentData::ptr_t d(new DocumentData);
  d->SetSize(w, h);
  d->SetChannels(channels);
  return d;
}

// A raster layer with bounds but no pixels. The bounds are relative to the origin: (0, 0, 20, 10)
// at (30, 40) covers (30, 40, 50, 50) in the document.
Layer::ptr_t boundedRaster(uint32_t id, const Layer::Rect& bounds, const Layer::Point& origin) {
  Layer::ptr_t r(new RasterLayer);
  r->SetId(id);
  r->SetDataOrigin(origin);
  r->SetChannels(0x201C);
  r->SetBounds(bounds, true);
  return r;
}

TEST(WorkSpaceViewChannels, ChoiceFollowsTheWorkingChannelsAndKeepsItsKind) {
  WorkSpace ws(3, false);
  Detail::cSceneGraph* sg = ws.SceneGraph();
  sg->workingChannels = 0x1C;
  ws.UpdateViewChannelSet(true);
  // The working channels are set and the choice is forced, but without a document the set stays 0.
  EXPECT_EQ(ws.ViewChannels(), 0u) << "no document: nothing";

  ws.OpenDocument({{sizedDocument(32, 16, 0x201C), QString()}}, -1, QString(), 1);
  struct Step {
    const char* name;
    uint32_t working;
    int32_t state;
    bool force;
    uint32_t expected;
  };
  // The steps build on each other, since the choice depends on the set shown before. 0x4 is of the
  // same kind as the shown 0x1C, so the second step keeps the colours and drops the extra 0x4000.
  // Forced, the same 0x4 gives 0x2004. In these steps alpha, 0x2000, is part of each result.
  const Step steps[] = {
      {"first choice takes the working set with its extra channels", 0x4000 | 0x1C, 0, false, 0x601C},
      {"one channel of the same kind keeps the shown set", 0x4, 0, false, 0x201C},
      {"forced, the working set is taken", 0x4, 0, true, 0x2004},
      {"another kind replaces it", 0x2, 0, false, 0x2002},
      {"a busy scene graph changes nothing", 0x1C, 1, true, 0x2002},
      // No working colour channels and no composed levels to compare with:
      // the document's own set.
      {"nothing working falls back to the document", 0x10000, 0, false, 0x1201C},
      {"nothing working again: the document's set still", 0, 0, false, 0x201C},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    sg->workingChannels = s.working;
    sg->state = s.state;
    ws.UpdateViewChannelSet(s.force);
    EXPECT_EQ(ws.ViewChannels(), s.expected) << std::hex << ws.ViewChannels();
  }
  // Leaves the scene graph idle again, as the last step's state would be if it had been busy.
  sg->state = 0;
}

class WorkSpaceWindows : public WorkSpaceView {
protected:
  // Runs before the navigator is destroyed, which as a member of this class goes before the
  // workspace in the base. The workspace must let go of it here.
  ~WorkSpaceWindows() override { ws.SetViewWindow(nullptr); }
  // Opens a 32 x 32 RGB document whose active channel is an 8-bit item.
  void openWithActiveChannelItem() {
    DocumentData::ptr_t d = sizedDocument(32, 32, 0x201C);
    ChannelItem::ptr_t item(new ChannelItem);
    item->SetId(7);
    item->SetChannel(DS::DataChannel::ptr_t(new DS::DataChannel(QSize(32, 32), DS::kTypeU8)));
    d->ChannelItems().push_back(item);
    // The document names its active channel by item id, so this has to match the 7 given above.
    d->activeChannel = 7;
    ws.OpenDocument({{d, QString()}}, -1, QString(), 1);
  }
  Tavro::DataView::Navigator navigator;
};

TEST_F(WorkSpaceWindows, TheNavigatorIsSharedWithTheImageWindowAndLetGoOnDetach) {
  FastViewport* nv = navigator.Viewport();
  ASSERT_NE(nv, nullptr);
  Detail::cSceneGraph* sg = ws.SceneGraph();

  // Without an image window the navigator is connected to the scene graph alone. The image window
  // learns of it when it is attached, whichever of the two comes first.
  ws.SetViewWindow(&navigator);
  EXPECT_EQ(ws.GetViewWindow(), &navigator);
  EXPECT_EQ(sg->viewViewport, nv);
  EXPECT_TRUE(nv->IsConnected(&sg->composite));
  EXPECT_EQ(window.GetNavigator(), nullptr) << "no image window yet";

  ws.SetImageWindow(&window);
  EXPECT_EQ(window.GetNavigator(), &navigator);
  ws.SetViewWindow(&navigator);  // the same one: nothing
  EXPECT_TRUE(nv->IsConnected(&sg->composite));

  // Detaching the image window takes the navigator from it, not from us.
  ws.SetImageWindow(nullptr);
  EXPECT_EQ(window.GetNavigator(), nullptr);
  EXPECT_TRUE(nv->IsConnected(&sg->composite));
  ws.SetImageWindow(&window);
  EXPECT_EQ(window.GetNavigator(), &navigator);

  ws.SetViewWindow(nullptr);
  EXPECT_EQ(window.GetNavigator(), nullptr);
  // Letting go clears the scene graph's pointer to the viewport as well as the connection, so the
  // navigator can be destroyed afterwards.
  EXPECT_EQ(sg->viewViewport, nullptr);
  EXPECT_FALSE(nv->IsConnected(&sg->composite));
  EXPECT_TRUE(v->IsConnected(&sg->composite)) << "the image window keeps its own";
}

// A filter that shows a picture of its own in place of the document's.
class OwnPictureFilter : public WorkSpaceFilter {};

TEST_F(WorkSpaceWindows, AnAttachedFiltersPictureStaysShownThroughAValidation) {
  // The navigator counts as shown without a window appearing on the screen.
  navigator.setAttribute(Qt::WA_DontShowOnScreen);
  navigator.show();
  ws.SetViewWindow(&navigator);
  ws.SetImageWindow(&window);
  FastViewport* nv = navigator.Viewport();
  DS::DataPyramid* composite = &ws.SceneGraph()->composite;
  // Its width of 16 shows in BaseImageSize, which tells whose picture the viewport is based on.
  DS::DataPyramid own(DS::PixelPlane(0x201C, DS::kTypeU8, 16, 8));
  WorkSpaceFilter::ptr_t filter(new OwnPictureFilter);
  // The attached filter is what makes the update below leave the sources alone. Without one, the
  // same call shows the composed image again.
  ws.SetFilter(filter);
  for (FastViewport* viewport : {v, nv}) {
    viewport->ConnectDataSource(&own, DPoint{}, 0);
    viewport->SetSourceVisible(&own, true, true);
    ASSERT_FALSE(shown(viewport, composite));
  }
  ws.UpdateViewSources();  // what a validation ends with
  for (FastViewport* viewport : {v, nv}) {
    EXPECT_TRUE(shown(viewport, &own));
    EXPECT_FALSE(shown(viewport, composite));
    EXPECT_EQ(viewport->BaseImageSize().width, 16);
  }
  // The filter takes its picture along when it leaves: the document's is
  // the one shown again.
  ws.SetFilter(WorkSpaceFilter::ptr_t());
  // The picture is a local and is destroyed before the viewports, so it has to be disconnected
  // before the test ends.
  for (FastViewport* viewport : {v, nv}) viewport->DisconnectDataSource(&own);
  ws.UpdateViewSources();
  for (FastViewport* viewport : {v, nv}) EXPECT_TRUE(shown(viewport, composite));
}

TEST_F(WorkSpaceWindows, AttachingWithADocumentDrawsTheChosenChannelsAndTheResolution) {
  DocumentData::ptr_t d = sizedDocument(64, 32, 0x201C);
  d->SetMetaData(MetaData::ptr_t(new MetaData));
  auto& std_ = d->MetaSectionForWrite("/STD");
  // The two values differ, so an exchange of x and y would be noticed.
  std_->SetValue("XResolution", QVariant(300.0));
  std_->SetValue("YResolution", QVariant(150.0));
  std_->SetValue("ResolutionUnit", QVariant(2));
  // A layer, so that the scene graph is not empty.
  RasterLayer::ptr_t layer(new RasterLayer);
  layer->SetId(1);
  layer->SetChannels(0x201C);
  layer->SetPlane(DS::PixelPlane::ptr_t(new DS::PixelPlane(0x201C, DS::kTypeU8, 8, 8)));
  d->RootGroup()->children() = {layer};
  ws.OpenDocument({{d, QString()}}, -1, QString(), 1);
  ws.SceneGraph()->workingChannels = 0x1C;
  // Set to something else before attaching, so that the 300 and 150 read afterwards can only come
  // from the document.
  window.Assistant()->SetResolution(72.0, 72.0);

  ws.SetImageWindow(&window);
  EXPECT_EQ(ws.ViewChannels(), 0x201Cu);
  double x = 0, y = 0;
  window.Assistant()->Resolution(x, y);
  EXPECT_DOUBLE_EQ(x, 300.0);
  EXPECT_DOUBLE_EQ(y, 150.0);

  // Off by no more than the tolerance: left as it is.
  window.Assistant()->SetResolution(300.0 + 1e-7, 150.0);
  ws.SyncResolution();
  window.Assistant()->Resolution(x, y);
  EXPECT_DOUBLE_EQ(x, 300.0 + 1e-7);
  window.Assistant()->SetResolution(299.0, 150.0);
  ws.SyncResolution();
  window.Assistant()->Resolution(x, y);
  EXPECT_DOUBLE_EQ(x, 300.0);
}

TEST_F(WorkSpaceWindows, TheActiveChannelItemIsOverlaidOutsideTheChannelViewMode) {
  openWithActiveChannelItem();
  Detail::cSceneGraph* sg = ws.SceneGraph();
  DS::DataPyramid* overlay = &sg->channelView;

  ws.UpdateChannelOverlay();  // no window: nothing
  ws.SetImageWindow(&window);
  EXPECT_TRUE(v->IsConnected(overlay));
  EXPECT_TRUE(shown(v, overlay));

  // In the channel view mode the overlay stays connected and is only hidden, so leaving the mode
  // just makes it visible again.
  sg->viewMode = 3;
  ws.UpdateChannelOverlay();
  EXPECT_TRUE(v->IsConnected(overlay));
  EXPECT_FALSE(shown(v, overlay));
  sg->viewMode = 1;
  ws.UpdateChannelOverlay();
  EXPECT_TRUE(shown(v, overlay));

  ws.SetImageWindow(nullptr);
  EXPECT_FALSE(v->IsConnected(overlay));
}

TEST_F(WorkSpaceWindows, NoActiveChannelNoOverlay) {
  ws.OpenDocument({{sizedDocument(32, 32, 0x201C), QString()}}, -1, QString(), 1);
  ws.SetImageWindow(&window);
  EXPECT_FALSE(v->IsConnected(&ws.SceneGraph()->channelView));
}

TEST_F(WorkSpaceWindows, LayersBoundsGoToTheAssistantWithoutHiddenOrOmittedOnes) {
  using R = Layer::Rect;
  using P = Layer::Point;
  using DRect = Tavro::GPU::DRect;
  DocumentData::ptr_t d = sizedDocument(100, 80, 0x201C);
  Layer::ptr_t full = boundedRaster(1, R(0, 0, 100, 80), P(0, 0));
  Layer::ptr_t moved = boundedRaster(2, R(0, 0, 20, 10), P(30, 40));
  Layer::ptr_t hidden = boundedRaster(3, R(0, 0, 5, 5), P(0, 0));
  // Taken out of the bounds by its flag alone; its rectangle is not empty.
  hidden->SetFlags(hidden->flags() & ~Layer::kVisible);
  Layer::ptr_t inner = boundedRaster(5, R(1, 2, 11, 12), P(0, 0));
  LayerGroup::ptr_t g(new LayerGroup);
  g->SetId(4);
  g->children() = {inner};
  g->SetChannels(0x201C);
  // The group has bounds of its own, equal to those of its one child. The rectangle (1, 2, 11, 12)
  // is therefore expected twice, the group's before the child's.
  g->SetBounds(R(1, 2, 11, 12), true);
  Layer::ptr_t empty = boundedRaster(6, R(), P(3, 3));
  d->RootGroup()->children() = {full, moved, hidden, g, empty};
  ws.OpenDocument({{d, QString()}}, -1, QString(), 1);

  ws.SetImageWindow(&window);  // publishes with nothing omitted
  Tavro::DataView::InternalAssistant* a = window.Assistant();
  // The hidden layer 3 and layer 6 with its empty rectangle give nothing. The rest comes in layer
  // order.
  const std::vector<DRect> all = {DRect(0, 0, 100, 80), DRect(30, 40, 50, 50), DRect(1, 2, 11, 12),
                                  DRect(1, 2, 11, 12)};
  EXPECT_EQ(a->SnapRects(), all);

  DocumentSelection omitted;
  // Omitting group 4 also omits layer 5 inside it, and layer 1 is named directly, so only layer 2
  // is left.
  omitted.layerIds = {4, 1};  // the group goes with its layer
  ws.PublishLayersBounds(omitted);
  EXPECT_EQ(a->SnapRects(), (std::vector<DRect>{DRect(30, 40, 50, 50)}));

  // The whole document alone is no bound to snap to.
  omitted.layerIds = {2, 4};
  ws.PublishLayersBounds(omitted);
  EXPECT_TRUE(a->SnapRects().empty());
}

TEST_F(WorkSpaceWindows, ALayerIsClippedToItsMask) {
  using R = Layer::Rect;
  DocumentData::ptr_t d = sizedDocument(100, 80, 0x201C);
  Layer::ptr_t layer = boundedRaster(1, R(0, 0, 40, 40), Layer::Point(10, 10));
  layer->SetMask(DS::DataChannel::ptr_t(new DS::DataChannel(QSize(100, 80), DS::kTypeU8)));
  layer->SetMaskOffset(Layer::Point(5, 0));
  layer->SetMaskRect(R(0, 0, 20, 30), true);
  d->RootGroup()->children() = {layer};
  ws.OpenDocument({{d, QString()}}, -1, QString(), 1);
  ws.SetImageWindow(&window);
  // The layer covers (10, 10, 50, 50). The mask rectangle moved by its offset is (5, 0, 25, 30),
  // and the part common to both is (10, 10, 25, 30).
  EXPECT_EQ(window.Assistant()->SnapRects(), (std::vector<Tavro::GPU::DRect>{Tavro::GPU::DRect(10, 10, 25, 30)}));
}

// The view follows the document without being asked: the layers' bounds
// after opening and after every history step, the channel set chosen again
// with force, and the view updated at once or after the scene graph's next
// validation.
TEST_F(WorkSpaceWindows, LayersBoundsFollowOpeningAndTheHistory) {
  using R = Layer::Rect;
  using P = Layer::Point;
  using DRect = Tavro::GPU::DRect;
  // Attached before the document is opened, so the bounds have to come from the opening itself and
  // not from the attach.
  ws.SetImageWindow(&window);
  Tavro::DataView::InternalAssistant* a = window.Assistant();
  DocumentData::ptr_t d = sizedDocument(100, 80, 0x201C);
  d->RootGroup()->children() = {boundedRaster(1, R(0, 0, 20, 10), P(30, 40))};
  ws.OpenDocument({{d, QString()}}, -1, QString(), 1);
  ASSERT_EQ(a->SnapRects(), (std::vector<DRect>{DRect(30, 40, 50, 50)})) << "not published on opening";

  // The step is made inside a group so that dropping the group can take the history back to the
  // opened version.
  const int group = ws.CreateIsolationGroup(QStringLiteral("move"), QString(), "test", 0);
  ws.TransactionBegin(QStringLiteral("move"), QString(), 0);
  DocumentData::ptr_t& doc = ws.ChangeData();
  Layer::ptr_t& slot = ws.ChangeLayer(doc, 1, 0);
  ASSERT_TRUE(slot);
  slot->SetDataOrigin(P(5, 6));
  slot->SetBounds(R(0, 0, 20, 10), true);
  ws.TransactionCommit();
  // The same bounds at the new origin (5, 6): 0 + 5, 0 + 6, 20 + 5 and 10 + 6.
  EXPECT_EQ(a->SnapRects(), (std::vector<DRect>{DRect(5, 6, 25, 16)})) << "not published after the step";

  // Dropping the group takes the history back: the old place again.
  ws.EndIsolationGroup(group, false);
  EXPECT_EQ(a->SnapRects(), (std::vector<DRect>{DRect(30, 40, 50, 50)})) << "not published after going back";
}

TEST_F(WorkSpaceWindows, ViewBitsRefreshTheViewNowOrAfterTheNextValidation) {
  openWithActiveChannelItem();
  ws.SetImageWindow(&window);
  Detail::cSceneGraph* sg = ws.SceneGraph();
  DS::DataPyramid* overlay = &sg->channelView;
  const int32_t idle = Detail::cSceneGraph::kIdle;
  ASSERT_TRUE(shown(v, overlay));
  // The state is set by hand here and below, so the test decides whether an update may run at once
  // or has to wait.
  sg->state = idle;

  // Idle: the overlay follows the channel view mode at once.
  sg->viewMode = 3;
  // The mode was changed directly in the scene graph, which the view does not notice. Bit 0x8 is
  // what makes the overlay follow it.
  ws.NotifyChanges(0x8 | WorkSpace::kPublishNow);
  EXPECT_FALSE(shown(v, overlay)) << "the overlay bit did not update an idle view";
  sg->viewMode = 1;

  // Busy: the overlay waits for the validation, which then shows it.
  sg->state = 1;
  // The mode is back to 1, but with the scene graph busy the overlay stays hidden as the last
  // update left it, and the request is kept.
  ws.NotifyChanges(0x8 | WorkSpace::kPublishNow);
  EXPECT_FALSE(shown(v, overlay));
  sg->state = idle;
  // Called by the test in place of the scene graph. It carries out the update that was kept while
  // the state was busy.
  ws.SG_Validated(ws.Document().get());
  EXPECT_TRUE(shown(v, overlay)) << "the validation dropped the pending overlay update";

  // The view-source bit chooses the channel set again, forced.
  sg->workingChannels = 0x4;
  // 0x4 is of the same kind as the shown 0x201C and would be ignored in an unforced choice.
  // Getting 0x2004 shows that the choice was forced.
  ws.NotifyChanges(0x4 | WorkSpace::kPublishNow);
  EXPECT_EQ(ws.ViewChannels(), 0x2004u) << std::hex << ws.ViewChannels();
  sg->workingChannels = 0x1C;
  ws.NotifyChanges(0x4 | WorkSpace::kPublishNow);
  EXPECT_EQ(ws.ViewChannels(), 0x201Cu) << std::hex << ws.ViewChannels();
}

}  // namespace
