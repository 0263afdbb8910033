#pragma once
// Generates the member lists of the kernel families from the channel type
// codes, so each translation unit instantiates one (family, destination
// type) slice without spelling out a combination by hand.

// X(D, A) for every A in -1, -2, -3; X(D, A, B) for every A, B (B fastest).
#define TAVRO_KERNEL_EACH_A(X, D) X(D, -1) X(D, -2) X(D, -3)
#define TAVRO_KERNEL_EACH_AB(X, D) \
  X(D, -1, -1) X(D, -1, -2) X(D, -1, -3) X(D, -2, -1) X(D, -2, -2) X(D, -2, -3) X(D, -3, -1) X(D, -3, -2) X(D, -3, -3)

// X(D, A, B, M) for every A, B, M in -1, -2, -3 (M fastest).
#define TAVRO_KERNEL_EACH_M(X, D, A, B) X(D, A, B, -1) X(D, A, B, -2) X(D, A, B, -3)
#define TAVRO_KERNEL_EACH_BM(X, D, A) \
  TAVRO_KERNEL_EACH_M(X, D, A, -1) TAVRO_KERNEL_EACH_M(X, D, A, -2) TAVRO_KERNEL_EACH_M(X, D, A, -3)
#define TAVRO_KERNEL_EACH_ABM(X, D) \
  TAVRO_KERNEL_EACH_BM(X, D, -1) TAVRO_KERNEL_EACH_BM(X, D, -2) TAVRO_KERNEL_EACH_BM(X, D, -3)

// The colour pairs (a, b) of lerpUniform by their working precision, which
// fixes the weight forms a triple has: W8 and W16 for 8-bit colours, W16 for
// 16-bit colours, all three for float colours.
#define TAVRO_KERNEL_UNIFORM_PAIRS(X8, X16, XF, D) \
  X8(D, -1, -1)                                    \
  X8(D, -1, -3) X8(D, -3, -1) X16(D, -1, -2) X16(D, -2, -1) X16(D, -2, -2) X16(D, -2, -3) X16(D, -3, -2) XF(D, -3, -3)
