#pragma once
// The colour picker of the view: samples the image under the pointer,
// averaged over a square of selectable size (or along a Shift-drag), and
// reports the colour. An optional sampling ring around the pointer shows the
// colour under it, the last pick, lighter and darker variants, six
// neighbours and six area averages; holding Ctrl freezes the ring so that a
// swatch can be clicked.

#include "gpu/Decoration.h"
#include "storage/ColorExchange.h"
#include "view/AbstractTool.h"

#include <QCursor>
#include <QImage>
#include <QObject>
#include <QString>

#include <cstdint>
#include <vector>

class QMenu;

namespace Tavro::DataStorage {
class DataPyramid;
}

namespace Tavro {

class EyeDropTool : public QObject, public Tavro::DataView::AbstractTool {
  Q_OBJECT

public:
  static constexpr int kRingSide = 125;
  static constexpr int kSwatches = 6;
  // The least alpha a pixel needs to count in an average: 2/255.
  static constexpr float kMinAlpha = 0.007843138f;

  explicit EyeDropTool(QObject* parent = nullptr);
  ~EyeDropTool() override;

  // The first is sampled over the master viewport, the second otherwise.
  void setSources(Tavro::DataStorage::DataPyramid* master, Tavro::DataStorage::DataPyramid* other);
  int sampleSize() const { return m_sampleSize; }
  bool showRing() const { return m_showRing; }
  QMenu* menu() const { return m_menu; }
  Tavro::GPU::Decoration& overlay() { return m_overlay; }
  const QCursor& eyeDropCursor() const { return m_cursor; }

  // The average over the sample square centred on (x, y), clipped to the
  // image; opaque grey 136 without an image.
  Tavro::DataStorage::ColorExchange areaSample(Tavro::DataStorage::DataPyramid* source, int x, int y) const;
  // Samples the ring's colours at image point p of the source.
  void sampleRing(Tavro::DataStorage::DataPyramid* source, int x, int y);
  // The ring picture from the current colours.
  QImage ringImage() const;

  const Tavro::DataStorage::ColorExchange& currentColor() const { return m_current; }

  void Attach(Tavro::DataView::ImageWindow* window) override;
  void Detach() override;
  uint32_t ViewportMask() override { return 3; }
  void UpdateCursor(int state) override;
  void OnEnter(const QPoint& pos) override;
  void OnLeave(const QPoint& pos) override;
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

  void Retranslate();
  // The menu's choice by its key: a sample size or the ring on or off.
  void setAroundSize(const QString& key);
  void paramMenuExec();

signals:
  void colorSelected(QColor color);

private:
  // Sums of a Shift-drag: the first counted pixel fixes model and profile.
  struct LineSum {
    Tavro::DataStorage::ColorExchange color;
    double sums[5] = {0, 0, 0, 0, 0};
    int32_t count = 0;
    bool started = false;
  };

  Tavro::DataStorage::DataPyramid* SourceOf(Tavro::DataView::FastViewport* vp) const;
  bool ViewportHasImage(Tavro::DataView::FastViewport* vp) const;
  QPoint ImagePoint(const QPoint& pos) const;
  void ConnectOverlay(Tavro::DataView::FastViewport* vp);
  void MoveOverlay(const QPoint& pos);
  void RedrawRing();
  bool ResampleAt(const QPoint& imagePoint);
  void Click(const QPoint& imagePoint);
  void LineStart(const QPoint& imagePoint);
  void LineTo(const QPoint& imagePoint);
  // A line or a click from the anchor to a new point, which becomes the
  // anchor; false when the point is the anchor.
  bool StepTo(const QPoint& imagePoint);
  void LineAdd(const Tavro::DataStorage::ColorExchange& pixel);
  void LineEmit();
  void PickFromRing(const QPoint& pos);
  void Report(Tavro::DataStorage::ColorExchange c);

  Tavro::DataStorage::DataPyramid* m_sources[2] = {nullptr, nullptr};
  QMenu* m_menu = nullptr;
  QPoint m_anchor{-1, -1};
  bool m_pressed = false;
  bool m_lineMode = false;
  QCursor m_cursor;
  int32_t m_sampleSize = 1;
  bool m_showRing = true;
  LineSum m_line;
  Tavro::GPU::Decoration m_overlay;
  Tavro::DataView::FastViewport* m_viewport = nullptr;
  bool m_frozen = false;
  bool m_outside = false;
  Tavro::DataStorage::ColorExchange m_current{2};
  Tavro::DataStorage::ColorExchange m_picked{2};
  Tavro::DataStorage::ColorExchange m_previous{2};
  Tavro::DataStorage::ColorExchange m_areas[kSwatches];
  Tavro::DataStorage::ColorExchange m_neighbours[kSwatches];
  QPoint m_ringPoint{-1, -1};
  std::vector<float> m_scratch;
};

}  // namespace Tavro
