#pragma once
// A vector overlay over a viewport's image: shapes built inside an update
// bracket, one transform into viewport pixels, repaints in 8-pixel cells.

#include "gpu/DecoShape.h"
#include "gpu/DrawItemGPU.h"
#include "gpu/ViewTypes.h"

#include <QColor>
#include <QObject>

#include <cstdint>
#include <memory>
#include <vector>

namespace Tavro::DataStorage {
class PixelPlane;
}

namespace Tavro::GPU {

class ClipperItem;

class Decoration : public QObject, public DrawItemGPU {
  Q_OBJECT

public:
  enum : uint32_t {
    kConnected = 0x1,
    kResetPending = 0x2,
    kInUpdate = 0x4,
    kVisible = 0x8,
    kHasVisibleShapes = 0x10,
    kBoundsDirty = 0x20,
    kShapesDirty = 0x40,
  };
  static constexpr uint32_t kSolidStipple = 0x1FFFF;

  Decoration();
  ~Decoration() override;

  void Reset(uint32_t drawStyle, bool visible, int32_t orderKey, float opacity);
  void UpdateBounds();
  void BeginUpdate();
  void EndUpdate();
  void SetVisible(bool visible);
  void SetConnected(bool connected);
  void SetDrawStyle(uint32_t style) {
    drawStyle = style;
    changed = true;
  }
  void SetOpacity(float o) {
    opacity = o;
    changed = true;
  }
  void SetColor(const QColor& c) {
    color = c;
    changed = true;
  }
  void SetStipple(uint32_t s) {
    stipple = s;
    changed = true;
  }
  void SetWidth(double w) {
    width = w;
    changed = true;
  }

  void AddDots(const DPoint* points, std::size_t count, bool visible, uint32_t id);
  void AddLine(bool visible, uint32_t id, double x1, double y1, double x2, double y2);
  void AddLines(const DPoint* points, std::size_t count, bool visible, uint32_t id);
  void AddArea(bool filled, bool visible, uint32_t id, double left, double top, double right, double bottom);
  void AddPie(const DPoint& centre, uint32_t filled, bool visible, uint32_t id, double radius, double aspect,
              double startAngle, double endAngle);
  void AddImage(const DataStorage::PixelPlane& plane, const IRect& rect, const DPoint& offset, bool visible,
                uint32_t id);
  void SetLine(uint32_t id, double x1, double y1, double x2, double y2);
  void SetLines(uint32_t id, const DPoint* points, std::size_t count);
  void SetArea(uint32_t id, bool filled, double left, double top, double right, double bottom);
  void SetPie(uint32_t id, const DPoint& centre, uint32_t filled, double radius, double aspect, double startAngle,
              double endAngle);
  void SetImage(uint32_t id, const DataStorage::PixelPlane& plane, const IRect& rect, const DPoint& offset);
  void SetShapeVisible(uint32_t id, bool visible);
  void SetShapeColor(uint32_t id, const QColor& c);
  void SetShapeStipple(uint32_t id, uint32_t stipple);
  void SetShapeOpacity(uint32_t id, float opacity);

  std::vector<uint32_t> ShapesAt(const DPoint& p, bool edge);
  const double* MappedBounds();
  bool ProfileChanged();

  bool TestPaint(FastViewport* viewport, Region& dirty, const IRect& clip, bool timerTick,
                 int* repaintRequests) override;
  bool Intersects(const Region& region) override;
  void Draw(FastViewport* viewport, const Region& region) override;
  bool HasGPUObjects() override;
  void ReleaseGPUObjects(FastViewport* viewport) override;
  ClipperItem* Clipper() override { return clipper; }

  // Whether the last test paint found nothing changed but the position of
  // the moving stripes: redrawing the striped lines then brings the screen
  // up to date, except where shapes drawn after them reach into them.
  bool StripesOnly() const { return stripesOnly; }
  // Valid while StripesOnly(): a box around the pixels of each side of the
  // striped areas, and the parts of those boxes that later shapes of this
  // decoration can touch.
  const std::vector<IRect>& StripeLines() const { return stripeLines; }
  const std::vector<IRect>& StripeOverlaps() const { return stripeOverlaps; }
  // Draws the visible striped areas and nothing else.
  void DrawStripes(FastViewport* viewport);

  // The shape with that id (and kind, when kind is not 0); null for id 0.
  cDecoShape* FindShape(uint32_t id, int kind = 0) const;
  const std::vector<std::unique_ptr<cDecoShape>>& Shapes() const { return shapes; }
  bool IsConnectedFlag() const { return state & kConnected; }
  bool HasVisibleShapes() const { return state & kHasVisibleShapes; }

  uint32_t state = kVisible | kBoundsDirty | kShapesDirty;
  int32_t orderKey = 0;
  double bounds[4] = {0, 0, 0, 0};
  double mappedBounds[4] = {0, 0, 0, 0};
  DAffineTransform transform;
  std::vector<std::unique_ptr<cDecoShape>> shapes;
  uint32_t drawStyle = 2;
  float opacity = 1.0f;
  QColor color{0, 0, 0};
  uint32_t stipple = kSolidStipple;
  double width = 1.0;
  IRect paintedRect;
  ClipperItem* clipper = nullptr;
  // Something that shows may have changed since the last test paint.
  bool changed = true;
  bool stripesOnly = false;
  std::vector<IRect> stripeLines;
  std::vector<IRect> stripeOverlaps;

signals:
  void Repaint(bool full);

public slots:
  void SetTransform(DAffineTransform transform);
  void ClipperDestroyed(QObject* pObject);
  void ClipperItemUpdated();

private:
  void RecomputeBounds();
  void RefreshMapped();
  void MarkDirty() {
    state |= kBoundsDirty | kShapesDirty;
    changed = true;
  }
  bool AnyShapeVisible() const;
  bool AnimatedOutline(std::vector<IRect>& bands) const;
  void FindStripeLines();
};

// Boxes around the pixels a prepared shape can touch on the viewport, one
// for each of its separate pieces (segments, dots, sides of a frame); none
// for a shape that draws nothing.
void ShapeReach(const cDecoShape& shape, std::vector<IRect>& out);

}  // namespace Tavro::GPU

Q_DECLARE_METATYPE(DAffineTransform)
