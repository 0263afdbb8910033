#pragma once
// Entry points of the tile kernels of the Normal blend and the interpolation
// operations. Template arguments are channel type codes (-1 8-bit, -2 16-bit,
// -3 float), destination first. Every operand points at the first sample of
// the area inside its 64 x 64 tile; rows are 64 samples of the operand's own
// type apart. extent is {width, height}. A width that is not a multiple of 16
// is never passed (the callers' gate sends it to their own loops).
//
// Each family has an entry with the family's arguments and a row kernel
// (suffix Rows) with the step, always 16, inserted after the extent.
//
// Simd::   the kernels the operations call, in lanes of 128, 256 or 512
//          bits as laneBits() allows (the callers gate on laneBits() > 0).
// Simd::Reference::  the same semantics one sample at a time, in plain C++.
//          It defines the results: the vector kernels must match it bit for
//          bit at every width, and it serves where no vector unit may be used.
//
// Rules both keep, and where they differ from the operations' element loops:
// - float to integer rounds halves to even (the loops add 0.5 and truncate)
//   and saturates to 0..full (NaN gives 0);
// - compositing stores exactly full wherever the colour sum reaches the
//   result alpha (the loops store the quotient, which may exceed 1.0);
// - compositing gives the backdrop colour, converted, where the result alpha
//   is zero of either sign;
// - float results keep a negative zero (the loops add +0.0).

#include <cstdint>

#include "core/LaneWidth.h"
#include "processing/ChannelTraits.h"
#include "processing/kernels/SampleForms.h"

namespace Tavro::DataStorage::Simd {

// ---- Interpolation: dst = a + (b - a) * weight ---------------------------

// Whether lerpMasked of all-8-bit samples with an integer weight takes a
// row's last, partial group in masked lanes (the 512-bit lanes have them),
// with the element rule's values: then it takes any width, and a caller
// need not cut the narrow strips at a region's sides off for the element
// loop.
inline bool lerpTakesAnyWidth() {
  return laneBits() >= 512;
}

// Per-sample weight m at full opacity, in the precision of a and b.
template <int D, int A, int B, int M>
void lerpMasked(const int* extent, Sample<D>* dst, const Sample<A>* a, const Sample<B>* b, const Sample<M>* m);
template <int D, int A, int B, int M>
void lerpMaskedRows(const int* extent, int step, Sample<D>* dst, const Sample<A>* a, const Sample<B>* b,
                    const Sample<M>* m);

// One weight for the whole call, in one of three forms: 8-bit (low 8 bits),
// 16-bit (low 16 bits) or float. Which forms a triple has follows its
// precision: 8-bit colours take the 8- and 16-bit forms, 16-bit colours only
// the 16-bit form, float colours all three. Callers whose weight tiles differ
// in type but map to the same form share one function.
template <int D, int A, int B>
void lerpUniform(const int* extent, std::uint8_t w, Sample<D>* dst, const Sample<A>* a, const Sample<B>* b);
template <int D, int A, int B>
void lerpUniform(const int* extent, std::uint16_t w, Sample<D>* dst, const Sample<A>* a, const Sample<B>* b);
template <int D, int A, int B>
void lerpUniform(const int* extent, float w, Sample<D>* dst, const Sample<A>* a, const Sample<B>* b);
template <int D, int A, int B>
void lerpUniformRows(const int* extent, int step, std::uint8_t w, Sample<D>* dst, const Sample<A>* a,
                     const Sample<B>* b);
template <int D, int A, int B>
void lerpUniformRows(const int* extent, int step, std::uint16_t w, Sample<D>* dst, const Sample<A>* a,
                     const Sample<B>* b);
template <int D, int A, int B>
void lerpUniformRows(const int* extent, int step, float w, Sample<D>* dst, const Sample<A>* a, const Sample<B>* b);

// Per-sample weight m scaled by the opacity, in the precision of a, b and m
// together; the opacity comes as the integer or float form of that
// precision (OpacityArg).
template <int D, int A, int B, int M>
void lerpMaskedOpacity(const int* extent, OpacityArg<A, B, M> opacity, Sample<D>* dst, const Sample<A>* a,
                       const Sample<B>* b, const Sample<M>* m);
template <int D, int A, int B, int M>
void lerpMaskedOpacityRows(const int* extent, int step, OpacityArg<A, B, M> opacity, Sample<D>* dst, const Sample<A>* a,
                           const Sample<B>* b, const Sample<M>* m);

// ---- Compositing: source x2 with weight k over backdrop x1 with alpha a1 --
// Template arguments: destination, backdrop (x1 and a1), source colour x2,
// source alpha a2.

// Mode 2: k = a2 at full opacity.
template <int D, int B, int S, int M>
void blendMasked(const int* extent, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1, const Sample<S>* x2,
                 const Sample<M>* a2);
template <int D, int B, int S, int M>
void blendMaskedRows(const int* extent, int step, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1,
                     const Sample<S>* x2, const Sample<M>* a2);

// Mode 1: one weight k for the tile; a2 is never read (its pointer only
// takes part in the alignment choice).
template <int D, int B, int S, int M>
void blendUniform(const int* extent, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1, const Sample<S>* x2,
                  const Sample<M>* a2, float k);
template <int D, int B, int S, int M>
void blendUniformRows(const int* extent, int step, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1,
                      const Sample<S>* x2, const Sample<M>* a2, float k);

// Mode 0: k = a2 * opacity, the opacity as set (not clamped).
template <int D, int B, int S, int M>
void blendMaskedOpacity(const int* extent, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1,
                        const Sample<S>* x2, const Sample<M>* a2, float opacity);
template <int D, int B, int S, int M>
void blendMaskedOpacityRows(const int* extent, int step, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1,
                            const Sample<S>* x2, const Sample<M>* a2, float opacity);

// The general compositing mode is also known by this name; it is the same
// family with the same arguments.
template <int D, int B, int S, int M>
inline void compositeMaskedOpacity(const int* extent, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1,
                                   const Sample<S>* x2, const Sample<M>* a2, float opacity) {
  blendMaskedOpacity<D, B, S, M>(extent, dst, x1, a1, x2, a2, opacity);
}
template <int D, int B, int S, int M>
inline void compositeMaskedOpacityRows(const int* extent, int step, Sample<D>* dst, const Sample<B>* x1,
                                       const Sample<B>* a1, const Sample<S>* x2, const Sample<M>* a2, float opacity) {
  blendMaskedOpacityRows<D, B, S, M>(extent, step, dst, x1, a1, x2, a2, opacity);
}

namespace Reference {

template <int D, int A, int B, int M>
void lerpMasked(const int* extent, Sample<D>* dst, const Sample<A>* a, const Sample<B>* b, const Sample<M>* m);
template <int D, int A, int B>
void lerpUniform(const int* extent, std::uint8_t w, Sample<D>* dst, const Sample<A>* a, const Sample<B>* b);
template <int D, int A, int B>
void lerpUniform(const int* extent, std::uint16_t w, Sample<D>* dst, const Sample<A>* a, const Sample<B>* b);
template <int D, int A, int B>
void lerpUniform(const int* extent, float w, Sample<D>* dst, const Sample<A>* a, const Sample<B>* b);
template <int D, int A, int B, int M>
void lerpMaskedOpacity(const int* extent, OpacityArg<A, B, M> opacity, Sample<D>* dst, const Sample<A>* a,
                       const Sample<B>* b, const Sample<M>* m);
template <int D, int B, int S, int M>
void blendMasked(const int* extent, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1, const Sample<S>* x2,
                 const Sample<M>* a2);
template <int D, int B, int S, int M>
void blendUniform(const int* extent, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1, const Sample<S>* x2,
                  const Sample<M>* a2, float k);
template <int D, int B, int S, int M>
void blendMaskedOpacity(const int* extent, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1,
                        const Sample<S>* x2, const Sample<M>* a2, float opacity);

}  // namespace Reference
}  // namespace Tavro::DataStorage::Simd
