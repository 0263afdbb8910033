/*
 * Checks that the two planes can be matched, then takes one of two paths: a direct copy for equal
 * sizes, or a resampler picked by the sample type of channel 0 and the bicubic flag.
 */
#include "processing/resample/PlaneRescale.h"

#include "core/ProgressData.h"
#include "processing/resample/BicubicResample.h"
#include "processing/resample/BilinearResample.h"
#include "storage/PlaneCopy.h"

namespace Tavro::DataStorage {
namespace {

template <class T>
void resample(const PixelPlane& source, PixelPlane& destination, const Tavro::Detail::RectT<int>& rect,
              const DAffineTransform& m, ProgressData* progress, bool bicubic) {
  if (bicubic)
    resamplePlane<T>(source, destination, rect, m, progress, nullptr);
  else
    resampleBilinear<T>(source, destination, rect, m, progress, nullptr);
}

}  // namespace

bool rescalePlane(const PixelPlane& source, PixelPlane& destination, ProgressData* progress, bool bicubic) {
  if (source.pixelFormat(kPlaneIdBits) != destination.pixelFormat(kPlaneIdBits)) return false;
  const int sw = source.width(), sh = source.height(), dw = destination.width(), dh = destination.height();
  // Besides rejecting empty planes, this keeps dw and dh from being zero divisors in the scale
  // below.
  if (sw < 1 || sh < 1 || dw < 1 || dh < 1) return false;
  ProgressData::RangeScope range(progress);
  if (sw == dw && sh == dh) {
    copy(destination, source, destination.channelMask(kPlaneIdBits), Tavro::Detail::RectT<int>(0, 0, sw, sh),
         Tavro::Detail::PointT<int>(0, 0));
    return true;
  }
  // The matrix runs from destination to source, hence source size over destination size: 200
  // columns shrunk to 50 give 4, so destination x 10 falls on source x 40.
  const DAffineTransform m = DAffineTransform::scale(double(sw) / double(dw), double(sh) / double(dh));
  const Tavro::Detail::RectT<int> rect(0, 0, dw, dh);
  switch (source.channelType(0)) {
  case kTypeU8: resample<unsigned char>(source, destination, rect, m, progress, bicubic); break;
  case kTypeU16: resample<unsigned short>(source, destination, rect, m, progress, bicubic); break;
  case kTypeF32: resample<float>(source, destination, rect, m, progress, bicubic); break;
  default: return false;
  }
  // Nothing here restores the destination after a cancel.
  return !(progress && progress->isCancelled());
}

}  // namespace Tavro::DataStorage
