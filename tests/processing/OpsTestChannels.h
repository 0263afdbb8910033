#pragma once
// Small channel helpers for the operation tests: element access by
// position, filling tiles with a pattern, and an operation that records
// what a driver hands it.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <type_traits>
#include <utility>
#include <vector>

#include "processing/ChannelTraits.h"
#include "storage/BaseDataProcessing.h"
#include "storage/DataChannel.h"
#include "tests/storage/ChannelSamples.h"

namespace OpsTest {

using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::Sample;

inline std::uint32_t tileOf(const DataChannel& c, int x, int y) {
  return std::uint32_t((y >> 6) * int(c.tilesAcross()) + (x >> 6));
}

template <int T>
Sample<T> get(const DataChannel& c, int x, int y) {
  return Tavro::Test::at<Sample<T>>(c, x, y);
}

template <int T>
void set(DataChannel& c, int x, int y, Sample<T> v) {
  Tavro::Test::put<Sample<T>>(c, x, y, v);
}

// Every element set from f(x, y), tile by tile.
template <int T, class F>
void fillWith(DataChannel& c, F f) {
  for (std::uint32_t t = 0; t < c.tileCount(); ++t) {
    DataChannel::TileReadWrite w(c, t, 0);
    const int x0 = int(t % c.tilesAcross()) * 64, y0 = int(t / c.tilesAcross()) * 64;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) w.as<Sample<T>>()[x + 64 * y] = f(x0 + x, y0 + y);
  }
}

// A random operand of element type S: integers take the raw draw; floats,
// out of `scale` cases, are below `special` one of -2.25 .. 2.25 in steps
// of 0.75, below `nan` a NaN, else a fraction in steps of 1/100000.
template <class S>
S randomOperand(std::mt19937& rng, unsigned scale, unsigned special, unsigned nan) {
  if constexpr (std::is_same_v<S, float>) {
    const unsigned r = rng() % scale;
    return r < special ? float(int(rng() % 7) - 3) * 0.75f : r < nan ? NAN : float(rng() % 100001) / 100000.0f;
  } else {
    return S(rng());
  }
}

template <int T>
void fillRandom(DataChannel& c, unsigned seed) {
  std::mt19937 rng(seed);
  fillWith<T>(c, [&](int, int) {
    if constexpr (T == kTypeF32)
      return float(rng() % 1001) / 1000.0f;
    else
      return Sample<T>(rng());
  });
}

template <int T>
void fillValue(DataChannel& c, Sample<T> v) {
  c.fill(c.bounds(), &v);
}

// Records classify arguments and process extents; process writes the sum
// of its 8-bit inputs (or 1 with no inputs) into an 8-bit destination.
class Recorder : public Tavro::DataStorage::BaseDataProcessing {
public:
  explicit Recorder(int k, int answer = 0, bool trivial = false) : m_k(k), m_answer(answer), m_trivial(trivial) {}
  int argType(int i) const override { return unsigned(i) <= unsigned(m_k) ? -1 : 0; }
  bool isTrivial() const override { return m_trivial; }
  int classify(const void* a) override { return record({a}); }
  int classify(const void* a, const void* b) override { return record({a, b}); }
  int classify(const void* a, const void* b, const void* c) override { return record({a, b, c}); }
  void process(void* d, const void* a, const int32_t* e, int32_t t) override { run(d, {a}, e, t); }
  void process(void* d, const void* a, const void* b, const int32_t* e, int32_t t) override { run(d, {a, b}, e, t); }
  void process(void* d, const void* a, const void* b, const void* c, const int32_t* e, int32_t t) override {
    run(d, {a, b, c}, e, t);
  }

  std::vector<std::pair<int, int>> extents;
  std::vector<int> tiles;
  std::vector<std::vector<bool>> classified;  // which arguments were non-null

private:
  int record(std::vector<const void*> u) {
    std::vector<bool> flags;
    for (const void* p : u) flags.push_back(p != nullptr);
    classified.push_back(flags);
    return m_answer;
  }
  void run(void* d, std::vector<const void*> in, const int32_t* e, int32_t t) {
    extents.emplace_back(e[0], e[1]);
    tiles.push_back(t);
    auto* out = static_cast<std::uint8_t*>(d);
    for (int y = 0; y < e[1]; ++y)
      for (int x = 0; x < e[0]; ++x) {
        unsigned s = 0;
        for (const void* p : in) s += static_cast<const std::uint8_t*>(p)[x + 64 * y];
        out[x + 64 * y] = std::uint8_t(s);
      }
  }

  int m_k, m_answer;
  bool m_trivial;
};

// One tile row for a two-operand process: 64 elements of a and of b, the
// destination filled with fill; run processes the first width elements.
template <int T0, int T1, int T2>
struct UniformRow {
  alignas(16) Sample<T1> a[64];
  alignas(16) Sample<T2> b[64];
  alignas(16) Sample<T0> d[64];

  UniformRow(Sample<T1> va, Sample<T2> vb, Sample<T0> fill) {
    for (int i = 0; i < 64; ++i) a[i] = va, b[i] = vb, d[i] = fill;
  }
  void run(Tavro::DataStorage::BaseDataProcessing& op, int width) {
    const int e[2] = {width, 1};
    op.process(d, a, b, e, 0);
  }
};

}  // namespace OpsTest
