// Node layout, reuse on panning, refresh budget and shared cache entries of
// the texture grid, on the software renderer.
#include "CurrentGLTest.h"

#include "gpu/CacheEntry.h"
#include "gpu/TextureGrid.h"
#include "storage/DataPyramid.h"
#include "storage/InterleavedExchange.h"
#include "storage/PixelPlane.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

namespace Tavro::GPU {
namespace {

using DataStorage::DataPyramid;
using DataStorage::PixelFormat;
using Tavro::DataStorage::kTypeU8;
using Rect = cTextureGrid::Rect;

const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
const double kUnitScale[2] = {1, 1};

std::unique_ptr<DataPyramid> rgbPyramid(int w, int h) {
  const int ids[] = {2, 3, 4, -1};
  const PixelFormat f(ids, kTypeU8);
  DataStorage::PixelPlane plane(f, w, h);
  std::vector<uint8_t> data(size_t(w) * h * 3);
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7);
  DataStorage::tSetData(plane, Rect(0, 0, w, h), data.data(), uint32_t(w * 3), f);
  return std::make_unique<DataPyramid>(plane);
}

// A clock that advances by a set step on every reading.
int64_t g_now = 0;
int64_t g_step = 0;
int64_t fakeClock() {
  const int64_t t = g_now;
  g_now += g_step;
  return t;
}

class TextureGridGL : public Tavro::Test::CurrentGLTest {};

TEST_F(TextureGridGL, LevelOf300x200GivesThreeByTwoNodes) {
  auto src = rgbPyramid(300, 200);
  cTextureGrid g;
  ASSERT_TRUE(g.CacheEntry(src.get(), 0x1C, nullptr));
  EXPECT_TRUE(g.IsDirect());
  EXPECT_EQ(g.TextureFormat(), 6u);
  EXPECT_EQ(g.Prepare(Rect(0, 0, 3, 2), 0, kUnitScale, kIdentity, 1, 1, false), 0);
  ASSERT_EQ(g.columns, 3);
  ASSERT_EQ(g.rows, 2);
  EXPECT_EQ(g.node(2, 0).size[0], 44);
  EXPECT_EQ(g.node(0, 1).size[1], 72);
  EXPECT_EQ(g.node(1, 0).size[0], 128);
  const float corners[8] = {256, 128, 300, 128, 300, 200, 256, 200};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(g.node(2, 1).corners[i], corners[i]) << i;
  EXPECT_EQ(std::vector<int>(g.node(2, 1).box, g.node(2, 1).box + 4), (std::vector<int>{256, 128, 300, 200}));
  Tavro::Detail::Region undrawn;
  g.AddUndrawn(undrawn, Rect(0, 0, 290, 300));
  EXPECT_EQ(undrawn.bounds(), Rect(0, 0, 290, 200));
  g.node(0, 0).flags |= 2;  // drawn
  Tavro::Detail::Region rest;
  g.AddUndrawn(rest, Rect(0, 0, 128, 128));
  EXPECT_TRUE(rest.isEmpty());
  g.node(0, 0).flags = 1;
  for (const auto& n : g.nodes) {
    EXPECT_EQ(n.flags, 1u);
    EXPECT_TRUE(HasTextureName(*n.texture));
  }
  // The edge tile holds the source pixels at its top-left.
  std::vector<uint32_t> px(128 * 128);
  BindTexture(*g.node(2, 1).texture);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, px.data());
  std::vector<uint8_t> expect(3);
  src->level(0).getData(Rect(256, 128, 257, 129), expect.data(), 3,
                        PixelFormat(std::vector<int>{4, 3, 2, -1}.data(), kTypeU8));
  EXPECT_EQ(px[0] & 0xFFFFFF, uint32_t(expect[0]) | uint32_t(expect[1]) << 8 | uint32_t(expect[2]) << 16);
}

TEST_F(TextureGridGL, PanningKeepsTexturesAndQueuesTheUncoveredSideFirst) {
  auto src = rgbPyramid(128 * 6, 128 * 2);
  cTextureGrid g;
  ASSERT_TRUE(g.CacheEntry(src.get(), 0x1C, nullptr));
  g.Prepare(Rect(0, 0, 3, 2), 0, kUnitScale, kIdentity, 1, 1, false);
  const uint32_t name11 = TextureName(*g.node(1, 1).texture);
  const uint32_t name20 = TextureName(*g.node(2, 0).texture);
  // A measured budget of one tile makes the refresh go by the queue.
  g.budget = 1;
  g.clock = &fakeClock;
  g_step = 0;
  g.Layout_ForTest(Rect(1, 0, 4, 2), kUnitScale, kIdentity, 0, 1, 1);
  EXPECT_EQ(TextureName(*g.node(0, 1).texture), name11);
  EXPECT_EQ(TextureName(*g.node(1, 0).texture), name20);
  EXPECT_EQ(g.node(0, 1).flags, 1u);
  EXPECT_EQ(g.pending, 2);
  ASSERT_EQ(g.queue.size(), 2u);
  // Priority at the last column (moved right) and the middle row (1).
  EXPECT_EQ(g.queue[0].rect, Rect(384, 128, 512, 256));
  EXPECT_EQ(g.queue[1].rect, Rect(384, 0, 512, 128));
}

TEST(TextureGrid, BudgetRules) {
  // k tiles in t microseconds against a budget of 100.
  struct Case {
    int budget, k;
    int64_t t;
    int want;
  } cases[] = {
      {100, 100, 33333, 100},                   // rate equal: unchanged
      {100, 100, 50000, 83},                    // rate 66: halfway between
      {100, 100, 100000, 100},                  // rate 33, below half: unchanged
      {100, 100, 16666, 200},                   // faster: the rate
      {100, 50, 1000, 100},                     // a partial pass teaches nothing
      {100, 100, 0, 100},      {5, 5, 1, 500},  // capped
  };
  for (const Case& k : cases) EXPECT_EQ(cTextureGrid::AdaptBudget(k.budget, k.k, k.t), k.want) << k.t;
}

TEST_F(TextureGridGL, FirstFullPassMeasuresTheBudgetOnlyWhenSlow) {
  auto src = rgbPyramid(128 * 4, 128 * 4);
  {
    cTextureGrid g;
    g.clock = &fakeClock;
    g_step = 20000;  // the pass takes 20 ms
    ASSERT_TRUE(g.CacheEntry(src.get(), 0x1C, nullptr));
    EXPECT_EQ(g.Prepare(Rect(0, 0, 4, 4), 0, kUnitScale, kIdentity, 1, 1, false), 0);
    EXPECT_EQ(g.budget, -1);
    g.Reset(0);
    EXPECT_EQ(g.Prepare(Rect(0, 0, 4, 4), 0, kUnitScale, kIdentity, 1, 1, false), 0);
    EXPECT_EQ(g.pending, 0);
  }
  cTextureGrid g;
  g.clock = &fakeClock;
  g_step = 66666;  // 16 tiles in 66.7 ms: 8 per frame
  ASSERT_TRUE(g.CacheEntry(src.get(), 0x1C, nullptr));
  g.Prepare(Rect(0, 0, 4, 4), 0, kUnitScale, kIdentity, 1, 1, false);
  EXPECT_EQ(g.budget, 8);
}

TEST_F(TextureGridGL, GridsShareTheEntryOfTheSameChannels) {
  auto src = rgbPyramid(64, 64);
  const std::size_t before = cTextureGrid::RegistrySize();
  auto a = std::make_unique<cTextureGrid>();
  cTextureGrid b, green, red;
  ASSERT_TRUE(a->CacheEntry(src.get(), 0x1C, nullptr));
  ASSERT_TRUE(b.CacheEntry(src.get(), 0x1C, nullptr));
  EXPECT_EQ(a->entry, b.entry);
  // Different single channels are different entries.
  ASSERT_TRUE(green.CacheEntry(src.get(), 0x8, nullptr));
  ASSERT_TRUE(red.CacheEntry(src.get(), 0x4, nullptr));
  EXPECT_NE(green.entry, red.entry);
  EXPECT_EQ(green.entry->uploadFormat.channels[0].id, 3);
  EXPECT_EQ(red.entry->uploadFormat.channels[0].id, 2);
  EXPECT_EQ(cTextureGrid::RegistrySize(), before + 3);
  a.reset();
  EXPECT_EQ(cTextureGrid::RegistrySize(), before + 3);
  EXPECT_EQ(b.entry->refCount(), 2);
}

}  // namespace
}  // namespace Tavro::GPU
