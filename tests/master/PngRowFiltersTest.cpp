// The PNG row filters, bytes in and bytes out, under every lane cap: rows
// made from chosen filtered bytes by undoing one filter's prediction come
// back as exactly that filter and those bytes; random rows come back as the
// filter whose bytes cost least by the format's formulas worked out here.

#include "master/PngRowFilters.h"
#include "core/LaneWidth.h"
#include "tests/support/LaneCaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using Tavro::Master::PngRowFilter;
namespace Simd = Tavro::DataStorage::Simd;

namespace PngRowFiltersCases {
namespace {

enum Filter { None, Sub, Up, Average, Paeth };
using Bytes = std::vector<uint8_t>;

// The predictions of byte i of row: a the byte a pixel before, b the one
// above, c the one above and a pixel before; 0 where there is none.
struct Around {
  int a, b, c;
};

Around around(const Bytes& row, const Bytes& prior, size_t i, size_t bpp) {
  return {i >= bpp ? row[i - bpp] : 0, prior[i], i >= bpp ? prior[i - bpp] : 0};
}

int paethPredictor(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

int prediction(Filter f, const Around& n) {
  switch (f) {
  case None: return 0;
  case Sub: return n.a;
  case Up: return n.b;
  case Average: return (n.a + n.b) / 2;
  case Paeth: return paethPredictor(n.a, n.b, n.c);
  }
  return 0;
}

Bytes filtered(Filter f, const Bytes& row, const Bytes& prior, size_t bpp) {
  Bytes out(row.size());
  for (size_t i = 0; i < row.size(); ++i) out[i] = uint8_t(row[i] - prediction(f, around(row, prior, i, bpp)));
  return out;
}

// The row whose filter f gives the bytes: each byte the filtered one plus
// its prediction, left to right, as a decoder rebuilds it.
Bytes unfiltered(Filter f, const Bytes& bytes, const Bytes& prior, size_t bpp) {
  Bytes row(bytes.size());
  for (size_t i = 0; i < row.size(); ++i) row[i] = uint8_t(bytes[i] + prediction(f, around(row, prior, i, bpp)));
  return row;
}

uint64_t cost(const Bytes& bytes) {
  uint64_t sum = 0;
  for (uint8_t v : bytes) sum += v < 128 ? v : 256 - v;
  return sum;
}

// The filter type byte and the filtered bytes the filter writes.
Bytes run(const Bytes& row, const Bytes* prior, size_t bpp) {
  PngRowFilter filter(row.size(), bpp);
  Bytes out(row.size() + 1, 0xEE);
  filter.filter(row.data(), prior ? prior->data() : nullptr, out.data());
  return out;
}

Bytes expectedOutput(Filter f, const Bytes& bytes) {
  Bytes out{uint8_t(f)};
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

Bytes randomBytes(std::mt19937& random, size_t n) {
  Bytes b(n);
  for (uint8_t& v : b) v = uint8_t(random());
  return b;
}

const Simd::LaneKernel& rowFilterKernel() {
  if (const Simd::LaneKernel* k = Tavro::Test::laneKernelNamed("png: row filters")) return *k;
  ADD_FAILURE() << "no lane kernel is called \"png: row filters\"";
  return *Simd::laneKernels().front();
}

// Row lengths within one vector, across one, and with tails; pixels of 1,
// 2, 3, 4, 6 and 8 bytes (grey to 16-bit RGB with alpha).
const size_t kLengths[] = {1, 2, 3, 15, 16, 17, 48, 61, 120, 257};
const size_t kPixelBytes[] = {1, 2, 3, 4, 6, 8};

// check(cap, n, bpp) under each lane cap for every row length and pixel
// size that fits in it; a fatal failure ends the case.
template <class Check>
void forEveryCapAndRow(Check&& check) {
  const Tavro::Test::WidestLanesAfter restore;
  for (const int cap : {0, 128, 256, 512}) {
    Simd::limitLaneBits(cap);
    for (const size_t n : kLengths)
      for (const size_t bpp : kPixelBytes) {
        if (bpp > n) continue;
        check(cap, n, bpp);
        if (::testing::Test::HasFatalFailure()) return;
      }
  }
}

TEST(PngRowFilters, ARowMadeForAFilterComesBackAsThatFilterAndItsBytes) {
  const char* const names[] = {"None", "Sub", "Up", "Average", "Paeth"};
  std::mt19937 random(11);
  forEveryCapAndRow([&](int cap, size_t n, size_t bpp) {
    // Small filtered bytes, 0 and 6 by turns a pixel, which the byte
    // a pixel before does not predict; the row above random, so that
    // no filter that looks at it comes near them.
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = uint8_t(i / bpp % 2 * 6);
    const Bytes prior = randomBytes(random, n);
    for (const Filter f : {None, Sub, Up, Average, Paeth}) {
      SCOPED_TRACE(testing::Message() << names[f] << ", " << n << " bytes, " << bpp << " a pixel, cap " << cap);
      for (const bool first : {false, true}) {
        // The first row's row above is zeros: there Up is None, and
        // Paeth is Sub; a row of one pixel has nothing before it.
        const Bytes above = first ? Bytes(n, 0) : prior;
        const Bytes row = unfiltered(f, bytes, above, bpp);
        ASSERT_EQ(filtered(f, row, above, bpp), bytes);
        // Another filter that gives the same bytes ties, and the
        // first of them wins.
        Filter wins = f;
        for (const Filter g : {Paeth, Average, Up, Sub, None})
          if (g < wins && filtered(g, row, above, bpp) == bytes) wins = g;
        EXPECT_EQ(run(row, first ? nullptr : &prior, bpp), expectedOutput(wins, bytes))
            << (first ? "as the first row" : "below a row");
      }
    }
  });
}

TEST(PngRowFilters, RandomRowsTakeTheCheapestFilterFirstAmongEquals) {
  const Simd::LaneKernel& kernel = rowFilterKernel();
  std::mt19937 random(5);
  forEveryCapAndRow([&](int cap, size_t n, size_t bpp) {
    SCOPED_TRACE(testing::Message() << n << " bytes, " << bpp << " a pixel, cap " << cap);
    // Rows of runs and noise, so that the cheapest filter changes from
    // row to row.
    Bytes prior = randomBytes(random, n);
    for (int k = 0; k < 12; ++k) {
      Bytes row = randomBytes(random, n);
      for (size_t i = 0; i < n; ++i)
        if (random() % 4 != 0) row[i] = uint8_t(k % 3 == 0 ? prior[i] + k : i >= bpp ? row[i - bpp] : k);
      const Bytes* above = k == 0 ? nullptr : &prior;
      const Bytes zeros(n, 0);
      Filter best = None;
      uint64_t least = UINT64_MAX;
      for (const Filter f : {None, Sub, Up, Average, Paeth}) {
        const uint64_t c = cost(filtered(f, row, above ? prior : zeros, bpp));
        if (c < least) {
          least = c;
          best = f;
        }
      }
      kernel.forget();
      EXPECT_EQ(run(row, above, bpp), expectedOutput(best, filtered(best, row, above ? prior : zeros, bpp)))
          << "row " << k;
      EXPECT_EQ(kernel.lastRun(), std::min({cap, 128, Simd::offeredLaneBits()}));
      prior = row;
    }
  });
}

}  // namespace
}  // namespace PngRowFiltersCases
