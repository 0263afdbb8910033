#pragma once
// A node without a layer that keeps a snapshot of everything composed below
// it in its list, so that composition can start here while nothing below
// changes.

#include "document/scenegraph/cBaseNodeSG.h"

namespace Tavro::Document::Detail {

class cAnchorBgrSG : public cBaseNodeSG {
public:
  static constexpr uint32_t kBelowMarker = 0x40000000;
  static constexpr uint32_t kEndMarker = 0x80000000;

  cAnchorBgrSG() : cBaseNodeSG(kAnchor) {}

  cBaseNodeSG* FindNode(uint32_t) override { return nullptr; }
  void SetFormat(const Format& format, const QSize& size, const ProfilePtr& profile, cBaseNodeSG* previous,
                 int shift) override;
  void CollectChanges(ChannelRegions& changes, bool visible, bool first, bool& reportCache) override;
  void SwapState(cBaseNodeSG& other) override;
  void Compose(Level& target, const ChannelRegions& request, bool first, Rect& painted, const Cancel& cancel,
               WorkingCaches& cache) override;
  bool HasSnapshot() const override { return cacheValid; }

  bool cacheValid = false;
};

}  // namespace Tavro::Document::Detail
