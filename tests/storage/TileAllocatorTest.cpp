// The tile pool: every class hands out distinct, aligned, writable arrays;
// freed arrays are taken again; chunks that empty beyond the reserve leave
// the address space; the tile byte counts stay exact whatever the pool does;
// a preparation populates chunks ahead of a job, keeps them through the quiet
// trim until taken, and never has the pool map more than the larger of what
// it was asked for and what the job takes; the pool and the scratch cache
// hand each other their resident pages instead of faulting in fresh ones.
#include "core/QuietClock.h"
#include "core/ScratchMemory.h"
#include "storage/Tile.h"
#include "storage/TileAllocator.h"
#include "storage/TileMemory.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

using Tavro::DataStorage::resetTileBytesPeak;
using Tavro::DataStorage::tileBytesInUse;
using Tavro::DataStorage::tileBytesPeak;
using Tavro::DataStorage::Detail::allocateTileData;
using Tavro::DataStorage::Detail::cancelTileMemoryPreparation;
using Tavro::DataStorage::Detail::chunksToPrepare;
using Tavro::DataStorage::Detail::freeTileData;
using Tavro::DataStorage::Detail::kTileChunkReserve;
using Tavro::DataStorage::Detail::kTrimDelay;
using Tavro::DataStorage::Detail::prepareTileMemory;
using Tavro::DataStorage::Detail::Tile;
using Tavro::DataStorage::Detail::TilePoolCounts;
using Tavro::DataStorage::Detail::tilePoolCounts;
using Tavro::DataStorage::Detail::TilePtr;
using Tavro::DataStorage::Detail::trimTilePool;

namespace {

constexpr std::size_t kPoolChunk = std::size_t(2) << 20;

using Tavro::MT::QuietClock;

// The trimmer's clock, stopped while it lives.
struct StoppedQuietClock {
  StoppedQuietClock() { QuietClock::stop(true); }
  ~StoppedQuietClock() { QuietClock::stop(false); }
};

// Moves the stopped trimmer clock on a trim delay at a time until done
// holds. Each move ends the quiet time the trimmer waits out (or the hold it
// waits for), after which it trims or begins another one (one begun before
// the pool became quiet finds a take and starts over); the move waits for
// either, the real-time limit only guarding against a trimmer that never acts.
bool trimmedOnceQuiet(const std::function<bool()>& done) {
  for (int moves = 0; moves < 8 && !done(); ++moves) {
    const std::size_t watches = tilePoolCounts(6).quietWatches;
    QuietClock::advance(kTrimDelay);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done() && tilePoolCounts(6).quietWatches == watches && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

std::size_t poolTileBytes(uint32_t elementSize) {
  return std::size_t(4096) * elementSize;
}

// Arrays one 2 MB chunk holds, its first array's room going to the chunk's
// own bookkeeping.
std::size_t arraysPerChunk(uint32_t elementSize) {
  return kPoolChunk / poolTileBytes(elementSize) - 1;
}

uintptr_t chunkBase(const void* p) {
  return reinterpret_cast<uintptr_t>(p) & ~uintptr_t(kPoolChunk - 1);
}

// Whether any page of the chunk holds memory (an unmapped chunk holds none).
bool isChunkMapped(uintptr_t base) {
  unsigned char resident[kPoolChunk / 4096];
  if (mincore(reinterpret_cast<void*>(base), kPoolChunk, resident) != 0) return errno != ENOMEM;
  return std::any_of(std::begin(resident), std::end(resident), [](unsigned char r) { return (r & 1) != 0; });
}

// The VmFlags line of the mapping that holds address.
std::string vmFlagsOf(uintptr_t address) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    uintptr_t from = 0, to = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2) {
      inside = from <= address && address < to;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line;
    }
  }
  return {};
}

struct PoolBlock {
  uint8_t* data;
  bool pooled;
};

}  // namespace

TEST(TileAllocator, EveryClassHandsOutDistinctAlignedWritableArrays) {
  const struct {
    uint32_t elementSize;
    bool pooled;
  } cases[] = {{1, true}, {2, true}, {3, true}, {4, true}, {8, true}, {16, true}, {17, false}, {200, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.elementSize);
    const std::size_t bytes = poolTileBytes(c.elementSize);
    const std::size_t held = tilePoolCounts(c.elementSize).classBlocks;
    // Past one chunk's worth, so a second chunk serves too.
    const std::size_t n = c.pooled ? arraysPerChunk(c.elementSize) + 3 : 40;
    std::vector<PoolBlock> blocks(n);
    for (std::size_t i = 0; i < n; ++i) {
      blocks[i].data = allocateTileData(c.elementSize, blocks[i].pooled);
      ASSERT_NE(blocks[i].data, nullptr);
      EXPECT_EQ(blocks[i].pooled, c.pooled);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[i].data) % 64, 0u);
      std::memset(blocks[i].data, int(i % 251), bytes);
    }
    if (c.pooled) {
      EXPECT_EQ(tilePoolCounts(c.elementSize).classBlocks, held + n);
    }
    // Any overlap would have overwritten an earlier array's first or last byte.
    for (std::size_t i = 0; i < n; ++i) {
      EXPECT_EQ(blocks[i].data[0], uint8_t(i % 251));
      EXPECT_EQ(blocks[i].data[bytes - 1], uint8_t(i % 251));
    }
    std::vector<uintptr_t> starts;
    for (const PoolBlock& b : blocks) starts.push_back(reinterpret_cast<uintptr_t>(b.data));
    std::sort(starts.begin(), starts.end());
    for (std::size_t i = 1; i < n; ++i) EXPECT_GE(starts[i] - starts[i - 1], bytes);
    if (c.pooled) {
      // No array crosses the end of its chunk.
      for (uintptr_t s : starts)
        EXPECT_EQ(chunkBase(reinterpret_cast<void*>(s)), chunkBase(reinterpret_cast<void*>(s + bytes - 1)));
    }
    for (const PoolBlock& b : blocks) freeTileData(b.data, c.elementSize, b.pooled);
    if (c.pooled) {
      EXPECT_EQ(tilePoolCounts(c.elementSize).classBlocks, held);
    }
  }
}

TEST(TileAllocator, FreedArraysAreTakenAgain) {
  // Element size 5 serves no channel type: this class is the test's alone.
  const uint32_t size = 5;
  const std::size_t n = arraysPerChunk(size) / 2;
  // Held throughout, so the chunk never empties and goes back.
  PoolBlock pin;
  pin.data = allocateTileData(size, pin.pooled);
  std::vector<PoolBlock> first(n);
  for (PoolBlock& b : first) b.data = allocateTileData(size, b.pooled);
  const std::size_t chunks = tilePoolCounts(size).classChunks;

  // One freed array is the next one handed out.
  freeTileData(first[7].data, size, true);
  PoolBlock again;
  again.data = allocateTileData(size, again.pooled);
  EXPECT_EQ(again.data, first[7].data);
  first[7] = again;

  // All freed and taken again: the same arrays, no further chunk.
  std::set<uint8_t*> before;
  for (const PoolBlock& b : first) {
    before.insert(b.data);
    freeTileData(b.data, size, b.pooled);
  }
  std::set<uint8_t*> after;
  std::vector<PoolBlock> second(n);
  for (PoolBlock& b : second) {
    b.data = allocateTileData(size, b.pooled);
    after.insert(b.data);
  }
  EXPECT_EQ(after, before);
  EXPECT_EQ(tilePoolCounts(size).classChunks, chunks);
  for (const PoolBlock& b : second) freeTileData(b.data, size, b.pooled);
  freeTileData(pin.data, size, pin.pooled);
  EXPECT_EQ(tilePoolCounts(size).classBlocks, 0u);
  EXPECT_EQ(tilePoolCounts(size).classChunks, 0u);
}

TEST(TileAllocator, ChunksAreHugePageAdvised) {
  const std::string mode = [] {
    std::ifstream f("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string s;
    std::getline(f, s);
    return s;
  }();
  if (mode.empty()) GTEST_SKIP() << "no transparent huge pages here";
  PoolBlock b;
  b.data = allocateTileData(1, b.pooled);
  ASSERT_TRUE(b.pooled);
  const std::string flags = vmFlagsOf(reinterpret_cast<uintptr_t>(b.data));
  EXPECT_NE(flags.find(" hg"), std::string::npos) << flags;
  freeTileData(b.data, 1, b.pooled);
}

namespace {

std::vector<PoolBlock> takeChunks(uint32_t size, std::size_t chunks, std::set<uintptr_t>* bases = nullptr) {
  std::vector<PoolBlock> blocks(chunks * arraysPerChunk(size));
  for (PoolBlock& b : blocks) {
    b.data = allocateTileData(size, b.pooled);
    if (bases) bases->insert(chunkBase(b.data));
  }
  return blocks;
}

void giveBack(uint32_t size, const std::vector<PoolBlock>& blocks) {
  for (const PoolBlock& b : blocks) freeTileData(b.data, size, b.pooled);
}

std::size_t mappedAmong(const std::set<uintptr_t>& bases) {
  return std::size_t(std::count_if(bases.begin(), bases.end(), isChunkMapped));
}

}  // namespace

TEST(TileAllocator, EmptiedChunksServeAnyClassAndGoBackBeyondTheReserve) {
  // Element sizes 6 and 7 serve no channel type: the test's own classes.
  const std::size_t chunks = kTileChunkReserve + 4;
  trimTilePool();  // what earlier cases left: at most the reserve
  std::set<uintptr_t> bases;
  const std::vector<PoolBlock> stage = takeChunks(6, chunks, &bases);
  ASSERT_EQ(bases.size(), chunks);
  const TilePoolCounts full = tilePoolCounts(6);
  EXPECT_EQ(full.classChunks, chunks);
  EXPECT_EQ(full.chunksReserved, 0u);  // the reserve is taken before mapping

  // Emptied, they stay mapped for the next stage, whatever its class.
  giveBack(6, stage);
  EXPECT_EQ(tilePoolCounts(6).chunksReserved, chunks);
  EXPECT_EQ(mappedAmong(bases), chunks);
  std::set<uintptr_t> nextBases;
  const std::vector<PoolBlock> next = takeChunks(7, chunks, &nextBases);
  EXPECT_EQ(tilePoolCounts(7).chunksMapped, full.chunksMapped);
  EXPECT_EQ(nextBases, bases);
  giveBack(7, next);

  // Trimmed, all but the reserve give their memory back.
  trimTilePool();
  const TilePoolCounts end = tilePoolCounts(7);
  EXPECT_EQ(end.classChunks, 0u);
  EXPECT_EQ(end.chunksReserved, kTileChunkReserve);
  EXPECT_EQ(end.chunksMapped, full.chunksMapped - (chunks - kTileChunkReserve));
  EXPECT_EQ(mappedAmong(bases), kTileChunkReserve);
}

TEST(TileAllocator, AQuietPoolUnmapsItsSurplusByItself) {
  const StoppedQuietClock clock;
  std::set<uintptr_t> bases;
  giveBack(6, takeChunks(6, kTileChunkReserve + 4, &bases));
  // The pool's own thread trims once no chunk has been asked for during
  // kTrimDelay of its clock; it gives the pages back after it has counted
  // them out, so the wait is for both.
  EXPECT_TRUE(trimmedOnceQuiet([&] {
    return tilePoolCounts(6).chunksReserved == kTileChunkReserve && mappedAmong(bases) <= kTileChunkReserve;
  }));
  EXPECT_LE(mappedAmong(bases), kTileChunkReserve);
}

TEST(TileAllocator, TileByteCountsStayExactThroughAllocationSequences) {
  // Each step makes a tile of that element size (> 0) or drops the tile made
  // at step -n - 1 (< 0).
  const std::vector<std::vector<int>> sequences = {
      {1, 2, 4, 8},
      {1, -1, 1, -3, 1},
      {4, 4, 4, -2, -1, 8, -3, 16, 3},
      {17, 200, 1, -1, -2, 2},
      {8, 8, -1, -2, 8, 8, -5, -6},
  };
  for (const auto& steps : sequences) {
    SCOPED_TRACE(::testing::PrintToString(steps));
    const std::size_t start = tileBytesInUse();
    resetTileBytesPeak();
    std::vector<TilePtr> tiles(steps.size());
    std::size_t want = start, wantPeak = start;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const int step = steps[i];
      if (step > 0) {
        tiles[i] = TilePtr(new Tile(uint32_t(step)));
        std::memset(tiles[i]->data(), 0x5a, poolTileBytes(uint32_t(step)));
        want += poolTileBytes(uint32_t(step));
      } else {
        const std::size_t at = std::size_t(-step - 1);
        want -= poolTileBytes(tiles[at]->elementSize());
        tiles[at].reset();
      }
      wantPeak = std::max(wantPeak, want);
      EXPECT_EQ(tileBytesInUse(), want) << "after step " << i;
    }
    EXPECT_EQ(tileBytesPeak(), wantPeak);
    tiles.clear();
    EXPECT_EQ(tileBytesInUse(), start);
  }
}

namespace {

// Pages of the chunk that hold memory now.
std::size_t residentPages(uintptr_t base) {
  unsigned char resident[kPoolChunk / 4096];
  if (mincore(reinterpret_cast<void*>(base), kPoolChunk, resident) != 0) return 0;
  return std::size_t(
      std::count_if(std::begin(resident), std::end(resident), [](unsigned char r) { return (r & 1) != 0; }));
}

// Waits (for a loaded machine, long) until done holds; false when it never did.
template <typename Done>
bool waitFor(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + 30 * kTrimDelay;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(kTrimDelay / 50);
  }
  return true;
}

// A preparation's thread has nothing left to map and no chunk in hand.
bool preparationSettled(std::size_t reservedBefore, std::size_t mappedBefore) {
  const TilePoolCounts c = tilePoolCounts(6);
  return c.chunksToPrepare == 0 && c.chunksMapped - mappedBefore == c.chunksReserved - reservedBefore;
}

}  // namespace

// A settled pool with only the small reserve, and no preparation either
// way when the case ends; the trimmer's clock stopped meanwhile.
class TilePreparation : public ::testing::Test {
protected:
  void SetUp() override {
    QuietClock::stop(true);
    trimTilePool();
  }
  void TearDown() override {
    trimTilePool();
    QuietClock::stop(false);
  }
};

TEST(TileAllocator, APreparationAsksForWhatTheReserveLacksWithinTheAvailableShare) {
  const std::size_t gib = std::size_t(1) << 30;
  const struct {
    std::size_t bytes, reserved, available, chunks;
  } cases[] = {
      {0, 0, 8 * gib, 0},
      {1, 0, 8 * gib, 1},  // a part of a chunk is a chunk
      {kPoolChunk, 0, 8 * gib, 1},
      {kPoolChunk + 1, 0, 8 * gib, 2},
      {100 * kPoolChunk, 8, 8 * gib, 92},  // the reserve counts
      {100 * kPoolChunk, 100, 8 * gib, 0},
      {100 * kPoolChunk, 120, 8 * gib, 0},
      {gib, 0, 1 * gib, 256},               // half of what is available
      {gib, 0, 1 * gib + kPoolChunk, 256},  // whole chunks only
      {gib, 0, 0, 0},                       // nothing known to be free
      {std::size_t(-1), 0, 2 * gib, 512},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.bytes << " bytes, " << c.reserved << " reserved, " << c.available
                                      << " available");
    EXPECT_EQ(chunksToPrepare(c.bytes, c.reserved, c.available), c.chunks);
  }
}

TEST_F(TilePreparation, PopulatesChunksIntoTheReserveThatTheJobTakesWithoutMapping) {
  constexpr std::size_t kChunks = 12;
  const TilePoolCounts before = tilePoolCounts(6);
  prepareTileMemory(kChunks * kPoolChunk);
  ASSERT_TRUE(waitFor([&] { return preparationSettled(before.chunksReserved, before.chunksMapped); }));
  const TilePoolCounts ready = tilePoolCounts(6);
  EXPECT_EQ(ready.chunksReserved, kChunks);
  EXPECT_EQ(ready.chunksMapped - before.chunksMapped, kChunks - before.chunksReserved);

  // The job's chunks come from the reserve, their pages already in.
  std::set<uintptr_t> bases;
  const std::vector<PoolBlock> job = takeChunks(6, kChunks, &bases);
  EXPECT_EQ(tilePoolCounts(6).chunksMapped, ready.chunksMapped);
  EXPECT_EQ(tilePoolCounts(6).chunksReserved, 0u);
  for (uintptr_t base : bases) EXPECT_EQ(residentPages(base), kPoolChunk / 4096) << std::hex << base;
  giveBack(6, job);
}

TEST_F(TilePreparation, PreparedChunksOutlastTheQuietTrimUntilTheJobHasTakenThem) {
  constexpr std::size_t kChunks = kTileChunkReserve + 6;
  const TilePoolCounts before = tilePoolCounts(6);
  prepareTileMemory(kChunks * kPoolChunk);
  ASSERT_TRUE(waitFor([&] { return preparationSettled(before.chunksReserved, before.chunksMapped); }));
  // Quiet for several trim delays (the trimmer given some real time to do
  // what it would): still kept for the job.
  QuietClock::advance(3 * kTrimDelay);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(tilePoolCounts(6).chunksReserved, kChunks);
  EXPECT_EQ(tilePoolCounts(6).chunksPrepared, kChunks);

  // Taken once and given back, they are surplus like any other.
  giveBack(6, takeChunks(6, kChunks));
  EXPECT_EQ(tilePoolCounts(6).chunksPrepared, 0u);
  EXPECT_TRUE(trimmedOnceQuiet([] { return tilePoolCounts(6).chunksReserved == kTileChunkReserve; }));
}

TEST_F(TilePreparation, TheQuietTrimGivesBackWhatIsNotTakenOnceTheHoldOrTheRequestEnds) {
  constexpr std::size_t kChunks = kTileChunkReserve + 6;
  const struct {
    const char* name;
    std::chrono::milliseconds hold;
    bool cancel;
  } cases[] = {{"hold ends", kTrimDelay / 4, false}, {"cancelled", std::chrono::minutes(10), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    trimTilePool();
    const TilePoolCounts before = tilePoolCounts(6);
    prepareTileMemory(kChunks * kPoolChunk, c.hold);
    ASSERT_TRUE(waitFor([&] { return preparationSettled(before.chunksReserved, before.chunksMapped); }));
    if (c.cancel) cancelTileMemoryPreparation();
    EXPECT_TRUE(trimmedOnceQuiet([] { return tilePoolCounts(6).chunksReserved == kTileChunkReserve; }));
    EXPECT_EQ(tilePoolCounts(6).chunksPrepared, 0u);
  }
}

TEST_F(TilePreparation, ACancelStopsTheMapping) {
  // More than the thread can populate before the cancel comes.
  constexpr std::size_t kChunks = 400;
  const TilePoolCounts before = tilePoolCounts(6);
  prepareTileMemory(kChunks * kPoolChunk);
  cancelTileMemoryPreparation();
  // The thread may have mapped a few chunks before the cancel came (this
  // thread can lose its processor in between); the chunk in hand then is
  // counted already, and none is mapped after.
  const std::size_t atCancel = tilePoolCounts(6).chunksMapped;
  EXPECT_EQ(tilePoolCounts(6).chunksToPrepare, 0u);
  ASSERT_TRUE(waitFor([&] { return preparationSettled(before.chunksReserved, before.chunksMapped); }));
  EXPECT_LE(tilePoolCounts(6).chunksMapped, atCancel);
  EXPECT_LT(atCancel, before.chunksMapped + kChunks);
}

TEST_F(TilePreparation, AJobThatOutrunsThePreparationHasThePoolMapNoMoreThanTheLargerNeed) {
  const struct { std::size_t prepared, taken; } cases[] = {{24, 24}, {24, 40}, {40, 24}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.prepared << " prepared, " << c.taken << " taken");
    trimTilePool();
    const TilePoolCounts before = tilePoolCounts(6);
    prepareTileMemory(c.prepared * kPoolChunk);
    // Taken at once, beside the preparation: each chunk the job maps itself
    // is one the preparation does not.
    const std::vector<PoolBlock> job = takeChunks(6, c.taken);
    ASSERT_TRUE(waitFor([&] {
      const TilePoolCounts n = tilePoolCounts(6);
      const std::size_t others = before.chunksMapped - before.chunksReserved;  // in use by other classes
      return n.chunksToPrepare == 0 && n.chunksMapped == n.chunksReserved + n.classChunks + others;
    }));
    // Give or take the chunk the preparation had in hand as the job mapped its last.
    EXPECT_LE(tilePoolCounts(6).chunksMapped - before.chunksMapped + before.chunksReserved,
              std::max(c.prepared, c.taken) + 1);
    giveBack(6, job);
  }
}

namespace {

using Tavro::MT::ScratchBuffer;
using Tavro::MT::scratchCounts;
using Tavro::MT::ScratchCounts;
using Tavro::MT::trimScratchMemory;

// How many pages of [begin, begin + bytes) hold memory, asked without
// touching them.
std::size_t residentPages(const void* begin, std::size_t bytes) {
  std::vector<unsigned char> resident(bytes / 4096);
  if (mincore(const_cast<void*>(begin), bytes, resident.data()) != 0) return 0;
  return std::size_t(std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return (r & 1) != 0; }));
}

// Empties the reserve into held arrays of element size 5 (no channel type
// has it), so that the next chunk has to come from elsewhere.
std::vector<PoolBlock> drainReserve() {
  return takeChunks(5, tilePoolCounts(5).chunksReserved);
}

}  // namespace

// Each case starts and ends with both pools trimmed; their trimmers' clock
// stands still meanwhile, so that neither gives memory back between steps.
class TilePageSharing : public ::testing::Test {
protected:
  void SetUp() override {
    QuietClock::stop(true);
    trimTilePool();
    trimScratchMemory();
  }
  void TearDown() override {
    trimTilePool();
    trimScratchMemory();
    QuietClock::stop(false);
  }
};

TEST_F(TilePageSharing, ReserveChunksMoveIntoANewScratchBufferResidentAndAsTheyWere) {
  const std::vector<PoolBlock> drained = drainReserve();
  // Four chunks of arrays written with the chunk's own byte, then emptied
  // into the reserve.
  constexpr std::size_t kChunks = 4;
  std::set<uintptr_t> bases;
  const std::vector<PoolBlock> blocks = takeChunks(6, kChunks, &bases);
  ASSERT_EQ(bases.size(), kChunks);
  for (const PoolBlock& b : blocks)
    std::memset(b.data, int(0x40 + std::distance(bases.begin(), bases.find(chunkBase(b.data)))), poolTileBytes(6));
  giveBack(6, blocks);
  ASSERT_EQ(tilePoolCounts(6).chunksReserved, kChunks);
  const TilePoolCounts poolBefore = tilePoolCounts(6);
  const ScratchCounts scratchBefore = scratchCounts();

  // One more page than the reserve holds: that one is faulted in fresh.
  const ScratchBuffer buffer((kChunks + 1) * kPoolChunk);
  const TilePoolCounts poolAfter = tilePoolCounts(6);
  const ScratchCounts scratchAfter = scratchCounts();
  EXPECT_EQ(scratchAfter.mapsMade, scratchBefore.mapsMade + 1);
  EXPECT_EQ(scratchAfter.pagesBorrowed, scratchBefore.pagesBorrowed + kChunks);
  EXPECT_EQ(poolAfter.chunksLent, poolBefore.chunksLent + kChunks);
  EXPECT_EQ(poolAfter.chunksReserved, 0u);
  EXPECT_EQ(poolAfter.chunksMapped, poolBefore.chunksMapped - kChunks);

  // The pages moved as they were: resident before any write, holding what
  // the tiles wrote (the middle of each array: freed arrays start with a
  // link, the chunk with its bookkeeping), one chunk per page; their old
  // addresses hold nothing.
  const auto* bytes = buffer.as<unsigned char>();
  EXPECT_EQ(residentPages(bytes, kChunks * kPoolChunk), kChunks * kPoolChunk / 4096);
  std::set<int> seen;
  for (std::size_t c = 0; c < kChunks; ++c) {
    const unsigned char* page = bytes + c * kPoolChunk;
    const std::size_t tile = poolTileBytes(6);
    const int mark = page[tile + tile / 2];
    for (std::size_t a = 1; a <= arraysPerChunk(6); ++a) EXPECT_EQ(page[a * tile + tile / 2], mark) << a;
    seen.insert(mark);
  }
  EXPECT_EQ(seen, (std::set<int>{0x40, 0x41, 0x42, 0x43}));
  for (uintptr_t base : bases) EXPECT_FALSE(isChunkMapped(base));
  // The page the reserve lacked reads as zeros.
  const unsigned char* last = bytes + kChunks * kPoolChunk;
  EXPECT_TRUE(std::all_of(last, last + kPoolChunk, [](unsigned char v) { return v == 0; }));
  giveBack(5, drained);
}

TEST_F(TilePageSharing, ABorrowedPageOfAZeroedBufferReadsAsZeros) {
  const std::vector<PoolBlock> drained = drainReserve();
  const std::vector<PoolBlock> blocks = takeChunks(6, 2);
  for (const PoolBlock& b : blocks) std::memset(b.data, 0xEE, poolTileBytes(6));
  giveBack(6, blocks);
  const std::size_t borrowed = scratchCounts().pagesBorrowed;
  // Sizes that end inside a page and on one.
  for (const std::size_t bytes : {3 * kPoolChunk - 100, 2 * kPoolChunk}) {
    SCOPED_TRACE(bytes);
    const ScratchBuffer buffer(bytes, ScratchBuffer::Contents::Zeroed);
    EXPECT_GT(scratchCounts().pagesBorrowed, borrowed);
    const auto* b = buffer.as<unsigned char>();
    EXPECT_TRUE(std::all_of(b, b + bytes, [](unsigned char v) { return v == 0; }));
    trimScratchMemory();
    // The pages are the system's now: the reserve gets written chunks again.
    const std::vector<PoolBlock> again = takeChunks(6, 2);
    for (const PoolBlock& a : again) std::memset(a.data, 0xEE, poolTileBytes(6));
    giveBack(6, again);
  }
  giveBack(5, drained);
}

TEST_F(TilePageSharing, AChunkTheReserveLacksIsACachedScratchPage) {
  ScratchBuffer buffer(3 * kPoolChunk);
  std::memset(buffer.data(), 0x11, buffer.size());
  const uintptr_t begin = reinterpret_cast<uintptr_t>(buffer.data()), end = begin + buffer.size();
  buffer.reset();
  const std::vector<PoolBlock> drained = drainReserve();
  const TilePoolCounts poolBefore = tilePoolCounts(6);
  const ScratchCounts scratchBefore = scratchCounts();
  ASSERT_EQ(scratchBefore.cachedBytes, 3 * kPoolChunk);

  std::set<uintptr_t> bases;
  const std::vector<PoolBlock> blocks = takeChunks(6, 2, &bases);
  const TilePoolCounts poolAfter = tilePoolCounts(6);
  const ScratchCounts scratchAfter = scratchCounts();
  EXPECT_EQ(poolAfter.chunksFromScratch, poolBefore.chunksFromScratch + 2);
  EXPECT_EQ(poolAfter.chunksFresh, poolBefore.chunksFresh);
  EXPECT_EQ(poolAfter.chunksMapped, poolBefore.chunksMapped + 2);
  EXPECT_EQ(scratchAfter.pagesLent, scratchBefore.pagesLent + 2);
  EXPECT_EQ(scratchAfter.cachedBytes, kPoolChunk);
  for (uintptr_t base : bases) {
    EXPECT_GE(base, begin);
    EXPECT_LT(base, end);
  }
  // The cache no longer owns them: emptying it leaves the tiles' memory.
  trimScratchMemory();
  for (const PoolBlock& b : blocks) std::memset(b.data, 0x22, poolTileBytes(6));
  for (uintptr_t base : bases) EXPECT_TRUE(isChunkMapped(base));
  giveBack(6, blocks);
  giveBack(5, drained);
}
