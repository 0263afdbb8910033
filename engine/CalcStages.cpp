#include "engine/CalcStages.h"

#include "storage/PlaneCopy.h"

namespace Tavro {

namespace {

// Grey and RGB images are retouched in their own format and profile, so the
// plain plane copy brings the result back; other models need a conversion.
bool copyBackPlain(DataStorage::PixelPlane& image, const DataStorage::PixelPlane& rgb, const CalcStages::Rect& r) {
  if (image.profile().get() != rgb.profile().get() || image.pixelFormat() != rgb.pixelFormat())
    return false;
  DataStorage::copy(image, rgb, image.channelMask(), r, r.topLeft());
  return true;
}

}  // namespace

CalcStages CalcStages::pipeline() {
  CalcStages stages;
  stages.copyBack = copyBackPlain;
  return stages;
}

}  // namespace Tavro
