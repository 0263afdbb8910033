#pragma once
// The base of every scene-graph node: one drawable layer (or a group of
// them), the version of the layer its caches were brought up to date with,
// the changes collected since, its own image in levels, its effect caches
// and its layer's mask and pixels copied into document coordinates.

#include "core/RefCounted.h"
#include "document/combiner/LayerCombiner.h"
#include "document/combiner/LayerCombinerFilter.h"
#include "document/layers/Layer.h"
#include "document/layers/WorkingCaches.h"
#include "document/scenegraph/RegionOps.h"
#include "document/scenegraph/cEffectNodeSG.h"
#include "gpu/PlanePyramid.h"
#include "storage/PixelFormat.h"
#include "storage/PlaneUpdatePyramid.h"

#include <QPointer>
#include <QSize>

#include <atomic>
#include <cstdint>
#include <vector>

namespace Tavro::Document {
class DocumentData;
}

namespace Tavro::Document::Detail {

class cBaseNodeSG : public Tavro::RefCounted<Tavro::MultiThreadedLocks> {
public:
  using ptr_t = Tavro::Ptr<cBaseNodeSG>;
  using List = std::vector<ptr_t>;
  using Format = Tavro::DataStorage::PixelFormat;
  using ProfilePtr = Tavro::CMM::ProfilePtr;
  using Plane = Tavro::DataStorage::PixelPlane;
  using Level = Tavro::GPU::PlanePyramid::Level;
  using Cancel = std::atomic<uint32_t>;

  enum Kind : uint32_t {
    kGroup = 0,
    kAdjust = 1,
    kRaster = 2,
    kText = 3,
    kShapes = 4,
    kTextOnPath = 5,
    kClipping = 6,
    kAnchor = 7
  };
  static constexpr int kMinimumLevelSize = 512;
  // A layer's mask is its plane's first extra channel; the last one keeps
  // the layer's own alpha while an effect changes the alpha channel.
  static constexpr int kMaskId = DataStorage::kFirstExtraId;
  static constexpr int kExtraId = DataStorage::kLastExtraId;
  static constexpr uint32_t kMaskBit = DataStorage::channelBit(kMaskId);
  static constexpr uint32_t kExtraBit = DataStorage::channelBit(kExtraId);

  explicit cBaseNodeSG(uint32_t kind) : kind(kind) {}
  ~cBaseNodeSG() override;

  virtual cBaseNodeSG* FindNode(uint32_t id);
  virtual bool AddChanges(uint32_t mask, const Rect& rect);
  virtual bool AddChangesRegion(uint32_t mask, const Region& region);
  virtual void Invalidate(uint32_t mask, int changeKind);
  virtual void CommitLayer();
  virtual void RebindLayer(const DocumentData& document);
  virtual void SetFormat(const Format& format, const QSize& size, const ProfilePtr& profile, cBaseNodeSG* previous,
                         int shift) = 0;
  virtual void CollectChanges(ChannelRegions& changes, bool visible, bool first, bool& reportCache) = 0;
  virtual void ExpandForEffects(int level, const Rect& request, Rect& area);
  virtual void SwapState(cBaseNodeSG& other);
  virtual void UpdateMaskLevels(ChannelRegions& own);
  virtual void UpdateContentLevels(const Plane& plane, ChannelRegions& own);
  virtual void Compose(Level& target, const ChannelRegions& request, bool first, Rect& painted, const Cancel& cancel,
                       WorkingCaches& cache) = 0;
  // Only background anchors keep a snapshot of what lies below them.
  virtual bool HasSnapshot() const { return false; }

  uint32_t PyramidChannels() const;
  bool ResetPyramid(const Format& format, const QSize& size, const ProfilePtr& profile);
  void MarkAllChanged();
  int CompareLayers(cBaseNodeSG* previous, bool maskOnly);
  int CollectCommon(ChannelRegions& changes, ChannelRegions& own, bool visible);
  static bool IsFullRange(const LayerCombinerFilter& filter);
  static const ProfilePtr& PyramidProfile(const Tavro::GPU::PlanePyramid& pyramid);
  Rect Level0() const;

  // Effect caches.
  void SyncEffects(const Format& format, const QSize& size, const ProfilePtr& profile, cBaseNodeSG* previous);
  void ApplyEffects(int firstKind, int lastKind, Level& target, const ChannelRegions& request, const Rect& covered,
                    const Cancel& cancel, WorkingCaches& cache);
  bool NeedsLayerAlphaChannel() const;
  void SyncExtraChannel(const Format& format);
  // Reads from the layer what every collection takes over.
  void TakeBlendState();

  uint32_t kind;
  uint32_t parentId = 0;
  uint32_t layerId = 0;
  QPointer<Layer> validatedLayer;
  QPointer<Layer> currentLayer;
  Tavro::GPU::PlanePyramid pyramid;
  std::vector<cEffectNodeSG::ptr_t> effects[3];
  Region margin;
  ChannelRegions pending;
  uint32_t staleContent = 0;
  uint32_t staleBlend = 0;
  uint32_t staleOwn = 0;
  bool visible = true;
  bool effectsHidden = false;
  Tavro::DataStorage::PlaneUpdatePyramid maskLevels;
  Rect maskRect;
  Tavro::DataStorage::PlaneUpdatePyramid contentLevels;
  Rect bounds;
  uint32_t channelMask = 0;
  bool hasMask = false;
  LayerCombiner::ptr_t combiner;
  LayerCombinerFilter::ptr_t blendIf;

  // "Blend If" of the node's layer over R's colour region: the own alpha
  // drops where the own or the underlying pixels fall outside the ranges.
  void ApplyOwnBlendIf(Tavro::DataStorage::PixelPlane& ownPlane, const ChannelRegions& R,
                       const Tavro::DataStorage::PixelPlane& underlying) const;
  // The own alpha over area made source's alpha times the mask at level
  // (source may be the own plane).
  void MaskOwnAlpha(int level, Tavro::DataStorage::PixelPlane& ownPlane, const Tavro::DataStorage::PixelPlane& source,
                    const Region& area);
  // Dissolve: dithers channel id of the own plane over area by the
  // combiner's opacity, so the opacity shows as coverage.
  void DissolveOwnAlpha(Tavro::DataStorage::PixelPlane& ownPlane, int id, const Region& area) const;

  // How many times Compose ran on this node, for the tests that prove a
  // node below a valid anchor is left alone.
  std::atomic<int> composeCount{0};
};

// 1 replaced, -1 only the profile set, 0 all match.
int EnsureLevelSet(Tavro::DataStorage::PlaneUpdatePyramid& levels, const Tavro::DataStorage::PixelFormat& format,
                   const QSize& size, const Tavro::CMM::ProfilePtr& profile);
// The format of a plane restricted to a mask.
Tavro::DataStorage::PixelFormat FormatOf(const Tavro::DataStorage::PixelPlane& plane, uint32_t mask);

}  // namespace Tavro::Document::Detail
