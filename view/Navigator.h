#pragma once
// The navigator panel: the whole image in a small viewport of its own, a
// frame round the part the image window shows and a shade over the rest;
// a click or drag in it moves the window's view. Below the picture, the
// window's zoom as an editable preset list and a slider.

#include "gpu/Decoration.h"
#include "view/ViewGeometry.h"

#include <QColor>
#include <QFrame>
#include <QString>

class QComboBox;
class QLabel;
class QToolButton;
class QVBoxLayout;
class TavroSlider;

namespace Tavro::GPU {
class GPUWidget;
}

namespace Tavro::DataView {

class MultiViewport;

class Navigator : public QFrame {
  Q_OBJECT

public:
  static constexpr uint32_t kVectorStyle = 2;
  static constexpr int32_t kOrderKey = 4;
  static constexpr int kShadeAreas = 4;
  static constexpr uint32_t kFrameArea = uint32_t(-1);  // negative: hit-testable
  static constexpr int kShadeMinAlpha = 10;
  static constexpr int kShadeMaxAlpha = 240;
  static constexpr int kFrameColorRole = 87;
  static constexpr int kSchemeCellSize = 4;
  static constexpr int kSliderPage = 8000;
  static constexpr int kSliderStep = 100;
  static constexpr int kSliderStretch = 140;
  static constexpr int kSliderWidthMetric = 0x10;  // offset from QStyle::PM_CustomBase
  static constexpr int kEndDragDelayMs = 30;

  explicit Navigator(QWidget* parent = nullptr);
  ~Navigator() override;

  void SetMultiViewport(MultiViewport* views);
  void SetCaptionVisible(bool visible);
  FastViewport* Viewport() const { return viewport; }

  Tavro::GPU::GPUWidget* gpu;
  FastViewport* viewport;
  MultiViewport* views = nullptr;
  GPU::Decoration frameLayer;
  GPU::Decoration shadeLayer;
  DPoint scale{1.0, 1.0};
  bool fitted = false;
  bool dragging = false;
  DPoint dragOffset{0, 0};
  QColor frameColorFallback{190, 60, 60, 255};
  QColor dragFrameColor{0, 255, 0, 255};
  QColor shadeColor{128, 128, 128, 90};
  QString fitText;
  QLabel* caption;
  QComboBox* zoomEdit;
  TavroSlider* zoomSlider;
  QToolButton* zoomOut;
  QToolButton* zoomIn;

public slots:
  void Retranslate();
  void OnResizeGPU(int, int);
  void OnDestroyedGPU();
  void OnSetBaseImage();
  void OnSyncVRect();
  void OnFitImage();
  void OnSyncImageZoomed(double imageZoom);
  void OnDefferedEndDrag();
  void OnSyncViewportEffectSchemeChanged(int effect);
  void OnZoomEdit();
  void OnZoomSlider(int);
  void OnZoomButtonOut();
  void OnZoomButtonIn();

protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The constructor's steps, in the order they run: the drawing widget and
  // its viewport, the rows of the panel top to bottom, the decorations.
  void BuildViewport();
  void BuildCaption(QVBoxLayout* mainLayout);
  void BuildPicture(QVBoxLayout* mainLayout);
  void BuildZoomBar(QVBoxLayout* mainLayout);
  void BuildZoomEdit();
  void BuildZoomButtons();
  void BuildZoomSlider();
  void BuildLayers();
  void ConnectSignals();
  bool ViewsShowImage() const;
  void SyncVRect(bool fromSignal);
  void RedrawFrame();
  void HideLayers();
  void CopyScheme(int effect);
  void UpdatePopupWidth();
  DPoint PointerImage(const QPoint& pos) const;
};

}  // namespace Tavro::DataView
