/*
 * Separates the layer from a counted holder that carries the text, its format, the path points and
 * the pixel plane. The layer reaches the holder through m_data, and the holder's drawing methods
 * work with a ShapeDrawContext supplied by the caller. The holder has no field leading back to a
 * layer, so the layer or its origin arrives as an argument where it is needed.
 */
#pragma once
// A layer of one run of text whose glyphs follow a polyline (its own, or a
// shapes layer's outline handed over by the workspace), filled and stroked
// with a shapes style and kept rasterised in its own plane.

#include "document/layers/Layer.h"
#include "document/layers/ShapeDrawContext.h"
#include "document/layers/base_data_holder_t.h"
#include "document/layers/sShapesStyle.h"
#include "document/layers/sTextOnPathLayerCache.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <QPointF>
#include <QString>

#include <vector>

namespace Tavro::Document {

class TextOnPathLayer : public Layer {
  Q_OBJECT
public:
  using ptr_t = Tavro::Ptr<TextOnPathLayer>;
  using Region = Tavro::Detail::Region;

  struct sDataHolder : base_data_holder_t {
    using ptr_t = Tavro::Ptr<sDataHolder>;
    // Separate bits, so they can be combined in pathFlags: kFlipA with kReversed is 0x5.
    enum PathFlags : uint32_t { kFlipA = 0x1, kFlipB = 0x2, kReversed = 0x4 };
    // kSyncAll is the union of the seven bits above it, so a further bit of 0x80 would also have
    // to be added there, giving 0xFF.
    enum SyncBits : uint32_t {
      kSyncFont = 0x1,
      kSyncAlignment = 0x2,
      kSyncStyle = 0x4,
      kSyncText = 0x8,
      kSyncDpi = 0x10,
      kSyncPath = 0x20,
      kSyncFlags = 0x40,
      kSyncAll = 0x7F
    };

    sDataHolder();
    sDataHolder(const sDataHolder& other);
    ~sDataHolder() override;
    // With assignment deleted, a holder is duplicated by constructing a new one, as DetachHolder
    // does when the count is above one.
    sDataHolder& operator=(const sDataHolder&) = delete;

    static Private::sTextOnPathLayerCache* Cache(ShapeDrawContext* context);
    QTextCharFormat CharFormat() const;
    // How far the stroke reaches beyond the glyph outlines.
    int StrokeMargin() const;
    // Copies the inputs named by mask into the cache and marks what to redo.
    void Sync(ShapeDrawContext* context, uint32_t mask);
    void SetPath(uint32_t layerId, const std::vector<QPointF>& points, ShapeDrawContext* context);
    void UpdateOrigin(Layer& layer, ShapeDrawContext* context);
    LayerTransform PlacementTransform(ShapeDrawContext* context, const Point& origin);
    void Render(const QSize& canvas, const Point& layerOrigin, ShapeDrawContext* context, Region* changed);

    uint32_t pathLayerId = 0;
    QString text;
    QString fontFamily;
    int32_t pointSize = 12;
    int32_t fontWeight = 50;
    bool italic = false;
    sShapesStyle style;
    int32_t capitalization = 0;
    int32_t verticalAlignment = 0;
    uint32_t pathFlags = 0;
    uint8_t antialiased = 1;
    int32_t alignment = 0, startOffset = 0, baselineShift = 0, letterSpacing = 0;
    // A point is 1/72 inch, so at these defaults the pointSize of 12 spans 12 pixels.
    double dpiX = 72.0, dpiY = 72.0;
    std::vector<QPointF> path;
    uint8_t needsRender = 0;
    Tavro::DataStorage::PixelPlane plane;

  private:
    void prepare(ShapeDrawContext* context);
    // Const, so it can write to the cache it is given but not to the holder's own fields.
    bool syncPath(Private::sTextOnPathLayerCache& cache) const;
  };

  TextOnPathLayer();
  TextOnPathLayer(const TextOnPathLayer& other);
  ~TextOnPathLayer() override;

  TextOnPathLayer* Clone() const override;
  uint32_t Kind() const override { return kTextOnPath; }
  uint32_t ContentFlags() const override { return 22; }
  void MoveData(const Point& offset, const QSize& canvas, Context* context, uint32_t mode) override;
  LayerTransform DataTransform(Context* context, bool withOrigin) override;
  void TransformData(const Layer& source, const LayerTransform& transform, const QSize& canvas,
                     Context* context) override;
  void UpdateBounds(const Rect* changed) override;
  const Tavro::DataStorage::PixelPlane& Plane() const override;
  void FitMask(const DocumentData& document, bool onlyIfPending) override;
  void Accept(LayerVisitor& visitor) override;

  // Hands out a reference to the slot, not a counted copy; a caller that needs the holder after
  // the slot changes must take its own ptr_t.
  const sDataHolder::ptr_t& Data() const { return m_data; }
  void SetData(const sDataHolder::ptr_t& holder);
  sDataHolder::ptr_t& HolderForEdit();
  sDataHolder* DetachData();

private:
  sDataHolder::ptr_t m_data;
};

}  // namespace Tavro::Document
