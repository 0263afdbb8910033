#pragma once
// Every member of every kernel family behind one call shape, so the frame
// and the vector-against-reference tests can walk all of them: five tiles
// (dst and up to four inputs), per-operand start offsets in samples, and the
// choice between the entry and the scalar reference.

#include <random>
#include <string>
#include <tuple>
#include <utility>

#include "processing/kernels/Kernels.h"
#include "tests/processing/KernelTestTiles.h"

namespace Tavro::KernelTest {

template <int D, int T1, int T2, int T3, int T4>
struct Operands {
  std::unique_ptr<Tile<D>> dst = makeTile<D>();
  std::unique_ptr<Tile<T1>> in1 = makeTile<T1>();
  std::unique_ptr<Tile<T2>> in2 = makeTile<T2>();
  std::unique_ptr<Tile<T3>> in3 = makeTile<T3>();
  std::unique_ptr<Tile<T4>> in4 = makeTile<T4>();

  void randomise(std::mt19937& rng) {
    for (auto& v : in1->v) v = randomSample<T1>(rng);
    for (auto& v : in2->v) v = randomSample<T2>(rng);
    for (auto& v : in3->v) v = randomSample<T3>(rng);
    for (auto& v : in4->v) v = randomSample<T4>(rng);
  }
};

struct Offsets {
  int o[5] = {0, 0, 0, 0, 0};
};

// Parameters the families take besides pointers.
struct Params {
  float opacityF = 0.5f;
  int opacityI = 128;
  std::uint8_t w8 = 77;
  std::uint16_t w16 = 40000;
  float wF = 0.3f;
  float k = 0.4f;
  int weightForm = -1;  // lerpUniform: -1, -2 or -3
};

// The five operand pointers at their offsets; dstOverride, when given,
// stands for the destination. A plain struct: a tuple per member of every
// family cost the sweeps' units much of their compile time.
template <int D, int T1, int T2, int T3, int T4>
struct Pointers {
  Sample<D>* d;
  Sample<T1>* p1;
  Sample<T2>* p2;
  Sample<T3>* p3;
  Sample<T4>* p4;
};

template <int D, int T1, int T2, int T3, int T4>
Pointers<D, T1, T2, T3, T4> pointersOf(Operands<D, T1, T2, T3, T4>& t, const Offsets& f, Sample<D>* dstOverride) {
  return {dstOverride ? dstOverride : t.dst->at(f.o[0]), t.in1->at(f.o[1]), t.in2->at(f.o[2]), t.in3->at(f.o[3]),
          t.in4->at(f.o[4])};
}

// Family tags: call(ops, reference?, extent, offsets, params).
struct LerpMaskedFamily {
  static constexpr const char* kName = "lerpMasked";
  template <int D, int A, int B, int M>
  using Ops = Operands<D, A, B, M, -1>;
  template <int D, int A, int B, int M>
  static void call(Ops<D, A, B, M>& t, bool ref, const int* e, const Offsets& f, const Params&,
                   Sample<D>* dstOverride = nullptr) {
    auto [d, a, b, m, unused] = pointersOf(t, f, dstOverride);
    if (ref)
      Simd::Reference::lerpMasked<D, A, B, M>(e, d, a, b, m);
    else
      Simd::lerpMasked<D, A, B, M>(e, d, a, b, m);
  }
};

struct LerpMaskedOpacityFamily {
  static constexpr const char* kName = "lerpMaskedOpacity";
  template <int D, int A, int B, int M>
  using Ops = Operands<D, A, B, M, -1>;
  template <int D, int A, int B, int M>
  static void call(Ops<D, A, B, M>& t, bool ref, const int* e, const Offsets& f, const Params& p,
                   Sample<D>* dstOverride = nullptr) {
    auto [d, a, b, m, unused] = pointersOf(t, f, dstOverride);
    Simd::OpacityArg<A, B, M> o;
    if constexpr (Simd::workingPrecision(A, B, M) == -3)
      o = p.opacityF;
    else
      o = Simd::workingPrecision(A, B, M) == -1 ? (p.opacityI & 0xFF) : p.opacityI * 257;
    if (ref)
      Simd::Reference::lerpMaskedOpacity<D, A, B, M>(e, o, d, a, b, m);
    else
      Simd::lerpMaskedOpacity<D, A, B, M>(e, o, d, a, b, m);
  }
};

// The weight form is chosen by M: 8-bit, 16-bit or float, where the colour
// precision has that form; otherwise the 16-bit form.
struct LerpUniformFamily {
  static constexpr const char* kName = "lerpUniform";
  template <int D, int A, int B, int M>
  using Ops = Operands<D, A, B, -1, -1>;
  template <int D, int A, int B, int M>
  static void call(Ops<D, A, B, M>& t, bool ref, const int* e, const Offsets& f, const Params& p,
                   Sample<D>* dstOverride = nullptr) {
    auto [d, a, b, unusedM, unused] = pointersOf(t, f, dstOverride);
    constexpr int P = Simd::colourPrecision(A, B);
    auto run = [&, d = d, a = a, b = b](auto w) {
      if (ref)
        Simd::Reference::lerpUniform<D, A, B>(e, w, d, a, b);
      else
        Simd::lerpUniform<D, A, B>(e, w, d, a, b);
    };
    if constexpr (M == -1 && P != -2)
      run(p.w8);
    else if constexpr (M == -3 && P == -3)
      run(p.wF);
    else
      run(p.w16);
  }
};

template <bool kOpacity>
struct BlendMaskedFamilyT {
  static constexpr const char* kName = kOpacity ? "blendMaskedOpacity" : "blendMasked";
  template <int D, int B, int S, int M>
  using Ops = Operands<D, B, B, S, M>;
  template <int D, int B, int S, int M>
  static void call(Ops<D, B, S, M>& t, bool ref, const int* e, const Offsets& f, const Params& p,
                   Sample<D>* dstOverride = nullptr) {
    auto [d, x1, a1, x2, a2] = pointersOf(t, f, dstOverride);
    if constexpr (kOpacity) {
      if (ref)
        Simd::Reference::blendMaskedOpacity<D, B, S, M>(e, d, x1, a1, x2, a2, p.opacityF);
      else
        Simd::blendMaskedOpacity<D, B, S, M>(e, d, x1, a1, x2, a2, p.opacityF);
    } else {
      if (ref)
        Simd::Reference::blendMasked<D, B, S, M>(e, d, x1, a1, x2, a2);
      else
        Simd::blendMasked<D, B, S, M>(e, d, x1, a1, x2, a2);
    }
  }
};
using BlendMaskedFamily = BlendMaskedFamilyT<false>;
using BlendMaskedOpacityFamily = BlendMaskedFamilyT<true>;

struct BlendUniformFamily {
  static constexpr const char* kName = "blendUniform";
  template <int D, int B, int S, int M>
  using Ops = Operands<D, B, B, S, M>;
  template <int D, int B, int S, int M>
  static void call(Ops<D, B, S, M>& t, bool ref, const int* e, const Offsets& f, const Params& p,
                   Sample<D>* dstOverride = nullptr) {
    auto [d, x1, a1, x2, a2] = pointersOf(t, f, dstOverride);
    if (ref)
      Simd::Reference::blendUniform<D, B, S, M>(e, d, x1, a1, x2, a2, p.k);
    else
      Simd::blendUniform<D, B, S, M>(e, d, x1, a1, x2, a2, p.k);
  }
};

constexpr int typeOf(int index, int position) {
  // Member index: 27 * (|T0| - 1) + 9 * (|T1| - 1) + 3 * (|T2| - 1) + (|T3| - 1).
  return position == 0   ? -(index / 27) - 1
         : position == 1 ? -((index / 9) % 3) - 1
         : position == 2 ? -((index / 3) % 3) - 1
                         : -(index % 3) - 1;
}

template <class Check, int... I>
void forEachMemberImpl(Check& check, std::integer_sequence<int, I...>) {
  (check.template run<typeOf(I, 0), typeOf(I, 1), typeOf(I, 2), typeOf(I, 3)>(), ...);
}

// Calls check.run<T0, T1, T2, T3>() for all 81 type tuples, in member order.
template <class Check>
void forEachMember(Check& check) {
  forEachMemberImpl(check, std::make_integer_sequence<int, 81>{});
}

inline std::string memberName(const char* family, int t0, int t1, int t2, int t3) {
  return std::string(family) + "<" + std::to_string(t0) + "," + std::to_string(t1) + "," + std::to_string(t2) + "," +
         std::to_string(t3) + ">";
}

}  // namespace Tavro::KernelTest
