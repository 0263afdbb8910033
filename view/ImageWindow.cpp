/*
 * Ties a drawing widget, its viewports, the scroll bars, the split layout and a navigator to the
 * tools and the filter working on the image. Input arrives through an event filter on the
 * application: hovering picks the active viewport, then the temporary tool gets the event if one
 * runs, else the main tool. View changes come back from the multi viewport as signals, go to tools
 * and filter at once, and are summed up later by one deferred update. Masks of held and added
 * buttons keep the main tool's picture of the input consistent across a temporary tool.
 */
#include "view/ImageWindow.h"

#include "gpu/GPUWidget.h"
#include "gpu/Zoom.h"
#include "gui/TavroStyledPushBTab.h"
#include "view/AbstractFilter.h"
#include "view/AbstractTool.h"
#include "view/ImageWindowLayout.h"
#include "view/MoveTool.h"
#include "view/MultiViewport.h"
#include "view/Navigator.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDateTime>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTabletEvent>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace Tavro::DataView {
namespace {

// Non-zero while the progress widget is being placed from the filter, so
// that the moves and resizes this causes are not handled again.
int progressGuard = 0;
// The widget whose cursor was last refreshed while popups are open.
QWidget* lastCursorWidget = nullptr;

// Property set on the progress widget when hiding the window hides it too; a later Show of the
// window looks for it before showing the widget again.
constexpr char kReshow[] = "ReshowProgress";
// While the progress widget has this property, its own Resize and Show events place it anew, as a
// LayoutRequest does. The name is matched as text, so the spelling must stay the same as where it
// is set.
constexpr char kRefresh[] = "RefreshGeomety";

// The device is not set here: eventFilter fills it in when a tablet comes into proximity and
// clears it when it leaves. TabletMatch hands this record out only while the device is non-zero
// and no recorded tablet event fits.
TabletInfo ProximityDefault() {
  TabletInfo t;
  t.z = 0;
  t.pressure = 1.0f;
  t.tangentialPressure = 0.0f;
  t.xTilt = 60;
  t.yTilt = 0;
  t.rotation = 360.0f;
  return t;
}

// Zero for any other key, which Key tests first so that ordinary keys skip the bookkeeping of held
// and added modifiers.
uint32_t ModifierBit(int key) {
  switch (key) {
  case Qt::Key_Shift: return Qt::ShiftModifier;
  case Qt::Key_Control: return Qt::ControlModifier;
  case Qt::Key_Meta: return Qt::MetaModifier;
  case Qt::Key_Alt: return Qt::AltModifier;
  case Qt::Key_NumLock: return Qt::KeypadModifier;
  default: return 0;
  }
}

// Used for both Show and Hide, so that the popup count goes up and down by the same rule. A child
// widget does not count, and an object that is no widget is refused by the cast.
bool IsPopupOrTool(QObject* o) {
  auto* w = qobject_cast<QWidget*>(o);
  if (!w || !w->isWindow()) return false;
  const Qt::WindowType type = w->windowType();
  return type == Qt::Popup || type == Qt::Tool;
}

}  // namespace

constexpr int ImageWindow::kDividerChoices[5];

// A system clock set before 1970 would give a negative time, which is held at 0.
qint64 EventTime() {
  const qint64 ms = QDateTime::currentMSecsSinceEpoch();
  return ms < 0 ? 0 : ms;
}

void ImageWindow::SetEventClock(EventClock clock) {
  m_eventClock = std::move(clock);
}

// Tablet records are stamped and later compared through this one function, so an installed clock
// replaces both sides of the comparison as well as the times handed to the tools.
qint64 ImageWindow::Now() const {
  return m_eventClock ? m_eventClock() : EventTime();
}

// The order of construction matters: the layout is built around the multi viewport, the tab group
// needs the layout's buttons, and the scroll bars get their first range before their signals are
// connected. The application's event filter comes last, when the members it reads exist.
ImageWindow::ImageWindow(QWidget* parent) : QFrame(parent), m_tabletTrack(new TabletTrack) {
  qRegisterMetaType<DPoint>("DPoint");
  qRegisterMetaType<ISize>("ISize");
  // Registered under both spellings, because string-based connections and queued calls look a type
  // up by the text of its name.
  qRegisterMetaType<ISize>("Tavro::DataView::ISize");
  m_defaultTablet = ProximityDefault();
  setObjectName("ImageWindow");

  auto* gpu = new Tavro::GPU::GPUWidget(this);
  // Double-buffered, so that a frame changed in a few places (the moving
  // stripes of an outline) goes to the screen there alone.
  gpu->format.doubleBuffer = true;
  gpu->setObjectName("ImageWindowGPU");

  m_multiViewport = new MultiViewport;
  m_multiViewport->setObjectName("ImageWindowMuliViewport");
  m_multiViewport->SetGPUWidget(gpu);

  auto* master = new FastViewport;
  master->setObjectName("ImageWindowMasterViewport");
  master->show();
  m_multiViewport->SetViewport(MultiViewport::kMaster, master);

  m_layout = new ImageWindowLayout(this, m_multiViewport);
  m_moveTool = new MoveTool;
  // The space key borrows the move tool: SpaceKey starts whatever m_spaceTool points to, while
  // m_moveTool is the pointer that owns the object and is deleted in the destructor.
  m_spaceTool = m_moveTool;
  m_assistant = new InternalAssistant(this);
  m_layout->SetAssistant(m_assistant);

  setAutoFillBackground(true);
  setAttribute(Qt::WA_MouseTracking);
  setFocusPolicy(Qt::WheelFocus);
  // Focus given to this frame goes on to the drawing widget, whose key events are the ones Key
  // handles.
  setFocusProxy(gpu);
  gpu->setFocus(Qt::OtherFocusReason);
  gpu->setAttribute(Qt::WA_MouseTracking);

  m_tabGroup = new QButtonGroup(this);
  m_tabGroup->addButton(m_layout->TabButton(1), 1);
  m_tabGroup->addButton(m_layout->TabButton(0), 0);
  m_layout->Retranslate();
  connect(m_tabGroup, SIGNAL(buttonClicked(int)), this, SLOT(onTabClicked(int)));

  UpdateScrolls();

  connect(gpu, SIGNAL(ResizeGPU(int, int)), this, SLOT(OnResizeGPU()));
  QScrollBar* h = m_layout->HorizontalScrollBar();
  QScrollBar* v = m_layout->VerticalScrollBar();
  connect(h, SIGNAL(valueChanged(int)), this, SLOT(UpdateViewportX()));
  connect(h, SIGNAL(sliderPressed()), this, SLOT(BeginDragScrolls()));
  connect(h, SIGNAL(sliderReleased()), this, SLOT(EndDragScrolls()));
  connect(v, SIGNAL(valueChanged(int)), this, SLOT(UpdateViewportY()));
  connect(v, SIGNAL(sliderPressed()), this, SLOT(BeginDragScrolls()));
  connect(v, SIGNAL(sliderReleased()), this, SLOT(EndDragScrolls()));
  connect(m_multiViewport, &MultiViewport::SetBaseImage, this, &ImageWindow::OnSetBaseImage);
  connect(m_multiViewport, &MultiViewport::ImageZoomed, this, &ImageWindow::OnImageZoomed);
  connect(m_multiViewport, &MultiViewport::ViewportSized, this, &ImageWindow::OnViewportSized);
  connect(m_multiViewport, &MultiViewport::ViewportMoved, this, &ImageWindow::OnViewportMoved);
  connect(m_multiViewport, &MultiViewport::EffectSchemeChanged, this, &ImageWindow::EffectSchemeChanged);

  if (QCoreApplication* app = QCoreApplication::instance()) {
    // The filter sits on the application rather than on the drawing widget, since popups, tool
    // windows, the navigator and the top-level window around the progress widget have to be
    // watched as well.
    app->installEventFilter(this);
    // The signal is looked up by name first, because a plain QApplication does not have it and the
    // connection would only fail with a warning.
    if (app->metaObject()->indexOfSignal("languageChanged(QString)") >= 0)
      connect(app, SIGNAL(languageChanged(const QString&)), this, SLOT(Retranslate()));
  }
}

// Takes things down from the outside in: the timer, the assistant, the navigator, the move tool
// and last the viewports they refer to. The layout is told that the assistant is gone, and
// SetNavigator(nullptr) cuts the connections and the navigator's link to the multi viewport while
// both still exist.
ImageWindow::~ImageWindow() {
  if (m_deferredTimer) killTimer(m_deferredTimer);
  m_deferredTimer = 0;
  delete m_assistant;
  m_assistant = nullptr;
  m_layout->SetAssistant(nullptr);
  SetNavigator(nullptr);
  // The move tool may still be running because space is held; it has to detach before it is
  // deleted, and the temporary pointer must not outlive it.
  if (m_temporaryActive && m_temporaryTool == m_moveTool) {
    m_moveTool->Detach();
    m_temporaryActive = false;
    m_temporaryTool = nullptr;
  }
  m_spaceTool = nullptr;
  delete m_moveTool;
  m_moveTool = nullptr;
  // The member is cleared before the delete, so that a call coming in while the viewports go finds
  // null: the accessors answer with their empty values and eventFilter returns at once.
  MultiViewport* viewports = m_multiViewport;
  m_multiViewport = nullptr;
  delete viewports;
  delete m_tabletTrack;
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

// ---- access -------------------------------------------------------------

Tavro::GPU::GPUWidget* ImageWindow::GPUWidget() const {
  return m_multiViewport ? m_multiViewport->GPUWidget() : nullptr;
}

FastViewport* ImageWindow::MasterViewport() const {
  return Viewport(MultiViewport::kMaster);
}
FastViewport* ImageWindow::SlaveViewport() const {
  return Viewport(MultiViewport::kSlave);
}
FastViewport* ImageWindow::Viewport(int index) const {
  return m_multiViewport ? m_multiViewport->Viewport(index) : nullptr;
}

// Only in split mode 1 does the tab index choose the viewport; in the other modes the answer is
// the master, whatever index the layout holds.
FastViewport* ImageWindow::TabViewport() const {
  if (SplitMode() == 1) return Viewport(SplitTabbedIndex());
  return MasterViewport();
}

int ImageWindow::ActiveViewportIndex() const {
  return m_multiViewport ? m_multiViewport->ActiveIndex() : MultiViewport::kNone;
}

FastViewport* ImageWindow::ViewportAt(const QPoint& globalPos) const {
  return m_multiViewport ? m_multiViewport->ViewportAt(globalPos, false) : nullptr;
}

bool ImageWindow::HasImage() const {
  return m_multiViewport && m_multiViewport->HasImage();
}
ISize ImageWindow::BaseImageSize() const {
  return m_multiViewport ? m_multiViewport->BaseImageSize() : ISize();
}
IRect ImageWindow::ImageRect() const {
  const ISize s = BaseImageSize();
  return {0, 0, s.width, s.height};
}

bool ImageWindow::ImageExceedsViewport() const {
  if (!m_multiViewport) return false;
  // At 100 % the image takes one device pixel per pixel.
  const ISize image = BaseImageSize(), view = m_multiViewport->ViewSize();
  const double f = m_multiViewport->PixelRatio();
  return image.width > GPU::DeviceFloor(view.width, f) || image.height > GPU::DeviceFloor(view.height, f);
}

// The scaled size is cut to whole pixels before the comparison: a width of 800.9 becomes 800 and
// does not exceed a view of 800, while 801.0 does. One side too large is enough.
bool ImageWindow::ScaledImageExceedsViewport() const {
  if (!m_multiViewport) return false;
  const DPoint scaled = m_multiViewport->ScaledImageSize();
  const ISize view = m_multiViewport->ViewSize();
  return int(scaled.x) > view.width || int(scaled.y) > view.height;
}

double ImageWindow::ImageZoom() const {
  return m_multiViewport ? m_multiViewport->ImageZoom() : 1.0;
}
double ImageWindow::PixelRatio() const {
  return m_multiViewport ? m_multiViewport->PixelRatio() : 1.0;
}
double ImageWindow::DeviceZoom() const {
  return m_multiViewport ? m_multiViewport->DeviceZoom() : 1.0;
}
DPoint ImageWindow::ImagePivot() const {
  return m_multiViewport ? m_multiViewport->ImagePivot() : DPoint{0, 0};
}
DPoint ImageWindow::ImageScale() const {
  return m_multiViewport ? m_multiViewport->ImageScale() : DPoint{1, 1};
}

DPoint ImageWindow::MapViewportToImage(const DPoint& p) const {
  return m_multiViewport ? m_multiViewport->MapViewportToImage(p, true) : DPoint{0, 0};
}

DPoint ImageWindow::MapImageToViewport(const DPoint& p) const {
  return m_multiViewport ? m_multiViewport->MapImageToViewport(p, true) : DPoint{0, 0};
}

QPoint ImageWindow::MapImageToViewport(const QPoint& p) const {
  const DPoint d = MapImageToViewport(DPoint{double(p.x()), double(p.y())});
  return {RoundHalfAwayInt(d.x), RoundHalfAwayInt(d.y)};
}

// Each edge is rounded by itself, so the width may differ from the rounded scaled width: edges at
// 0.4 and 10.6 become 0 and 11, a width of 11 where the scaled one is 10.2.
IRect ImageWindow::MapImageToViewport(const IRect& r) const {
  if (!m_multiViewport) return {};
  const DRect d = m_multiViewport->MapImageToViewport(DRect(r.left, r.top, r.right, r.bottom), true);
  return {RoundHalfAwayInt(d.left), RoundHalfAwayInt(d.top), RoundHalfAwayInt(d.right), RoundHalfAwayInt(d.bottom)};
}

IRect ImageWindow::MapViewportToImage(const IRect& r) const {
  if (!m_multiViewport) return {};
  const DRect d = m_multiViewport->MapViewportToImage(DRect(r.left, r.top, r.right, r.bottom), true);
  return {RoundHalfAwayInt(d.left), RoundHalfAwayInt(d.top), RoundHalfAwayInt(d.right), RoundHalfAwayInt(d.bottom)};
}

DRect ImageWindow::VisibleImageRect(bool clip) const {
  return m_multiViewport ? m_multiViewport->VisibleImageRect(clip) : DRect();
}

int ImageWindow::SplitMode() const {
  return m_multiViewport ? m_multiViewport->SplitMode() : 0;
}
int ImageWindow::SplitDirection() const {
  return m_multiViewport ? m_multiViewport->Direction() : 0;
}
bool ImageWindow::IsSplitSwapped() const {
  return m_multiViewport && m_multiViewport->IsSwapped();
}
int ImageWindow::SplitTabbedIndex() const {
  return m_layout->TabIndex();
}
QWidget* ImageWindow::ProgressWidget() const {
  return m_layout->Progress();
}

// In the active viewport's coordinates if there is one, else in this frame's. StartTemporary
// stores the result and EndTemporary compares a new one with it to learn whether the pointer has
// moved.
QPoint ImageWindow::CursorPosition() const {
  if (m_multiViewport)
    if (FastViewport* v = m_multiViewport->ActiveViewport()) return v->MapFromGlobal(QCursor::pos());
  return mapFromGlobal(QCursor::pos());
}

void ImageWindow::SetBackgroundColor(const QColor& color) {
  if (FastViewport* m = MasterViewport()) m->SetBackgroundColor(color);
  if (FastViewport* s = SlaveViewport()) s->SetBackgroundColor(color);
}

QColor ImageWindow::MasterBackgroundColor() const {
  const FastViewport* m = MasterViewport();
  return m ? m->BackgroundColor() : QColor();
}

// Locks nest: each on adds one and each off takes one away, so on, on, off leaves the count at 1.
// An off without a matching on is ignored, which keeps the count from going below zero.
void ImageWindow::SetInteractionLock(int on, bool) {
  if (on)
    ++m_interactionLock;
  else if (m_interactionLock > 0)
    --m_interactionLock;
}

// ---- view requests --------------------------------------------------------

void ImageWindow::RestartDeferred(int ms) {
  // Any timer still running is dropped first, so a burst of view changes ends in a single timeout,
  // counted from the last change and with the last caller's delay.
  if (m_deferredTimer) killTimer(m_deferredTimer);
  m_deferredTimer = startTimer(ms, Qt::CoarseTimer);
}

void ImageWindow::EmitDefferedUpdate(bool clickOperation) {
  RestartDeferred(clickOperation ? kReportedDelayMs : kProgrammaticDelayMs);
}

// The view requests from here on share one pattern: forward to the multi viewport, then restart
// the deferred timer. If the change raises a signal during the call, OnImageZoomed and its like
// restart the timer with the reported delay first; the restart here comes after it and decides the
// wait.
void ImageWindow::Reset() {
  if (m_multiViewport) m_multiViewport->Reset();
  RestartDeferred(kProgrammaticDelayMs);
}

void ImageWindow::FitRect2Viewport(IRect imageRect, bool testZoomRange) {
  if (m_multiViewport) m_multiViewport->FitRect2Viewport(imageRect, testZoomRange);
  RestartDeferred(kProgrammaticDelayMs);
}

void ImageWindow::Fit2Viewport(bool testZoomRange) {
  if (m_multiViewport) m_multiViewport->Fit2Viewport(testZoomRange);
  RestartDeferred(kProgrammaticDelayMs);
}

void ImageWindow::FitWidth2Viewport(bool testZoomRange) {
  if (m_multiViewport) m_multiViewport->FitWidth2Viewport(testZoomRange);
  RestartDeferred(kProgrammaticDelayMs);
}

void ImageWindow::FitHeight2Viewport(bool testZoomRange) {
  if (m_multiViewport) m_multiViewport->FitHeight2Viewport(testZoomRange);
  RestartDeferred(kProgrammaticDelayMs);
}

void ImageWindow::FitFilled2Viewport(bool testZoomRange) {
  if (m_multiViewport) m_multiViewport->FitFilled2Viewport(testZoomRange);
  RestartDeferred(kProgrammaticDelayMs);
}

void ImageWindow::SetImagePivot(DPoint imagePivot, bool testPivotChange) {
  if (m_multiViewport) m_multiViewport->SetImagePivot(imagePivot, testPivotChange);
  RestartDeferred(kProgrammaticDelayMs);
}

void ImageWindow::SetImageZoom(double imageZoom, bool testZoomRange) {
  if (m_multiViewport) m_multiViewport->SetImageZoom(imageZoom, testZoomRange);
  RestartDeferred(kProgrammaticDelayMs);
}

void ImageWindow::SetImagePivotZoom(DPoint imagePivot, double imageZoom, bool testZoomRange) {
  if (m_multiViewport) m_multiViewport->SetImagePivotZoom(imagePivot, imageZoom, testZoomRange);
  RestartDeferred(kProgrammaticDelayMs);
}

void ImageWindow::SetImageScale(DPoint imageScale, bool testZoomRange) {
  if (m_multiViewport) m_multiViewport->SetImageScale(imageScale, testZoomRange);
  RestartDeferred(kProgrammaticDelayMs);
}

void ImageWindow::SetImagePivotScale(DPoint imagePivot, DPoint imageScale, bool testZoomRange) {
  if (m_multiViewport) m_multiViewport->SetImagePivotScale(imagePivot, imageScale, testZoomRange);
  RestartDeferred(kProgrammaticDelayMs);
}

void ImageWindow::SetPivotDeviceZoom(DPoint imagePivot, double zoom, bool testZoomRange) {
  if (m_multiViewport) m_multiViewport->SetPivotDeviceZoom(imagePivot, zoom, testZoomRange);
  RestartDeferred(kProgrammaticDelayMs);
}

void ImageWindow::Retranslate() {
  m_layout->Retranslate();
  if (m_assistant) m_assistant->Retranslate();
}

// ---- scroll bars ----------------------------------------------------------

void ImageWindow::UpdateScrolls() {
  QScrollBar* bars[2] = {m_layout->HorizontalScrollBar(), m_layout->VerticalScrollBar()};
  // Without this, setting a range or value would emit valueChanged, and UpdateViewportX or
  // UpdateViewportY would move the pivot to a rounded bar value in the middle of the update.
  const bool blocked[2] = {bars[0]->blockSignals(true), bars[1]->blockSignals(true)};
  if (!HasImage()) {
    bars[0]->setRange(0, 0);
    bars[1]->setRange(0, 0);
  } else {
    if (m_assistant) m_assistant->Update(true, true, true, true);
    const ISize view = m_multiViewport->ViewSize();
    const DPoint scaled = m_multiViewport->ScaledImageSize();
    const DPoint origin = m_multiViewport->MapImageToViewport(DPoint{0, 0}, false);
    const DPoint scale = m_multiViewport->ImageScale();
    const int sizes[2] = {RoundHalfAwayInt(scaled.x * kScrollUnits), RoundHalfAwayInt(scaled.y * kScrollUnits)};
    const int views[2] = {view.width, view.height};
    const double origins[2] = {origin.x, origin.y};
    const double scales[2] = {scale.x, scale.y};
    for (int i = 0; i < 2; ++i) {
      // The bars count in fractions of a view pixel, kScrollUnits to each. A scaled width of 1000
      // in a view of 600 gives a range up to 400 * kScrollUnits. If the image is smaller than the
      // view the maximum comes out negative, and Qt then makes the minimum, 0, the only legal
      // value.
      bars[i]->setRange(0, sizes[i] - kScrollUnits * views[i]);
      // The image's top-left corner lies at a negative view position once the view is scrolled: an
      // origin of -100 gives the value 100 * kScrollUnits.
      bars[i]->setValue(RoundHalfAwayInt(-kScrollUnits * origins[i]));
      bars[i]->setPageStep(kScrollUnits * views[i]);
      // A single step is one image pixel at the present scale. Far zoomed out this would round to
      // 0 and the arrows would do nothing, so it is kept at 1 or more.
      int single = RoundHalfAwayInt(kScrollUnits * scales[i]);
      if (single < 2) single = 1;
      bars[i]->setSingleStep(single);
    }
  }
  // The former state is put back rather than plain false, so that bars a caller had already
  // blocked stay blocked.
  bars[0]->blockSignals(blocked[0]);
  bars[1]->blockSignals(blocked[1]);
}

void ImageWindow::UpdateViewportX() {
  if (!HasImage()) return;
  const ISize view = m_multiViewport->ViewSize();
  // The reverse of UpdateScrolls: the bar gives the scaled position of the view's left edge, half
  // the view width leads to its centre, and the scale turns that into an image coordinate. With an
  // edge at 100, a view of 800 and scale 2 the pivot is (100 + 400) / 2 = 250. The pivot's y is
  // kept as it is.
  const double x = (m_layout->HorizontalScrollBar()->value() / double(kScrollUnits) + 0.5 * view.width) /
                   m_multiViewport->ImageScale().x;
  m_multiViewport->SetImagePivot(DPoint{x, m_multiViewport->ImagePivot().y}, true);
  if (!m_dragScrolls) RestartDeferred(kReportedDelayMs);
}

void ImageWindow::UpdateViewportY() {
  if (!HasImage()) return;
  const ISize view = m_multiViewport->ViewSize();
  const double y = (m_layout->VerticalScrollBar()->value() / double(kScrollUnits) + 0.5 * view.height) /
                   m_multiViewport->ImageScale().y;
  m_multiViewport->SetImagePivot(DPoint{m_multiViewport->ImagePivot().x, y}, true);
  if (!m_dragScrolls) RestartDeferred(kReportedDelayMs);
}

// While m_dragScrolls is set, UpdateViewportX and UpdateViewportY do not restart the deferred
// timer themselves; letting go of the slider does it here.
void ImageWindow::EndDragScrolls() {
  m_dragScrolls = false;
  RestartDeferred(kProgrammaticDelayMs);
}

// ---- tool, filter, navigator ----------------------------------------------

bool ImageWindow::WorksHere(AbstractTool* tool) const {
  if (!tool || !m_multiViewport) return false;
  const int index = m_multiViewport->ActiveIndex();
  // Bit n of the mask stands for viewport n: a mask of 3 works in viewports 0 and 1, a mask of 1
  // in viewport 0 alone. The range test comes first because shifting a 32-bit value by 32 or more
  // is undefined.
  return index < 32 && (tool->ViewportMask() & (1u << index)) != 0;
}

AbstractTool* ImageWindow::WorkingTool() const {
  return m_temporaryActive ? m_temporaryTool : m_tool;
}

// A tool goes before the filter even where it does not work: in a viewport outside its mask the
// drawing widget's cursor is restored and the filter is not asked. The filter's turn comes only
// when the tool passed in is null.
void ImageWindow::GiveCursor(int code, AbstractTool* tool) {
  Tavro::GPU::GPUWidget* gpu = GPUWidget();
  if (tool) {
    if (WorksHere(tool))
      tool->UpdateCursor(code);
    else if (gpu)
      gpu->RestoreCursor();
  } else if (m_filter) {
    m_filter->UpdateCursor(code);
  } else if (gpu) {
    gpu->RestoreCursor();
  }
}

void ImageWindow::SetTool(AbstractTool* tool) {
  // Comes before the test for the same tool, so setting the current tool again still ends a
  // temporary one. It also has to come before m_tool changes, because EndTemporary uses m_tool for
  // the cursor level it gives back.
  EndTemporary(true);
  if (tool == m_tool) return;
  if (m_tool) {
    if (m_tool->navigator) m_tool->ResetNavigator();
    m_tool->Detach();
  }
  m_tool = tool;
  if (!tool) return;
  tool->Attach(this);
  // A hidden navigator is not handed over; eventFilter gives it to the tool when it is shown.
  if (m_navigator && m_navigator->isVisible()) tool->SetNavigator(m_navigator);
}

// Any call drops the main tool, even one with null or with the filter already set. SetTool leaves
// the filter alone, so to have both at once the filter must be set first and the tool after it.
void ImageWindow::SetFilter(AbstractFilter* filter) {
  EndTemporary(true);
  if (m_tool) {
    if (m_tool->navigator) m_tool->ResetNavigator();
    m_tool->Detach();
    m_tool = nullptr;
  }
  if (filter == m_filter) return;
  if (m_filter) {
    if (m_filter->navigator) m_filter->ResetNavigator();
    m_filter->Detach();
  }
  m_filter = filter;
  if (!filter) return;
  filter->Attach(this);
  if (m_navigator && m_navigator->isVisible()) filter->SetNavigator(m_navigator);
}

// A new tool is ignored while another temporary one runs, so a caller that wants to replace it
// must pass null first. Ending this way counts as a cancel: no held or added input is carried over
// to the main tool.
void ImageWindow::SetTemporaryTool(AbstractTool* tool) {
  if (tool && !m_temporaryActive)
    StartTemporary(tool);
  else if (!tool && m_temporaryActive)
    EndTemporary(true);
}

void ImageWindow::StartTemporary(AbstractTool* tool) {
  if (m_temporaryActive || !tool) return;
  // The main tool gives up one cursor level for as long as the temporary tool runs, and
  // EndTemporary returns it on each of its paths. Code 2 is sent only if this takes the level to
  // zero while the other level is positive.
  if (--m_toolCursorEnable == 0 && m_cursorEnable >= 1) GiveCursor(2, m_tool);
  m_temporaryActive = true;
  m_temporaryTool = tool;
  m_temporaryEnterCount = 0;
  m_temporaryStartPos = CursorPosition();
  // What is down now is what the main tool believes to be down. EndTemporary compares it with the
  // state at the end to find what changed behind the main tool's back.
  m_heldModifiers = uint32_t(QGuiApplication::queryKeyboardModifiers());
  m_heldButtons = uint32_t(QGuiApplication::mouseButtons());
  tool->Attach(this);
}

// Hands the input back to the main tool. With cancel the masks and the enter count are simply
// cleared; without it the differences gathered while the temporary tool ran are worked out, so
// that the main tool can go on with a drag it had begun.
void ImageWindow::EndTemporary(bool cancel) {
  if (!m_temporaryActive) return;
  if (cancel) {
    m_temporaryEnterCount = 0;
    m_hoverViewport = nullptr;
    m_heldButtons = m_heldModifiers = m_addedButtons = m_addedModifiers = 0;
  }
  m_temporaryTool->Detach();
  m_temporaryActive = false;
  m_temporaryTool = nullptr;
  Tavro::GPU::GPUWidget* gpu = GPUWidget();
  // With no filter and no main tool for the active viewport there is nobody to bring up to date,
  // so only the cursor level is given back.
  if (!m_filter && (!m_tool || !WorksHere(m_tool))) {
    if (m_toolCursorEnable++ == 0 && m_cursorEnable >= 1) {
      if (m_tool && WorksHere(m_tool))
        m_tool->UpdateCursor(1);
      else if (gpu)
        gpu->RestoreCursor();
    }
    return;
  }
  if (!cancel) {
    const uint32_t buttons = uint32_t(QGuiApplication::mouseButtons());
    const uint32_t modifiers = uint32_t(QGuiApplication::queryKeyboardModifiers());
    // Added is what was pressed during the temporary tool, held is what was down at its start and
    // has been let go since. Say left (1) was down, then left was released and right (2) pressed:
    // added = 2 & ~1 = 2 and held = 1 & ~2 = 1. The main tool is then told (2 | 1) & ~2 = 1, still
    // just left.
    m_addedButtons = buttons & ~m_heldButtons;
    m_addedModifiers = modifiers & ~m_heldModifiers;
    m_heldButtons &= ~buttons;
    m_heldModifiers &= ~modifiers;
  }
  const QPoint p = CursorPosition();
  FastViewport* active = m_multiViewport ? m_multiViewport->ActiveViewport() : nullptr;
  if (m_tool && active) {
    const ISize s = active->ViewportSize();
    // The main tool got no hover events in the meantime, so it is entered anew if the pointer is
    // inside the active viewport. The far edges are outside: in a width of 800 the last x is 799.
    if (p.x() >= 0 && p.y() >= 0 && p.x() < s.width && p.y() < s.height) {
      m_hoverViewport = active;
      m_tool->OnEnter(p);
    }
  }
  if (m_toolCursorEnable++ == 0 && m_cursorEnable >= 1) {
    if (m_tool) {
      if (WorksHere(m_tool))
        m_tool->UpdateCursor(1);
      else if (gpu)
        gpu->RestoreCursor();
    } else if (m_filter) {
      m_filter->UpdateCursor(1);
    }
  }
  // If the pointer ended up elsewhere, one made-up move brings the main tool to the present
  // position, with buttons and modifiers masked as in MaskedButtons and MaskedModifiers. There is
  // no tablet event behind it, hence the null.
  if (p != m_temporaryStartPos && m_tool) {
    bool accepted = false;
    const auto buttons =
        Qt::MouseButtons(int((uint32_t(QGuiApplication::mouseButtons()) | m_heldButtons) & ~m_addedButtons));
    const auto modifiers = Qt::KeyboardModifiers(
        int((uint32_t(QGuiApplication::queryKeyboardModifiers()) | m_heldModifiers) & ~m_addedModifiers));
    m_tool->OnMouseMove(p, buttons, modifiers, &accepted, Now(), nullptr);
  }
  // Hover adds one and LeaveHover takes one away while a temporary tool runs. Leaving and coming
  // back gives 0; leaving for good gives -1, which means the main tool was entered before but
  // never heard of the leave, so it is told now.
  if (m_temporaryEnterCount < 0) {
    m_temporaryEnterCount = 0;
    if (m_tool) m_tool->OnLeave(p);
  }
}

// Two nested levels, and the cursor is given only while both are above zero. It is touched only
// when one crosses between 0 and 1 with the other positive. From 1, two disables lead to 0 (code 2
// is sent) and then -1 (nothing happens); the first enable brings 0, still nothing, and the second
// brings 1 and gives the cursor again.
void ImageWindow::EnableCursor(bool enable, bool byTemporaryTool) {
  int32_t& level = byTemporaryTool ? m_toolCursorEnable : m_cursorEnable;
  const int32_t other = byTemporaryTool ? m_cursorEnable : m_toolCursorEnable;
  if (enable) {
    if (level++ == 0 && other > 0) GiveCursor(byTemporaryTool ? 1 : 0, m_tool);
  } else {
    if (--level == 0 && other > 0) GiveCursor(2, m_tool);
  }
}

void ImageWindow::SetNavigator(Navigator* navigator) {
  if (navigator == m_navigator) return;
  // Tool and filter give the old navigator up before its links are cut. The navigator and its
  // viewport are separate senders, so each needs its own disconnect; otherwise the old viewport
  // would go on reporting its size here.
  if (m_navigator) {
    if (m_tool && m_tool->navigator) m_tool->ResetNavigator();
    if (m_filter && m_filter->navigator) m_filter->ResetNavigator();
    disconnect(m_navigator, nullptr, this, nullptr);
    if (m_navigator->Viewport()) disconnect(m_navigator->Viewport(), nullptr, this, nullptr);
    m_navigator->SetMultiViewport(nullptr);
  }
  m_navigator = navigator;
  if (!navigator) return;
  connect(navigator, SIGNAL(destroyed(QObject*)), this, SLOT(NavigatorDestoryed(QObject*)));
  if (FastViewport* v = navigator->Viewport())
    connect(v, &FastViewport::ViewportSized, this, &ImageWindow::OnNavigatorSized);
  navigator->SetMultiViewport(m_multiViewport);
  // Tools and filter hold the navigator only while it is visible. One that already has a navigator
  // is left as it is.
  if (navigator->isVisible()) {
    if (m_filter && !m_filter->navigator) m_filter->SetNavigator(navigator);
    if (m_tool && !m_tool->navigator) m_tool->SetNavigator(navigator);
  }
}

// When destroyed arrives only the QObject part of the sender is left, so it is compared by address
// alone. SetNavigator(nullptr) must not be used here, as it would call into the dead navigator.
void ImageWindow::NavigatorDestoryed(QObject* pObject) {
  if (!m_navigator || static_cast<void*>(pObject) != static_cast<void*>(m_navigator)) return;
  if (m_tool && m_tool->navigator) m_tool->ResetNavigator();
  if (m_filter && m_filter->navigator) m_filter->ResetNavigator();
  m_navigator = nullptr;
}

// ---- split modes and tabs -------------------------------------------------

void ImageWindow::SetSplitMode(int mode, int direction) {
  // Refused while a temporary tool runs, so the viewports do not change under it. If the mode
  // stays the same only the direction is set, and its signal goes out even when the direction is
  // the one already in use.
  if (m_temporaryActive || !m_multiViewport) return;
  if (SplitMode() == mode) {
    m_layout->SetDirection(direction);
    emit SplitDirectionChanged(direction);
    return;
  }
  m_layout->SetSplitMode(mode, direction);
  if (m_tool) m_tool->OnSplitModeChanged(mode);
  if (m_filter) m_filter->OnSplitModeChanged(mode);
  emit SplitModeChanged(mode);
}

void ImageWindow::SetSplitSwapped(bool swapped) {
  m_layout->SetSplitSwapped(swapped);
}

void ImageWindow::SetSplitTabbedIndex(int index, bool emitSignal) {
  if (index < 0 || index > 1 || m_layout->TabIndex() == index) return;
  m_layout->SelectTab(index);
  // Goes on only in split mode 1 and only if selecting the tab has not already changed the
  // layout's index; then onTabClicked does the switch and tells tool, filter and listeners if
  // emitSignal is set.
  if (SplitMode() != 1 || m_layout->TabIndex() == index) return;
  onTabClicked(index, emitSignal);
}

void ImageWindow::onTabClicked(int index, bool emitSignal) {
  if (index < 0 || index > 1 || m_layout->TabIndex() == index) return;
  // No tab change under a temporary tool. The button group has already checked the clicked button,
  // so the one for the tab still shown is checked again to keep the buttons true to the view.
  if (m_temporaryActive) {
    m_layout->TabButton(m_layout->TabIndex())->setChecked(true);
    return;
  }
  m_layout->SwitchTab(index);
  if (!emitSignal) return;
  if (m_tool) m_tool->OnSplitTabbedIndexChanged(index);
  if (m_filter) m_filter->OnSplitTabbedIndexChanged(index);
  emit SplitTabbedIndexChanged(index);
}

void ImageWindow::OnMenuSplitDivider(QAction* action) {
  if (SplitMode() != 2 || !action) return;
  // The action carries the divider position in percent, put there by MousePress: 25 becomes 0.25
  // of the split area.
  m_layout->SetSplitPosition(action->data().toInt() / 100.0);
}

// ---- progress -------------------------------------------------------------

void ImageWindow::SetProgressWidget(QWidget* widget, int delayMs) {
  // Setting the same widget again changes nothing and starts no second timer. The timer carries no
  // widget: when it fires, ShowProgressWidget asks the layout to show the one it holds by then.
  if (widget && widget == m_layout->Progress()) return;
  m_layout->SetProgressWidget(widget);
  if (m_layout->Progress()) QTimer::singleShot(delayMs, this, SLOT(ShowProgressWidget()));
}

void ImageWindow::ShowProgressWidget() {
  m_layout->ShowProgress();
}

// ---- reported changes -----------------------------------------------------

void ImageWindow::OnResizeGPU() {
  if (HasImage()) RestartDeferred(kResizeDelayMs);
}

void ImageWindow::OnSetBaseImage() {
  UpdateScrolls();
  emit SetBaseImage();
}

// The scroll bars are brought up to date first, so tools and listeners that react find them
// matching the view. Then come temporary tool, main tool, filter and signal, and a tool with an
// empty viewport mask is passed over. OnViewportMoved and OnViewportSized keep the same order.
void ImageWindow::OnImageZoomed(double imageZoom) {
  UpdateScrolls();
  if (m_temporaryActive && m_temporaryTool->ViewportMask()) m_temporaryTool->OnImageZoomed(imageZoom);
  if (m_tool && m_tool->ViewportMask()) m_tool->OnImageZoomed(imageZoom);
  if (m_filter) m_filter->OnImageZoomed(imageZoom);
  emit ImageZoomed(imageZoom);
  RestartDeferred(kReportedDelayMs);
}

void ImageWindow::OnViewportMoved(DPoint imagePivot) {
  UpdateScrolls();
  if (m_temporaryActive && m_temporaryTool->ViewportMask()) m_temporaryTool->OnViewportMoved(imagePivot);
  if (m_tool && m_tool->ViewportMask()) m_tool->OnViewportMoved(imagePivot);
  if (m_filter) m_filter->OnViewportMoved(imagePivot);
  emit ViewportMoved(imagePivot);
  RestartDeferred(kReportedDelayMs);
}

void ImageWindow::OnViewportSized(ISize viewportSize) {
  UpdateScrolls();
  if (m_temporaryActive && m_temporaryTool->ViewportMask()) m_temporaryTool->OnViewportSized(viewportSize);
  if (m_tool && m_tool->ViewportMask()) m_tool->OnViewportSized(viewportSize);
  if (m_filter) m_filter->OnViewportSized(viewportSize);
  emit ViewportSized(viewportSize);
  RestartDeferred(kReportedDelayMs);
}

void ImageWindow::OnNavigatorSized(ISize viewportSize) {
  if (ToolWorksHere()) {
    if (m_temporaryActive) m_temporaryTool->OnNavigatorSized(viewportSize);
    if (m_tool) m_tool->OnNavigatorSized(viewportSize);
  }
  if (m_filter) m_filter->OnNavigatorSized(viewportSize);
  emit NavigatorSized(viewportSize);
}

void ImageWindow::timerEvent(QTimerEvent* event) {
  // Timers that are not the deferred one belong to the base class and must reach it.
  if (event->timerId() != m_deferredTimer || m_deferredTimer == 0) {
    QFrame::timerEvent(event);
    return;
  }
  killTimer(m_deferredTimer);
  // Cleared before anyone is told, so that a handler which changes the view again can start a
  // fresh timer.
  m_deferredTimer = 0;
  FastViewport* v = m_multiViewport ? m_multiViewport->ActiveViewport() : nullptr;
  if (!v) {
    // Forgetting the last viewport makes the next timeout with an active viewport report, even if
    // the view is the same as before.
    m_lastViewport = nullptr;
    return;
  }
  const DPoint scale = v->ImageScale();
  const DRect visible = v->VisibleImageRect(nullptr, true);
  // Zooming in and back within the delay ends in the same viewport, scale and visible part, so
  // nobody is disturbed. The comparison is exact: any difference at all counts as a change.
  if (v == m_lastViewport && scale.x == m_lastScale.x && scale.y == m_lastScale.y && visible == m_lastVisibleRect)
    return;
  m_lastViewport = v;
  m_lastScale = scale;
  m_lastVisibleRect = visible;
  const uint32_t bit = 1u << m_multiViewport->IndexOf(v);
  if (m_temporaryActive && (m_temporaryTool->ViewportMask() & bit)) m_temporaryTool->OnDefferedUpdate();
  if (m_tool && (m_tool->ViewportMask() & bit)) m_tool->OnDefferedUpdate();
  if (m_filter) m_filter->OnDefferedUpdate();
  emit DefferedUpdate();
}

bool ImageWindow::event(QEvent* e) {
  switch (e->type()) {
  // The layout paints the background, and returning here keeps QFrame from painting over it.
  case QEvent::Paint: m_layout->PaintBackground(static_cast<QPaintEvent*>(e)); return true;
  case QEvent::Show:
    if (QWidget* p = m_layout->Progress(); p && p->isHidden() && p->property(kReshow).isValid())
      m_layout->ShowProgress();
    break;
  case QEvent::Hide:
    if (QWidget* p = m_layout->Progress(); p && p->isVisible()) {
      p->setProperty(kReshow, true);
      p->hide();
    }
    break;
  case QEvent::ContextMenu: {
    auto* c = static_cast<QContextMenuEvent*>(e);
    // The event stays ignored, so Qt offers it to the parent widget. Menus asked for by keyboard,
    // and those under the custom policy, go on to QFrame instead.
    if (c->reason() != QContextMenuEvent::Keyboard && contextMenuPolicy() != Qt::CustomContextMenu) {
      e->ignore();
      return true;
    }
    break;
  }
  case QEvent::MouseTrackingChange:
    // Mouse moves come from the drawing widget, so a change of tracking on this frame has to be
    // carried over to it.
    if (GPUWidget()) GPUWidget()->setAttribute(Qt::WA_MouseTracking, hasMouseTracking());
    return true;
  default: break;
  }
  return QFrame::event(e);
}

// ---- input routing --------------------------------------------------------

QPoint ImageWindow::ActivePos(const QPoint& globalPos) const {
  FastViewport* v = m_multiViewport ? m_multiViewport->ActiveViewport() : nullptr;
  return v ? v->MapFromGlobal(globalPos) : globalPos;
}

// The buttons as the main tool should see them: those let go behind its back still count as down,
// those pressed behind its back do not. With both masks at zero the value comes back unchanged.
Qt::MouseButtons ImageWindow::MaskedButtons(Qt::MouseButtons buttons) const {
  return Qt::MouseButtons(int((uint32_t(buttons) | m_heldButtons) & ~m_addedButtons));
}

Qt::KeyboardModifiers ImageWindow::MaskedModifiers(Qt::KeyboardModifiers modifiers) const {
  return Qt::KeyboardModifiers(int((uint32_t(modifiers) | m_heldModifiers) & ~m_addedModifiers));
}

bool ImageWindow::OverSplitLine(const QPoint& globalPos) const {
  return m_multiViewport && m_multiViewport->SplitMode() == 2 &&
         m_multiViewport->ViewportAt(globalPos, true) == m_multiViewport->SplitLine();
}

// Finds the tablet data belonging to a mouse event. Qt delivers a tablet event first and the mouse
// event made from it after, so RecordTablet keeps the last record of each kind and this takes it
// if it is recent enough. The pointer returned is to a member and its contents change with the
// next record.
const TabletInfo* ImageWindow::TabletMatch(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
                                           qint64 now) {
  TabletTrack& t = *m_tabletTrack;
  const TabletInfo* match = nullptr;
  if (type == QEvent::MouseButtonDblClick) {
    TabletTrack::Record& press = t.records[TabletTrack::kPress];
    // A double click has no tablet event kind of its own; it borrows the press record, which must
    // already have been used by a normal press and be recent.
    if (press.state == TabletTrack::kUsed && now - press.time < kTabletDoubleClickMs) match = &press.info;
  } else {
    const int kind = type == QEvent::MouseButtonPress     ? TabletTrack::kPress
                     : type == QEvent::MouseButtonRelease ? TabletTrack::kRelease
                                                          : TabletTrack::kMove;
    TabletTrack::Record& r = t.records[kind];
    // Marking the record as used makes it serve one mouse event only, so a later event from a real
    // mouse does not pick up old pen data.
    if (r.state == TabletTrack::kFresh && now - r.time < kTabletMatchMs) {
      r.state = TabletTrack::kUsed;
      if (kind == TabletTrack::kRelease) t.trackedButtons &= ~uint32_t(button);
      if (kind == TabletTrack::kPress) t.trackedButtons = uint32_t(buttons);
      match = &r.info;
    } else if (kind == TabletTrack::kRelease && (t.trackedButtons & uint32_t(button))) {
      // The button went down with the tablet, but no fresh release record came with this mouse
      // event. The newer of the last press and the last move stands in for it, and the press wins
      // when their times are equal.
      t.trackedButtons &= ~uint32_t(button);
      const TabletTrack::Record& press = t.records[TabletTrack::kPress];
      const TabletTrack::Record& move = t.records[TabletTrack::kMove];
      match = press.time >= move.time ? &press.info : &move.info;
    }
  }
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)
    m_defaultTablet.pointerType = match ? match->pointerType : 1;
  // While a tablet is in proximity an unmatched event still gets the default record; with none
  // near, the tool gets null and can take it for a plain mouse.
  if (!match && m_defaultTablet.device != 0) match = &m_defaultTablet;
  return match;
}

void ImageWindow::RecordTablet(QEvent* event) {
  auto* e = static_cast<QTabletEvent*>(event);
  // Nothing is recorded where the mouse event that follows would not go to the main tool: under a
  // temporary tool, over the split line or in a viewport where no tool works.
  if (m_temporaryActive || OverSplitLine(e->globalPos()) || !ToolWorksHere()) return;
  const int kind = event->type() == QEvent::TabletPress     ? TabletTrack::kPress
                   : event->type() == QEvent::TabletRelease ? TabletTrack::kRelease
                                                            : TabletTrack::kMove;
  TabletTrack::Record& r = m_tabletTrack->records[kind];
  r.time = Now();
  r.state = TabletTrack::kFresh;
  r.info.z = e->z();
  r.info.pressure = float(e->pressure());
  r.info.tangentialPressure = float(e->tangentialPressure());
  r.info.xTilt = e->xTilt();
  r.info.yTilt = e->yTilt();
  r.info.rotation = float(e->rotation());
  r.info.device = e->deviceType();
  r.info.pointerType = e->pointerType();
}

void ImageWindow::LeaveHover() {
  if (!m_hoverViewport) return;
  if (m_hoverViewport != m_multiViewport->SplitLine()) {
    AbstractTool* t = WorkingTool();
    if (WorksHere(t)) {
      // Counted only when the tool is really told, so that the number matches the enters and
      // leaves it received; EndTemporary reads the sign.
      if (m_temporaryActive) --m_temporaryEnterCount;
      t->OnLeave(QPoint(0, 0));
    }
  } else if (m_multiViewport->SplitMode() == 2 && GPUWidget()) {
    // Undoes the push Hover made on entering the split line and brings back the cursor from
    // before.
    GPUWidget()->PopCursor();
  }
  m_hoverViewport = nullptr;
}

void ImageWindow::Hover(FastViewport* v, const QPoint& globalPos) {
  if (!v) {
    LeaveHover();
    return;
  }
  FastViewport* line = m_multiViewport->SplitLine();
  if (v == m_hoverViewport) {
    // The layout can make the other view active under a pointer at rest
    // (a split change, a tab switch): the view under the pointer is still
    // the one a press there works in.
    if (v != line && v != m_multiViewport->ActiveViewport())
      m_multiViewport->SetActiveIndex(m_multiViewport->IndexOf(v));
    return;
  }
  // The old viewport is left before the active index changes, because WorksHere judges by the
  // active viewport; the other way round the leave would be tested against the new one. For the
  // same reason the index is set before the new viewport's OnEnter below.
  if (m_hoverViewport) LeaveHover();
  if (v != m_multiViewport->ActiveViewport() && v != line) m_multiViewport->SetActiveIndex(m_multiViewport->IndexOf(v));
  if (v != line) {
    AbstractTool* t = WorkingTool();
    if (WorksHere(t)) {
      if (m_temporaryActive) ++m_temporaryEnterCount;
      t->OnEnter(v->MapFromGlobal(globalPos));
    }
  } else if (m_multiViewport->SplitMode() == 2 && GPUWidget()) {
    // Pushed rather than just set, so that LeaveHover can return to the tool's cursor. Direction 0
    // puts the views side by side and so takes the horizontal split shape.
    GPUWidget()->PushCursor();
    GPUWidget()->SetCursor(QCursor(m_multiViewport->Direction() == 0 ? Qt::SplitHCursor : Qt::SplitVCursor));
  }
  m_hoverViewport = v;
}

void ImageWindow::SwitchToOtherTab() {
  SetSplitTabbedIndex(1 - SplitTabbedIndex(), true);
}

// Sees the events of every object in the application's main thread, so the cases are narrowed down
// step by step. The result decides whether the event goes on: false lets the watched object have
// it, and only the drawing widget's handlers can answer true.
bool ImageWindow::eventFilter(QObject* watched, QEvent* event) {
  if (!m_multiViewport) return false;
  const QEvent::Type type = event->type();
  if (type == QEvent::TabletEnterProximity) {
    auto* t = static_cast<QTabletEvent*>(event);
    m_defaultTablet.device = t->deviceType();
    m_defaultTablet.pointerType = t->pointerType();
  } else if (type == QEvent::TabletLeaveProximity) {
    m_defaultTablet.device = 0;
    m_defaultTablet.pointerType = 0;
  }
  if (progressGuard == 0) {
    QWidget* progress = m_layout->Progress();
    if (progress && type == QEvent::Move) {
      auto* w = qobject_cast<QWidget*>(watched);
      // A child gets no Move event when its window is moved on the screen, so the top-level window
      // that contains the progress widget is watched in its place.
      if (w && !w->parentWidget() && w != progress && w->isAncestorOf(progress)) {
        progressGuard = 1;
        m_layout->PlaceProgress();
        --progressGuard;
      }
    }
    if (progress && watched == progress) {
      const bool relayout = type == QEvent::LayoutRequest || ((type == QEvent::Resize || type == QEvent::Show) &&
                                                              progress->property(kRefresh).isValid());
      if (relayout && progress->isVisible() && progress->layout()) {
        ++progressGuard;
        m_layout->PlaceProgress();
        --progressGuard;
      }
      return false;
    }
  }
  if (m_navigator && watched == static_cast<QObject*>(m_navigator)) {
    // The navigator is lent to filter and tool only while it can be seen: Show hands it to those
    // that have none, Hide takes it back.
    if (type == QEvent::Show) {
      if (m_filter && !m_filter->navigator) m_filter->SetNavigator(m_navigator);
      if (m_tool && !m_tool->navigator) m_tool->SetNavigator(m_navigator);
    } else if (type == QEvent::Hide) {
      if (m_tool && m_tool->navigator) m_tool->ResetNavigator();
      if (m_filter && m_filter->navigator) m_filter->ResetNavigator();
    }
    return false;
  }
  // From here on only input and popups matter, and a window that is not visible takes no part in
  // them. Popups opened while it was hidden are therefore not counted.
  if (!isVisible()) return false;
  if (watched == GPUWidget()) return DrawingWidgetEvent(event);
  if (type == QEvent::Show && IsPopupOrTool(watched)) {
    ++m_popupCount;
    lastCursorWidget = nullptr;
  } else if (type == QEvent::Hide && IsPopupOrTool(watched)) {
    // The Hide of a popup that was never counted would take the number below zero, and the next
    // Show would then leave it at 0 with a popup open; so it stops at zero.
    if (m_popupCount-- <= 1) {
      m_popupCount = 0;
      lastCursorWidget = nullptr;
    }
  } else if (type == QEvent::MouseMove && m_popupCount > 0 && IsPopupOrTool(watched)) {
    PopupMove(static_cast<QMouseEvent*>(event));
  }
  return false;
}

// An open popup receives the mouse moves that would otherwise go to the drawing widget. Hovering
// and the tool's moves are kept going from here, so cursor and tool follow the pointer over the
// image. With the left button down nothing is done, since the drag belongs to the popup.
void ImageWindow::PopupMove(QMouseEvent* e) {
  if (e->buttons() & Qt::LeftButton) return;
  FastViewport* v = m_multiViewport->ViewportAt(e->globalPos(), true);
  if (v || m_hoverViewport) {
    lastCursorWidget = v ? GPUWidget() : nullptr;
    Hover(v, e->globalPos());
    if (v && ToolWorksHere()) {
      bool accepted = false;
      const QPoint vpos = ActivePos(e->globalPos());
      const TabletInfo* tablet = TabletMatch(QEvent::MouseMove, Qt::NoButton, e->buttons(), Now());
      if (m_temporaryActive)
        m_temporaryTool->OnMouseMove(vpos, e->buttons(), e->modifiers(), &accepted, Now(), tablet);
      else if (m_tool)
        m_tool->OnMouseMove(vpos, MaskedButtons(e->buttons()), MaskedModifiers(e->modifiers()), &accepted, Now(),
                            tablet);
    }
    return;
  }
  QWidget* w = QApplication::widgetAt(e->globalPos());
  if (!w) w = QApplication::activePopupWidget();
  // Each widget is refreshed once on arrival, not on every move, as changing the cursor twice each
  // time would make it flicker.
  if (!w || w == lastCursorWidget) return;
  lastCursorWidget = w;
  const bool own = w->testAttribute(Qt::WA_SetCursor);
  const QCursor cursor = w->cursor();
  // Setting a different shape first makes the window system take the shape again.
  w->setCursor(cursor.shape() == Qt::BlankCursor ? Qt::IBeamCursor : Qt::BlankCursor);
  w->setCursor(cursor);
  // A widget that inherits its cursor must go back to inheriting; otherwise the copy set here
  // would stay on it for good.
  if (!own) w->unsetCursor();
}

bool ImageWindow::DrawingWidgetEvent(QEvent* event) {
  switch (event->type()) {
  case QEvent::MouseButtonPress: return MousePress(static_cast<QMouseEvent*>(event));
  case QEvent::MouseButtonRelease: return MouseRelease(static_cast<QMouseEvent*>(event));
  case QEvent::MouseButtonDblClick: return MouseDoubleClick(static_cast<QMouseEvent*>(event));
  case QEvent::MouseMove: return MouseMove(static_cast<QMouseEvent*>(event));
  case QEvent::Wheel: return Wheel(static_cast<QWheelEvent*>(event));
  case QEvent::KeyPress: return Key(static_cast<QKeyEvent*>(event), true);
  case QEvent::KeyRelease: return Key(static_cast<QKeyEvent*>(event), false);
  case QEvent::Enter: {
    const QPoint g = QCursor::pos();
    FastViewport* v = m_multiViewport->ViewportAt(g, true);
    // Just after entering, the pointer may be over no viewport; the active one then takes its
    // place, so that the tool gets its OnEnter.
    Hover(v ? v : m_multiViewport->ActiveViewport(), g);
    return false;
  }
  case QEvent::Leave:
    if (m_assistant) m_assistant->SetRulerMousePos(QPoint(0, 0));
    LeaveHover();
    return false;
  case QEvent::TabletMove:
  case QEvent::TabletPress:
  case QEvent::TabletRelease: RecordTablet(event); return false;
  default: return false;
  }
}

bool ImageWindow::MousePress(QMouseEvent* e) {
  const qint64 now = Now();
  // A left press while a held tab switch waits for its release: a box took
  // that release. The tab shown stays, and this press's release must not
  // switch it.
  if (e->button() == Qt::LeftButton) m_tabSwitchState = 0;
  // The viewport under the pointer must become the active one before anything else, because
  // ToolWorksHere and ActivePos below ask for the active viewport.
  if (e->button() == Qt::LeftButton) Hover(m_multiViewport->ViewportAt(e->globalPos(), true), e->globalPos());
  if (OverSplitLine(e->globalPos())) {
    if (e->button() == Qt::LeftButton) {
      m_layout->BeginSplitDrag(e->pos());
    } else if (e->button() == Qt::RightButton) {
      // The menu runs a nested loop inside this filter; the window may be
      // gone when it returns.
      QPointer<ImageWindow> self(this);
      QPointer<QMenu> menu = new QMenu(this);
      for (int choice : kDividerChoices) {
        QAction* a = menu->addAction(QString("%1%").arg(choice));
        a->setData(choice);
      }
      connect(menu, SIGNAL(triggered(QAction*)), this, SLOT(OnMenuSplitDivider(QAction*)));
      menu->exec(e->globalPos());
      if (!self) return true;
      delete menu;
    }
    return true;
  }
  if (ToolWorksHere()) {
    const QPoint vpos = ActivePos(e->globalPos());
    const TabletInfo* tablet = TabletMatch(QEvent::MouseButtonPress, e->button(), e->buttons(), now);
    bool accepted = false;
    if (m_temporaryActive) {
      m_temporaryTool->OnMousePress(vpos, e->buttons(), e->modifiers(), e->button(), &accepted, now, tablet);
    } else {
      // The button was let go while a temporary tool ran, and to the main tool it is still down.
      // This press only makes the two agree again, so the bit is cleared and the tool is not given
      // a second press.
      if (m_heldButtons & uint32_t(e->button())) {
        m_heldButtons &= ~uint32_t(e->button());
        return false;
      }
      if (m_tool)
        m_tool->OnMousePress(vpos, MaskedButtons(e->buttons()), MaskedModifiers(e->modifiers()), e->button(), &accepted,
                             now, tablet);
    }
    if (accepted) return true;
  }
  // A click no tool has taken shows the other tab for as long as the button is held: state 1 marks
  // the switch, and MouseRelease switches back when it finds the state non-zero.
  if (SplitMode() == 1 && m_clickSwitchesTab && e->button() == Qt::LeftButton && isEnabled()) {
    m_tabSwitchState = 1;
    SwitchToOtherTab();
    return true;
  }
  return false;
}

bool ImageWindow::MouseRelease(QMouseEvent* e) {
  const qint64 now = Now();
  // Ends the look at the other tab begun by a press. The state stays non-zero during the switch
  // back and is cleared only after it.
  if (e->button() == Qt::LeftButton && m_tabSwitchState != 0) {
    m_tabSwitchState = 2;
    SwitchToOtherTab();
    m_tabSwitchState = 0;
  }
  if (m_layout->IsSplitDragging()) m_layout->EndSplitDrag(e->pos());
  bool accepted = false;
  if (ToolWorksHere()) {
    const QPoint vpos = ActivePos(e->globalPos());
    const TabletInfo* tablet = TabletMatch(QEvent::MouseButtonRelease, e->button(), e->buttons(), now);
    if (m_temporaryActive) {
      m_temporaryTool->OnMouseRelease(vpos, e->buttons(), e->modifiers(), e->button(), &accepted, now, tablet);
    } else {
      // The mirror of the test in MousePress: the button was pressed under the temporary tool, so
      // the main tool never saw it go down and must not get its release.
      if (m_addedButtons & uint32_t(e->button())) {
        m_addedButtons &= ~uint32_t(e->button());
        return false;
      }
      if (m_tool)
        m_tool->OnMouseRelease(vpos, MaskedButtons(e->buttons()), MaskedModifiers(e->modifiers()), e->button(),
                               &accepted, now, tablet);
    }
  }
  // Moves with the left button down do not change the hover, so the pointer may have ended over
  // another viewport or the split line; this catches up.
  if (e->button() == Qt::LeftButton) Hover(m_multiViewport->ViewportAt(e->globalPos(), true), e->globalPos());
  return accepted;
}

bool ImageWindow::MouseDoubleClick(QMouseEvent* e) {
  const qint64 now = Now();
  if (OverSplitLine(e->globalPos())) {
    m_layout->SetSplitPosition(0.5);
    return true;
  }
  if (ToolWorksHere()) {
    const QPoint vpos = ActivePos(e->globalPos());
    const TabletInfo* tablet = TabletMatch(QEvent::MouseButtonDblClick, e->button(), e->buttons(), now);
    bool accepted = false;
    WorkingTool()->OnMouseDblClick(vpos, e->buttons(), e->modifiers(), e->button(), &accepted, now, tablet);
    if (accepted) return true;
  }
  // Qt sends a double click in place of the second press, so it has to begin the tab switch as a
  // press would; the release that follows ends it.
  if (SplitMode() == 1 && m_clickSwitchesTab && m_tabSwitchState == 0 && e->button() == Qt::LeftButton && isEnabled()) {
    m_tabSwitchState = 1;
    SwitchToOtherTab();
    return true;
  }
  return false;
}

bool ImageWindow::MouseMove(QMouseEvent* e) {
  const qint64 now = Now();
  Tavro::GPU::GPUWidget* gpu = GPUWidget();
  if (QApplication::focusWidget() != gpu) {
    const int w = gpu->width(), h = gpu->height();
    const int mx = w / kFocusMarginDivisor, my = h / kFocusMarginDivisor;
    const QPoint p = e->pos();
    // Moving the pointer well inside the drawing widget gives it the keyboard focus; a margin
    // along the edges keeps a pointer passing by from taking it. A widget too small to have an
    // inner part does not take focus this way.
    if (w - mx > mx && h - my > my && p.x() >= mx && p.x() < w - mx && p.y() >= my && p.y() < h - my)
      gpu->setFocus(Qt::MouseFocusReason);
  }
  if (m_assistant) m_assistant->SetRulerMousePos(e->globalPos());
  if (m_layout->IsSplitDragging()) {
    m_layout->DragSplit(e->pos());
    return true;
  }
  // During a left drag the active viewport stays the one where the drag began, so the tool goes on
  // getting positions in the same coordinates even beyond its edge.
  if (!(e->buttons() & Qt::LeftButton)) Hover(m_multiViewport->ViewportAt(e->globalPos(), true), e->globalPos());
  if (!ToolWorksHere()) return false;
  const QPoint vpos = ActivePos(e->globalPos());
  const TabletInfo* tablet = TabletMatch(QEvent::MouseMove, Qt::NoButton, e->buttons(), now);
  bool accepted = false;
  if (m_temporaryActive)
    m_temporaryTool->OnMouseMove(vpos, e->buttons(), e->modifiers(), &accepted, now, tablet);
  else if (m_tool)
    m_tool->OnMouseMove(vpos, MaskedButtons(e->buttons()), MaskedModifiers(e->modifiers()), &accepted, now, tablet);
  return accepted;
}

bool ImageWindow::Wheel(QWheelEvent* e) {
  const qint64 now = Now();
  const QPoint global = e->globalPosition().toPoint();
  if (m_tabSwitchState != 0 || OverSplitLine(global)) return true;
  FastViewport* active = m_multiViewport->ActiveViewport();
  if (!active) return false;
  const QPoint vpos = active->MapFromGlobal(global);
  const QPoint angle = e->angleDelta();
  // A wheel turn has a vertical part, a horizontal part or both; the vertical one wins. An angle
  // of (120, 0) gives delta 120 and horizontal, (30, -120) gives -120 and vertical.
  const int delta = angle.y() != 0 ? angle.y() : angle.x();
  const Qt::Orientation orientation = angle.y() != 0 ? Qt::Vertical : Qt::Horizontal;
  Qt::KeyboardModifiers modifiers = m_temporaryActive ? e->modifiers() : MaskedModifiers(e->modifiers());
  if (ToolWorksHere()) {
    bool accepted = false;
    if (m_temporaryActive)
      m_temporaryTool->OnWheel(vpos, e->buttons(), e->modifiers(), delta, orientation, &accepted, now);
    else if (m_tool)
      m_tool->OnWheel(vpos, MaskedButtons(e->buttons()), modifiers, delta, orientation, &accepted, now);
    if (accepted) return true;
  }
  if (!HasBaseImage(active)) return true;
  if (modifiers & Qt::AltModifier) {
    const double z = DeviceZoom();
    const double z2 = delta >= 0 ? Tavro::Zoom::next(z) : Tavro::Zoom::previous(z);
    // No further zoom step in this direction, so the pivot must not move either.
    if (z2 == z) return false;
    const DPoint q = MapViewportToImage(DPoint{double(vpos.x()), double(vpos.y())});
    const DPoint c = ImagePivot();
    // Keeps the image point under the pointer where it is. With q.x = 100, c.x = 300 and a zoom
    // from 1 to 2 the new pivot is 100 + 200 * 1 / 2 = 200; the point lay (100 - 300) * 1 = -200
    // from the centre and now lies (100 - 200) * 2 = -200 from it.
    SetPivotDeviceZoom(DPoint{q.x + (c.x - q.x) * z / z2, q.y + (c.y - q.y) * z / z2}, z2, true);
    return false;
  }
  // A step in view pixels, divided by the scale below to give image pixels: at scale 2 the pivot
  // moves half as far in the image, and the view scrolls the same distance on the screen. Control
  // makes the movement horizontal.
  const double step = delta >= 0 ? -kWheelStep : kWheelStep;
  const DPoint scale = ImageScale();
  DPoint pivot = ImagePivot();
  if (modifiers & Qt::ControlModifier)
    pivot.x += step / scale.x;
  else
    pivot.y += step / scale.y;
  SetImagePivot(pivot, true);
  return false;
}

// Space runs m_spaceTool for as long as it is held. The result says whether the key was used; when
// a different temporary tool is running, both press and release are left unhandled.
bool ImageWindow::SpaceKey(QKeyEvent* e, bool press) {
  if (!press) {
    if (!m_temporaryActive || m_temporaryTool != m_spaceTool) return false;
    // Some systems send a release with every key repeat; these are swallowed, and only the real
    // one ends the tool. It ends without cancel, so an interrupted drag of the main tool can go
    // on.
    if (!e->isAutoRepeat()) EndTemporary(false);
    return true;
  }
  if (m_temporaryActive) return m_temporaryTool == m_spaceTool;
  // A main tool that cannot be interrupted keeps the input while the left button is down. Without
  // the button the space tool may start all the same.
  if (m_tool && !m_tool->IsInterruptible() && (QGuiApplication::mouseButtons() & Qt::LeftButton)) return false;
  if (ActiveViewportIndex() == MultiViewport::kNone) return false;
  if (e->isAutoRepeat()) return true;
  StartTemporary(m_spaceTool);
  // The button went down before the space tool started, so no press event will come for it. One is
  // made up at the start position, so that the tool can drag at once.
  if (m_heldButtons & Qt::LeftButton) {
    bool accepted = false;
    m_spaceTool->OnMousePress(m_temporaryStartPos, Qt::MouseButtons(int(m_heldButtons)),
                              Qt::KeyboardModifiers(int(m_heldModifiers)), Qt::LeftButton, &accepted, Now(), nullptr);
  }
  return true;
}

bool ImageWindow::Key(QKeyEvent* e, bool press) {
  if (e->key() == Qt::Key_Space && m_spaceTool) return SpaceKey(e, press);
  const qint64 now = Now();
  bool accepted = false;
  auto deliver = [&](AbstractTool* t, Qt::KeyboardModifiers m) {
    if (press)
      t->OnKeyPress(e->key(), m, e->isAutoRepeat(), &accepted, now);
    else
      t->OnKeyRelease(e->key(), m, e->isAutoRepeat(), &accepted, now);
  };
  // The temporary tool gets the modifiers unmasked, because it saw the changes itself. Main tool
  // and filter are not asked, even when it does not accept the key.
  if (m_temporaryActive) {
    if (WorksHere(m_temporaryTool)) deliver(m_temporaryTool, e->modifiers());
    return accepted;
  }
  const uint32_t bit = ModifierBit(e->key());
  // The modifier was released under the temporary tool while the main tool still counts it as
  // held; the new press only settles that. The release of a modifier added in that time is dropped
  // in the same way below.
  if (bit && press && (m_heldModifiers & bit)) {
    m_heldModifiers &= ~bit;
    return false;
  }
  if (bit && !press && (m_addedModifiers & bit)) {
    m_addedModifiers &= ~bit;
    return false;
  }
  const Qt::KeyboardModifiers masked = MaskedModifiers(e->modifiers());
  if (WorksHere(m_tool)) {
    deliver(m_tool, masked);
    if (accepted) return true;
  }
  // The filter gets only what the main tool has not accepted, with the same masked modifiers.
  if (m_filter) {
    if (press)
      m_filter->OnKeyPress(e->key(), masked, e->isAutoRepeat(), &accepted, now);
    else
      m_filter->OnKeyRelease(e->key(), masked, e->isAutoRepeat(), &accepted, now);
  }
  return accepted;
}

}  // namespace Tavro::DataView
