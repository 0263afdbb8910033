/*
 * Selects the typed plane kernel from the type source.channelType(0) reports. The null argument
 * makes the outside colours full samples, and other types return true without drawing, since false
 * means cancelled.
 */
#include "processing/transform/TransformPlaneNearest.h"

namespace Tavro::DataStorage {

bool transformPlaneNearest(const PixelPlane& source, PixelPlane& destination, const Tavro::Detail::RectT<int>& dstRect,
                           const DAffineTransform& m, ProgressData* progress) {
  switch (source.channelType(0)) {
  case kTypeU8: return Detail::transformPlaneNearest<uint8_t>(source, destination, dstRect, m, progress, nullptr);
  case kTypeU16: return Detail::transformPlaneNearest<uint16_t>(source, destination, dstRect, m, progress, nullptr);
  case kTypeF32: return Detail::transformPlaneNearest<float>(source, destination, dstRect, m, progress, nullptr);
  default: return true;
  }
}

}  // namespace Tavro::DataStorage
