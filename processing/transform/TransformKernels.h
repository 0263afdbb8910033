#pragma once
// The nine transform kernels (three samplings by three element types) and
// the bounds helper they share. Instantiated once per kernel and type.

#include "core/DAffineTransform.h"
#include "core/ProgressData.h"
#include "storage/DataChannel.h"
#include "storage/Geometry.h"

#include <cstdint>

namespace Tavro::DataStorage::Detail {

// Integer bounds in m's target space that hold the image of r; a
// perspective image that folds over the horizon falls back on the part of
// r that maps inside clip. Not clipped.
Tavro::Detail::RectT<int> transformedBounds(const Tavro::Detail::RectT<int>& r, const Tavro::Detail::RectT<int>& clip,
                                            const DAffineTransform& m, const DAffineTransform& minv);

template <class T>
bool transformNearest(const DataChannel& source, DataChannel& destination, const Tavro::Detail::RectT<int>& srcClip,
                      const Tavro::Detail::RectT<int>& dstRect, const DAffineTransform& m, ProgressData* progress,
                      T outside);
template <class T>
bool transformBilinear(const DataChannel& source, DataChannel& destination, const Tavro::Detail::RectT<int>& srcClip,
                       const Tavro::Detail::RectT<int>& dstRect, const DAffineTransform& m, ProgressData* progress,
                       T outside);
template <class T>
bool transformBicubic(const DataChannel& source, DataChannel& destination, const Tavro::Detail::RectT<int>& srcClip,
                      const Tavro::Detail::RectT<int>& dstRect, const DAffineTransform& m, ProgressData* progress,
                      T outside, bool clamp);

#define TAVRO_TRANSFORM_KERNELS(T)                                                                                    \
  extern template bool transformNearest<T>(const DataChannel&, DataChannel&, const Tavro::Detail::RectT<int>&,        \
                                           const Tavro::Detail::RectT<int>&, const DAffineTransform&, ProgressData*,  \
                                           T);                                                                        \
  extern template bool transformBilinear<T>(const DataChannel&, DataChannel&, const Tavro::Detail::RectT<int>&,       \
                                            const Tavro::Detail::RectT<int>&, const DAffineTransform&, ProgressData*, \
                                            T);                                                                       \
  extern template bool transformBicubic<T>(const DataChannel&, DataChannel&, const Tavro::Detail::RectT<int>&,        \
                                           const Tavro::Detail::RectT<int>&, const DAffineTransform&, ProgressData*,  \
                                           T, bool);
TAVRO_TRANSFORM_KERNELS(uint8_t)
TAVRO_TRANSFORM_KERNELS(uint16_t)
TAVRO_TRANSFORM_KERNELS(float)
#undef TAVRO_TRANSFORM_KERNELS

}  // namespace Tavro::DataStorage::Detail
