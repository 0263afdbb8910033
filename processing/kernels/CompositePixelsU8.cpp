// The pixel-wise Normal compositing of 8-bit runs, written once over the
// lane width: 512, 256 or 128 bits as laneBits() allows. Every width takes
// every step of the frame in the same order, per pixel once for all its
// channels.

#include "processing/kernels/CompositePixels.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "processing/ChannelTraits.h"
#include "processing/kernels/Kernels.h"
#include "processing/ops/AlphaBlendKernels.h"
#include "core/VectorLanes.h"

namespace Tavro::DataStorage::Simd {

namespace {

constexpr int kGroup = 16;

const LaneKernelOf<512> kCompositePixels("Normal compositing of 8-bit pixels");

// The operand pointers as locals: the byte stores may alias anything, and
// pointers read back from the run after every store would cost more than
// the arithmetic. kColours is the channel count, or 0 for one read at run
// time.
template <int kColours>
struct Pointers {
  static constexpr int kSlots = kColours > 0 ? kColours : PixelRun8::kMaxColours;
  int colours;
  std::uint8_t* dst[kSlots];
  const std::uint8_t* x1[kSlots];
  const std::uint8_t* x2[kSlots];
  const std::uint8_t* a1;
  const std::uint8_t* a2;
  std::uint8_t* alpha;

  explicit Pointers(const PixelRun8& r)
      : colours(kColours > 0 ? kColours : r.colours), a1(r.a1), a2(r.a2), alpha(r.alpha) {
    for (int c = 0; c < kSlots; ++c) {
      dst[c] = r.dst[c];
      x1[c] = r.x1[c];
      x2[c] = r.x2[c];
    }
  }
  int count() const { return kColours > 0 ? kColours : colours; }
  // Asks for the line of every operand read at sample at.
  void prefetch(std::int64_t at) const {
    __builtin_prefetch(a1 + at, 0, 3);
    __builtin_prefetch(a2 + at, 0, 3);
    for (int c = 0; c < count(); ++c) {
      __builtin_prefetch(x1[c] + at, 0, 3);
      __builtin_prefetch(x2[c] + at, 0, 3);
    }
  }
};

// How far ahead of the group being combined the operands' lines are asked
// for, in samples, and the line those requests step by. The tile driver
// brings a tile's pages only as far as the second-level cache, and with
// eight and more operand streams of a page each the processor's own
// prefetch starts late on every one of them; lines asked for four steps
// ahead arrive while the arithmetic of the lines before them runs.
constexpr int kAhead = 256;
constexpr int kLine = 64;

// The least opacity the lanes take: from it up, the weight of every sample
// that is not zero is a number that is not zero either (see group).
constexpr float kLeastOpacity = 0x1p-100f;

// Bit l set where pixel l of the pair of vectors lo, hi holds value: the
// weights' tests of a group, on the lanes already loaded.
template <int N>
TAVRO_LANES inline int lanesEqual(const Ints<N>* pair, int value) {
  const Ints<N> v = Ints<N>::splat(value);
  return (pair[0] == v).bits() | (pair[1] == v).bits() << N;
}

// The 2 N pixels i to i + 2 N - 1, two vectors of each. The colours follow
// the compositing frame:
//   ar = (A + k) - (A * k)
//   co = ((1 - k) * (A * X1)) + (X2 * k)
//   v  = co < ar ? (co / ar) * 255 : 255, x1 where ar is zero;
// the alpha is the union (A + k) - (A * k), which is ar itself, since the
// union's second operand is the same weight k. Groups whose weights leave
// nothing to compute are copies, as in the channel kernels. With 8-bit
// operands and a weight within 0..1, co <= ar but for rounding: the
// quotient times 255 lies below 255.5, where rounding it gives what the
// frame's choice of 255 and its clamps to 0..255 give. ar is zero exactly
// where both alphas are: A and k lie within 0..1, so (A + k) rounds to at
// least the larger of them and A * k, where k > 0, to less than A; and with
// an opacity of at least kLeastOpacity a weight that is not zero does not
// round to zero.
template <bool kOpacity, int kColours, int N>
TAVRO_LANES inline void group(const Pointers<kColours>& r, std::int64_t i, Floats<N> kv) {
  using F = Floats<N>;
  using I = Ints<N>;
  constexpr int kAll = (1 << N) - 1;
  constexpr std::size_t kBytes = 2 * N;
  const F zero = F::zero(), one = F::splat(1.0f), full = F::splat(255.0f);
  const F scale = F::splat(ChannelTraits<kTypeU8>::kScale);
  constexpr int kAllBytes = kAll << N | kAll;
  const I zeroI = I::zero();
  const int colours = r.count();
  I a1[2], a2[2];
  loadU8(r.a1 + i, a1[0], a1[1]);
  loadU8(r.a2 + i, a2[0], a2[1]);
  const int noWeightBits = lanesEqual<N>(a2, 0);
  const int clearBits = noWeightBits & lanesEqual<N>(a1, 0);
  F A[2], k[2], ar[2];
#pragma GCC unroll 2
  for (int h = 0; h < 2; ++h) {
    A[h] = toFloats(a1[h]) * scale;
    k[h] = toFloats(a2[h]) * scale;
    if constexpr (kOpacity) k[h] = k[h] * kv;
    ar[h] = A[h] + k[h] - A[h] * k[h];
  }
  // Where no pixel has weight, every ar being zero among them, every colour
  // stays the backdrop's.
  if (noWeightBits == kAllBytes) {
    for (int c = 0; c < colours; ++c)
      if (r.dst[c] != r.x1[c]) std::memcpy(r.dst[c] + i, r.x1[c] + i, kBytes);
  } else if (!kOpacity && lanesEqual<N>(a2, 255) == kAllBytes) {
    for (int c = 0; c < colours; ++c) std::memcpy(r.dst[c] + i, r.x2[c] + i, kBytes);
  } else if (!kOpacity && lanesEqual<N>(a1, 0) == kAllBytes) {
    // Over a transparent backdrop the source colour, where it has weight.
    const auto noWeight0 = a2[0] == zeroI, noWeight1 = a2[1] == zeroI;
    for (int c = 0; c < colours; ++c) {
      I x1[2], x2[2];
      loadU8(r.x1[c] + i, x1[0], x1[1]);
      loadU8(r.x2[c] + i, x2[0], x2[1]);
      storeU8(r.dst[c] + i, select(noWeight0, x1[0], x2[0]), select(noWeight1, x1[1], x2[1]));
    }
  } else {
    const F rest[2] = {one - k[0], one - k[1]};
    // In 256-bit lanes the bytes go out two channels to a pack (a colour
    // waits in held for the next one, or for the alpha), which saves a
    // permute a channel; the other widths pack each on its own as cheaply.
    // A destination is at most its own channel's backdrop, so the wait
    // overwrites nothing a later channel reads.
    constexpr bool kPaired = N == 8;
    [[maybe_unused]] I held[2];
    [[maybe_unused]] std::uint8_t* heldAt = nullptr;
#pragma GCC unroll 4
    for (int c = 0; c < colours; ++c) {
      I x1[2], x2[2], v[2];
      loadU8(r.x1[c] + i, x1[0], x1[1]);
      loadU8(r.x2[c] + i, x2[0], x2[1]);
#pragma GCC unroll 2
      for (int h = 0; h < 2; ++h) {
        const F X1 = toFloats(x1[h]) * scale, X2 = toFloats(x2[h]) * scale;
        const F co = rest[h] * (A[h] * X1) + X2 * k[h];
        v[h] = toIntsRounded(co / ar[h] * full);
        // Where ar is zero the quotient is no number; the backdrop stays.
        if (clearBits) v[h] = select(ar[h] == zero, x1[h], v[h]);
      }
      if constexpr (kPaired) {
        if (heldAt) {
          storeU8(heldAt, held[0], held[1], r.dst[c] + i, v[0], v[1]);
          heldAt = nullptr;
        } else {
          held[0] = v[0], held[1] = v[1], heldAt = r.dst[c] + i;
        }
      } else {
        storeU8(r.dst[c] + i, v[0], v[1]);
      }
    }
    if constexpr (kPaired) {
      if (r.alpha) {
        const I a[2] = {toIntsRounded(ar[0] * full), toIntsRounded(ar[1] * full)};
        if (heldAt)
          storeU8(heldAt, held[0], held[1], r.alpha + i, a[0], a[1]);
        else
          storeU8(r.alpha + i, a[0], a[1]);
      } else if (heldAt) {
        storeU8(heldAt, held[0], held[1]);
      }
      return;
    }
  }
  if (r.alpha) storeU8(r.alpha + i, toIntsRounded(ar[0] * full), toIntsRounded(ar[1] * full));
}

// The 16-pixel groups of a run, 2 N pixels a step, the last 16 of a count
// that is no multiple of 2 N in 256-bit lanes.
template <bool kOpacity, int kColours, int N>
TAVRO_LANES inline void run(const PixelRun8& run, int count, float opacity) {
  const Pointers<kColours> r(run);
  const Floats<N> kv = Floats<N>::splat(opacity);
  std::int64_t i = 0;
  for (; i + 2 * N <= count; i += 2 * N) {
    if (i % kLine == 0 && i + kAhead < count) r.prefetch(i + kAhead);
    group<kOpacity, kColours, N>(r, i, kv);
  }
  if constexpr (2 * N > kGroup)
    for (; i + kGroup <= count; i += kGroup)
      group<kOpacity, kColours, kGroup / 2>(r, i, Floats<kGroup / 2>::splat(opacity));
}

// Calls run(opacity, colours) with both as compile-time constants: the
// kernels are specialised for 1 (grey), 3 (RGB, Lab) and 4 (CMYK) colour
// channels; 0 takes the count at run time.
template <class Run>
void specialised(const PixelRun8& r, bool withOpacity, Run run) {
  auto colours = [&](auto opacity) {
    switch (r.colours) {
    case 1: return run(opacity, std::integral_constant<int, 1>());
    case 3: return run(opacity, std::integral_constant<int, 3>());
    case 4: return run(opacity, std::integral_constant<int, 4>());
    default: return run(opacity, std::integral_constant<int, 0>());
    }
  };
  if (withOpacity)
    colours(std::true_type());
  else
    colours(std::false_type());
}

}  // namespace

void compositePixels8(const PixelRun8& r, int count, bool withOpacity, float opacity) {
  if (count < kGroup) return;
  // The lanes take the weights of 8-bit samples, of which an opacity inside
  // 0..1 keeps every value in range; any other opacity, and the few so small
  // that they round a weight to zero, take the channel kernels, which clamp.
  if (!withOpacity || (opacity >= kLeastOpacity && opacity < 1.0f)) {
    specialised(r, withOpacity, [&](auto o, auto n) {
      runLanes(kCompositePixels, [&](auto w) TAVRO_LANES {
        run<o.value, n.value, w.kCount>(r, count, opacity);
        return 0;
      });
    });
    return;
  }
  const int extent[2] = {count & -kGroup, 1};
  for (int c = 0; c < r.colours; ++c) {
    if (withOpacity)
      blendMaskedOpacity<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(extent, r.dst[c], r.x1[c], r.a1, r.x2[c], r.a2, opacity);
    else
      blendMasked<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(extent, r.dst[c], r.x1[c], r.a1, r.x2[c], r.a2);
  }
  if (!r.alpha) return;
  if (withOpacity)
    alphaUnionOpacity<kTypeU8, kTypeU8, kTypeU8>(extent, r.alpha, r.a1, r.a2, opacity);
  else
    alphaUnion<kTypeU8, kTypeU8, kTypeU8>(extent, r.alpha, r.a1, r.a2);
}

}  // namespace Tavro::DataStorage::Simd
