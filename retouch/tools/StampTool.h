#pragma once
// The clone brush's view tool: Alt+click sets the clone source, a click or
// drag paints a stroke, Shift+click joins the previous stroke's end with a
// straight segment, Ctrl held at the press paints from the restore image.
// It draws the brush outline at the pointer and the source marker at the
// clone offset, and hands strokes to the filter panel through two signals.

#include "gpu/Decoration.h"
#include "view/AbstractTool.h"

#include <QObject>
#include <QPointF>
#include <QString>

#include <functional>

namespace Tavro::Document::Filters {

class StampCloneState;

class StampTool : public QObject, public Tavro::DataView::AbstractTool {
  Q_OBJECT

public:
  static constexpr int kMinBrushSize = 1;
  static constexpr int kMaxBrushSize = 5000;
  // Held with a click, it sets the clone source (the help page names it).
  static constexpr Qt::KeyboardModifier kSourceModifier = Qt::AltModifier;

  // Shape ids of the two overlays.
  enum : uint32_t { kCross = 1, kInnerCircle = 2, kOuterCircle = 3, kSourceCircle = 2 };

  // Shows a critical message (title, text); a message box unless replaced.
  using MessageSink = std::function<void(const QString& title, const QString& text)>;

  explicit StampTool(QObject* parent = nullptr);
  ~StampTool() override;

  void setFilter(StampCloneState* filter) { m_filter = filter; }
  int setBrushSize(int size);
  int brushSize() const { return m_brushSize; }
  void setInnerFactor(float factor) { m_innerFactor = factor; }
  float innerFactor() const { return m_innerFactor; }
  void setCloneMode(bool on) { m_cloneMode = on; }
  void setInnerCircle(bool on) { m_innerCircle = on; }
  void setMessageSink(MessageSink sink) { m_messages = std::move(sink); }
  void updateBrushDecoration();

  bool isPicking() const { return m_picking; }
  bool isPressed() const { return m_pressed; }
  // Ends a stroke in progress where it last was, as a release there would.
  void endStroke();
  Tavro::GPU::Decoration& brushOutline() { return m_brush; }
  Tavro::GPU::Decoration& sourceMarker() { return m_marker; }

  void Attach(Tavro::DataView::ImageWindow* window) override;
  void Detach() override;
  void OnEnter(const QPoint& pos) override;
  void OnLeave(const QPoint& pos) override;
  void OnImageZoomed(double zoom) override;
  void OnMousePress(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                    Qt::MouseButton button, bool* accepted, qint64 time,
                    const Tavro::DataView::TabletInfo* tablet) override;
  void OnMouseRelease(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                      Qt::MouseButton button, bool* accepted, qint64 time,
                      const Tavro::DataView::TabletInfo* tablet) override;
  void OnMouseMove(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, bool* accepted,
                   qint64 time, const Tavro::DataView::TabletInfo* tablet) override;
  void OnKeyPress(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool* accepted, qint64 time) override;
  void OnKeyRelease(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool* accepted, qint64 time) override;
  void UpdateCursor(int state) override;
  uint32_t ViewportMask() override { return m_useSlave ? 2 : 1; }

signals:
  void key_pressed(bool pressed, QPointF pt);
  void mouse_moved(QPointF from, QPointF to);

private:
  Tavro::DataView::FastViewport* Viewport() const;
  bool ViewportHasImage() const;
  QPointF MapToImage(const QPoint& p) const;
  QPoint MapToImagePixel(const QPoint& p) const;
  void placeDecorations(const QPoint& p);
  void buildSourceMarker(bool circleShown);
  // Where the pointer is over the viewport, or nothing when it is outside.
  bool PointerInViewport(QPoint* local) const;
  // The reason the restore image cannot serve the document, or empty.
  QString RestoreMismatch() const;
  void ShowCritical(const char* text);

  bool m_useSlave = false;
  StampCloneState* m_filter = nullptr;
  QPointF m_current;
  QPointF m_lastEnd;
  bool m_lastEndValid = false;
  bool m_pressed = false;
  Tavro::GPU::Decoration m_brush;
  int m_brushSize = 10;
  float m_innerFactor = 0.0f;
  bool m_cloneMode = false;
  bool m_innerCircle = false;
  bool m_picking = false;
  Tavro::GPU::Decoration m_marker;
  MessageSink m_messages;
};

}  // namespace Tavro::Document::Filters
