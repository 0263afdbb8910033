#pragma once
// A layer effect as the scene graph uses it: its kind picks the node list
// (0 under the layer, 1 on the layer's own image, 2 over it), its first byte
// disables it, and it renders into a plane of its own that its combiner then
// blends. The concrete effects are not part of the engine.

#include "document/Scriptable.h"
#include "document/combiner/LayerCombiner.h"
#include "document/layers/WorkingCaches.h"
#include "storage/ChannelRegions.h"
#include "storage/DataChannel.h"
#include "storage/Geometry.h"
#include "storage/PixelPlane.h"

#include <atomic>
#include <cstdint>

namespace Tavro::Document {

class LayerEffect : public Scriptable {
  Q_OBJECT
public:
  using ptr_t = Tavro::Ptr<LayerEffect>;
  using Rect = Tavro::Detail::RectT<int>;

  LayerEffect* Clone() const override = 0;
  virtual int Kind() const = 0;
  int EffectKind() const { return Kind(); }
  virtual bool IsEqual(const LayerEffect& other) const { return &other == this; }
  virtual bool NeedsLayerAlpha() const { return false; }
  virtual void MapChanges(const Rect& level0, uint32_t channels, Tavro::DataStorage::ChannelRegions& changes) const;
  virtual Rect NeededRect(const Rect& request, float scale) const;
  virtual void Render(const Tavro::DataStorage::ChannelRegions& regions, const Tavro::DataStorage::DataChannel* alpha,
                      Tavro::DataStorage::PixelPlane& plane, const Rect& covered, const std::atomic<uint32_t>& cancel,
                      float scale, WorkingCaches& cache);
  virtual LayerCombiner::ptr_t MakeCombiner() const;
  virtual uint32_t EffectId() const { return effectId; }

  uint8_t disabled = 0;
  uint32_t effectId = 0;
};

}  // namespace Tavro::Document
