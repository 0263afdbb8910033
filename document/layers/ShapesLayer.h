#pragma once
// A layer of vector shapes kept rasterised in its own plane: the shapes,
// their fill and pen, and the plane live in a shared holder that an edit
// replaces by a copy first. The plane is in data coordinates (pixel (0, 0)
// at the data origin), straight alpha, sized in multiples of 64.

#include "document/layers/Layer.h"
#include "document/layers/ShapeDrawContext.h"
#include "document/layers/Shapes.h"
#include "document/layers/base_data_holder_t.h"
#include "document/layers/sShapesLayerFillCache.h"
#include "document/layers/sShapesStyle.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <QImage>
#include <QSize>

namespace Tavro::Document {

class ShapesLayer : public Layer {
  Q_OBJECT
public:
  using ptr_t = Tavro::Ptr<ShapesLayer>;
  using Region = Tavro::Detail::Region;
  using Plane_t = Tavro::DataStorage::PixelPlane;

  struct sDataHolder : base_data_holder_t {
    using ptr_t = Tavro::Ptr<sDataHolder>;
    sDataHolder();
    // New tag, shapes shared, style copied, plane sharing its channels.
    sDataHolder(const sDataHolder& other);
    ~sDataHolder() override;
    sDataHolder& operator=(const sDataHolder&) = delete;
    // An unreferenced copy for copy-on-write.
    sDataHolder* clone() const { return new sDataHolder(*this); }
    int StrokeOutset() const { return style.StrokeOutset(); }

    Shapes::ptr_t shapes;
    sShapesStyle style;
    Plane_t plane;
  };

  ShapesLayer();
  ShapesLayer(const ShapesLayer& other);
  ~ShapesLayer() override;

  ShapesLayer* Clone() const override;
  uint32_t Kind() const override { return kShapes; }
  uint32_t ContentFlags() const override { return 6; }
  void MoveData(const Point& offset, const QSize& canvas, Context* context, uint32_t mode) override;
  LayerTransform DataTransform(Context* context, bool withOrigin) override;
  void TransformData(const Layer& source, const LayerTransform& transform, const QSize& canvas,
                     Context* context) override;
  void UpdateBounds(const Rect* changed) override;
  const Plane_t& Plane() const override;
  void FitMask(const DocumentData& document, bool onlyIfPending) override;
  void Accept(LayerVisitor& visitor) override;
  // A new shapes panel for this layer, without a parent; the caller owns it.
  BaseAutomationUI* CreatePropertyUI() override;

  const sDataHolder::ptr_t& Data() const { return m_data; }
  void SetData(const sDataHolder::ptr_t& holder);
  // Marks the data moved; the caller detaches the holder before editing.
  sDataHolder::ptr_t& DataForEdit();
  sDataHolder::ptr_t& DataForChange() { return DataForEdit(); }
  // The holder made private to this layer (a copy when shared).
  sDataHolder* DetachData();

  static int PenMargin(const sDataHolder& holder) { return holder.StrokeOutset(); }
  // The shapes' bounds grown by the pen margin on every side.
  static Rect PaddedBounds(sDataHolder& holder, ShapeDrawContext* context);
  // PaddedBounds of this layer's holder, moved by the data origin when asked.
  Rect ShapeBounds(ShapeDrawContext* context, bool withOrigin) const;
  static LayerTransform Placement(sDataHolder& holder, ShapeDrawContext* context, const Point& origin);
  // Keeps the shapes so that their padded bounds start at (0, 0) and sets
  // the data origin from where the placement puts them.
  static void NormalizeShapes(sDataHolder& holder, ShapesLayer& layer, const LayerTransform& placement,
                              ShapeDrawContext* context);
  // After the pen margin changed: shifts the shapes by the difference and
  // moves the data origin so the outline stays where it was in the document.
  static void FitToOutset(sDataHolder& holder, ShapesLayer& layer, const Rect& previousBounds,
                          ShapeDrawContext* context);
  // Renders the shapes into the holder's plane; changed (when given) gets
  // the plane rectangles that were drawn or cleared.
  static void drawShapes(sDataHolder& holder, const QSize& canvas, const Point& origin, ShapeDrawContext* context,
                         Region* changed);

  static Tavro::Ptr<Private::sShapesLayerFillCache> FillCache(ShapeDrawContext* context);
  static void PrepareFillMasks(const sShapesStyle& style, ShapeDrawContext* context, Plane_t& plane,
                               Tavro::DataStorage::DataChannel*& fillMask, Tavro::DataStorage::DataChannel*& penMask);
  // One byte of every pixel of image into the 8-bit mask over area.
  static void WriteMask(Tavro::DataStorage::DataChannel& mask, const QImage& image, const Rect& area, int byte,
                        int pixelSize);
  static void FillThroughMasks(const QSize& canvas, const Point& origin, const sShapesStyle& style,
                               ShapeDrawContext* context, Tavro::DataStorage::DataChannel* penMask, Plane_t& plane,
                               Tavro::DataStorage::DataChannel* fillMask);

private:
  sDataHolder::ptr_t m_data;
};

}  // namespace Tavro::Document
