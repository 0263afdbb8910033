#include "document/layers/FillGradient.h"

#include "document/layers/GradientFiller.h"
#include "core/LaneWidth.h"

namespace Tavro::Document {

namespace Private::GradientKernels {

namespace {

// The fill's row forms are 128- and 256-bit ones: 256 bits at the widest.
const DataStorage::Simd::LaneKernelOf<256> kGradientRows("gradient fill: rows");

}  // namespace

Level level() {
  const int bits = kGradientRows.bits();
  kGradientRows.ran(bits);
  return bits >= 256 ? k256 : bits >= 128 ? k128 : kScalar;
}

}  // namespace Private::GradientKernels

using namespace Tavro::DataStorage;

namespace {

template <int MaskType, int DstType>
void fillWith(PixelPlane& plane, const sGradient& gradient, const Private::sGradientGeometry& geometry,
              const Tavro::Detail::Region& region, const DataChannel* mask, int level, ProgressData* progress) {
  if (region.isEmpty()) return;
  // Pixels exist only on the plane: a region reaching past it is cut to it
  // rather than written outside the channels.
  const Tavro::Detail::RectT<int> bounds(0, 0, plane.width(), plane.height());
  Tavro::Detail::Region clipped = region;
  bool inside = true;
  for (const Tavro::Detail::RectT<int>& r : region) inside = inside && bounds.contains(r);
  if (!inside) clipped.intersect(bounds);
  if (clipped.isEmpty()) return;
  Private::GradientFiller<MaskType, DstType> filler;
  // Only a fill of the whole plane may drop what shared channels hold.
  const Tavro::Detail::RectT<int>& box = clipped.bounds();
  filler.fullOverwrite = !mask && clipped.size() == 1 && box.left <= 0 && box.top <= 0 && box.right >= plane.width() &&
                         box.bottom >= plane.height();
  filler.Init(plane, gradient, geometry, mask, level);
  filler.Run(clipped, progress);
}

template <int MaskType>
void byPlane(PixelPlane& plane, const sGradient& gradient, const Private::sGradientGeometry& geometry,
             const Tavro::Detail::Region& region, const DataChannel* mask, int level, ProgressData* progress) {
  switch (plane.channelType(0)) {
  case kTypeU8: return fillWith<MaskType, kTypeU8>(plane, gradient, geometry, region, mask, level, progress);
  case kTypeU16: return fillWith<MaskType, kTypeU16>(plane, gradient, geometry, region, mask, level, progress);
  case kTypeF32: return fillWith<MaskType, kTypeF32>(plane, gradient, geometry, region, mask, level, progress);
  case kTypeF64: return fillWith<MaskType, kTypeF64>(plane, gradient, geometry, region, mask, level, progress);
  default: return;
  }
}

}  // namespace

void FillGradient(PixelPlane& plane, const sGradient& gradient, const Private::sGradientGeometry& geometry,
                  const Tavro::Detail::Region& region, const DataChannel* mask, int level, ProgressData* progress) {
  // With fewer than two stops there is nothing to mix between.
  if (gradient.stops.size() < 2) return;
  const int maskType = mask ? mask->type() : kTypeU8;
  switch (maskType) {
  case kTypeU8: return byPlane<kTypeU8>(plane, gradient, geometry, region, mask, level, progress);
  case kTypeU16: return byPlane<kTypeU16>(plane, gradient, geometry, region, mask, level, progress);
  case kTypeF32: return byPlane<kTypeF32>(plane, gradient, geometry, region, mask, level, progress);
  case kTypeF64: return byPlane<kTypeF64>(plane, gradient, geometry, region, mask, level, progress);
  default: return;
  }
}

}  // namespace Tavro::Document
