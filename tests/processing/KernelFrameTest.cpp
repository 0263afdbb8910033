// The row walk every kernel shares, checked on all members of all six
// families against the scalar reference on random tiles: whole tiles, a tile
// as one 4096-sample row, every operand one sample off alignment, a
// destination that is also an input, areas inside a tile and the extents
// that write nothing.

#include <gtest/gtest.h>

#include <cstring>

#include "tests/processing/KernelMembers.h"

namespace {

using namespace Tavro::DataStorage;
using namespace Tavro::KernelTest;

template <class Family>
constexpr bool kCompositing =
    std::is_same_v<Family, BlendMaskedFamily> || std::is_same_v<Family, BlendMaskedOpacityFamily> ||
    std::is_same_v<Family, BlendUniformFamily>;

template <int T>
void fillSentinel(Tile<T>& t) {
  for (int i = 0; i < 4096 + Tile<T>::kSlack; ++i) {
    if constexpr (T == -3)
      t.v[i] = fbits(0x7FC0DEADu + static_cast<std::uint32_t>(i));
    else
      t.v[i] = static_cast<Sample<T>>(0xA5A5u + i * 3u);
  }
}

template <int T>
bool sameSample(const Sample<T>& x, const Sample<T>& y) {
  return bitsOf(x) == bitsOf(y);
}

// Zero alphas in patterns: whole transparent groups, every other sample,
// and -0.0 for float alphas, so the transparent paths all run.
template <int T>
void zeroAlphaPattern(Tile<T>& t, int salt) {
  for (int i = 0; i < 4096; ++i) {
    const int group = (i / 16 + salt) % 5;
    if (group == 0 || (group == 1 && i % 2 == 0) || (group == 2 && i % 16 == 7)) {
      if constexpr (T == -3)
        t.v[i] = (i & 4) ? -0.0f : 0.0f;
      else
        t.v[i] = 0;
    }
  }
}

template <class Family>
struct FrameCheck {
  std::mt19937 rng{4310};
  Params params;
  int members = 0;

  template <int D, int A, int B, int M>
  void run() {
    using Ops = typename Family::template Ops<D, A, B, M>;
    const std::string name = memberName(Family::kName, D, A, B, M);
    ++members;
    Ops t;
    t.randomise(rng);
    if constexpr (kCompositing<Family>) {
      zeroAlphaPattern(*t.in2, 0);
      zeroAlphaPattern(*t.in4, 2);
    }
    const int whole[2] = {64, 64};
    const Offsets none;
    auto call = [&](bool ref, const int* e, const Offsets& off, Sample<D>* d = nullptr) {
      Family::template call<D, A, B, M>(t, ref, e, off, params, d);
    };

    auto expected = makeTile<D>();
    call(true, whole, none, expected->v);
    auto compare = [&](const Sample<D>* got, const char* what) {
      for (int i = 0; i < 4096; ++i)
        if (!sameSample<D>(got[i], expected->v[i])) {
          ADD_FAILURE() << name << " " << what << ": sample " << i << " is " << +got[i]
                        << ", reference " << +expected->v[i];
          return;
        }
    };

    // Entry over the whole tile, as 64 rows and as one run of 4096.
    fillSentinel(*t.dst);
    call(false, whole, none);
    compare(t.dst->v, "64 x 64");
    fillSentinel(*t.dst);
    const int run[2] = {4096, 1};
    call(false, run, none);
    compare(t.dst->v, "4096 x 1");

    // One operand at a time one sample off 16-byte alignment, its data
    // shifted along with it so that the results stay the same.
    for (int op = 0; op < 5; ++op) {
      Offsets off;
      off.o[op] = 1;
      shiftOperand(t, op, +1);
      fillSentinel(*t.dst);
      call(false, whole, off);
      shiftOperand(t, op, -1);
      compare(t.dst->v + off.o[0], op == 0 ? "dst misaligned" : "input misaligned");
    }

    // Extents that write nothing.
    const int nothing[][2] = {{0, 3}, {16, 0}, {16, -1}, {-16, 2}};
    for (const auto& e : nothing) {
      fillSentinel(*t.dst);
      call(false, e, none);
      EXPECT_TRUE(untouched(*t.dst)) << name << " extent " << e[0] << " x " << e[1];
    }

    // Areas inside the tile write exactly their own samples. The callers
    // never pass a width that is not a multiple of 16, but such a width must
    // still stop at the end of its row.
    const int areas[][3] = {{48, 16, 64}, {0, 32, 2}, {16, 32, 5}, {0, 64, 1},
                            {0, 24, 2},   {5, 13, 3}, {8, 40, 1}};
    for (const auto& a : areas) {
      fillSentinel(*t.dst);
      Offsets off;
      for (int& o : off.o) o = a[0];
      const int e[2] = {a[1], a[2]};
      call(false, e, off);
      auto sentinel = makeTile<D>();
      fillSentinel(*sentinel);
      for (int i = 0; i < 4096; ++i) {
        const int x = i % 64, y = i / 64;
        const bool inside = x >= a[0] && x < a[0] + a[1] && y < a[2];
        if (!sameSample<D>(t.dst->v[i], inside ? expected->v[i] : sentinel->v[i])) {
          ADD_FAILURE() << name << " area at column " << a[0] << ", " << a[1] << " x " << a[2]
                        << ": sample " << i << (inside ? " inside" : " outside");
          break;
        }
      }
    }

    // The destination may be the first input itself.
    if constexpr (D == A) {
      auto keep = makeTile<A>();
      std::memcpy(keep->v, t.in1->v, sizeof keep->v);
      call(false, whole, none, t.in1->v);
      compare(t.in1->v, "in place");
      std::memcpy(t.in1->v, keep->v, sizeof keep->v);
    }
  }

  template <int T>
  static bool untouched(const Tile<T>& t) {
    auto sentinel = makeTile<T>();
    fillSentinel(*sentinel);
    return std::memcmp(sentinel->v, t.v, sizeof t.v) == 0;
  }

  template <class Ops>
  static void shiftOperand(Ops& t, int op, int by) {
    auto shift = [by](auto& tile) {
      auto* v = tile.v;
      const size_t n = 4096 * sizeof(v[0]);
      if (by > 0)
        std::memmove(v + 1, v, n);
      else
        std::memmove(v, v + 1, n);
    };
    switch (op) {
      case 1:
        shift(*t.in1);
        break;
      case 2:
        shift(*t.in2);
        break;
      case 3:
        shift(*t.in3);
        break;
      case 4:
        shift(*t.in4);
        break;
      default:
        break;
    }
  }
};

template <class Family>
void checkAllMembers(const Params& p) {
  FrameCheck<Family> check;
  check.params = p;
  forEachMember(check);
  EXPECT_EQ(check.members, 81);
}

TEST(KernelFrame, LerpMaskedAllMembers) { checkAllMembers<LerpMaskedFamily>(Params{}); }

TEST(KernelFrame, LerpUniformAllWeightForms) {
  checkAllMembers<LerpUniformFamily>(Params{});
  Params p;
  p.w8 = 255;
  p.w16 = 129;
  p.wF = 1.0f;
  checkAllMembers<LerpUniformFamily>(p);
}

TEST(KernelFrame, LerpMaskedOpacityAllMembers) {
  Params p;
  checkAllMembers<LerpMaskedOpacityFamily>(p);
  p.opacityI = 201;
  p.opacityF = 0.77f;
  checkAllMembers<LerpMaskedOpacityFamily>(p);
}

TEST(KernelFrame, BlendMaskedAllMembers) { checkAllMembers<BlendMaskedFamily>(Params{}); }

TEST(KernelFrame, BlendUniformAllMembers) {
  Params p;
  checkAllMembers<BlendUniformFamily>(p);
  p.k = 0.0f;
  checkAllMembers<BlendUniformFamily>(p);
}

TEST(KernelFrame, BlendMaskedOpacityAllMembers) {
  Params p;
  checkAllMembers<BlendMaskedOpacityFamily>(p);
  p.opacityF = 0.0031f;
  checkAllMembers<BlendMaskedOpacityFamily>(p);
}

}  // namespace
