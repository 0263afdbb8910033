// The workspace's side of the image window: attaching and detaching it, the
// background kinds shown over the user's viewport colours, the
// notifications the window sends back, and the tool slot.
#include "document/WorkSpace.h"

#include "document/LayersBounds.h"
#include "document/layers/LayerGroup.h"

#include "document/ProxyWorkSpaceTool.h"
#include "document/scenegraph/cSceneGraph.h"
#include "gpu/DrawItemWO.h"
#include "gpu/FastViewport.h"
#include "storage/DataPyramid.h"
#include "view/ImageWindow.h"
#include "view/Navigator.h"

#include <QSignalBlocker>

namespace Tavro::Document {

namespace {

using Tavro::GPU::FastViewport;

constexpr int kValidateNow = 2;
constexpr uint32_t kNoBackground = 4;
constexpr int kPlainViewMode = 1;
// The view shows a layer mask: the mask colour is forced, not the grid.
constexpr uint32_t kMaskShownBit = 0x8000;
constexpr int kForcedGridCell = 64;
constexpr int kEffectGrid = 1;
constexpr int kEffectMaskColor = 3;

// The viewport draw mode of the display pyramid for a background kind.
int drawModeOfKind(uint32_t kind) {
  // Kinds 2 and 3 get the same mode as kind 0: their black or white comes from the colours
  // ApplyViewBackground sets on the viewport, not from the draw mode.
  switch (kind) {
  case 0: return 5;
  case 1: return 6;
  case 2: return 5;
  case 3: return 5;
  case 4: return 3;
  case 5: return 4;
  default: return 3;
  }
}

// Kinds 2 and 3 show the image on black or white.
bool forcesGrey(uint32_t kind, int* grey) {
  if (kind != 2 && kind != 3) return false;
  *grey = kind == 2 ? 0 : 255;
  return true;
}

FastViewport::sSchemePattern plainGrid(int grey) {
  FastViewport::sSchemePattern p;
  p.a = p.b = QColor(grey, grey, grey, 255);
  p.size = kForcedGridCell;
  return p;
}

constexpr int32_t kSceneBusyState = 1;
constexpr int kChannelOverlayMode = 3;

int colorChannelCount(uint32_t word) {
  return __builtin_popcount(word & DataStorage::kColourBits);
}

bool shownIn(const FastViewport* v, Tavro::DataStorage::DataPyramid* source) {
  Tavro::GPU::DrawItemWO* item = v->ItemOf(source);
  return item && item->IsVisible();
}

// Someone else's picture (an attached filter's) is the one the viewport
// shows in place of the document's: a validation leaves it there, the
// filter gives the document's back when it leaves.
bool othersPictureShown(const FastViewport* v, Tavro::DataStorage::DataPyramid* composite,
                        Tavro::DataStorage::DataPyramid* single) {
  // The width test keeps an empty viewport from passing for a foreign picture: with both pyramids
  // hidden and a base width of 0 the answer is false, and UpdateViewSources may show the
  // composite.
  return !shownIn(v, composite) && !shownIn(v, single) && v->BaseImageSize().width > 0;
}

}  // namespace

// The old window is let go before m_imageWindow changes, because detachImageWindow works on that
// field. A null window therefore ends as a plain detach, and passing the current window again does
// nothing, so its signals are not connected twice.
void WorkSpace::SetImageWindow(Tavro::DataView::ImageWindow* window) {
  if (window == m_imageWindow) return;
  if (m_imageWindow) detachImageWindow();
  m_imageWindow = window;
  if (!window) return;

  using Tavro::DataView::ImageWindow;
  connect(window, &ImageWindow::EffectSchemeChanged, this, &WorkSpace::ImageWindowEffectSchemeChanged);
  connect(window, &ImageWindow::SetBaseImage, this, &WorkSpace::ImageWindowSetBaseImage);
  connect(window, &ImageWindow::ImageZoomed, this, &WorkSpace::ImageWindowZoomed);
  connect(window, &ImageWindow::ViewportMoved, this, &WorkSpace::ImageWindowMoved);
  connect(window, &ImageWindow::ViewportSized, this, &WorkSpace::ImageWindowSized);

  // The user's colours are read here, before ApplyViewBackground below can force black or white
  // over them; read later, the forced grey would be saved and restored as the user's choice.
  if (FastViewport* v = window->MasterViewport()) {
    m_maskColor = v->MaskColor();
    const FastViewport::sSchemePattern& grid = v->TransparencyGrid();
    m_grid = {grid.a, grid.b, grid.size};
    m_sceneGraph->SetImageViewport(v);
    m_sceneGraph->Validate(kValidateNow);
    v->ConnectDataSource(&m_sceneGraph->composite, DPoint{0, 0}, 0, 1, nullptr, 1.0f);
    if (m_document) {
      UpdateViewChannelSet(true);
      m_sceneGraph->Validate(kValidateNow);
      v->SetSourceChannels(&m_sceneGraph->composite, m_viewChannels, true);
      if (m_sceneGraph->viewMode != kPlainViewMode) ApplyViewBackground();
      UpdateChannelOverlay();
    }
  }
  window->SetNavigator(m_navigator);
  if (m_filter)
    ConnectFilterToWindow(m_filter.get(), window);
  else if (m_tool)
    ConnectToolToWindow(m_tool.get(), window);
  syncResolution();
  std::vector<Tavro::DataView::Guideline> guides;
  LoadGuides(guides);
  window->Assistant()->SetGuidelines(guides);
  PublishLayersBounds(DocumentSelection());
}

// m_imageWindow is cleared only at the end, since restoreViewColors finds the viewport through it.
// The filter or tool is unhooked first, before the workspace disconnects its pyramids from the
// viewport.
void WorkSpace::detachImageWindow() {
  Tavro::DataView::ImageWindow* window = m_imageWindow;
  if (m_filter)
    ConnectFilterToWindow(nullptr, window);
  else if (m_tool)
    ConnectToolToWindow(nullptr, window);
  disconnect(window, nullptr, this, nullptr);
  FastViewport* v = window->MasterViewport();
  if (v) disconnect(v, nullptr, this, nullptr);
  m_backgroundKind = kNoBackground;
  if (v) {
    restoreViewColors();
    if (v->IsConnected(&m_sceneGraph->channelView)) v->DisconnectDataSource(&m_sceneGraph->channelView);
    if (v->IsConnected(&m_sceneGraph->singleView)) v->DisconnectDataSource(&m_sceneGraph->singleView);
    if (v->IsConnected(&m_sceneGraph->composite)) {
      v->DisconnectDataSource(&m_sceneGraph->composite);
      disconnect(this, nullptr, v, nullptr);
    }
  }
  m_sceneGraph->SetImageViewport(nullptr);
  window->SetNavigator(nullptr);
  m_imageWindow = nullptr;
}

// Works with or without an image window: the navigator is remembered here, and SetImageWindow
// passes it on when a window comes later. The old navigator loses the composite, its place in the
// scene graph and the image window before the new one is stored.
void WorkSpace::SetViewWindow(Tavro::DataView::Navigator* navigator) {
  if (navigator == m_navigator) return;
  if (m_navigator) {
    if (FastViewport* v = m_navigator->Viewport()) {
      if (v->IsConnected(&m_sceneGraph->composite)) {
        v->DisconnectDataSource(&m_sceneGraph->composite);
        disconnect(this, nullptr, v, nullptr);
      }
    }
    m_sceneGraph->SetViewViewport(nullptr);
    if (m_imageWindow) m_imageWindow->SetNavigator(nullptr);
  }
  m_navigator = navigator;
  if (!navigator) return;
  if (FastViewport* v = navigator->Viewport()) {
    m_sceneGraph->SetViewViewport(v);
    m_sceneGraph->Validate(kValidateNow);
    v->ConnectDataSource(&m_sceneGraph->composite, DPoint{0, 0}, 0, 1, nullptr, 1.0f);
  }
  if (m_imageWindow) m_imageWindow->SetNavigator(navigator);
}

int WorkSpace::ChannelSetClass(uint32_t word) {
  return DataStorage::colourModelHolding(word);
}

// Decides which channels the main view shows; each set stored here includes alpha and the word's
// extra bits. Colour bits in the word replace the kept set when it is empty, when force is set or
// when the models differ; otherwise the kept colours stay. So a kept RGB set survives a word of
// the same model unless forced. A word without colour bits keeps the set only if the composite has
// that model; failing that, the document's own channels are used.
void WorkSpace::UpdateViewChannelSet(bool force) {
  if (!m_document || m_sceneGraph->state == kSceneBusyState) return;
  const uint32_t w = m_sceneGraph->channelWord;
  const uint32_t c = w & DataStorage::kColourBits;
  const uint32_t e = w & DataStorage::kExtraBits;
  bool sameClass = false;
  if (c) {
    if (m_viewChannels == 0 || force || ChannelSetClass(c) != ChannelSetClass(m_viewChannels)) {
      m_viewChannels = e | c | DataStorage::kAlphaBit;
      return;
    }
  } else {
    const Tavro::DataStorage::DataPyramid& source = m_sceneGraph->composite;
    const uint32_t mask = source.levelCount() > 0 ? source.level(0).channelMask(DataStorage::kIdBits) : 0;
    sameClass = DataStorage::colourModelOf(mask) == ChannelSetClass(m_viewChannels);
  }
  const uint32_t own = m_viewChannels & DataStorage::kColourBits;
  if ((c || sameClass) && own)
    m_viewChannels = e | own | DataStorage::kAlphaBit;
  else
    m_viewChannels = e | (m_document->Channels() & DataStorage::kColourBits) | DataStorage::kAlphaBit;
}

// The pending bit is dropped first, even when there is no viewport to update. Once connected, the
// overlay is only shown or hidden here; detachImageWindow is what disconnects it.
void WorkSpace::UpdateChannelOverlay() {
  m_pendingView &= ~0x2u;
  FastViewport* v = m_imageWindow ? m_imageWindow->MasterViewport() : nullptr;
  if (!v) return;
  Tavro::DataStorage::DataPyramid* overlay = &m_sceneGraph->channelView;
  const bool shown = m_document && m_activeChannel != 0 && m_document->FindChannel(m_activeChannel, false) &&
                     m_sceneGraph->viewMode != kChannelOverlayMode;
  if (shown) {
    if (!v->IsConnected(overlay)) v->ConnectDataSource(overlay, DPoint{0, 0}, m_overlayDrawMode, 1, nullptr, 1.0f);
    v->SetSourceVisible(overlay, true, true);
  } else if (v->IsConnected(overlay)) {
    v->SetSourceVisible(overlay, false, true);
  }
}

void WorkSpace::PublishLayersBounds(const DocumentSelection& omitted) {
  if (!m_imageWindow || !m_document) return;
  LayersBounds bounds;
  bounds.clipToMask = true;
  bounds.omitted = omitted;
  if (const Layer::ptr_t& root = m_document->Root()) root->Accept(bounds);
  // A lone rectangle covering the whole document is dropped: in an 800 by 600 document, a list
  // holding just 0, 0, 800, 600 becomes empty. A list of two or more is left as it is.
  if (bounds.rects.size() == 1) {
    const Tavro::GPU::DRect& r = bounds.rects.front();
    if (r.left == 0 && r.top == 0 && r.right == m_document->Width() && r.bottom == m_document->Height())
      bounds.rects.clear();
  }
  Tavro::DataView::InternalAssistant* assistant = m_imageWindow->Assistant();
  if (bounds.rects.empty() && assistant->SnapRects().empty()) return;
  assistant->SetSnapRects(bounds.rects);
}

// Puts the user's colours saved at attach time back, without telling anyone:
// they were the viewport's own.
void WorkSpace::restoreViewColors() {
  FastViewport* v = m_imageWindow ? m_imageWindow->MasterViewport() : nullptr;
  if (!v) return;
  const QSignalBlocker quiet(v);
  // An invalid colour is skipped, and the grid is put back only when both its colours are valid,
  // so the viewport keeps what it has where nothing was saved.
  if (m_maskColor.isValid()) v->SetMaskColor(m_maskColor);
  if (m_grid.a.isValid() && m_grid.b.isValid()) {
    FastViewport::sSchemePattern grid;
    grid.a = m_grid.a;
    grid.b = m_grid.b;
    grid.size = m_grid.size;
    v->SetTransparencyGrid(grid);
  }
}

Tavro::DataStorage::DataPyramid* WorkSpace::DisplayPyramid(int mode) {
  if (mode >= kValidateNow) m_sceneGraph->Validate(mode);
  return m_sceneGraph->viewMode == kPlainViewMode ? &m_sceneGraph->composite : &m_sceneGraph->singleView;
}

void WorkSpace::ApplyViewBackground() {
  FastViewport* v = m_imageWindow ? m_imageWindow->MasterViewport() : nullptr;
  if (!v) return;
  const uint32_t kind = m_sceneGraph->DisplayKind();
  Tavro::DataStorage::DataPyramid* display = &m_sceneGraph->singleView;
  if (v->IsConnected(display))
    v->SetSourceDrawMode(display, drawModeOfKind(kind), true);
  else
    v->ConnectDataSource(display, DPoint{0, 0}, drawModeOfKind(kind), 1, nullptr, 1.0f);
  m_backgroundKind = kind;
  {
    // Signals are held back because ImageWindowEffectSchemeChanged saves whatever the viewport
    // holds: a report of the forced grey would overwrite the user's colour.
    const QSignalBlocker quiet(v);
    int grey = 0;
    if (forcesGrey(kind, &grey)) {
      if (!(m_sceneGraph->channelWord & kMaskShownBit)) {
        v->SetTransparencyGrid(plainGrid(grey));
        v->SetSourceVisible(display, false, true);
        return;
      }
      v->SetMaskColor(QColor(grey, grey, grey, 255));
    } else {
      restoreViewColors();
    }
  }
  v->SetSourceVisible(display, true, true);
}

void WorkSpace::UpdateViewSources() {
  m_pendingView &= ~0x3u;
  FastViewport* v = m_imageWindow ? m_imageWindow->MasterViewport() : nullptr;
  if (m_sceneGraph->viewMode != kPlainViewMode) {
    if (v) ApplyViewBackground();
    return;
  }
  Tavro::DataStorage::DataPyramid* composite = &m_sceneGraph->composite;
  Tavro::DataStorage::DataPyramid* single = &m_sceneGraph->singleView;
  if (m_navigator) {
    FastViewport* nv = m_navigator->Viewport();
    if (nv && nv->IsConnected(composite) && !othersPictureShown(nv, composite, single))
      nv->SetSourceVisible(composite, true, true);
  }
  if (!v) return;
  if (v->IsConnected(&m_sceneGraph->composite)) {
    m_backgroundKind = kNoBackground;
    restoreViewColors();
    if (!othersPictureShown(v, composite, single)) v->SetSourceVisible(composite, true, true);
  }
  if (v->IsConnected(&m_sceneGraph->composite)) v->SetSourceChannels(&m_sceneGraph->composite, m_viewChannels, true);
  // Hidden after the composite is shown, not before. On leaving single view, othersPictureShown
  // must still find singleView visible; with both pyramids hidden and a base image present it
  // would take the picture for a filter's and leave the composite hidden.
  if (v->IsConnected(&m_sceneGraph->singleView)) v->SetSourceVisible(&m_sceneGraph->singleView, false, true);
  UpdateChannelOverlay();
}

// The user changed the grid or the mask colour: that choice is saved, and a
// forced black or white look is put back over it.
void WorkSpace::ImageWindowEffectSchemeChanged(int effect) {
  FastViewport* v = m_imageWindow ? m_imageWindow->MasterViewport() : nullptr;
  if (!v) return;
  if (effect == kEffectGrid) {
    const FastViewport::sSchemePattern& grid = v->TransparencyGrid();
    m_grid = {grid.a, grid.b, grid.size};
  } else if (effect == kEffectMaskColor) {
    m_maskColor = v->MaskColor();
  }
  int grey = 0;
  // The kind last applied counts here, so once UpdateViewSources has reset it to kNoBackground the
  // user's choice stands as made.
  if (!forcesGrey(m_backgroundKind, &grey)) return;
  const uint32_t word = m_sceneGraph->channelWord;
  const QSignalBlocker quiet(v);
  // With a mask shown only the mask colour is forced again; otherwise only the grid is, and only
  // for a word with exactly one colour bit. With kind 3 and such a word, a new user grid is saved
  // in m_grid and the viewport goes back to grey 255.
  if (word & kMaskShownBit) {
    if (effect == kEffectMaskColor) v->SetMaskColor(QColor(grey, grey, grey, 255));
  } else if ((word & DataStorage::kColourBits) && effect == kEffectGrid && colorChannelCount(word) <= 1) {
    v->SetTransparencyGrid(plainGrid(grey));
  }
}

void WorkSpace::ImageWindowSetBaseImage() {
  if (!m_imageWindow || !m_filter) return;
  const ISize size = m_imageWindow->BaseImageSize();
  m_filter->OnViewportSized(QSize(size.width, size.height));
}

void WorkSpace::ConnectToolToWindow(WorkSpaceTool* tool, Tavro::DataView::ImageWindow* window) {
  if (window) window->SetTool(tool ? tool->Proxy() : nullptr);
}

void WorkSpace::SetTool(const WorkSpaceTool::ptr_t& tool) {
  if (tool == m_tool) return;
  // The previous value is put back at the end, not false, so a call made while an attachment is
  // already under way leaves the flag set.
  const bool wasAttaching = m_attaching;
  m_attaching = true;
  if (m_tool) {
    Detail::ProxyWorkSpaceTool* proxy = m_tool->Proxy();
    // The tool leaves the window first and gets its callback before the link to this workspace is
    // cleared. A tool whose proxy has no window gets no callback here.
    if (proxy->GetWorkSpace() && proxy->window) {
      proxy->window->SetTool(nullptr);
      m_tool->OnDisconnectWorkSpace();
    }
    proxy->SetWorkSpace(nullptr);
  }
  WorkSpaceTool::ptr_t keep = tool;
  m_tool = tool;
  if (m_tool) {
    // A tool serves one workspace at a time. The other workspace must release it before the new
    // link is made: its SetTool sets the proxy's workspace to null, which would otherwise wipe out
    // the link to this one.
    WorkSpace* other = m_tool->Proxy()->GetWorkSpace();
    if (other && other != this) other->SetTool(WorkSpaceTool::ptr_t());
    m_tool->Proxy()->SetWorkSpace(this);
  }
  m_attaching = wasAttaching;
}

void WorkSpace::ImageWindowZoomed(double imageZoom) {
  m_sceneGraph->ViewportZoomed(imageZoom);
}

void WorkSpace::ImageWindowMoved(const DPoint&) {
  m_sceneGraph->ViewportPanned();
}

// A resize is passed on as a pan: the scene graph gets neither the new size nor the new position.
void WorkSpace::ImageWindowSized(const ISize&) {
  m_sceneGraph->ViewportPanned();
}

}  // namespace Tavro::Document
