// Every float the lanes can be given, against the C library one by one.
#include "retouch/kernels/ColorConversions.h"
#include "core/LaneWidth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

using namespace Tavro::Document::Filters;

namespace {

uint32_t bitsOf(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

float floatOf(uint32_t b) {
  float f;
  std::memcpy(&f, &b, sizeof f);
  return f;
}

// Runs check(first, last) over [0, count) in pieces on every processor and
// gives the number of mismatches it counted, and one of them.
template <class Check>
uint64_t onAllProcessors(uint64_t count, Check check, uint32_t* example) {
  const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
  std::atomic<uint64_t> next{0}, bad{0};
  std::atomic<uint32_t> seen{0};
  constexpr uint64_t kPiece = 1u << 22;
  std::vector<std::thread> threads;
  for (unsigned w = 0; w < workers; ++w)
    threads.emplace_back([&]() {
      for (;;) {
        const uint64_t first = next.fetch_add(kPiece);
        if (first >= count) return;
        uint32_t one = 0;
        const uint64_t n = check(first, std::min(count, first + kPiece), &one);
        if (n) {
          bad += n;
          seen = one;
        }
      }
    });
  for (std::thread& t : threads) t.join();
  *example = seen.load();
  return bad.load();
}

TEST(AcosLanes, EveryFloatOfTheUnitRangeAndBeyondIsTheLibrarys) {
  ASSERT_TRUE(Detail::acosLanesExact()) << "the library's arc cosine is not the one the lanes follow";
  // Both signs of every magnitude up to 1, then past it: the patterns from 0
  // to one above 1.0 and their negatives, eight to a row, in four lanes and
  // in eight where the processor has them.
  constexpr uint64_t kMagnitudes = 0x3F800002u;
  for (int bits : {128, 256}) {
    if (bits > Tavro::DataStorage::Simd::offeredLaneBits()) continue;
    Tavro::DataStorage::Simd::limitLaneBits(bits);
    uint32_t example = 0;
    const uint64_t bad = onAllProcessors(
        2 * kMagnitudes,
        [](uint64_t first, uint64_t last, uint32_t* one) {
          uint64_t n = 0;
          float in[8], got[8];
          for (uint64_t k = first; k < last; k += 8) {
            for (int l = 0; l < 8; ++l) {
              const uint64_t j = std::min(k + uint64_t(l), last - 1);
              const uint32_t magnitude = uint32_t(j % kMagnitudes);
              in[l] = floatOf(magnitude | (j >= kMagnitudes ? 0x80000000u : 0u));
            }
            Detail::acosRow(in, 8, got);
            for (int l = 0; l < 8; ++l)
              if (bitsOf(got[l]) != bitsOf(std::acos(in[l]))) ++n, *one = bitsOf(in[l]);
          }
          return n;
        },
        &example);
    Tavro::DataStorage::Simd::limitLaneBits(512);
    EXPECT_EQ(bad, 0u) << bits << "-bit lanes, first differing input bits " << std::hex << example;
  }
}

}  // namespace
