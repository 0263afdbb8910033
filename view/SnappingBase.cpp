/*
 * Turns the assistant's snap result into a correction for a tool's point. Each snap refreshes the
 * axis flags, which decide where the wheel may nudge and which nudge survives. Without a window
 * the correction is zero.
 */
#include "view/SnappingBase.h"

#include "view/ImageWindow.h"
#include "view/InternalAssistant.h"

#include <algorithm>

namespace Tavro::DataView {

SnappingBase::~SnappingBase() = default;

bool SnappingBase::CanSnap() {
  if (!snapWindow) return false;
  return snapWindow->Assistant()->CanSnap(SnappingMask(), snapWindow->MasterViewport());
}

void SnappingBase::ResetSnapping() {
  snapAxes[0] = snapAxes[1] = 0;
  snapOffset = {0, 0};
}

void SnappingBase::AdjustSnapOffset(int wheelDelta) {
  const bool x = snapAxes[0] != 0, y = snapAxes[1] != 0;
  // With both axes held, or neither, no single axis could take the nudge.
  if (x == y) return;
  double& component = x ? snapOffset.x : snapOffset.y;
  component = std::clamp(component + wheelDelta / kWheelNotch, -kSnapOffsetLimit, kSnapOffsetLimit);
}

DPoint SnappingBase::SnapDelta(const DPoint& point) {
  if (!snapWindow) return {0, 0};
  InternalAssistant* assistant = snapWindow->Assistant();
  const uint32_t mask = SnappingMask() & (assistant->SnapKinds() | kAlwaysSnapKinds);
  const DPoint delta = assistant->Snap(point, snapAxes, mask);
  // Must follow Snap, which refreshes snapAxes: an axis now at 0 drops its nudge.
  snapOffset = {snapAxes[0] * snapOffset.x, snapAxes[1] * snapOffset.y};
  return {delta.x - snapOffset.x, delta.y - snapOffset.y};
}

void SnappingBase::HideAssistantDecoration() {
  if (snapWindow) snapWindow->Assistant()->HideSnapIndicator();
}

}  // namespace Tavro::DataView
