#include "storage/DataChannel.h"
#include "storage/TileCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Tavro::DataStorage;
using Detail::Tile;
using Detail::TileCache;
using Detail::TilePtr;

TEST(TileCache, KeysCarryTheElementSize) {
  const uint8_t v8 = 0x12;
  const uint16_t v16 = 0x1234, v16small = 0x0012;
  const uint32_t a = 0x11223344, b = 0xFF223344;
  EXPECT_EQ(TileCache::keyOf(1, &v8), 0x1201u);
  EXPECT_EQ(TileCache::keyOf(2, &v16), 0x123402u);
  EXPECT_EQ(TileCache::keyOf(2, &v16small), 0x1202u);
  // The top byte of a 32-bit value is shifted out.
  EXPECT_EQ(TileCache::keyOf(4, &a), TileCache::keyOf(4, &b));
}

TEST(TileCache, OneTilePerSizeAndValue) {
  const uint16_t v16 = 0x1234;
  TilePtr first, second;
  TileCache::uniformTile(first, 2, &v16);
  TileCache::uniformTile(second, 2, &v16);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->state(), Tile::Uniform);
  EXPECT_EQ(first->ownerCount(), 3);  // the cache and two holders

  const uint8_t v8 = 0x12;
  const uint16_t v16small = 0x0012;
  TilePtr t8, t16;
  TileCache::uniformTile(t8, 1, &v8);
  TileCache::uniformTile(t16, 2, &v16small);
  EXPECT_NE(t8, t16);
  EXPECT_EQ(t8->data()[4095], 0x12);

  const uint32_t a = 0x11223344, b = 0xFF223344;
  TilePtr ta, tb, ta2;
  TileCache::uniformTile(ta, 4, &a);
  TileCache::uniformTile(tb, 4, &b);
  TileCache::uniformTile(ta2, 4, &a);
  EXPECT_NE(ta, tb);
  EXPECT_EQ(ta, ta2);
  uint32_t got;
  tb->value(&got);
  EXPECT_EQ(got, b);
}

TEST(TileCache, WideElementsCompareByBytes) {
  const uint8_t v1[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  const uint8_t v2[8] = {1, 2, 3, 4, 9, 9, 9, 9};
  TilePtr t1, t2, again;
  TileCache::uniformTile(t1, 8, v1);
  TileCache::uniformTile(t2, 8, v2);
  TileCache::uniformTile(again, 8, v1);
  EXPECT_NE(t1, t2);
  EXPECT_EQ(t1, again);
  uint8_t out[8];
  t2->value(out);
  EXPECT_EQ(std::memcmp(out, v2, 8), 0);
}

TEST(TileCache, ShareAtOneHundredOneEntriesPrunesUnusedOnes) {
  TileCache::prune();
  // A value that a channel keeps using.
  DataChannel held(64, 64, kTypeU16);
  const uint16_t keep = 777;
  held.fill(held.bounds(), &keep);
  TileCache::prune();
  const size_t used = TileCache::size();
  // Entries nobody holds, up to 101 (uniformTile never prunes).
  for (uint16_t v = 20000; TileCache::size() < TileCache::kPruneThreshold; ++v) {
    TilePtr t;
    TileCache::uniformTile(t, 2, &v);
  }
  ASSERT_EQ(TileCache::size(), 101u);

  // A private tile just found uniform: share prunes first, then inserts it.
  TilePtr fresh(new Tile(2));
  const uint16_t v = 4242;
  for (uint32_t i = 0; i < Detail::kTileElements; ++i) std::memcpy(fresh->data() + 2 * i, &v, 2);
  fresh->setState(Tile::Undecided);
  ASSERT_EQ(fresh->uniformState(), 3);
  Tile* raw = fresh.get();
  TileCache::share(fresh, 2);
  EXPECT_EQ(fresh.get(), raw);  // the tile itself became the cached one
  EXPECT_EQ(TileCache::size(), used + 1);
  TilePtr lookup;
  uint32_t key;
  EXPECT_TRUE(TileCache::find(lookup, key, 2, &keep));
  EXPECT_TRUE(TileCache::find(lookup, key, 2, &v));
  EXPECT_EQ(lookup.get(), raw);
}

TEST(Tile, UniformStateReportsAFreshFindOnce) {
  TilePtr t(new Tile(1));
  std::memset(t->data(), 5, Detail::kTileElements);
  t->setState(Tile::Undecided);
  EXPECT_EQ(t->uniformState(), 3);
  EXPECT_EQ(t->uniformState(), 1);
  uint8_t v = 0;
  t->value(&v);
  EXPECT_EQ(v, 5);

  TilePtr u(new Tile(4));
  std::memset(u->data(), 0, Detail::kTileElements * 4);
  u->data()[4 * 2000] = 1;
  u->setState(Tile::Undecided);
  EXPECT_EQ(u->uniformState(), 0);
  EXPECT_EQ(u->state(), Tile::NotUniform);
}

TEST(Tile, ScanFindsADifferenceAnywhere) {
  // A 3-byte element differs in its last byte at the last element.
  TilePtr t(new Tile(3));
  for (uint32_t i = 0; i < Detail::kTileElements; ++i) {
    t->data()[3 * i] = 1;
    t->data()[3 * i + 1] = 2;
    t->data()[3 * i + 2] = 3;
  }
  t->data()[3 * 4095 + 2] = 4;
  t->setState(Tile::Undecided);
  EXPECT_FALSE(t->testUniform(3));
  EXPECT_EQ(t->state(), Tile::Undecided);
  t->data()[3 * 4095 + 2] = 3;
  EXPECT_TRUE(t->testUniform(3));
  EXPECT_EQ(t->state(), Tile::Uniform);
}

TEST(Tile, IsUniformInReducesToTheTile) {
  TilePtr t(new Tile(2));
  std::memset(t->data(), 0, Detail::kTileElements * 2);
  reinterpret_cast<uint16_t*>(t->data())[10 + 64 * 10] = 9;
  EXPECT_TRUE(t->isUniformIn(2, {128 + 11, 64, 128 + 64, 128}));
  EXPECT_FALSE(t->isUniformIn(2, {128 + 5, 64 + 5, 128 + 20, 64 + 20}));
  EXPECT_TRUE(t->isUniformIn(2, {128 + 5, 64 + 5, 128 + 5, 64 + 20}));
}

TEST(Tile, LastReaderFreesATileWithoutOwners) {
  DataChannel a(64, 64, kTypeU8);
  DataChannel::TileReadWrite w(a, 0);
  std::memset(w.data(), 0, 4096);
  w.as<uint8_t>()[100] = 3;
  w.release();
  DataChannel::TileReadOnly r(a, 0);
  Tile* tile = r.tile();
  EXPECT_EQ(tile->ownerCount(), 1);
  a.fillTile(0, nullptr);  // the slot lets go; the reader keeps the tile alive
  EXPECT_EQ(tile->ownerCount(), 0);
  EXPECT_EQ(tile->readerCount(), 1);
  EXPECT_EQ(r.as<uint8_t>()[100], 3);
}

// The cache's bytes are its tiles' samples: a new value adds one tile of its
// element size, a value it has adds nothing, and a prune takes back those
// only the cache held.
TEST(TileCache, BytesAreItsTilesSamples) {
  TileCache::prune();
  const std::size_t start = TileCache::bytes();
  const float value = 0.123456f;  // a value no other case uses
  {
    TilePtr t, again;
    TileCache::uniformTile(t, 4, &value);
    EXPECT_EQ(TileCache::bytes() - start, 4u * 64 * 64);
    TileCache::uniformTile(again, 4, &value);
    EXPECT_EQ(TileCache::bytes() - start, 4u * 64 * 64);
  }
  TileCache::prune();
  EXPECT_EQ(TileCache::bytes(), start);
}
