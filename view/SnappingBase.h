#pragma once
// What every view tool shares of the view assistant's snapping: the axes
// that snapped last and a per-axis offset the wheel nudges while one axis
// holds.

#include "view/ViewGeometry.h"

#include <cstdint>

namespace Tavro::DataView {

class ImageWindow;

class SnappingBase {
public:
  static constexpr uint32_t kDefaultSnapMask = 15;
  // Kinds the assistant always offers beside the ones the user enabled.
  static constexpr uint32_t kAlwaysSnapKinds = 0x380;
  static constexpr double kSnapOffsetLimit = 5.0;
  static constexpr double kWheelNotch = 120.0;

  virtual ~SnappingBase();
  virtual bool CanSnap();
  virtual uint32_t SnappingMask() { return kDefaultSnapMask; }

  void ResetSnapping();
  void AdjustSnapOffset(int wheelDelta);
  DPoint SnapDelta(const DPoint& point);
  void HideAssistantDecoration();

  ImageWindow* snapWindow = nullptr;
  int32_t snapAxes[2] = {0, 0};
  DPoint snapOffset;
};

}  // namespace Tavro::DataView
