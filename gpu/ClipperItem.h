#pragma once
// A clip shape a viewport draws into the depth buffer before the items that
// use it.

#include "gpu/ViewTypes.h"
#include "storage/Region.h"

#include <QObject>

#include <cstdint>

namespace Tavro::GPU {

class FastViewport;

class ClipperItem : public QObject {
  Q_OBJECT

public:
  enum : uint32_t { kInside = 0x1, kMappedDirty = 0x4, kPrepare = 0x8, kSharedMask = 0x400 };

  ClipperItem();
  ~ClipperItem() override;

  const double* MappedBounds();
  // Widens *accumulated by the item's rectangle in viewport pixels.
  virtual void ClipRect(IRect* accumulated, const IRect& fallback);
  virtual void DrawClipShape(FastViewport* viewport, const Tavro::Detail::Region& region);

  uint32_t state = kMappedDirty | kPrepare;
  double bounds[4] = {0, 0, 0, 0};
  double mappedBounds[4] = {0, 0, 0, 0};
  DAffineTransform transform;

signals:
  void Invalidate();
};

}  // namespace Tavro::GPU
