#pragma once
// The origin tool of the ruler corner: a drag from the corner into the view
// shows a crosshair and the position under the pointer in the rulers' unit;
// the release makes the image pixel there (snapped like other tools, on
// tens with Ctrl) the ruler origin.

#include "gpu/Decoration.h"
#include "view/AbstractTool.h"

#include <QPoint>

namespace Tavro::DataView {

class InternalAssistant;

class SetOriginTool : public AbstractTool {
public:
  static constexpr uint32_t kSnapMask = 0x8f;
  static constexpr uint32_t kContrastStyle = 9;
  static constexpr int32_t kOrderKey = 4;
  static constexpr uint32_t kVerticalLine = 1;
  static constexpr uint32_t kHorizontalLine = 2;
  static constexpr int kNoViewport = 2;
  static constexpr int kPanelOffset = -10;

  explicit SetOriginTool(InternalAssistant* assistant);
  ~SetOriginTool() override;

  uint32_t SnappingMask() override { return kSnapMask; }
  void Attach(ImageWindow* window) override;
  void Detach() override;
  uint32_t ViewportMask() override { return 3; }
  void UpdateCursor(int) override {}
  void OnMousePress(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                    Qt::MouseButton button, bool* accepted, qint64 time, const TabletInfo* tablet) override;
  void OnMouseRelease(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                      Qt::MouseButton button, bool* accepted, qint64 time, const TabletInfo* tablet) override;
  void OnMouseMove(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, bool* accepted,
                   qint64 time, const TabletInfo* tablet) override;
  void OnWheel(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int delta,
               Qt::Orientation orientation, bool* accepted, qint64 time) override;
  void OnKeyPress(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool* accepted, qint64 time) override;
  void OnKeyRelease(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool* accepted, qint64 time) override;

  GPU::Decoration crosshair;
  int32_t viewportIndex = kNoViewport;
  InternalAssistant* assistant;
  QPoint lastPos;
  bool dragging = false;

private:
  void FollowActiveViewport();
  // The image point a pointer position picks and where it lies in the view.
  void Target(FastViewport* v, const QPoint& pos, Qt::KeyboardModifiers modifiers, DPoint* image, DPoint* view);
  void Move(const QPoint& pos, Qt::KeyboardModifiers modifiers);
  void SetLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);
};

}  // namespace Tavro::DataView
