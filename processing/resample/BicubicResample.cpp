/*
 * Supplies the bicubic filter as a policy of static functions and constants to MatrixResampler,
 * which does the actual run over the rectangle. The policy keeps no state; resamplePlane only
 * joins it to the sample type and the caller's arguments.
 */
#include "processing/resample/BicubicResample.h"

#include "processing/resample/MatrixResample.h"

namespace Tavro::DataStorage {
namespace {

struct Bicubic {
  // Every channel but alpha: ChannelIds 1 to 12 and 14 to 16.
  static constexpr ChannelSet kColourMask = kIdBits;
  static constexpr int kWiden = 2;
  static constexpr int kSimpleMin = 3;
  static constexpr int kTaps = 4;
  static constexpr int kFirst = -1;

  // Near taps, x in [0, 1], and far taps, x in [1, 2].
  static float near(float x) { return ((x * 1.25f + 0.75f) - 3.0f) * x * x + 1.0f; }
  static float far(float x) { return (((x - 5.0f) * -0.75f) * x - 6.0f) * x + 3.0f; }

  // For t = 0.5 the weights are -0.09375, 0.59375, 0.59375, -0.09375, which add up to 1; for t = 0
  // they are 0, 1, 0, 0.
  static void weights(float t, float* w) {
    w[0] = far(t + 1.0f);
    w[1] = near(t);
    w[2] = near(1.0f - t);
    w[3] = far(2.0f - t);
  }

  // Four taps starting at i - 1 end at i + 2: with wr = 10, columns 1 to 7 have all of them
  // inside.
  static bool isBorder(int i, int j, int wr, int hr) { return i < 1 || i >= wr - 2 || j < 1 || j >= hr - 2; }

  // Each row's four added in order, then the rows.
  static float weightSum(const float* w, bool border, bool alpha) {
    if (!border && !alpha) return 1.0f;
    float sum = 0.0f;
    for (int r = 0; r < 4; ++r) sum += ((w[4 * r] + w[4 * r + 1]) + w[4 * r + 2]) + w[4 * r + 3];
    return sum;
  }

  // The negated test also rejects a NaN coverage. On false, a is left untouched; coverage 0.5 with
  // wsum 0.6 gives 0.3.
  static bool keep(float coverage, float wsum, float& a) {
    if (!(coverage > 0.0f) || wsum < 1e-5f) return false;
    a = std::min(1.0f, wsum) * coverage;
    return true;
  }

  static bool composites(bool dstHasAlpha, bool careful) { return !(dstHasAlpha && careful); }

  // The negative far taps can push v beyond the range of its input samples.
  template <class T>
  static T store(float v) {
    return Resample::storeLimited<T>(v);
  }
};

}  // namespace

template <class T>
bool resamplePlane(const PixelPlane& source, PixelPlane& destination, const Tavro::Detail::RectT<int>& rect,
                   const DAffineTransform& m, ProgressData* progress, const T* background) {
  return Detail::MatrixResampler<T, Bicubic>(source, destination, m, progress, background).run(rect);
}

template bool resamplePlane<unsigned char>(const PixelPlane&, PixelPlane&, const Tavro::Detail::RectT<int>&,
                                           const DAffineTransform&, ProgressData*, const unsigned char*);
template bool resamplePlane<unsigned short>(const PixelPlane&, PixelPlane&, const Tavro::Detail::RectT<int>&,
                                            const DAffineTransform&, ProgressData*, const unsigned short*);
template bool resamplePlane<float>(const PixelPlane&, PixelPlane&, const Tavro::Detail::RectT<int>&,
                                   const DAffineTransform&, ProgressData*, const float*);

}  // namespace Tavro::DataStorage
