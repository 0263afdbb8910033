#pragma once
// The widget that shows a document's image: the drawing widget cut into
// split viewports, the scroll bars and tab buttons of its layout, the view
// assistant, the current tool and view filter. View changes are coalesced
// into one deferred-update signal; input reaches the tools through the
// window's filter on the application object.

#include "gui/ISplitViewWindow.h"
#include "view/InternalAssistant.h"
#include "view/TabletInfo.h"
#include "gpu/FastViewport.h"
#include "view/ViewGeometry.h"

#include <QEvent>
#include <QFrame>
#include <QPoint>

#include <cstdint>
#include <functional>

class QAction;
class QButtonGroup;
class QMouseEvent;
class QWheelEvent;
class QKeyEvent;

namespace Tavro::GPU {
class GPUWidget;
}

namespace Tavro::DataView {

class AbstractFilter;
class AbstractTool;
class ImageWindowLayout;
class MoveTool;
class MultiViewport;
class Navigator;

class ImageWindow : public QFrame, public Tavro::GUI::ISplitViewWindow {
  Q_OBJECT

public:
  static constexpr int kProgrammaticDelayMs = 30;
  static constexpr int kReportedDelayMs = 100;
  static constexpr int kResizeDelayMs = 500;
  static constexpr int kScrollUnits = 100;  // scroll-bar units per viewport pixel
  static constexpr int kWheelStep = 20;     // viewport pixels per wheel notch
  static constexpr qint64 kTabletMatchMs = 150;
  static constexpr qint64 kTabletDoubleClickMs = 60;
  static constexpr int kFocusMarginDivisor = 10;
  static constexpr int kDividerChoices[5] = {25, 33, 50, 66, 75};

  // The last tablet events of each kind, to pair with the mouse events Qt
  // synthesises from them.
  struct TabletTrack {
    enum Slot { kMove = 0, kPress = 1, kRelease = 2 };
    enum State { kEmpty = 0, kFresh = 1, kUsed = 2 };
    struct Record {
      qint64 time = 0;
      int32_t state = kEmpty;
      TabletInfo info;
    };
    Record records[3];
    uint32_t trackedButtons = 0;
  };

  explicit ImageWindow(QWidget* parent = nullptr);
  ~ImageWindow() override;

  // The clock that times input events (EventTime() unless set): a test sets
  // its own, so that whether a tablet record is recent enough for a mouse
  // event does not depend on how fast the test runs.
  using EventClock = std::function<qint64()>;
  void SetEventClock(EventClock clock);

  AbstractTool* Tool() const { return m_tool; }
  void SetTool(AbstractTool* tool);
  AbstractFilter* Filter() const { return m_filter; }
  void SetFilter(AbstractFilter* filter);
  void SetTemporaryTool(AbstractTool* tool);
  // The hand that runs as temporary tool while Space is held: the window's
  // own move tool unless another is given (none switches the hand off).
  void SetSpaceTool(AbstractTool* tool) { m_spaceTool = tool; }
  MoveTool* SpaceHand() const { return m_moveTool; }
  bool IsTemporaryToolActive() const { return m_temporaryActive; }
  AbstractTool* TemporaryTool() const { return m_temporaryTool; }
  void EnableCursor(bool enable, bool byTemporaryTool);
  int CursorLevel() const { return m_cursorEnable; }
  int ToolCursorLevel() const { return m_toolCursorEnable; }
  void SetNavigator(Navigator* navigator);
  Navigator* GetNavigator() const { return m_navigator; }
  InternalAssistant* Assistant() { return m_assistant; }
  void SetBackgroundColor(const QColor& color) override;
  QColor MasterBackgroundColor() const override;
  QWidget* SplitWidget() override { return this; }
  // Colour picking over the window: 1 when it starts, 0 when it ends.
  void SetInteractionLock(int on, bool which);
  int InteractionLock() const { return m_interactionLock; }

  MultiViewport* Viewports() const { return m_multiViewport; }
  ImageWindowLayout* Layout() const { return m_layout; }
  Tavro::GPU::GPUWidget* GPUWidget() const;
  FastViewport* MasterViewport() const;
  FastViewport* SlaveViewport() const;
  FastViewport* Viewport(int index) const;
  FastViewport* TabViewport() const;
  int ActiveViewportIndex() const;
  FastViewport* ViewportAt(const QPoint& globalPos) const;
  bool HasImage() const;
  ISize BaseImageSize() const;
  IRect ImageRect() const;
  // Whether the image at 100 % is larger than the view.
  bool ImageExceedsViewport() const;
  bool ScaledImageExceedsViewport() const;
  // Image pixels per logical pixel, the scale the mappings use.
  double ImageZoom() const;
  // Image pixels per device pixel: the zoom shown and stepped (1.0 is one
  // image pixel on one pixel of the screen).
  double DeviceZoom() const;
  // Device pixels per logical pixel of the view.
  double PixelRatio() const;
  DPoint ImagePivot() const;
  DPoint ImageScale() const;
  DPoint MapViewportToImage(const DPoint& p) const;
  DPoint MapImageToViewport(const DPoint& p) const;
  QPoint MapImageToViewport(const QPoint& p) const;
  IRect MapImageToViewport(const IRect& r) const;
  IRect MapViewportToImage(const IRect& r) const;
  DRect VisibleImageRect(bool clip) const;
  int SplitMode() const override;
  int SplitDirection() const override;
  bool IsSplitSwapped() const override;
  void SetSplitMode(int mode, int direction) override;
  void SetSplitSwapped(bool swapped) override;
  int SplitTabbedIndex() const;
  void SetSplitTabbedIndex(int index, bool emitSignal);
  bool ClickSwitchesTab() const { return m_clickSwitchesTab; }
  void SetClickSwitchesTab(bool on) { m_clickSwitchesTab = on; }
  void EmitDefferedUpdate(bool clickOperation);
  // Restarts the coalesced view update (the navigator's slider ends a drag).
  void RestartDeferredUpdate(int ms) { RestartDeferred(ms); }
  void NotifyAssistantChanged() { emit InternalAssistantChanged(); }
  QWidget* ProgressWidget() const;
  void SetProgressWidget(QWidget* widget, int delayMs);
  QPoint CursorPosition() const;

  // Read by tests and by the split panel.
  bool DeferredTimerRunning() const { return m_deferredTimer != 0; }
  const TabletInfo& DefaultTablet() const { return m_defaultTablet; }
  int TabSwitchState() const { return m_tabSwitchState; }
  uint32_t HeldButtons() const { return m_heldButtons; }
  uint32_t AddedButtons() const { return m_addedButtons; }

  bool eventFilter(QObject* watched, QEvent* event) override;

signals:
  void DefferedUpdate();
  void InternalAssistantChanged();
  void SplitModeChanged(int mode);
  void SplitDirectionChanged(int dir);
  void SplitTabbedIndexChanged(int tabIndex);
  void SetBaseImage();
  void ImageZoomed(double imageZoom);
  void ViewportMoved(DPoint imagePivot);
  void ViewportSized(Tavro::DataView::ISize viewportSize);
  void NavigatorSized(Tavro::DataView::ISize viewportSize);
  void EffectSchemeChanged(int effect);

public slots:
  void Reset();
  void FitRect2Viewport(Tavro::DataView::IRect imageRect, bool testZoomRange);
  void FitRect2Viewport(Tavro::DataView::IRect imageRect) { FitRect2Viewport(imageRect, true); }
  void Fit2Viewport(bool testZoomRange);
  void Fit2Viewport() { Fit2Viewport(false); }
  void FitWidth2Viewport(bool testZoomRange);
  void FitWidth2Viewport() { FitWidth2Viewport(false); }
  void FitHeight2Viewport(bool testZoomRange);
  void FitHeight2Viewport() { FitHeight2Viewport(false); }
  void FitFilled2Viewport(bool testZoomRange);
  void FitFilled2Viewport() { FitFilled2Viewport(false); }
  void SetImagePivot(DPoint imagePivot, bool testPivotChange);
  void SetImagePivot(DPoint imagePivot) { SetImagePivot(imagePivot, true); }
  void SetImageZoom(double imageZoom, bool testZoomRange);
  void SetImageZoom(double imageZoom) { SetImageZoom(imageZoom, true); }
  void SetImagePivotZoom(DPoint imagePivot, double imageZoom, bool testZoomRange);
  void SetImagePivotZoom(DPoint imagePivot, double imageZoom) { SetImagePivotZoom(imagePivot, imageZoom, true); }
  void SetImageScale(DPoint imageScale, bool testZoomRange);
  void SetImageScale(DPoint imageScale) { SetImageScale(imageScale, true); }
  void SetImagePivotScale(DPoint imagePivot, DPoint imageScale, bool testZoomRange);
  void SetImagePivotScale(DPoint imagePivot, DPoint imageScale) { SetImagePivotScale(imagePivot, imageScale, true); }
  void SetPivotDeviceZoom(DPoint imagePivot, double zoom, bool testZoomRange);
  void Retranslate();
  void UpdateViewportX();
  void UpdateViewportY();
  void UpdateScrolls();
  void BeginDragScrolls() { m_dragScrolls = true; }
  void EndDragScrolls();
  void NavigatorDestoryed(QObject* pObject);
  void ShowProgressWidget();
  void onTabClicked(int index, bool emitSignal);
  void onTabClicked(int index) { onTabClicked(index, true); }
  void OnResizeGPU();
  void OnSetBaseImage();
  void OnImageZoomed(double imageZoom);
  void OnViewportMoved(DPoint imagePivot);
  void OnViewportSized(Tavro::DataView::ISize viewportSize);
  void OnNavigatorSized(Tavro::DataView::ISize viewportSize);
  void OnMenuSplitDivider(QAction* action);

protected:
  bool event(QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

private:
  qint64 Now() const;
  void RestartDeferred(int ms);
  void StartTemporary(AbstractTool* tool);
  void EndTemporary(bool cancel);
  AbstractTool* WorkingTool() const;
  bool WorksHere(AbstractTool* tool) const;
  bool ToolWorksHere() const { return WorksHere(WorkingTool()); }
  void GiveCursor(int code, AbstractTool* tool);
  Qt::MouseButtons MaskedButtons(Qt::MouseButtons buttons) const;
  Qt::KeyboardModifiers MaskedModifiers(Qt::KeyboardModifiers modifiers) const;
  const TabletInfo* TabletMatch(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, qint64 now);
  void Hover(FastViewport* v, const QPoint& globalPos);
  void LeaveHover();
  bool OverSplitLine(const QPoint& globalPos) const;
  void SwitchToOtherTab();
  bool DrawingWidgetEvent(QEvent* event);
  bool MousePress(QMouseEvent* e);
  bool MouseRelease(QMouseEvent* e);
  bool MouseDoubleClick(QMouseEvent* e);
  bool MouseMove(QMouseEvent* e);
  bool Wheel(QWheelEvent* e);
  bool Key(QKeyEvent* e, bool press);
  bool SpaceKey(QKeyEvent* e, bool press);
  void RecordTablet(QEvent* event);
  void PopupMove(QMouseEvent* e);
  QPoint ActivePos(const QPoint& globalPos) const;

  MultiViewport* m_multiViewport = nullptr;
  ImageWindowLayout* m_layout = nullptr;
  Navigator* m_navigator = nullptr;
  AbstractTool* m_tool = nullptr;
  AbstractFilter* m_filter = nullptr;
  int32_t m_popupCount = 0;
  int32_t m_interactionLock = 0;
  FastViewport* m_hoverViewport = nullptr;
  int32_t m_cursorEnable = 1;
  int32_t m_toolCursorEnable = 1;
  bool m_temporaryActive = false;
  AbstractTool* m_temporaryTool = nullptr;
  InternalAssistant* m_assistant = nullptr;
  uint32_t m_heldButtons = 0, m_heldModifiers = 0;
  uint32_t m_addedButtons = 0, m_addedModifiers = 0;
  QPoint m_temporaryStartPos;
  int32_t m_temporaryEnterCount = 0;
  TabletTrack* m_tabletTrack;
  EventClock m_eventClock;
  TabletInfo m_defaultTablet;
  int m_deferredTimer = 0;
  bool m_dragScrolls = false;
  FastViewport* m_lastViewport = nullptr;
  DPoint m_lastScale;
  DRect m_lastVisibleRect;
  bool m_clickSwitchesTab = false;
  int32_t m_tabSwitchState = 0;
  QButtonGroup* m_tabGroup = nullptr;
  AbstractTool* m_spaceTool = nullptr;
  MoveTool* m_moveTool = nullptr;
};

// Milliseconds of the wall clock for an input event; 0 when it cannot be read.
qint64 EventTime();

}  // namespace Tavro::DataView
