// Erosion of band masks, against the definition applied bit by bit.

#include "processing/blur/ErodeBitRuns.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Tavro::DataStorage::Detail::erodeBitRuns;

// Character i becomes bit i % 64 of word i / 64, lowest bit first, so text reads left to right in
// position order. One spare zero word follows the data, and even empty text yields a valid
// pointer.
std::vector<std::uint64_t> fromText(const std::string& bits) {
  std::vector<std::uint64_t> m((bits.size() + 63) / 64 + 1, 0);
  for (std::size_t i = 0; i < bits.size(); ++i)
    if (bits[i] == '1') m[i / 64] |= std::uint64_t{1} << (i % 64);
  return m;
}

std::string toText(const std::vector<std::uint64_t>& m, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += ((m[i / 64] >> (i % 64)) & 1) ? '1' : '0';
  return s;
}

TEST(ExtBoxBitRuns, WorkedValue) {
  const auto in = fromText("11110111111");
  // Starting from all ones means that a cleared bit, the unused ones past n included, must have
  // been written by the call.
  std::vector<std::uint64_t> out(in.size(), ~std::uint64_t{0});
  erodeBitRuns(out.data(), in.data(), 11, 2);
  // The zero at position 4 with k = 2 clears positions 2 to 6. The ends stay set, so positions
  // outside the mask do not count as zeros.
  EXPECT_EQ(toText(out, 11), "11000001111");
  EXPECT_EQ(out[0] >> 11, 0u) << "bits past n are cleared";
}

TEST(ExtBoxBitRuns, KBelowOneCopies) {
  const std::string bits = "1011001110001";
  for (int k : {0, -3}) {
    std::vector<std::uint64_t> out(1);
    erodeBitRuns(out.data(), fromText(bits).data(), 13, k);
    EXPECT_EQ(toText(out, 13), bits);
  }
}

TEST(ExtBoxBitRuns, MatchesTheDefinitionAcrossWords) {
  std::mt19937 rng(5);
  for (int trial = 0; trial < 400; ++trial) {
    const int n = 1 + static_cast<int>(rng() % 300);
    const int k = static_cast<int>(rng() % 8);
    // Long runs of ones with sparse zeros, as uniform bands come.
    std::string bits(n, '1');
    for (int i = 0; i < n; ++i)
      if (rng() % 23 == 0) bits[i] = '0';
    std::string want(n, '1');
    for (int i = 0; i < n; ++i)
      for (int j = std::max(0, i - k); j <= std::min(n - 1, i + k); ++j)
        if (bits[j] == '0') want[i] = '0';
    // No spare word here: the output has exactly the words n bits need, up to five for n = 300.
    std::vector<std::uint64_t> out((n + 63) / 64);
    erodeBitRuns(out.data(), fromText(bits).data(), n, k);
    ASSERT_EQ(toText(out, n), want) << "n " << n << ", k " << k << ", in " << bits;
  }
}

}  // namespace
