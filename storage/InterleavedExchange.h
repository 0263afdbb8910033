#pragma once
// A rectangle of a plane to and from interleaved caller memory: in the
// layout of a PixelFormat (per-component type conversion, tile rows on the
// job pool), or through a colour-management conversion object.

#include "storage/CMMInterface.h"
#include "storage/Geometry.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"

#include <cstdint>

namespace Tavro::DataStorage {

// The memory holds the whole requested rectangle; pixel (x, y) of it starts
// at memory + (y - top) x stride + (x - left) x bytes per pixel. A stride of 0
// is the packed width. Only the plane's part of the rectangle is touched.
template <class Source>
void tGetData(const Source& source, const Tavro::Detail::RectT<int>& r, void* memory, uint32_t stride,
              const PixelFormat& format);
template <class Target>
void tSetData(Target& target, const Tavro::Detail::RectT<int>& r, const void* memory, uint32_t stride,
              const PixelFormat& format);

template <>
void tGetData<PixelPlane>(const PixelPlane& plane, const Tavro::Detail::RectT<int>& r, void* memory, uint32_t stride,
                          const PixelFormat& format);
template <>
void tSetData<PixelPlane>(PixelPlane& plane, const Tavro::Detail::RectT<int>& r, const void* memory, uint32_t stride,
                          const PixelFormat& format);

// False (nothing touched) when the plane lacks a channel of the conversion's
// plane-side format; true otherwise.
bool getDataCMM(const PixelPlane& plane, const Tavro::Detail::RectT<int>& r, void* memory, uint32_t stride,
                CMM::cProcessing& conversion);
bool setDataCMM(PixelPlane& plane, const Tavro::Detail::RectT<int>& r, const void* memory, uint32_t stride,
                CMM::cProcessing& conversion);

}  // namespace Tavro::DataStorage
