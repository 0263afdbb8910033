#include "document/combiner/ComponentPasses.h"
#include "document/combiner/YCbCr.h"

namespace Tavro::Document {

using namespace Combiner;

// Every factor multiplies Cb and Cr alike, so Y and the hue angle stay and
// only the chroma shrinks. Each test is strict and false for NaN.
std::pair<float, float> FitYCbCrGamut(float Y, float Cb, float Cr) {
  constexpr float kGreenCb = 0.34414f, kGreenCr = 0.71414f;
  float G = greenOf(Y, Cb, Cr);
  if (0.0f > G) {
    const float D = kGreenCb * Cb + kGreenCr * Cr;
    const float t = Y / D;
    Cb = Cb * t;
    Cr = Cr * t;
    G = greenOf(Y, Cb, Cr);
  }
  if (G > 1.0f) {
    const float D = kGreenCb * Cb + kGreenCr * Cr;
    const float t = (Y + -1.0f) / D;
    Cb = Cb * t;
    Cr = Cr * t;
  }
  const float k1 = Y / -kBFromCb > Cb ? -Y / (Cb * kBFromCb) : 1.0f;
  const float Cb1 = Cb * k1;
  const float k2 = Cb1 > (1.0f - Y) / kBFromCb ? (1.0f - Y) / (Cb1 * kBFromCb) : 1.0f;
  const float Cr1 = (Cr * k1) * k2;
  const float k3 = Y / -kRFromCr > Cr1 ? -Y / (Cr1 * kRFromCr) : 1.0f;
  const float Cr2 = Cr1 * k3;
  const float k4 = Cr2 > (1.0f - Y) / kRFromCr ? (1.0f - Y) / (Cr2 * kRFromCr) : 1.0f;
  return {((Cb1 * k2) * k3) * k4, Cr2 * k4};
}

}  // namespace Tavro::Document
