/*
 * Sorts retouch tools into kinds of stroke, packs the settings of one stroke into a keyed map,
 * spaces dabs along the pointer's path and puts areas back from a saved copy. A caller hands
 * layStrokeSegment consecutive positions and keeps the carry between the calls, so the spacing
 * runs on across segment ends. The functions keep no state of their own: the carry, the stop test
 * and the dab callback belong to the caller.
 */
#include "retouch/BriselStrokes.h"

#include "storage/ChannelCopy.h"

#include <algorithm>
#include <cmath>

namespace Tavro::Document::Filters {

namespace {

constexpr int32_t kToolRedEye = 7;
constexpr int32_t kToolCloneAlt = 9;
constexpr int32_t kLastImageTool = 16;
// These aliases share the number of the key on the right, so an entry stored under one of them can
// only be understood together with the tool under kKeyTool.
constexpr int32_t kKeyPressSize = kKeySpotBox;
constexpr int32_t kKeyPressPoint = kKeySpotTo;
constexpr int32_t kKeyCloneCtrl = kKeyCloneRestore;
constexpr int32_t kKeyCloneOffset = kKeyCloneAnchor;

// A dab every tenth of the brush...
constexpr float kSpacingPerSize = 0.1f;
// ...and never closer than half a pixel along the dominant axis.
constexpr float kMinimumAxisStep = 0.5f;

bool isCloneTool(int32_t tool) { return tool == kToolCloneAlt || tool == kToolClone; }
bool isPointTool(int32_t tool) { return tool == kToolRedEye || tool == kToolSpotRemover; }

}  // namespace

StrokeKind strokeKind(int32_t tool) {
  switch (tool) {
    case kToolEffectArea:
    case kToolNoEffectArea:
    case kToolEraser: return StrokeKind::MaskBrush;
    case kToolRedEye:
    case kToolSpotRemover: return StrokeKind::PointTool;
    case kToolTeeth:
    case kToolCloneAlt:
    case kToolClone:
    case kToolBlur:
    case kToolHistory:
    case 14:
    case 15:
    case kLastImageTool: return StrokeKind::ImageBrush;
    // An unknown id yields None instead of an error, so callers have to expect that value.
    default: return StrokeKind::None;
  }
}

StrokeParams makeStrokeOptions(int32_t tool, const QVector<int32_t>& boundOptions, const BrushState& brush,
                               const CloneOptions& clone, const QPointF& press, int32_t brushSize) {
  // An option the tool doesn't bind stays out of the map; a reader must tell a missing key from a
  // stored zero.
  const auto bound = [&](int32_t key) { return boundOptions.contains(key); };
  StrokeParams map;
  map.insert(kKeyTool, tool);
  if (bound(kKeyOpacity)) map.insert(kKeyOpacity, brush.opacity);
  if (bound(kKeyEdgeSmooth)) map.insert(kKeyEdgeSmooth, brush.edgeSmooth);
  if (bound(kKeyTolerance)) map.insert(kKeyTolerance, brush.tolerance);
  if (bound(kKeyMode)) map.insert(kKeyMode, brush.mode);
  if (bound(kKeyRestoreSource)) map.insert(kKeyRestoreSource, brush.source);
  if (bound(kKeyPupilSize)) map.insert(kKeyPupilSize, brush.pupilSize);
  if (bound(kKeyLipGloss)) map.insert(kKeyLipGloss, brush.lipGloss);
  // Whitening always paints with its own colour.
  if (tool == kToolTeeth)
    map.insert(kKeyColour, brush.teethColour);
  else if (bound(kKeyColour))
    map.insert(kKeyColour, brush.colour);
  if (isPointTool(tool)) {
    map.insert(kKeyPressPoint, press);
    map.insert(kKeyPressSize, brushSize);
  }
  if (bound(kKeyBlurRadius)) map.insert(kKeyBlurRadius, brush.blurRadius);
  if (isCloneTool(tool)) {
    map.insert(kKeyCloneScale, double(clone.scale));
    map.insert(kKeyCloneCtrl, clone.ctrlHeld);
    map.insert(kKeyCloneFlip, clone.flip);
    map.insert(kKeyCloneSource, clone.source);
    map.insert(kKeyCloneOffset, clone.offset);
  }
  return map;
}

// At 45 degrees the axis share is 0.7071, so the half pixel becomes 0.7071 along the line: a brush
// of 5 asks for 0.5 and gets 0.7071, a brush of 40 gets 4. The share can't drop below 0.7071, so
// the division has no zero case.
float dabSpacing(float theta, int32_t brushSize) {
  const float axis = std::max(std::fabs(std::cos(theta)), std::fabs(std::sin(theta)));
  const float alongAxis = kMinimumAxisStep / axis;
  const float bySize = float(brushSize) * kSpacingPerSize;
  return std::max(alongAxis, bySize);
}

// From (0,0) to (10,0) with brush 40 and carry 1, the spacing is 4 and the length to use up 11.
// The start moves back to x = -1, dabs fall at x = 3 and 7, and 3 is left as the next carry.
void layStrokeSegment(const StrokeJob& previous, const StrokeJob& current, float& carry,
                      const std::function<bool()>& active, const std::function<void(const StrokeJob&)>& dab) {
  const double dx = current.x - previous.x, dy = current.y - previous.y;
  // Without this return d would be zero and divide the carry below; a pointer at rest leaves the
  // carry as it was.
  if (dx == 0.0 && dy == 0.0) return;
  const float theta = float(std::atan2(dy, dx));
  const float s = dabSpacing(theta, current.brushSize);
  const float d = float(std::hypot(dx, dy));
  float a = carry + d;
  if (a >= s) {
    // The carried length lies behind previous: dabs continue the spacing of
    // the segments before.
    const double back = double(carry / d);
    const double startX = previous.x - back * dx, startY = previous.y - back * dy;
    const double unit = double(s / d);
    const double stepX = unit * dx, stepY = unit * dy;
    for (int i = 1; a >= s; ++i) {
      // Asked before each dab, so a long segment can stop midway. The carry then ends at zero and
      // the next segment measures from its own start.
      if (!active()) {
        a = 0.0f;
        break;
      }
      // Everything but the position comes from current; settings are not blended between the two
      // ends.
      StrokeJob at = current;
      at.x = startX + double(i) * stepX;
      at.y = startY + double(i) * stepY;
      a -= s;
      dab(at);
    }
  }
  // A segment too short for a dab still adds its length here, so many tiny moves add up to one.
  carry = a;
}

void restoreStrokeArea(DataStorage::PixelPlane& painted, const DataStorage::PixelPlane& before,
                       const Tavro::Detail::Region& region) {
  if (region.isEmpty()) return;
  // Channels that just one of the planes holds are left alone.
  const DataStorage::ChannelSet ids = painted.channelMask() & before.channelMask();
  for (int id = 0; id < 32; ++id) {
    if (!((ids >> id) & 1u)) continue;
    const DataStorage::DataChannel* from = before.channel(id);
    DataStorage::DataChannel* to = painted.writableChannel(id);
    if (from && to) DataStorage::copy(*to, region, *from, {0, 0});
  }
}

void restoreStrokeArea(DataStorage::DataChannel& painted, const DataStorage::DataChannel& before,
                       const Tavro::Detail::Region& region) {
  if (region.isEmpty() || before.width() <= 0 || before.height() <= 0) return;
  DataStorage::copy(painted, region, before, {0, 0});
}

}  // namespace Tavro::Document::Filters
