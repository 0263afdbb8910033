#pragma once
// Full-range YCbCr without the 128 offset, in single precision with every
// product and sum rounded on its own, in the grouping the modes rely on.

namespace Tavro::Document::Combiner {

constexpr float kLumaR = 0.299f, kLumaG = 0.587f, kLumaB = 0.114f;
constexpr float kCbR = -0.16874f, kCbG = -0.33126f, kCbB = 0.5f;
constexpr float kCrR = 0.5f, kCrG = -0.41869f, kCrB = -0.08131f;
constexpr float kRFromCr = 1.402f;
constexpr float kGFromCb = -0.34414f, kGFromCr = -0.71414f;
constexpr float kBFromCb = 1.772f;

inline float lumaOf(float r, float g, float b) {
  return (kLumaR * r + kLumaG * g) + kLumaB * b;
}
inline float cbOf(float r, float g, float b) {
  return (kCbR * r + kCbG * g) + kCbB * b;
}
inline float crOf(float r, float g, float b) {
  return (kCrR * r + kCrG * g) + kCrB * b;
}

inline float redOf(float y, float cr) {
  return kRFromCr * cr + y;
}
inline float greenOf(float y, float cb, float cr) {
  return (kGFromCb * cb + y) + kGFromCr * cr;
}
inline float blueOf(float y, float cb) {
  return kBFromCb * cb + y;
}

}  // namespace Tavro::Document::Combiner
