// The row walk every kernel shares, checked on all members of all six
// families against the scalar reference on random tiles: whole tiles, a tile
// as one 4096-sample row, every operand one sample off alignment, a
// destination that is also an input, areas inside a tile and the extents
// that write nothing.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "tests/processing/KernelMembers.h"

namespace {

using namespace Tavro::DataStorage;
using namespace Tavro::KernelTest;

template <class Family>
constexpr bool kCompositing = std::is_same_v<Family, BlendMaskedFamily> ||
                              std::is_same_v<Family, BlendMaskedOpacityFamily> ||
                              std::is_same_v<Family, BlendUniformFamily>;

// The checks below see a member's tiles as bytes with a type code each, so
// that they are compiled once instead of once per member of each family;
// only the operands and the call stay templates.
int sampleSize(int type) {
  return type == -1 ? 1 : type == -2 ? 2 : 4;
}

constexpr int kTileSamples = 4096 + Tile<-1>::kSlack;

// Room for one tile of any type, aligned as Tile is.
struct alignas(64) AnyTile {
  unsigned char bytes[kTileSamples * 4];
};

template <int T>
Sample<T>* samplesOf(unsigned char* p) {
  return reinterpret_cast<Sample<T>*>(p);
}

void fillSentinel(int type, unsigned char* p) {
  for (int i = 0; i < kTileSamples; ++i) {
    if (type == -3)
      samplesOf<-3>(p)[i] = fbits(0x7FC0DEADu + static_cast<std::uint32_t>(i));
    else if (type == -2)
      samplesOf<-2>(p)[i] = static_cast<Sample<-2>>(0xA5A5u + i * 3u);
    else
      samplesOf<-1>(p)[i] = static_cast<Sample<-1>>(0xA5A5u + i * 3u);
  }
}

bool sameSample(int type, const unsigned char* x, const unsigned char* y) {
  return std::memcmp(x, y, sampleSize(type)) == 0;
}

std::string sampleText(int type, const unsigned char* p) {
  std::ostringstream s;
  if (type == -3)
    s << *reinterpret_cast<const Sample<-3>*>(p);
  else if (type == -2)
    s << +*reinterpret_cast<const Sample<-2>*>(p);
  else
    s << +*reinterpret_cast<const Sample<-1>*>(p);
  return s.str();
}

// Zero alphas in patterns: whole transparent groups, every other sample,
// and -0.0 for float alphas, so the transparent paths all run.
void zeroAlphaPattern(int type, unsigned char* p, int salt) {
  for (int i = 0; i < 4096; ++i) {
    const int group = (i / 16 + salt) % 5;
    if (group == 0 || (group == 1 && i % 2 == 0) || (group == 2 && i % 16 == 7)) {
      if (type == -3)
        samplesOf<-3>(p)[i] = (i & 4) ? -0.0f : 0.0f;
      else
        std::memset(p + i * sampleSize(type), 0, sampleSize(type));
    }
  }
}

// One member's tiles (dst and in1..in4) and its call:
// call(reference?, extent, offsets, destination or null). A plain function
// and a pointer to the member's operands keep the per-member code small.
struct Member {
  std::string name;
  int type[5];
  unsigned char* tile[5];
  void (*entry)(void* operands, const Params& p, bool ref, const int* e, const Offsets& off, unsigned char* dst);
  void* operands;
  const Params* params;

  void call(bool ref, const int* e, const Offsets& off, unsigned char* dst) const {
    entry(operands, *params, ref, e, off, dst);
  }
};

template <class Family, int D, int A, int B, int M>
void callMember(void* operands, const Params& p, bool ref, const int* e, const Offsets& off, unsigned char* dst) {
  Family::template call<D, A, B, M>(*static_cast<typename Family::template Ops<D, A, B, M>*>(operands), ref, e, off, p,
                                    reinterpret_cast<Sample<D>*>(dst));
}

template <int D, int T1, int T2, int T3, int T4>
void describeTiles(Operands<D, T1, T2, T3, T4>& t, Member& m) {
  const int types[5] = {D, T1, T2, T3, T4};
  std::copy(types, types + 5, m.type);
  m.tile[0] = reinterpret_cast<unsigned char*>(t.dst->v);
  m.tile[1] = reinterpret_cast<unsigned char*>(t.in1->v);
  m.tile[2] = reinterpret_cast<unsigned char*>(t.in2->v);
  m.tile[3] = reinterpret_cast<unsigned char*>(t.in3->v);
  m.tile[4] = reinterpret_cast<unsigned char*>(t.in4->v);
}

bool untouched(int type, const unsigned char* p) {
  AnyTile sentinel;
  fillSentinel(type, sentinel.bytes);
  return std::memcmp(sentinel.bytes, p, static_cast<size_t>(kTileSamples) * sampleSize(type)) == 0;
}

// Moves operand op's first 4096 samples one sample up (by > 0) or back.
void shiftOperand(const Member& m, int op, int by) {
  if (op == 0) return;
  unsigned char* v = m.tile[op];
  const size_t size = sampleSize(m.type[op]);
  const size_t n = 4096 * size;
  if (by > 0)
    std::memmove(v + size, v, n);
  else
    std::memmove(v, v + size, n);
}

void checkMember(const Member& m, bool compositing) {
  const int d = m.type[0];
  const size_t size = sampleSize(d);
  if (compositing) {
    zeroAlphaPattern(m.type[2], m.tile[2], 0);
    zeroAlphaPattern(m.type[4], m.tile[4], 2);
  }
  const int whole[2] = {64, 64};
  const Offsets none;

  auto expected = std::make_unique<AnyTile>();
  m.call(true, whole, none, expected->bytes);
  auto compare = [&](const unsigned char* got, const char* what) {
    for (int i = 0; i < 4096; ++i)
      if (!sameSample(d, got + i * size, expected->bytes + i * size)) {
        ADD_FAILURE() << m.name << " " << what << ": sample " << i << " is " << sampleText(d, got + i * size)
                      << ", reference " << sampleText(d, expected->bytes + i * size);
        return;
      }
  };

  // Entry over the whole tile, as 64 rows and as one run of 4096.
  fillSentinel(d, m.tile[0]);
  m.call(false, whole, none, nullptr);
  compare(m.tile[0], "64 x 64");
  fillSentinel(d, m.tile[0]);
  const int run[2] = {4096, 1};
  m.call(false, run, none, nullptr);
  compare(m.tile[0], "4096 x 1");

  // One operand at a time one sample off 16-byte alignment, its data
  // shifted along with it so that the results stay the same.
  for (int op = 0; op < 5; ++op) {
    Offsets off;
    off.o[op] = 1;
    shiftOperand(m, op, +1);
    fillSentinel(d, m.tile[0]);
    m.call(false, whole, off, nullptr);
    shiftOperand(m, op, -1);
    compare(m.tile[0] + off.o[0] * size, op == 0 ? "dst misaligned" : "input misaligned");
  }

  // Extents that write nothing.
  const int nothing[][2] = {{0, 3}, {16, 0}, {16, -1}, {-16, 2}};
  for (const auto& e : nothing) {
    fillSentinel(d, m.tile[0]);
    m.call(false, e, none, nullptr);
    EXPECT_TRUE(untouched(d, m.tile[0])) << m.name << " extent " << e[0] << " x " << e[1];
  }

  // Areas inside the tile write exactly their own samples. The callers
  // never pass a width that is not a multiple of 16, but such a width must
  // still stop at the end of its row.
  const int areas[][3] = {{48, 16, 64}, {0, 32, 2}, {16, 32, 5}, {0, 64, 1}, {0, 24, 2}, {5, 13, 3}, {8, 40, 1}};
  AnyTile sentinel;
  fillSentinel(d, sentinel.bytes);
  for (const auto& a : areas) {
    fillSentinel(d, m.tile[0]);
    Offsets off;
    for (int& o : off.o) o = a[0];
    const int e[2] = {a[1], a[2]};
    m.call(false, e, off, nullptr);
    for (int i = 0; i < 4096; ++i) {
      const int x = i % 64, y = i / 64;
      const bool inside = x >= a[0] && x < a[0] + a[1] && y < a[2];
      const unsigned char* want = (inside ? expected->bytes : sentinel.bytes) + i * size;
      if (!sameSample(d, m.tile[0] + i * size, want)) {
        ADD_FAILURE() << m.name << " area at column " << a[0] << ", " << a[1] << " x " << a[2] << ": sample " << i
                      << (inside ? " inside" : " outside");
        break;
      }
    }
  }

  // The destination may be the first input itself.
  if (m.type[1] == d) {
    auto keep = std::make_unique<AnyTile>();
    const size_t bytes = kTileSamples * size;
    std::memcpy(keep->bytes, m.tile[1], bytes);
    m.call(false, whole, none, m.tile[1]);
    compare(m.tile[1], "in place");
    std::memcpy(m.tile[1], keep->bytes, bytes);
  }
}

template <class Family>
struct FrameCheck {
  std::mt19937 rng{4310};
  Params params;
  int members = 0;

  template <int D, int A, int B, int M>
  void run() {
    typename Family::template Ops<D, A, B, M> t;
    ++members;
    t.randomise(rng);
    Member m;
    m.name = memberName(Family::kName, D, A, B, M);
    describeTiles(t, m);
    m.entry = &callMember<Family, D, A, B, M>;
    m.operands = &t;
    m.params = &params;
    checkMember(m, kCompositing<Family>);
  }
};

template <class Family>
void checkAllMembers(const Params& p) {
  FrameCheck<Family> check;
  check.params = p;
  forEachMember(check);
  EXPECT_EQ(check.members, 81);
}

TEST(KernelFrame, LerpMaskedAllMembers) {
  checkAllMembers<LerpMaskedFamily>(Params{});
}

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

TEST(KernelFrame, BlendMaskedAllMembers) {
  checkAllMembers<BlendMaskedFamily>(Params{});
}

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
