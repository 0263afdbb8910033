#pragma once
// The image window's view assistant: guidelines, ruler origin, resolution
// and units with the rulers and their corner, the grid and the pixel grid,
// and the snapping engine the tools use. A plain object whose fields the
// window, its layout, the rulers, the origin tool and the document's guide
// tool read and write directly; it draws through decorations on the
// window's viewports.

#include "gpu/Decoration.h"
#include "view/Guideline.h"
#include "view/GuidelineStyle.h"
#include "view/RulerScheme.h"
#include "view/SnapLine.h"
#include "view/ViewGeometry.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <vector>

class QWidget;

namespace Tavro::DataView {

class CornerWidget;
class GuideTool;
class ImageWindow;
class MouseInfoPanel;
class Ruler;

class InternalAssistant {
public:
  // Snap kinds and modes of a snapping mask.
  enum SnapBits : uint32_t {
    kSnapImage = 0x1,
    kSnapGrid = 0x2,
    kSnapSelection = 0x4,
    kSnapGuidelines = 0x8,
    kSnapObjects = 0x20,
    kSnapPoints = 0x40,
    kSnapCentres = 0x80,
    kNoSnapX = 0x100,
    kNoSnapY = 0x200,
  };
  static constexpr float kHiddenAngle = 777.0f;      // a guideline the guide tool is dragging
  static constexpr double kSnapReach = 5.0;          // screen pixels
  static constexpr double kIndicatorLength = 100.0;  // screen pixels
  static constexpr double kGridMinStep = 5.0;        // screen pixels between grid lines
  static constexpr int kPixelGridBand = 128;         // image rows or columns per interpolated band
  static constexpr double kRulerThickness = 13.0;
  static constexpr double kTolerance = 1e-6;
  static constexpr uint32_t kPlacementAfter = 1;
  static constexpr int32_t kPixelGridOrder = 0;
  static constexpr int32_t kGridOrder = 2;
  static constexpr int32_t kGuidelineOrder = 2;
  static constexpr int32_t kIndicatorOrder = 3;
  static constexpr uint32_t kVectorStyle = 2;
  static constexpr uint32_t kLinesShape = 1;
  static constexpr uint32_t kMinorLinesShape = 2;

  explicit InternalAssistant(ImageWindow* window);
  ~InternalAssistant();
  InternalAssistant(const InternalAssistant&) = delete;
  InternalAssistant& operator=(const InternalAssistant&) = delete;

  // Guidelines.
  std::vector<Guideline>& Guidelines() { return guidelines; }
  const std::vector<Guideline>& Guidelines() const { return guidelines; }
  void SetGuidelines(const std::vector<Guideline>& list);
  void UpdateGuidelines(bool resetClip);
  void SetGuidelinesShown(bool shown);
  void SetGuidelinesLocked(bool locked) { guidelinesLocked = locked; }
  bool CheckGuidelinesUnlocked(QWidget* parent);
  void GuidelinePen(GuidelineStyle& out) const { out = guidelineStyle; }
  static void DefaultGuidelinePen(GuidelineStyle& out) { out = GuidelineStyle(); }
  static QString GuidelineToText(const Guideline& guideline);
  static bool GuidelineFromText(Guideline& out, const QString& text);
  // The part of the guideline's line inside clip as (x1, y1, x2, y2) in the
  // rectangle's four fields; all zero when it misses.
  static DRect ClipGuideline(const Guideline& guideline, const DRect& clip);
  static bool ClipSegment(DPoint& a, DPoint& b, const DRect& clip);
  static bool IsVertical(float angle);
  static bool IsHorizontal(float angle);

  // Snapping.
  uint32_t SnapKinds() const { return snapKinds; }
  bool CanSnap(uint32_t mask, FastViewport* viewport) const;
  // The correction to add to point; axes tells which axes snapped.
  DPoint Snap(const DPoint& point, int32_t axes[2], uint32_t mask);
  void HideSnapIndicator() { snapIndicator.SetVisible(false); }
  void SetSnapRects(const std::vector<DRect>& rects) { snapRects = rects; }
  const std::vector<DRect>& SnapRects() const { return snapRects; }

  // Rulers, grid and the window's notifications.
  void SetResolution(const DPoint& dpi);
  void SetResolution(double x, double y) { SetResolution(DPoint{x, y}); }
  DPoint Resolution() const { return resolution; }
  void Resolution(double& x, double& y) const {
    x = resolution.x;
    y = resolution.y;
  }
  void Update(bool rulers, bool grid, bool pixelGrid, bool guides);
  void OnSplitModeChanged();
  void SetRulerMousePos(const QPoint& globalPos);
  static int RulerThickness();
  void LayoutRulers(QRect& area);
  void Retranslate();
  Tavro::DataView::MouseInfoPanel* MouseInfoPanel(bool create);
  void SetGuideTool(GuideTool* tool) { guideTool = tool; }
  int NewGuideOrientation() const { return newGuideOrientation; }
  // Marks both rulers for repainting and updates them and the corner.
  void UpdateRulers();

  void RefreshGuidelines();
  void DrawGrid(int viewport);
  void DrawPixelGrid(int viewport);

  int32_t origin[2] = {0, 0};
  DPoint resolution{72.0, 72.0};
  GuideTool* guideTool = nullptr;
  int32_t newGuideOrientation = 0;
  ImageWindow* window;
  DRect guideClip;
  std::vector<Guideline> guidelines;
  std::vector<DPoint> snapPoints;
  std::vector<DRect> snapRects;
  uint32_t snapKinds = 255;
  bool guidesFromRulers = false;
  bool snappingEnabled = true;
  bool rulersShown = false;
  bool gridShown = false;
  bool pixelGridShown = false;
  bool guidelinesShown = false;
  bool guidelinesLocked = false;
  bool slaveLayersConnected = false;
  QColor gridColor{160, 160, 164};
  double gridSpacing = 100.0;
  int32_t gridSubdivisions = 4;
  int32_t gridUnits = 0;
  uint32_t gridMajorStipple = 0x17777;
  uint32_t gridMinorStipple = 0x15555;
  double pixelGridMinZoom = 6.0;
  QColor pixelGridColor{Qt::white};
  double pixelGridOpacity = 0.25;
  uint32_t pixelGridStipple = 0x1FFFF;
  GuidelineStyle guidelineStyle;
  RulerScheme rulerScheme;
  Ruler* verticalRuler = nullptr;
  Ruler* horizontalRuler = nullptr;
  CornerWidget* corner = nullptr;
  Tavro::DataView::MouseInfoPanel* mouseInfo = nullptr;
  GPU::Decoration gridLayer[2];
  GPU::Decoration pixelGridLayer[2];
  GPU::Decoration guidelineLayer;
  GPU::Decoration snapIndicator;
  std::vector<DPoint> points, minorPoints;

private:
  FastViewport* Master() const;
  FastViewport* Slave() const;
  FastViewport* ViewportOf(int index) const;
  void GridLines(bool vertical, double pixelsPerUnit, int originAt, double z, const IRect& image, const DRect& visible);
  void ShowSnapIndicator(const SnapLine& h, const SnapLine& v, const SnapLine& d, const DPoint& reach);
};

// Viewport pixels per unit of the unit table for one axis: image pixels per
// unit times the zoom; percent of the extent given in viewport pixels.
double GridPixelsPerUnit(int unit, double dpi, double zoom, double extent);

}  // namespace Tavro::DataView
