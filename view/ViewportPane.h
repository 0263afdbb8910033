#pragma once
// One rectangular view on the image window's drawing widget: the base image,
// the view geometry (pivot, scale, whole-pixel offset), the background
// colour, a caption and a line overlay. The window reaches it through the
// FastViewport name below; the pane keeps only what the window needs until
// the pyramid-fed viewport takes its place.

#include "view/ViewGeometry.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>

#include <QCursor>
#include <QRect>

#include <vector>

namespace Tavro::GPU {
class GPUWidget;
class Decoration;
}

namespace Tavro::DataView {

class ViewportPane : public QObject {
  Q_OBJECT

public:
  struct sCaptionStyle {
    int alignment = Qt::AlignHCenter | Qt::AlignTop;
    int marginX = 10;
    int marginY = 2;
  };
  // A straight line drawn over the pane (the split line's middle).
  struct sLine {
    bool visible = false;
    QColor color;
    DPoint a, b;
  };

  static constexpr int kUnknownBase = -666;

  explicit ViewportPane(QObject* parent = nullptr);
  ~ViewportPane() override;

  void SetGPUWidget(Tavro::GPU::GPUWidget* widget);
  Tavro::GPU::GPUWidget* Widget() const { return m_widget; }
  bool IsVisible() const { return m_visible; }
  void SetViewportRect(const IRect& r);
  const IRect& ViewportRect() const { return m_rect; }
  ISize ViewportSize() const { return {m_rect.width(), m_rect.height()}; }
  QRect LocalRect() const { return QRect(0, 0, m_rect.width(), m_rect.height()); }

  // The picture shown, in the monitor's colours; a null image means none.
  void ShowImage(const QImage& image);
  const QImage& BaseImage() const { return m_image; }
  ISize BaseImageSize() const { return {m_image.width(), m_image.height()}; }
  bool HasBaseImage() const { return m_image.width() > 0 && m_image.height() > 0; }

  void SetImagePivot(const DPoint& pivot, bool testPivotChange);
  void SetImagePivotScale(const DPoint& pivot, const DPoint& scale, bool testZoomRange);
  void StorePivot(const DPoint& p);
  void StorePivotScale(const DPoint& pivot, const DPoint& scale);
  void StoreScale(const DPoint& scale);
  void ApplyStoredPivotScale();
  bool StoredDiffers() const;
  void SetSplitSign(int sign) { m_splitSign = sign; }
  int SplitSign() const { return m_splitSign; }

  DPoint ImageScale() const { return m_scale; }
  double ImageZoom() const { return m_scale.x; }
  DPoint ImagePivot() const { return m_pivot; }
  DPoint RequestedPivot() const { return m_requestedPivot; }
  DPoint RequestedScale() const { return m_requestedScale; }
  DPoint ViewportOffset() const { return {m_offsetX, m_offsetY}; }

  DPoint MapImageToViewport(const DPoint& p) const;
  DPoint MapViewportToImage(const DPoint& v) const;
  DRect MapImageToViewportNonEmpty(const DRect& r) const;
  DRect MapViewportToImageNonEmpty(const DRect& r) const;
  DRect VisibleImageRect(bool clipToImage = true) const;
  QPoint MapFromGlobal(const QPoint& p) const;

  QColor BackgroundColor() const { return m_background; }
  void SetBackgroundColor(const QColor& c);

  // Tool overlays and the pointer shape, with the same calls as the GPU
  // viewport so that tools need not know which one they talk to. The pane
  // keeps the overlays' order but does not draw them.
  void ConnectDecoration(Tavro::GPU::Decoration* d, int placement = 1, Tavro::GPU::Decoration* reference = nullptr);
  void DisconnectDecoration(Tavro::GPU::Decoration* d);
  bool IsConnected(Tavro::GPU::Decoration* d) const;
  const std::vector<Tavro::GPU::Decoration*>& Decorations() const { return m_decorations; }
  void SetCursor(const QCursor& c);
  void HideCursor();

  void SetCaption(const QString& text);
  QString Caption() const { return m_caption; }
  sCaptionStyle CaptionStyle() const { return m_captionStyle; }
  void SetCaptionStyle(const sCaptionStyle& style);
  // Counts caption placements; a style change re-renders, a placement only moves.
  int CaptionPlacements() const { return m_captionPlacements; }
  void PlaceCaption() { ++m_captionPlacements; }

  sLine& Line() { return m_line; }

signals:
  void SetBaseImage();
  void ImageZoomed(double imageZoom);
  void ViewportMoved(DPoint imagePivot);
  void ViewportSized(Tavro::DataView::ISize viewportSize);
  void EffectSchemeChanged(int effect);

public slots:
  void Repaint(int deferMS);
  void Repaint() { Repaint(0); }
  void setVisible(bool set);
  void show() { setVisible(true); }
  void hide() { setVisible(false); }
  void OnTestPaintGPU(bool forceRepaint, int* paints, int* present);
  void OnPaintGPU();

private:
  void UpdateBaseImage();
  double OffsetAxis(double pivot, double scale, int viewSize, double scaledSize, bool free) const;

  Tavro::GPU::GPUWidget* m_widget = nullptr;
  IRect m_rect;
  bool m_visible = false;
  bool m_dirty = true;
  int m_readiness = -1;
  int m_splitSign = 0;
  QImage m_image;
  DPoint m_scale{1, 1};
  DPoint m_pivot;
  DPoint m_lastEmitted{-1, -1};
  DPoint m_requestedPivot;
  DPoint m_requestedScale{1, 1};
  ISize m_knownBase{kUnknownBase, kUnknownBase};
  double m_offsetX = 0;
  double m_offsetY = 0;
  QColor m_background{136, 136, 136};
  QString m_caption;
  sCaptionStyle m_captionStyle;
  int m_captionPlacements = 0;
  sLine m_line;
  std::vector<Tavro::GPU::Decoration*> m_decorations;
};

using FastViewport = ViewportPane;

}  // namespace Tavro::DataView
