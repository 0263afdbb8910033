#pragma once
// The effect rectangle on one viewport and on the navigator: the part of
// the image the owner computes its processed preview for. A left drag moves
// it (scrolling the view when dragged past the visible part), a double click
// outside centres it there; the processed preview shows inside it and hides
// while a button is held inside. A moved rectangle is reported when the
// drag ends.

#include "gpu/Decoration.h"
#include "storage/DataPyramid.h"
#include "view/AbstractTool.h"

#include <QCursor>
#include <QObject>
#include <QRect>
#include <QTimer>

#include <vector>

namespace Tavro::DataStorage {
class PixelPlane;
}

namespace Tavro::DataView {

class PreviewRectTool : public QObject, public AbstractTool {
  Q_OBJECT

public:
  static constexpr uint32_t kVectorStyle = 2;
  static constexpr uint32_t kStripeStyle = 8;
  static constexpr uint32_t kContrastStyle = 9;
  static constexpr int32_t kOrderKey = 2;
  static constexpr uint32_t kFrame = 1;
  static constexpr uint32_t kPreview = 2;
  static constexpr uint32_t kCornerMarks = 3;
  static constexpr uint32_t kNavigatorStipple = 0x13333;
  static constexpr double kCornerShare = 0.15;
  static constexpr double kCornerMinimum = 10.0;  // screen pixels
  static constexpr double kScrollStep = 6.0;      // image pixels per tick
  static constexpr int kScrollMs = 25;
  static constexpr int kMaskChannel = DataStorage::kAlphaId;
  static constexpr int kMaskDrawMode = 5;
  static constexpr int kMaskStartSide = 64;

  explicit PreviewRectTool(int viewportIndex, QObject* parent = nullptr);
  ~PreviewRectTool() override;

  void SetEffectRect(const IRect& rect, bool showImage);
  void SetRectVisible(bool visible, bool resetRect);
  void SetPreviewImage(const DataStorage::PixelPlane& plane);

  uint32_t ViewportMask() override { return viewportIndex ? 2 : 1; }
  void Attach(ImageWindow* window) override;
  void Detach() override;
  void SetNavigator(Navigator* navigator) override;
  void ResetNavigator() override;
  void UpdateCursor(int state) override;
  void OnSplitModeChanged(int) override { UpdateViewportDecoration(); }
  void OnImageZoomed(double) override { UpdateViewportDecoration(); }
  void OnViewportMoved(const DPoint&) override { UpdateViewportDecoration(); }
  void OnViewportSized(const ISize&) override { UpdateViewportDecoration(); }
  void OnSplitTabbedIndexChanged(int) override;
  void OnNavigatorSized(const ISize&) override { UpdateNavigatorDecoration(); }
  void OnMousePress(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                    Qt::MouseButton button, bool* accepted, qint64 time, const TabletInfo* tablet) override;
  void OnMouseDblClick(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                       Qt::MouseButton button, bool* accepted, qint64 time, const TabletInfo* tablet) override;
  void OnMouseRelease(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                      Qt::MouseButton button, bool* accepted, qint64 time, const TabletInfo* tablet) override;
  void OnMouseMove(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, bool* accepted,
                   qint64 time, const TabletInfo* tablet) override;

  FastViewport* ToolViewport() const;
  void UpdateViewportDecoration();
  void UpdateNavigatorDecoration();
  static QRect ToQRect(const IRect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

  uint8_t viewportIndex;
  bool rectVisible = true;
  bool hasPreview = false;
  QCursor moveCursor;
  GPU::Decoration rectDecoration;
  GPU::Decoration navDecoration;
  bool pressActive = false;
  int32_t dragState = 0;
  QPoint pressPos;
  IPoint pressImagePos;
  IRect rectAtPress;
  QTimer scrollTimer;
  QPoint lastPos;
  IPoint scrollStep;
  IRect effectRect;
  IRect emittedRect;
  QColor savedMaskColor;
  DataStorage::DataPyramid mask;
  // Shades the image outside the rectangle while the preview shows; nothing
  // in the system turns it on.
  bool maskShown = false;
  bool keepInside = true;
  // The corner marks as the rectangle's size gives them (pairs of points
  // relative to its corner), and the ones now laid: only what falls on the
  // picture's pixels.
  std::vector<DPoint> cornerMarks;
  std::vector<DPoint> laidMarks;

signals:
  void effectRectChanged(QRect rect);

public slots:
  void defferedScroll();

private:
  bool CanHandle() const;
  IPoint ImagePoint(const QPoint& pos) const;
  void UpdateFrame(FastViewport* viewport, GPU::Decoration& decoration, const DPoint& scale);
  DPoint NavigatorScale() const;
  void DragTo(const QPoint& pos);
  // Lays the part of the corner marks that lies on the picture: a mark
  // beside a side that runs along the picture's edge would stand on the
  // view's background. inUpdate: inside the decoration's own update.
  void LayCornerMarks(bool inUpdate);
  void DecideScroll(const QPoint& pos);
  void ShowPreview(bool shown);
  void EmitIfMoved();
  bool MaskConnected() const;
  void RebuildMask();
  void ShowMask(bool shown);
};

}  // namespace Tavro::DataView
