/*
 * Draws planes through a transform with the two-tap linear kernel by handing the shared matrix
 * resampler a policy type. Bilinear holds no state: the resampler calls it per pixel for tap
 * weights, the border test, the divisor, the keep decision and the stored value. One temporary
 * resampler serves one call.
 */
#include "processing/resample/BilinearResample.h"

#include "processing/resample/MatrixResample.h"

namespace Tavro::DataStorage {
namespace {

struct Bilinear {
  static constexpr ChannelSet kColourMask = kColourBits;
  static constexpr int kWiden = 1;
  static constexpr int kSimpleMin = 2;
  static constexpr int kTaps = 2;
  static constexpr int kFirst = 0;

  static void weights(float t, float* w) {
    w[0] = 1.0f - t;
    w[1] = t;
  }

  // The taps are i and i + 1, so with wr = 10 column 8 still reads 8 and 9, while column 9 would
  // read 10 and counts as border.
  static bool isBorder(int i, int j, int wr, int hr) { return i < 0 || i >= wr - 1 || j < 0 || j >= hr - 1; }

  // Without alpha the four products add up to 1, so the later division changes nothing.
  static float weightSum(const float* w, bool /*border*/, bool alpha) {
    return alpha ? ((w[0] + w[1]) + w[2]) + w[3] : 1.0f;
  }

  // The negated test also rejects NaN. On success a is the pixel's opacity: coverage 0.5 with
  // weights summing to 0.5 gives 0.25.
  static bool keep(float coverage, float wsum, float& a) {
    if (!(coverage > 0.0f && wsum > 1e-5f)) return false;
    a = coverage * wsum;
    return true;
  }

  static bool composites(bool dstHasAlpha, bool /*careful*/) { return !dstHasAlpha; }

  template <class T>
  static T store(float v) {
    if constexpr (ResampleTraits<T>::kIsFloat)
      return v;
    else
      return Resample::storeRounded<T>(v);
  }
};

}  // namespace

template <class T>
bool resampleBilinear(const PixelPlane& source, PixelPlane& destination, const Tavro::Detail::RectT<int>& rect,
                      const DAffineTransform& m, ProgressData* progress, const T* background) {
  return Detail::MatrixResampler<T, Bilinear>(source, destination, m, progress, background).run(rect);
}

template bool resampleBilinear<unsigned char>(const PixelPlane&, PixelPlane&, const Tavro::Detail::RectT<int>&,
                                              const DAffineTransform&, ProgressData*, const unsigned char*);
template bool resampleBilinear<unsigned short>(const PixelPlane&, PixelPlane&, const Tavro::Detail::RectT<int>&,
                                               const DAffineTransform&, ProgressData*, const unsigned short*);
template bool resampleBilinear<float>(const PixelPlane&, PixelPlane&, const Tavro::Detail::RectT<int>&,
                                      const DAffineTransform&, ProgressData*, const float*);

}  // namespace Tavro::DataStorage
