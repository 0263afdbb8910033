/*
 * Turns a run-time channel type and sampling mode into a call of one typed kernel. The type is
 * resolved first, in transformChannel, and the mode second, in dispatch, which also fixes the
 * outside value at zero. The kernels' result is passed back unchanged.
 */
#include "processing/transform/TransformChannel.h"

#include "processing/resample/SamplingGeometry.h"
#include "processing/transform/TransformKernels.h"

namespace Tavro::DataStorage {

namespace Detail {

// One compiled entry to projectiveBounds for the kernels, which see just its declaration.
Tavro::Detail::RectT<int> transformedBounds(const Tavro::Detail::RectT<int>& r, const Tavro::Detail::RectT<int>& clip,
                                            const DAffineTransform& m, const DAffineTransform& minv) {
  return projectiveBounds(r, clip, m, minv);
}

}  // namespace Detail

namespace {

template <class T>
bool dispatch(const DataChannel& source, DataChannel& destination, const Tavro::Detail::RectT<int>& srcClip,
              const Tavro::Detail::RectT<int>& dstRect, const DAffineTransform& m, int mode, ProgressData* progress) {
  switch (mode) {
  case kTransformBilinear:
    return Detail::transformBilinear<T>(source, destination, srcClip, dstRect, m, progress, T(0));
  case kTransformBicubic:
    // The final argument requests clamping, so float results are limited to 0 to 1 here; the
    // integer kernels clamp either way.
    return Detail::transformBicubic<T>(source, destination, srcClip, dstRect, m, progress, T(0), true);
  default: return Detail::transformNearest<T>(source, destination, srcClip, dstRect, m, progress, T(0));
  }
}

}  // namespace

bool transformChannel(const DataChannel& source, DataChannel& destination, const Tavro::Detail::RectT<int>& srcClip,
                      const Tavro::Detail::RectT<int>& dstRect, const DAffineTransform& m, int mode,
                      ProgressData* progress) {
  // The destination must hold the source's type; anything else renders
  // nothing rather than reinterpreting its memory.
  if (destination.type() != source.type()) return true;
  switch (source.type()) {
  case kTypeU8: return dispatch<uint8_t>(source, destination, srcClip, dstRect, m, mode, progress);
  case kTypeU16: return dispatch<uint16_t>(source, destination, srcClip, dstRect, m, mode, progress);
  case kTypeF32: return dispatch<float>(source, destination, srcClip, dstRect, m, mode, progress);
  // True because false is reserved for cancellation; the destination is left untouched.
  default: return true;
  }
}

}  // namespace Tavro::DataStorage
