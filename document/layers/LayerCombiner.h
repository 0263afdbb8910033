#pragma once
// The per-layer blend state: opacity and blend mode, and the combine entry
// point that blends a layer's pixels onto the composite below. Stand-in until
// the layer combiner brings the blend-mode table: Pass Through combines
// nothing, every other mode combines as Normal.

#include "document/Scriptable.h"
#include "document/layers/WorkingCaches.h"
#include "storage/DataChannel.h"
#include "storage/Geometry.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <cstdint>

namespace Tavro::Document {

class LayerCombiner : public Scriptable {
  Q_OBJECT
public:
  using ptr_t = Tavro::Ptr<LayerCombiner>;
  using Plane = Tavro::DataStorage::PixelPlane;
  using Channel = Tavro::DataStorage::DataChannel;
  using Point = Tavro::Detail::PointT<int>;
  using CombineFn = void (*)(Plane& dst, const Tavro::Detail::Region& region, const uint32_t& channels,
                             const Plane& backdrop, Channel* backdropAlpha, const Plane& source, Channel* sourceAlpha,
                             const Point* sourceOffset, const Point* sourceAlphaOffset, float opacity,
                             WorkingPlaneCache* cache);
  static constexpr uint32_t kModePassThrough = 1;
  static constexpr uint32_t kModeNormal = 2;
  static constexpr uint32_t kModeDissolve = 3;

  LayerCombiner();
  LayerCombiner(const LayerCombiner& other);
  LayerCombiner* Clone() const override;

  virtual void Combine(Plane& dst, const Tavro::Detail::Region& region, uint32_t channels, const Plane& source,
                       Channel* sourceAlpha, const Point* sourceOffset, bool alphaFollowsSource,
                       WorkingPlaneCache* cache) const;
  void SetMode(uint32_t id);
  void SetOpacity(float value);
  static CombineFn CombineFunction(uint32_t id);

  friend bool operator==(const LayerCombiner& a, const LayerCombiner& b) {
    return a.mode == b.mode && a.opacity == b.opacity;
  }
  friend bool operator!=(const LayerCombiner& a, const LayerCombiner& b) { return !(a == b); }

  float opacity = 1.0f;
  uint32_t mode = kModeNormal;
};

// Normal over the region: colour channels by the four-input blend, alpha
// last by the alpha union, so every colour sees the backdrop alpha unchanged.
void CombineNormal(LayerCombiner::Plane& dst, const Tavro::Detail::Region& region, const uint32_t& channels,
                   const LayerCombiner::Plane& backdrop, LayerCombiner::Channel* backdropAlpha,
                   const LayerCombiner::Plane& source, LayerCombiner::Channel* sourceAlpha,
                   const LayerCombiner::Point* sourceOffset, const LayerCombiner::Point* sourceAlphaOffset,
                   float opacity, WorkingPlaneCache* cache);

}  // namespace Tavro::Document
