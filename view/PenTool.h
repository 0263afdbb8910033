#pragma once
// The brush tool's view part: pointer input over one viewport becomes
// strokes in image coordinates, reported through two signals; over the
// viewport the cursor is blanked and a brush outline (circle, optional inner
// circle, centre cross) follows the pointer, drawn in contrast to the image.

#include "gpu/Decoration.h"
#include "view/AbstractTool.h"

#include <QObject>
#include <QPointF>

namespace Tavro::DataView {

class PenTool : public QObject, public AbstractTool {
  Q_OBJECT

public:
  static constexpr int kMaxSize = 5000;
  static constexpr uint32_t kContrastStyle = 9;
  static constexpr int32_t kOrderKey = 4;
  static constexpr uint32_t kCross = 1;
  static constexpr uint32_t kInnerCircle = 2;
  static constexpr uint32_t kBrushCircle = 3;
  static constexpr double kMinCircle = 10.0;  // screen pixels: smaller circles are not drawn
  static constexpr double kAutoCross = 32.0;  // screen pixels: the cross shows from this diameter
  static constexpr double kInnerGap = 4.0;    // the inner circle stays this much narrower
  static constexpr double kFullTurn = static_cast<double>(6.2831854820251465f);

  explicit PenTool(int viewportIndex, QObject* parent = nullptr);
  ~PenTool() override;

  int SetBrushSize(int size);
  void UpdateBrushOutline();
  // Ends a stroke in progress where it last was, as a release there would:
  // for whatever took the pointer from the view before the button came up.
  void EndStroke();

  void Attach(ImageWindow* window) override;
  void Detach() override;
  uint32_t ViewportMask() override { return viewportIndex ? 2 : 1; }
  void UpdateCursor(int state) override;
  void OnImageZoomed(double) override { UpdateBrushOutline(); }
  void OnMousePress(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                    Qt::MouseButton button, bool* accepted, qint64 time, const TabletInfo* tablet) override;
  void OnMouseDblClick(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                       Qt::MouseButton button, bool* accepted, qint64 time, const TabletInfo* tablet) override;
  void OnMouseRelease(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                      Qt::MouseButton button, bool* accepted, qint64 time, const TabletInfo* tablet) override;
  void OnMouseMove(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, bool* accepted,
                   qint64 time, const TabletInfo* tablet) override;

  // The viewport the tool works in; null while detached.
  FastViewport* ToolViewport() const;

  uint8_t viewportIndex;
  QPoint lastPos;
  DPoint current{0, 0};
  DPoint lastEnd{0, 0};
  bool hasLastEnd = false;
  bool pressed = false;
  GPU::Decoration outline;
  int32_t size = 50;
  bool innerEnabled = false;
  float innerRatio = 1.0f;
  int32_t spacing = 5;
  int32_t crossMode = 0;

signals:
  void key_pressed(bool pressed, QPointF pt);
  void mouse_moved(QPointF from, QPointF to);

private:
  bool HasImage() const;
  DPoint ImagePoint(const QPoint& pos) const;
  void FollowPointer(const QPoint& pos);
};

}  // namespace Tavro::DataView
