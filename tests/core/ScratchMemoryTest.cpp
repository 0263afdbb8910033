#include "core/QuietClock.h"
#include "core/ScratchMemory.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

using namespace Tavro::MT;

namespace {

constexpr std::size_t kMiB = std::size_t(1) << 20;

std::size_t granulesOf(std::size_t bytes) {
  return (bytes + kScratchGranuleBytes - 1) / kScratchGranuleBytes * kScratchGranuleBytes;
}

uintptr_t address(const ScratchBuffer& b) {
  return reinterpret_cast<uintptr_t>(b.data());
}

// Every case starts from an empty cache and leaves one behind. The
// trimmer's clock stands still meanwhile: a case that stalls for the quiet
// delay between two steps must not find the cache given back.
class ScratchMemory : public ::testing::Test {
protected:
  void SetUp() override {
    QuietClock::stop(true);
    trimScratchMemory();
    ASSERT_EQ(scratchCounts().inUseBytes, 0u);
    ASSERT_EQ(scratchCounts().cachedBytes, 0u);
  }
  void TearDown() override {
    trimScratchMemory();
    QuietClock::stop(false);
  }
};

TEST_F(ScratchMemory, SmallRequestsComeFromTheHeapLargeOnesInWholeHugePages) {
  struct Case {
    std::size_t bytes;
    bool mapped;
  };
  const Case cases[] = {
      {1, false},
      {kScratchSmallBytes - 1, false},
      {kScratchSmallBytes, true},
      {kScratchGranuleBytes, true},
      {kScratchGranuleBytes + 1, true},
      {5 * kMiB + 12, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    ScratchBuffer b(c.bytes);
    ASSERT_NE(b.data(), nullptr);
    EXPECT_EQ(b.size(), c.bytes);
    EXPECT_EQ(address(b) % (c.mapped ? kScratchGranuleBytes : 64), 0u);
    EXPECT_EQ(scratchCounts().inUseBytes, c.mapped ? granulesOf(c.bytes) : 0u);
    // The whole size is there to write.
    std::memset(b.data(), 0x5A, b.size());
    b.reset();
    EXPECT_EQ(b.data(), nullptr);
    EXPECT_EQ(scratchCounts().inUseBytes, 0u);
  }
  const ScratchBuffer none(0);
  EXPECT_EQ(none.data(), nullptr);
  EXPECT_EQ(none.size(), 0u);
}

TEST_F(ScratchMemory, AGivenBackBufferServesTheNextOfItsSizeAndZeroedMeansZeroed) {
  ScratchBuffer first(6 * kMiB);
  const uintptr_t at = address(first);
  std::memset(first.data(), 0xAB, first.size());
  first.reset();
  const ScratchCounts before = scratchCounts();
  EXPECT_EQ(before.cachedBytes, 6 * kMiB);

  // A smaller one is cut from the front of the cached block.
  const ScratchBuffer again(5 * kMiB, ScratchBuffer::Contents::Zeroed);
  const ScratchCounts after = scratchCounts();
  EXPECT_EQ(address(again), at);
  EXPECT_EQ(after.mapsMade, before.mapsMade);
  EXPECT_EQ(after.reuses, before.reuses + 1);
  EXPECT_EQ(after.cachedBytes, 0u);
  const auto* bytes = again.as<unsigned char>();
  EXPECT_TRUE(std::all_of(bytes, bytes + again.size(), [](unsigned char v) { return v == 0; }));

  // A fresh mapping reads as zeros without being written.
  const ScratchBuffer fresh(3 * kMiB, ScratchBuffer::Contents::Zeroed);
  EXPECT_EQ(scratchCounts().mapsMade, after.mapsMade + 1);
  const auto* freshBytes = fresh.as<unsigned char>();
  EXPECT_TRUE(std::all_of(freshBytes, freshBytes + fresh.size(), [](unsigned char v) { return v == 0; }));

  ScratchBuffer small(1000);
  std::memset(small.data(), 0xCD, small.size());
  small = ScratchBuffer(1000, ScratchBuffer::Contents::Zeroed);
  EXPECT_TRUE(
      std::all_of(small.as<unsigned char>(), small.as<unsigned char>() + 1000, [](unsigned char v) { return v == 0; }));
}

TEST_F(ScratchMemory, PiecesOfOneBlockAreHandedOutWithoutOverlapAndJoinAgain) {
  ScratchBuffer whole(10 * kMiB);
  const uintptr_t begin = address(whole), end = begin + 10 * kMiB;
  whole.reset();
  const std::size_t maps = scratchCounts().mapsMade;
  ScratchBuffer a(2 * kMiB), b(8 * kMiB);
  EXPECT_EQ(scratchCounts().mapsMade, maps);
  for (const ScratchBuffer* p : {&a, &b}) {
    EXPECT_GE(address(*p), begin);
    EXPECT_LE(address(*p) + p->size(), end);
  }
  EXPECT_TRUE(address(a) + a.size() <= address(b) || address(b) + b.size() <= address(a));
  // Given back in either order, the two pieces make one block again.
  b.reset();
  a.reset();
  EXPECT_EQ(scratchCounts().cachedBlocks, 1u);
  const ScratchBuffer joined(10 * kMiB);
  EXPECT_EQ(address(joined), begin);
  EXPECT_EQ(scratchCounts().mapsMade, maps);
}

TEST_F(ScratchMemory, ABufferLargerThanEveryCachedBlockTakesOverTheirPages) {
  // Two cached blocks of 4 and 6 MB written with their own bytes, kept
  // apart by a third, held, so that they do not join.
  std::vector<ScratchBuffer> apart;
  auto cacheTwoBlocks = [&] {
    trimScratchMemory();
    ScratchBuffer four(4 * kMiB);
    apart.emplace_back(2 * kMiB);
    ScratchBuffer six(6 * kMiB);
    std::memset(four.data(), 0x44, four.size());
    std::memset(six.data(), 0x66, six.size());
  };

  struct Case {
    std::size_t bytes;
    ScratchBuffer::Contents contents;
    std::size_t gathered;  // bytes of cached pages it takes over, from its start
    std::size_t leftCached;
  };
  const Case cases[] = {
      // The larger block whole, then the front of the smaller: its rest stays.
      {8 * kMiB, ScratchBuffer::Contents::Any, 8 * kMiB, 2 * kMiB},
      // Both, and a fresh page after them.
      {12 * kMiB, ScratchBuffer::Contents::Any, 10 * kMiB, 0},
      {12 * kMiB - 5, ScratchBuffer::Contents::Zeroed, 10 * kMiB, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    cacheTwoBlocks();
    ASSERT_EQ(scratchCounts().cachedBlocks, 2u);
    const ScratchCounts start = scratchCounts();
    {
      const ScratchBuffer big(c.bytes, c.contents);
      const ScratchCounts now = scratchCounts();
      EXPECT_EQ(now.mapsMade, start.mapsMade + 1);
      EXPECT_EQ(now.pagesGathered, start.pagesGathered + c.gathered / kScratchGranuleBytes);
      EXPECT_EQ(now.cachedBytes, c.leftCached);
      const auto* bytes = big.as<unsigned char>();
      // Resident before this buffer wrote anything.
      std::vector<unsigned char> resident(c.gathered / 4096);
      ASSERT_EQ(mincore(big.data(), c.gathered, resident.data()), 0);
      EXPECT_TRUE(std::all_of(resident.begin(), resident.end(), [](unsigned char r) { return (r & 1) != 0; }));
      if (c.contents == ScratchBuffer::Contents::Zeroed) {
        EXPECT_TRUE(std::all_of(bytes, bytes + c.bytes, [](unsigned char v) { return v == 0; }));
      } else {
        // Each page as its last user left it: the larger block first.
        EXPECT_TRUE(std::all_of(bytes, bytes + 6 * kMiB, [](unsigned char v) { return v == 0x66; }));
        EXPECT_TRUE(std::all_of(bytes + 6 * kMiB, bytes + c.gathered, [](unsigned char v) { return v == 0x44; }));
        EXPECT_TRUE(std::all_of(bytes + c.gathered, bytes + c.bytes, [](unsigned char v) { return v == 0; }));
      }
    }
  }
}

TEST_F(ScratchMemory, MoveHandsOverTheMemoryOnce) {
  ScratchBuffer a(3 * kMiB);
  const void* p = a.data();
  ScratchBuffer b(std::move(a));
  EXPECT_EQ(a.data(), nullptr);
  EXPECT_EQ(b.data(), p);
  ScratchBuffer c;
  c = std::move(b);
  EXPECT_EQ(c.data(), p);
  EXPECT_EQ(scratchCounts().inUseBytes, 4 * kMiB);
  c.reset();
  EXPECT_EQ(scratchCounts().inUseBytes, 0u);
  EXPECT_EQ(scratchCounts().cachedBytes, 4 * kMiB);
}

TEST_F(ScratchMemory, ABufferTooLargeForTheCacheLeavesNothingCachedBeside) {
  ScratchBuffer a(4 * kMiB);
  a.reset();
  // Nothing cached fits: the 4 MB become part of the new buffer, and keeping
  // them beside it would hold more than was ever in use.
  const ScratchBuffer big(10 * kMiB);
  EXPECT_EQ(scratchCounts().cachedBytes, 0u);
  EXPECT_EQ(scratchCounts().inUseBytes, 10 * kMiB);
}

TEST_F(ScratchMemory, TheCacheKeepsNoMoreThanItsCap) {
  std::vector<ScratchBuffer> held;
  const std::size_t each = 40 * kMiB;
  for (std::size_t total = 0; total <= kScratchCacheBytes + each; total += each) held.emplace_back(each);
  held.clear();
  const ScratchCounts c = scratchCounts();
  EXPECT_EQ(c.inUseBytes, 0u);
  EXPECT_LE(c.cachedBytes, kScratchCacheBytes);
}

// Random takes and gives of random sizes against a model of what is live:
// no two live buffers overlap, each keeps what its owner wrote, and what
// the cache and the users hold together never passes the most the users
// ever held.
TEST_F(ScratchMemory, RandomTrafficKeepsBuffersApartAndTheTotalWithinThePeak) {
  std::mt19937 random(56);
  std::uniform_int_distribution<std::size_t> size(1, 24 * kMiB);
  struct Live {
    ScratchBuffer buffer;
    unsigned char mark;
  };
  std::vector<Live> live;
  std::size_t peak = 0;
  for (int step = 0; step < 400; ++step) {
    if (live.empty() || (live.size() < 12 && random() % 2)) {
      Live l{ScratchBuffer(size(random)), static_cast<unsigned char>(step)};
      // The ends and the middle: enough to see an overlap, without touching every page.
      auto* p = l.buffer.as<unsigned char>();
      p[0] = p[l.buffer.size() / 2] = p[l.buffer.size() - 1] = l.mark;
      live.push_back(std::move(l));
    } else {
      const std::size_t k = random() % live.size();
      const auto* p = live[k].buffer.as<unsigned char>();
      const std::size_t n = live[k].buffer.size();
      ASSERT_EQ(p[0], live[k].mark);
      ASSERT_EQ(p[n / 2], live[k].mark);
      ASSERT_EQ(p[n - 1], live[k].mark);
      live.erase(live.begin() + std::ptrdiff_t(k));
    }
    std::size_t held = 0;
    for (const Live& l : live) held += l.buffer.size() >= kScratchSmallBytes ? granulesOf(l.buffer.size()) : 0;
    peak = std::max(peak, held);
    const ScratchCounts c = scratchCounts();
    ASSERT_EQ(c.inUseBytes, held) << "step " << step;
    ASSERT_LE(c.inUseBytes + c.cachedBytes, peak) << "step " << step;
    ASSERT_LE(c.cachedBytes, kScratchCacheBytes) << "step " << step;
  }
}

}  // namespace
