// The workspace on a real image window: the viewport colours saved at attach
// and put back at detach, the black and white backgrounds forced over them,
// colour picking, and the workspace tool slot.
#include "document/CreateDocument.h"
#include "document/ProxyWorkSpaceTool.h"
#include "document/WorkSpace.h"
#include "document/WorkSpaceColorPiker.h"
#include "document/WorkSpaceTool.h"
#include "document/cSceneGraph.h"
#include "core/SettingsGroup.h"
#include "core/SettingsMap.h"
#include "gpu/GPUWidget.h"
#include "storage/DataPyramid.h"
#include "storage/InterleavedExchange.h"
#include "view/ImageWindow.h"

#include <QApplication>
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

bool sameGrid(const FastViewport::sSchemePattern& p, QColor a, QColor b, int size) {
  return p.a == a && p.b == b && p.size == size;
}

class WorkSpaceView : public ::testing::Test {
protected:
  WorkSpaceView() : ws(3, true) {
    window.resize(400, 300);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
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
    sg->viewMode = 2;
    sg->workingChannels = channels | kAlpha;
    sg->alphaDisplay = kind;
    sg->maskDisplay = kind;
  }

  void openImage(const QImage& picture) {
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

  const QColor userMask = QColor(200, 30, 40, 128);
  const QColor userA = QColor(10, 60, 200);
  const QColor userB = QColor(250, 240, 20);
  WorkSpace ws;
  Tavro::DataView::ImageWindow window;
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
  v->SetTransparencyGrid(grid(otherA, otherB, 20));
  EXPECT_TRUE(sameGrid(v->TransparencyGrid(), Qt::white, Qt::white, 64));

  ws.SetImageWindow(nullptr);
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
    v->SetMaskColor(userMask);
    v->SetTransparencyGrid(grid(userA, userB, 12));
    ws.SetImageWindow(&window);
    showAlpha(c.channels, c.kind);
    ws.ApplyViewBackground();
    EXPECT_EQ(ws.ViewBackgroundKind(), c.kind);
    const int g = c.kind == 2 ? 0 : 255;
    const QColor forced(g, g, g, 255);
    if (c.gridForced)
      EXPECT_TRUE(sameGrid(v->TransparencyGrid(), forced, forced, 64));
    else
      EXPECT_TRUE(sameGrid(v->TransparencyGrid(), userA, userB, 12));
    EXPECT_EQ(v->MaskColor(), c.mask);
    EXPECT_EQ(v->IsConnected(&ws.SceneGraph()->singleView), true);

    // The user's new mask colour and grid are saved; forced ones come back.
    const QColor newMask(5, 6, 7, 200);
    v->SetMaskColor(newMask);
    EXPECT_EQ(v->MaskColor(), c.mask == userMask ? newMask : c.mask);
    v->SetTransparencyGrid(grid(Qt::red, Qt::blue, 16));
    EXPECT_EQ(sameGrid(v->TransparencyGrid(), forced, forced, 64), c.userGridForcedBack);

    ws.SetImageWindow(nullptr);
    EXPECT_EQ(v->MaskColor(), newMask);
    EXPECT_TRUE(sameGrid(v->TransparencyGrid(), Qt::red, Qt::blue, 16));
    EXPECT_FALSE(v->IsConnected(&ws.SceneGraph()->singleView));
    EXPECT_FALSE(v->IsConnected(&ws.SceneGraph()->composite));
  }
}

TEST_F(WorkSpaceView, BackToThePlainViewTheUsersColoursReturn) {
  ws.SetImageWindow(&window);
  showAlpha(kGrey, 3);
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
  ws.SetImageWindow(&window);  // nothing: the forced black grid is not saved
  ws.SetImageWindow(nullptr);
  EXPECT_TRUE(sameGrid(v->TransparencyGrid(), userA, userB, 12));
}

TEST_F(WorkSpaceView, PickColorReadsTheShownImageAndGivesAnEmptyColourOffIt) {
  QImage picture(64, 48, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x * 4, y * 5, 255 - x - y));
  openImage(picture);
  ws.SetImageWindow(&window);
  QApplication::processEvents();
  ASSERT_EQ(v->BaseImageSize().width, 64);

  WorkSpaceColorPiker piker(&ws);
  const QPoint origin = window.GPUWidget()->mapToGlobal(QPoint(v->ViewportRect().left, v->ViewportRect().top));
  const auto globalOf = [&](double x, double y) {
    const DPoint p = v->MapImageToViewport(DPoint{x + 0.5, y + 0.5});
    return origin + QPoint(int(p.x), int(p.y));
  };
  for (const QPoint pixel : {QPoint(0, 0), QPoint(10, 20), QPoint(63, 47), QPoint(31, 7)}) {
    SCOPED_TRACE(testing::Message() << pixel.x() << "," << pixel.y());
    const QPoint at = globalOf(pixel.x(), pixel.y());
    ASSERT_TRUE(piker.IsOverImage(at));
    const DS::ColorExchange c = piker.PickColor(at);
    ASSERT_EQ(c.model, 2);
    const QRgb want = picture.pixel(pixel);
    EXPECT_FLOAT_EQ(c.components[0], qRed(want) / 255.0f);
    EXPECT_FLOAT_EQ(c.components[1], qGreen(want) / 255.0f);
    EXPECT_FLOAT_EQ(c.components[2], qBlue(want) / 255.0f);
  }

  const Tavro::GPU::IRect shown = v->MapImageToViewport(Tavro::GPU::IRect(0, 0, 64, 48));
  std::vector<QPoint> off = {window.mapToGlobal(QPoint(-30, -30))};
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
  EXPECT_EQ(piker.PickColor(globalOf(1, 1)).model, 0);
}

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
  WorkSpaceTool::ptr_t held(tool);
  ws.SetTool(held);
  EXPECT_EQ(tool->trace, (Trace{"connect", "attach"}));
  EXPECT_EQ(window.Tool(), static_cast<Tavro::DataView::AbstractTool*>(tool->Proxy()));
  EXPECT_EQ(tool->ToolImageWindow(), &window);
  EXPECT_EQ(tool->GetWorkSpace(), &ws);

  // Detaching the window unhooks the tool; attaching again hooks it back.
  ws.SetImageWindow(nullptr);
  ws.SetImageWindow(&window);
  EXPECT_EQ(tool->trace, (Trace{"connect", "attach", "detach", "attach"}));

  // Another workspace takes it: detached here first, with this one's hooks.
  WorkSpace other(3, false);
  other.SetTool(held);
  EXPECT_EQ(tool->trace, (Trace{"connect", "attach", "detach", "attach", "detach", "disconnect", "connect"}));
  EXPECT_FALSE(ws.Tool());
  EXPECT_EQ(tool->GetWorkSpace(), &other);
  EXPECT_FALSE(window.Tool());

  ws.SetTool(held);
  tool->trace.clear();
  ws.SetFilter(WorkSpaceFilter::ptr_t(new WorkSpaceFilter));
  EXPECT_EQ(tool->trace, (Trace{"detach", "disconnect"}));
  EXPECT_FALSE(ws.Tool());
  EXPECT_FALSE(tool->GetWorkSpace());
  ws.SetFilter(WorkSpaceFilter::ptr_t());
}

}  // namespace
