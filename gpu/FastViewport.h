#pragma once
// One rectangular view on a drawing widget: connected pyramids drawn through
// draw items, connected decorations on top, the view geometry (pivot, scale,
// whole-pixel offset), the effect scheme of patterns and colours, the
// monitor profile, a caption (ViewportCaption), and repaints coalesced on
// 32-ms quanta (RepaintSchedule).

#include "gpu/ClipperItem.h"
#include "gpu/Decoration.h"
#include "gpu/RepaintSchedule.h"
#include "gpu/Texture.h"
#include "gpu/ViewTypes.h"
#include "gpu/ViewportCaption.h"
#include "storage/CMMInterface.h"
#include "storage/ChannelTraits.h"
#include "storage/Region.h"

#include <QColor>
#include <QCursor>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QLoggingCategory;
class QTimerEvent;

namespace Tavro::DataStorage {
class DataPyramid;
}

namespace Tavro::GPU {

class GPUWidget;
class DrawItemWO;

class FastViewport : public QObject {
  Q_OBJECT

public:
  using Region = Tavro::Detail::Region;
  using DataPyramid = DataStorage::DataPyramid;

  struct sSchemePattern {
    QColor a;
    QColor b;
    int size = 0;
    bool valid = false;
    sTexture texture;
    bool sameLook(const sSchemePattern& o) const { return a == o.a && b == o.b && size == o.size; }
  };

  using sCaptionStyle = ViewportCaption::sStyle;

  struct sPaintEntry {
    DrawItemGPU* item = nullptr;
    ClipperItem* clipper = nullptr;
    IRect rect;
  };

  // The repaint region as a clip shape in the depth buffer.
  class sPartialDrawMask : public ClipperItem {
  public:
    sPartialDrawMask();
    void SetRegion(const Region& region);
    void ClipRect(IRect* accumulated, const IRect& fallback) override;
    void DrawClipShape(FastViewport* viewport, const Region& region) override;
    Region region;
  };

  using Clock = RepaintSchedule::Clock;

  static constexpr int kQuantumMs = RepaintSchedule::kQuantumMs;
  static constexpr int kNavigatorDelayMs = 500;
  static constexpr int kUnknownBase = -666;

  explicit FastViewport(QObject* parent = nullptr);
  ~FastViewport() override;

  // Widget and visibility.
  void SetGPUWidget(GPUWidget* w);
  GPUWidget* Widget() const { return m_widget; }
  bool IsVisible() const;
  bool IsHidden() const { return !m_visible; }
  void SetViewportRect(const IRect& r);
  const IRect& ViewportRect() const { return m_rect; }
  ISize ViewportSize() const { return {m_rect.width(), m_rect.height()}; }
  QRect LocalRect() const { return QRect(0, 0, m_rect.width(), m_rect.height()); }

  // Sources.
  void ConnectDataSource(DataPyramid* source, const DPoint& offset, int drawMode, int placement = 1,
                         DataPyramid* reference = nullptr, float opacity = 1.0f);
  void DisconnectDataSource(DataPyramid* source);
  bool IsConnected(DataPyramid* source) const;
  void SetSourceVisible(DataPyramid* source, bool visible, bool repaint);
  void SetSourceDrawMode(DataPyramid* source, int drawMode, bool repaint);
  void SetSourceChannels(DataPyramid* source, DataStorage::ChannelSet channels, bool repaint);
  // The draw item of a connected source; null otherwise.
  DrawItemWO* ItemOf(DataPyramid* source) const;
  const std::vector<DrawItemWO*>& Items() const { return m_items; }

  // Decorations.
  void ConnectDecoration(Decoration* d, int placement = 1, Decoration* reference = nullptr);
  void DisconnectDecoration(Decoration* d);
  bool IsConnected(Decoration* d) const;
  const std::vector<Decoration*>& Decorations() const { return m_decorations; }

  // View.
  void SetImagePivot(const DPoint& pivot, bool testPivotChange);
  void SetImagePivotScale(const DPoint& pivot, const DPoint& scale, bool testZoomRange);
  void FitImage(bool testZoomRange);
  void FitRect(const IRect& rect, bool testZoomRange);
  void ResetView();
  void StorePivot(const DPoint& p);
  void StorePivotScale(const DPoint& pivot, const DPoint& scale);
  void StoreScale(const DPoint& scale);
  void ApplyStoredPivotScale();
  bool StoredDiffers() const;
  void SetSplitSign(int sign) { m_splitSign = sign; }

  // Device pixels per viewport pixel (1 without a widget), and where the
  // viewport's origin falls inside its device pixel: viewport x lies on
  // device pixel x * PixelRatio() + DevicePhase().x of the viewport.
  double PixelRatio() const;
  DPoint DevicePhase() const;
  DPoint ImageScale() const { return m_scale; }
  // Image pixels per logical pixel of the viewport: what its geometry and
  // its tools' mappings work in.
  double ImageZoom() const { return m_scale.x; }
  // Image pixels per device pixel: the zoom a person reads and sets, 1.0
  // at one image pixel on one pixel of the screen.
  double DeviceZoom() const;
  ISize BaseImageSize() const;
  DPoint ScaledImageSize() const;
  DAffineTransform ImageToViewportTransform() const;
  DPoint ScaleToImage(const DPoint& v) const { return {v.x / m_scale.x, v.y / m_scale.y}; }
  DRect SelectionBounds() const;
  DPoint ImagePivot() const { return m_pivot; }
  DPoint RequestedPivot() const { return m_requestedPivot; }
  DPoint RequestedScale() const { return m_requestedScale; }
  DPoint ViewportOffset() const { return {m_offsetX, m_offsetY}; }
  int Readiness() const { return m_readiness; }

  // Mapping; a null source means the base image.
  DPoint MapImageToViewport(const DPoint& p, DataPyramid* source = nullptr) const;
  DPoint MapViewportToImage(const DPoint& v, DataPyramid* source = nullptr) const;
  DPoint MapViewportToImage(const IPoint& v, DataPyramid* source = nullptr) const;
  DRect MapImageToViewport(const DRect& r, DataPyramid* source = nullptr) const;
  DRect MapImageToViewportNonEmpty(const DRect& r, DataPyramid* source = nullptr) const;
  DRect MapViewportToImage(const DRect& r, DataPyramid* source = nullptr) const;
  DRect MapViewportToImageNonEmpty(const DRect& r, DataPyramid* source = nullptr) const;
  IRect MapImageToViewport(const IRect& r, DataPyramid* source = nullptr) const;
  DRect VisibleImageRect(DataPyramid* source = nullptr, bool clipToImage = true) const;
  QPoint MapFromGlobal(const QPoint& p) const;
  void SetCursor(const QCursor& c);
  void HideCursor();

  // Effect scheme.
  QColor BackgroundColor() const { return m_background; }
  void SetBackgroundColor(const QColor& c);
  const sSchemePattern& TransparencyGrid() const { return m_grid; }
  void SetTransparencyGrid(const sSchemePattern& p);
  const sSchemePattern& SchemePattern2() const { return m_pattern2; }
  void SetSchemePattern2(const sSchemePattern& p);
  QColor MaskColor() const { return m_maskColor; }
  void SetMaskColor(const QColor& c);
  const sSchemePattern& SchemePattern4() const { return m_pattern4; }
  void SetSchemePattern4(const sSchemePattern& p);
  sTexture* TransparencyGridTexture() { return &m_grid.texture; }
  sTexture* Pattern2Texture() { return &m_pattern2.texture; }
  sTexture* Pattern4Texture() { return &m_pattern4.texture; }
  const CMM::ProfilePtr& MonitorProfile() const { return m_monitor; }

  // Caption.
  void SetCaption(const QString& text) { m_caption.SetText(text); }
  QString Caption() const { return m_caption.Text(); }
  sCaptionStyle CaptionStyle() const { return m_caption.Style(); }
  void SetCaptionStyle(const sCaptionStyle& style) { m_caption.SetStyle(style); }
  void PlaceCaption() { m_caption.Place(); }
  Decoration& CaptionDecoration() { return m_caption.Shape(); }

  // Scheduling state, read by tests and owners.
  int RepaintRequests() const { return m_schedule.Requests(); }
  int RepaintInterval() const { return m_schedule.Interval(); }
  bool TimerActive() const { return m_schedule.TimerActive(); }
  int64_t TickCounter() const { return m_schedule.Ticks(); }
  bool TickFlag() const { return m_schedule.TickFlag(); }
  int64_t ReferenceTime() const { return m_schedule.Reference(); }
  bool FullRepaintPending() const { return m_fullRepaint; }
  void SetClock(Clock clock) { m_schedule.SetClock(std::move(clock)); }
  // Stops the stripes' march where they were last drawn (true), or lets
  // them go on with the clock (false): reads of the screen in between see
  // one still picture while everything else still repaints as it changes.
  void HoldStripes(bool hold) { m_schedule.HoldStripes(hold); }
  // Runs the timer's work as if its event had arrived now; whether it asked
  // the widget for a paint cycle.
  bool TimerTick();
  // Paint bookkeeping of the last test paint.
  const Region& RepaintRegion() const { return m_region; }
  const IRect& ImageRect() const { return m_imageRect; }
  // The device pixels of the widget the picture covers (not cut to the
  // viewport).
  const IRect& ImageDeviceRect() const { return m_imageDevice; }
  bool ClearsBackground() const { return m_clearBackground; }
  bool WholeFrame() const { return m_wholeFrame; }
  // How the last paint went about it: the whole region redrawn, or only
  // the lines of moving stripes (the rest of the region already showing).
  enum class PaintKind { None, Region, Stripes };
  PaintKind LastPaintKind() const { return m_lastPaint; }

signals:
  void SetBaseImage();
  void ImageZoomed(double imageZoom);
  void ViewportMoved(DPoint imagePivot);
  void ViewportSized(ISize viewportSize);
  void EffectSchemeChanged(int effect);

public slots:
  void Repaint(int deferMS);
  void Repaint();
  void setVisible(bool set);
  void show();
  void hide();
  void OnScreenChanged();
  void OnVisibleChanged(bool show);
  void OnCleanupGPU(bool onlyVRAM_Objects);
  void OnTestPaintGPU(bool forceRepaint, int* paints, int* present);
  void OnPaintGPU();
  void DecorationDestroyed(QObject* pObject);
  void SourceDestroyed(QObject* pObject);
  void SourceRecreated(int transaction);
  void SourceUpdated(int transaction);
  void SourceFullRepaint(int transaction);
  void MonitorProfileChanged(Tavro::CMM::cProfile::ptr_t rNewProfile, Tavro::CMM::cProfile::ptr_t rOldProfile);
  void DecorationUpdated(bool fullRepaint);

protected:
  void timerEvent(QTimerEvent* event) override;

private:
  static int RankOf(int mode);
  DrawItemWO* MakeItem(DataPyramid* source, const DPoint& offset, int mode, float opacity);
  int IndexOf(DataPyramid* source) const;
  DrawItemWO* BaseItem() const;
  DrawItemWO* FirstOfMode0(DrawItemWO* except) const;
  DrawItemWO* FirstVisibleBase(DrawItemWO* except) const;
  // The draw item of the pyramid whose signal is being delivered; null, with
  // a warning, when the sender is no pyramid or not connected here.
  DrawItemWO* SenderItem(const char* unknownSender, const QLoggingCategory& notConnected) const;
  void ReleaseItemGPU(DrawItemGPU* item);
  void UpdateBaseImage();
  double OffsetAxis(double pivot, double scale, int viewSize, double scaledSize, bool free, double phase) const;
  double SourceOffsetX(DataPyramid* source) const;
  double SourceOffsetY(DataPyramid* source) const;
  void CollectPaintEntry(std::vector<sPaintEntry>& list, DrawItemGPU* item, const IRect& clip);
  void DrawPaintList(const std::vector<sPaintEntry>& list, ClipperItem*& current, const Region& region);
  // Viewport pixels to the device pixels of the widget (y down) they
  // touch, and the scissor set to device pixels.
  IRect DeviceRect(const IRect& r) const;
  // The picture's device pixels inside the viewport's.
  IRect PictureDevice() const;
  void Scissor(const IRect& device) const;
  // Everything inside r (viewport pixels) drawn again, under the scissor.
  void RedrawRect(const IRect& r);
  // Only moving stripes changed.
  bool StripesOnlyChange() const;
  void DrawStripesFrame();
  // The black line around an image smaller than the viewport.
  void DrawImageFrame();
  void BuildPatterns();
  void SchemeChanged(sSchemePattern* pattern, int item);
  // Takes p's look (colours and cell size) into the pattern unless it has
  // it already, then redraws for the scheme item.
  void SetPattern(sSchemePattern* pattern, const sSchemePattern& p, int item);
  bool CanPaint() const;

  GPUWidget* m_widget = nullptr;
  IRect m_rect;
  bool m_visible = false;
  bool m_fullRepaint = true;
  int m_readiness = 0;
  RepaintSchedule m_schedule{this};
  QColor m_background{136, 136, 136};
  ViewportCaption m_caption{this};
  sSchemePattern m_pattern4;
  sSchemePattern m_pattern2;
  sSchemePattern m_grid;
  QColor m_maskColor{255, 0, 0, 128};
  CMM::ProfilePtr m_monitor;
  int m_splitSign = 0;
  DPoint m_pivot{0, 0};
  DPoint m_lastPivot{-1, -1};
  DPoint m_requestedPivot{0, 0};
  DPoint m_requestedScale{1, 1};
  ISize m_knownBase{kUnknownBase, kUnknownBase};
  DPoint m_scale{1, 1};
  double m_offsetX = 0;
  double m_offsetY = 0;
  std::vector<DrawItemWO*> m_items;
  std::vector<Decoration*> m_decorations;
  IRect m_localRect;
  IRect m_imageRect;
  IRect m_imageDevice;
  Region m_region;
  bool m_clearBackground = false;
  bool m_wholeFrame = false;
  bool m_basePresent = false;
  bool m_imageSmaller = false;
  std::vector<sPaintEntry> m_itemList;
  std::vector<sPaintEntry> m_decoList;
  // Whether a draw item added to the region in this test paint.
  bool m_itemsDirty = false;
  // The last region drawn whole rectangle by rectangle, and the widget's
  // present count then: while it stays, the back buffer holds that region
  // as the screen shows it.
  Region m_drawnRegion;
  uint64_t m_drawnSerial = 0;
  PaintKind m_lastPaint = PaintKind::None;
};

}  // namespace Tavro::GPU
