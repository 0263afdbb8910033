#pragma once
// A layer's "Blend If" ranges: where the layer's own colour (ThisLayer) and
// the colour beneath it (UnderlyingLayer) let it combine. Shared between
// document versions by count and changed only on a private copy.

#include "core/RefCounted.h"

#include <QObject>

#include <cstdint>

namespace Tavro {
class SettingsGroupRW;
}

namespace Tavro::Document {

// Tested values on a 0..255 scale: none below MinBeg or above MaxEnd pass,
// the weight rises from MinBeg to MinEnd and falls from MaxBeg to MaxEnd.
struct BlendIfRange {
  uint8_t MinBeg = 0;
  uint8_t MinEnd = 0;
  uint8_t MaxBeg = 255;
  uint8_t MaxEnd = 255;

  friend bool operator==(const BlendIfRange& a, const BlendIfRange& b) {
    return a.MinBeg == b.MinBeg && a.MinEnd == b.MinEnd && a.MaxBeg == b.MaxBeg && a.MaxEnd == b.MaxEnd;
  }
  friend bool operator!=(const BlendIfRange& a, const BlendIfRange& b) { return !(a == b); }
};

class LayerCombinerFilter : public QObject, public Tavro::RefCounted<Tavro::MultiThreadedLocks> {
  Q_OBJECT
public:
  using ptr_t = Tavro::Ptr<LayerCombinerFilter>;
  using Range = BlendIfRange;
  static constexpr Range kFull{0, 0, 255, 255};

  LayerCombinerFilter();
  LayerCombinerFilter(const LayerCombinerFilter& other);
  ~LayerCombinerFilter() override;

  // Both ranges full: the same as no filter.
  bool IsNeutral() const { return ThisLayer == kFull && UnderlyingLayer == kFull; }
  // Child group "CombinerFilter" with "ThisLayer" and "UnderlyingLayer",
  // each holding MinBeg, MinEnd, MaxBeg, MaxEnd.
  void Save(Tavro::SettingsGroupRW& group) const;

  friend bool operator==(const LayerCombinerFilter& a, const LayerCombinerFilter& b) {
    return a.ThisLayer == b.ThisLayer && a.UnderlyingLayer == b.UnderlyingLayer;
  }
  friend bool operator!=(const LayerCombinerFilter& a, const LayerCombinerFilter& b) { return !(a == b); }

  Range ThisLayer = kFull;
  Range UnderlyingLayer = kFull;
};

}  // namespace Tavro::Document
