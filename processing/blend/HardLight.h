#pragma once
// Direct entries to the hard-light blend's two paths, beside the operation
// (HardLightOp.h): dst is the hard-light composite of the source x2 (alpha
// a2, weighted by the opacity) over the backdrop x1 (alpha a1), written as
// colour only. One member per combination of the five channel types (dst,
// x1, a1, x2, a2), a1 always of x1's type. Both are the separable blend
// frame's (CombinerFn.h) with the hard-light term.
//
// Every operand points at the block's first element inside its 64 x 64
// tile; the element at row r, column c lies r * 64 + c elements further on.
// extent is {width, height}; a block spanning whole tile rows comes as one
// row of 64 * height elements. A width or height of 0 or less writes
// nothing. All four inputs of an element are read before it is stored, so
// dst may be the memory of x1.
//
// The loops are the reference arithmetic. HardLightKernels.h has the SSE2
// form for widths that are a multiple of 16. blendHardLight picks between
// the two as a block's process does.

#include "processing/ChannelTraits.h"

namespace Tavro::DataStorage {

// opacity is the effective opacity, already clamped to [0, 1] (or NaN).
template <int T0, int T1, int T2, int T3, int T4>
void hardLightLoops(const int* extent, float opacity, Sample<T0>* dst, const Sample<T1>* x1, const Sample<T2>* a1,
                    const Sample<T3>* x2, const Sample<T4>* a2);

// One block as the operation's process computes it: the SSE2 kernel when
// vectorUnit is set and the width is at least 2 and a multiple of 16, the
// loops otherwise. Height plays no part, and a block is never split.
template <int T0, int T1, int T2, int T3, int T4>
void blendHardLight(const int* extent, bool vectorUnit, float opacity, Sample<T0>* dst, const Sample<T1>* x1,
                    const Sample<T2>* a1, const Sample<T3>* x2, const Sample<T4>* a2);

}  // namespace Tavro::DataStorage
