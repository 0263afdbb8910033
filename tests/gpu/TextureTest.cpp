// Upload buffers, pixel conversions for the card, one-colour sharing and
// texture set-up, in memory and on the software renderer.
#include "CurrentGLTest.h"

#include "gpu/GPUCaps.h"
#include "gpu/MonotoneCache.h"
#include "gpu/ScratchHeap.h"
#include "gpu/Texture.h"
#include "gpu/TextureData.h"
#include "gpu/TextureFormat.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <GL/gl.h>

namespace Tavro::GPU {
namespace {

// One row of the slot table: sizes and inUse give the four slots before the call, chosen is the
// index Allocate must pick for request bytes, and after lists the slot sizes expected once it
// returns.
struct HeapCase {
  const char* name;
  uint64_t sizes[4];  // 0: no buffer
  bool inUse[4];
  uint64_t request;
  int chosen;
  uint64_t after[4];
};

// In the third row no free buffer holds 200 bytes and no slot is empty. The free sizes are 40, 10
// and 30, so slot 2 with 10 is replaced and grows to 200, while slot 1 is passed over because it
// is in use.
const HeapCase kHeapCases[] = {
    {"a big enough free buffer is reused", {100, 50, 10, 0}, {false, true, false, false}, 60, 0, {100, 50, 10, 0}},
    {"the empty slot ends the scan", {100, 50, 10, 0}, {false, true, false, false}, 200, 3, {100, 50, 10, 200}},
    {"the smallest free buffer is replaced", {40, 50, 10, 30}, {false, true, false, false}, 200, 2, {40, 50, 200, 30}},
    {"equal sizes take the earliest", {20, 20, 50, 20}, {false, false, true, false}, 100, 0, {100, 20, 50, 20}},
};

// Each row presets a fresh heap, allocates once and then frees. The sizes are compared for all
// four slots, so a row also fails if a slot other than the chosen one was changed.
TEST(ScratchHeap, SlotChoiceTable) {
  for (const HeapCase& k : kHeapCases) {
    SCOPED_TRACE(k.name);
    ScratchHeap heap;
    for (int i = 0; i < 4; ++i) heap.Preset(i, k.sizes[i], k.inUse[i]);
    uint8_t* p = heap.Allocate(k.request);
    EXPECT_EQ(p, heap.slot(k.chosen).buffer);
    EXPECT_TRUE(heap.slot(k.chosen).inUse);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(heap.slot(i).size, k.after[i]) << i;
    heap.Free(p);
    EXPECT_FALSE(heap.slot(k.chosen).inUse);
    EXPECT_EQ(heap.slot(k.chosen).buffer, p);  // kept for reuse
  }
}

// The second request is smaller than the first, so getting the same pointer back shows that a free
// buffer need only be big enough, not an exact fit.
TEST(ScratchHeap, ReleasedBuffersAreReused) {
  ScratchHeap heap;
  uint8_t* a = heap.Allocate(64);
  heap.Free(a);
  EXPECT_EQ(heap.Allocate(32), a);
}

// Both failures end the process, so each statement runs in a child. The threadsafe style starts
// that child by running the test program again instead of continuing from a plain fork.
TEST(ScratchHeapDeathTest, FullHeapAndForeignPointerAreFatal) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  // The heap has four slots and nothing is freed here, so the fifth Allocate finds no slot to
  // reuse or replace.
  EXPECT_DEATH(
      {
        ScratchHeap heap;
        for (int i = 0; i < 5; ++i) heap.Allocate(8);
      },
      "Heap is full");
  EXPECT_DEATH(
      {
        ScratchHeap heap;
        int x = 0;
        heap.Free(&x);
      },
      "Invalid heap pointer");
}

// Converts a single row. The output is sized for the destination format without padding, so its
// total size also serves as the stride: two pixels of format 7 give 8 bytes.
std::vector<uint8_t> convert(uint32_t src, uint32_t dst, const std::vector<uint8_t>& in, int width) {
  std::vector<uint8_t> out(size_t(width) * TextureFormatBytes(dst));
  ConvertTextureData(out.data(), dst, int(out.size()), in.data(), width, 1, src);
  return out;
}

// The rows show how absent channels are filled: format 0 carries only alpha and becomes white with
// that alpha, format 1 repeats its value over the colours with alpha 255, and 6 to 7 overwrites
// the fourth byte with 255 whatever it held (0 and 17 here).
TEST(ScratchHeap, ConvertTextureDataTable) {
  struct Case {
    uint32_t src, dst;
    std::vector<uint8_t> in, out;
  } cases[] = {
      {0, 7, {0, 77}, {255, 255, 255, 0, 255, 255, 255, 77}},
      {1, 7, {9, 200}, {9, 9, 9, 255, 200, 200, 200, 255}},
      {2, 7, {9, 40, 200, 0}, {9, 9, 9, 40, 200, 200, 200, 0}},
      {6, 7, {1, 2, 3, 0, 4, 5, 6, 17}, {1, 2, 3, 255, 4, 5, 6, 255}},
      {1, 2, {9, 200}, {9, 255, 200, 255}},
      {0, 2, {0, 77}, {255, 0, 255, 77}},
  };
  for (const Case& k : cases) EXPECT_EQ(convert(k.src, k.dst, k.in, 2), k.out) << k.src << "->" << k.dst;
  // 6 to 7 in place.
  std::vector<uint8_t> same = {1, 2, 3, 0};
  ConvertTextureData(same.data(), 7, 4, same.data(), 1, 1, 6);
  EXPECT_EQ(same, (std::vector<uint8_t>{1, 2, 3, 255}));
  // Rows land at the destination stride.
  std::vector<uint8_t> out(2 * 6, 0xEE);
  const uint8_t in[2] = {10, 20};
  // Two rows of one pixel, 2 bytes each, go out at a stride of 6. The four bytes after each pixel
  // must keep their 0xEE filler, so the converter may not write into the padding.
  ConvertTextureData(out.data(), 2, 6, in, 1, 2, 1);
  EXPECT_EQ(out, (std::vector<uint8_t>{10, 255, 0xEE, 0xEE, 0xEE, 0xEE, 20, 255, 0xEE, 0xEE, 0xEE, 0xEE}));
}

TEST(ScratchHeapDeathTest, UnsupportedConversionIsFatal) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  uint8_t b[8] = {};
  EXPECT_DEATH(ConvertTextureData(b, 7, 8, b, 1, 1, 3), "source: 3, destination: 7");
}

// Adding half the divisor before the shift does the rounding: the first case averages 2.5 and
// gives 3, and the pair 20 and 25 averages 22.5 and gives 23.
TEST(ScratchHeap, BuildMipLevelRoundsHalvesUp) {
  // 2x2 of format 1: (1 + 2 + 3 + 4 + 2) >> 2 = 3.
  const uint8_t a[4] = {1, 2, 3, 4};
  uint8_t d[1] = {};
  BuildMipLevel(d, 1, a, 2, 2, 1);
  EXPECT_EQ(d[0], 3);
  // Width 1: (p0 + p1 + 1) >> 1 per column pair; height 1 likewise.
  const uint8_t col[4] = {10, 11, 20, 25};
  uint8_t dc[2] = {};
  BuildMipLevel(dc, 1, col, 1, 4, 1);
  EXPECT_EQ(dc[0], 11);
  EXPECT_EQ(dc[1], 23);
  BuildMipLevel(dc, 2, col, 4, 1, 1);
  EXPECT_EQ(dc[0], 11);
  EXPECT_EQ(dc[1], 23);
  // Format 2 works per byte component.
  const uint8_t la[8] = {0, 255, 1, 255, 2, 0, 3, 1};
  uint8_t dla[2] = {};
  BuildMipLevel(dla, 2, la, 2, 2, 2);
  EXPECT_EQ(dla[0], (0 + 1 + 2 + 3 + 2) >> 2);
  // The alpha sum is 513 with the rounding term, which does not fit in a byte, and gives 128.
  // Summing in 8 bits would fail here.
  EXPECT_EQ(dla[1], (255 + 255 + 0 + 1 + 2) >> 2);
  uint8_t untouched = 0x5A;
  // An unknown format number is not fatal here, unlike in ConvertTextureData: the destination is
  // simply left alone.
  BuildMipLevel(&untouched, 1, a, 2, 2, 9);
  EXPECT_EQ(untouched, 0x5A);
}

// The result is 1 for one visible colour, 0 for differing pixels, -1 for one fully clear colour
// and -2 for clear pixels whose hidden colours differ. The key is laid out as alpha, red, green,
// blue from the top byte, so the BGRA bytes 30, 20, 10, 255 give 0xFF0A141E.
TEST(ScratchHeap, TestUniformTable) {
  struct Case {
    const char* name;
    uint32_t format;
    std::vector<uint8_t> data;  // two pixels
    int result;
    uint32_t key;
  } cases[] = {
      {"alpha opaque", 0, {7, 7}, 1, 0x07000000},
      {"alpha zero", 0, {0, 0}, -1, 0},
      {"alpha differs", 0, {0, 1}, 0, 0},
      {"luminance", 1, {9, 9}, 1, 0xFF090909},
      {"luminance-alpha", 2, {9, 40, 9, 40}, 1, 0x28090909},
      {"luminance-alpha clear", 2, {9, 0, 9, 0}, -1, 0x00090909},
      {"luminance-alpha clear mixed", 2, {9, 0, 8, 0}, -2, 0x00090909},
      {"luminance-alpha partly clear", 2, {9, 0, 9, 1}, 0, 0},
      {"BGRA one colour", 7, {30, 20, 10, 255, 30, 20, 10, 255}, 1, 0xFF0A141E},
      {"BGRA clear", 7, {1, 2, 3, 0, 1, 2, 3, 0}, -1, 0x00030201},
      {"BGRA clear mixed", 7, {1, 2, 3, 0, 4, 5, 6, 0}, -2, 0x00FFFFFF},
      {"BGRA differs", 7, {1, 2, 3, 9, 1, 2, 4, 9}, 0, 0},
      {"5-6-5 never", 3, {1, 2, 1, 2}, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    uint32_t key = 0;
    EXPECT_EQ(TestUniform(key, k.data.data(), 2, 1, k.format), k.result);
    // With result 0 there is no shared colour, so the key column of those rows is only filler and
    // is not compared.
    if (k.result) {
      EXPECT_EQ(key, k.key);
    }
  }
}

// Texture work on a real context.
class TextureGL : public Tavro::Test::CurrentGLTest {
protected:
  MonotoneCache& cache() { return win.widget()->Context()->monotoneCache; }

  // Commits a whole texture of one 32-bit pixel value with the uniform test.
  void fillUniform(sTexture& t, uint32_t format, uint32_t value) {
    sTextureLock lock;
    ASSERT_TRUE(LockTexture(t, lock, true));
    // Rows are addressed by lock.stride rather than by width, and each pixel takes the low bytes
    // of value, so format 0 receives just the lowest byte.
    for (int y = 0; y < lock.rows; ++y)
      for (int x = 0; x < t.width; ++x)
        std::memcpy(lock.buffer + size_t(y) * lock.stride + x * TextureFormatBytes(format), &value,
                    size_t(TextureFormatBytes(format)));
    CreateTexture(t, lock);
  }
};

TEST_F(TextureGL, SetupRoundsDownToPowersOfTwo) {
  sTexture t;
  SetupTexture(t, 300, 200, 7, kWrapClamp, true, 2, 1);
  EXPECT_EQ(t.width, 256);
  EXPECT_EQ(t.height, 128);
  // The larger side decides the count: 256 halves down to 1 in eight steps, which makes nine
  // levels.
  EXPECT_EQ(t.levels, 9);
  SetupTexture(t, 300, 200, 7, kWrapClamp, false, 2, 1);
  EXPECT_EQ(t.levels, 1);
  // A height of 0 has no power of two below it and is raised to 1.
  SetupTexture(t, 1, 0, 7, kWrapClamp, false, 0, 0);
  EXPECT_EQ(t.width, 1);
  EXPECT_EQ(t.height, 1);
}

TEST_F(TextureGL, OneColourTilesShareOneName) {
  sTexture a, b, c;
  for (sTexture* t : {&a, &b, &c}) SetupTexture(*t, 128, 128, 7, kWrapClamp, false, 0, 0);
  fillUniform(a, 7, 0xFF1E140A);
  fillUniform(b, 7, 0xFF1E140A);
  // This differs from the other two by one in the lowest byte, so three tiles leave two entries in
  // the cache.
  fillUniform(c, 7, 0xFF1E140B);
  EXPECT_TRUE(HasTextureName(a));
  EXPECT_EQ(TextureName(a), TextureName(b));
  EXPECT_NE(TextureName(a), TextureName(c));
  EXPECT_EQ(a.uniform, 1);
  EXPECT_EQ(cache().Size(), 2u);
  // A shared name is never written in place: the next lock starts afresh.
  const uint32_t shared = TextureName(b);
  sTextureLock lock;
  ASSERT_TRUE(LockTexture(b, lock, false));
  std::memset(lock.buffer, 0x40, size_t(lock.rows) * lock.stride);
  CreateTexture(b, lock);
  EXPECT_NE(TextureName(b), shared);
  EXPECT_EQ(TextureName(a), shared);
  for (sTexture* t : {&a, &b, &c}) DestroyTexture(*t);
}

TEST_F(TextureGL, ClearTileWithMixedColoursSharesTheWhiteKey) {
  sTexture t;
  SetupTexture(t, 2, 2, 7, kWrapClamp, false, 0, 0);
  sTextureLock lock;
  ASSERT_TRUE(LockTexture(t, lock, true));
  // All four alphas are 0 but two hidden colours occur, which is the -2 case of TestUniform.
  const uint32_t px[4] = {0x00010203, 0x00040506, 0x00010203, 0x00010203};
  std::memcpy(lock.buffer, px, sizeof px);
  CreateTexture(t, lock);
  EXPECT_EQ(t.uniform, -2);
  EXPECT_EQ(cache().Size(), 1u);
  DestroyTexture(t);
}

TEST_F(TextureGL, AlphaTileConvertedToWhiteIsNotSharedWithABlackTile) {
  // Format 0 of alpha 255 and format 7 of opaque black both key 0xFF000000;
  // on this card format 0 stays format 0, so force the 7 path for both by
  // comparing a format-7 black tile with a format-0 tile converted to 7.
  GPUCaps* caps = win.widget()->Caps();
  const bool saved = caps->formatSupported[0];
  const bool saved2 = caps->formatSupported[2];
  caps->formatSupported[0] = caps->formatSupported[2] = false;
  sTexture black, alpha;
  SetupTexture(black, 4, 4, 7, kWrapClamp, false, 0, 0);
  SetupTexture(alpha, 4, 4, 0, kWrapClamp, false, 0, 0);
  fillUniform(black, 7, 0xFF000000);
  fillUniform(alpha, 0, 0xFF);
  // The flags belong to the window's caps, so they are put back before the checks. A failed ASSERT
  // inside fillUniform returns only from that helper, so this point is still reached.
  caps->formatSupported[0] = saved;
  caps->formatSupported[2] = saved2;
  EXPECT_NE(TextureName(black), TextureName(alpha));
  // Two entries for one key value show that the colour key alone does not identify an entry;
  // otherwise the white tile would be drawn with the black texture.
  EXPECT_EQ(cache().Size(), 2u);
  DestroyTexture(black);
  DestroyTexture(alpha);
}

TEST_F(TextureGL, UpdateRectangleMustLieInside) {
  sTexture t;
  SetupTexture(t, 8, 8, 7, kWrapClamp, false, 0, 0);
  sTextureLock lock;
  Tavro::Test::LogCapture log;
  const sTextureRect whole{0, 0, 8, 8};
  // An update needs a texture that was already created, so this call fails even though the
  // rectangle fits.
  EXPECT_FALSE(UpdateTexture(t, lock, &whole, false));
  ASSERT_TRUE(LockTexture(t, lock, false));
  std::memset(lock.buffer, 0x80, size_t(lock.rows) * lock.stride);
  CreateTexture(t, lock);
  const sTextureRect past{0, 0, 9, 8};
  EXPECT_FALSE(UpdateTexture(t, lock, &past, true));
  EXPECT_EQ(log.texts(QtCriticalMsg, "lib.dv"),
            (QStringList{"Updated texture don't created\n", "Invalid locked rectange\n"}));
  // The last two numbers are the exclusive right and bottom edges, so this covers 2 x 2 pixels:
  // two rows with a stride of 2 * 4 = 8 bytes, 16 in all.
  const sTextureRect part{2, 2, 4, 4};
  ASSERT_TRUE(UpdateTexture(t, lock, &part, true));
  EXPECT_EQ(lock.mode, 0);  // only a whole-texture update is tested
  EXPECT_EQ(lock.rows, 2);
  EXPECT_EQ(lock.stride, 8);
  std::memset(lock.buffer, 0x10, 16);
  CreateTexture(t, lock);
  ASSERT_TRUE(UpdateTexture(t, lock, &whole, true));
  EXPECT_EQ(lock.mode, 1);
  // This lock is never passed to CreateTexture, so its buffer is handed back by hand; otherwise it
  // would keep one of the shared heap's four slots in use.
  ScratchHeap::instance().Free(lock.buffer);
  // Read back through GL: the sub-rectangle landed in place.
  std::vector<uint32_t> px(64);
  BindTexture(t);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, px.data());
  EXPECT_EQ(px[0], 0x80808080u);
  EXPECT_EQ(px[2 * 8 + 2], 0x10101010u);
  EXPECT_EQ(px[3 * 8 + 3], 0x10101010u);
  // Pixel (4, 4) is the first one past the rectangle's corner and must still hold the old value.
  EXPECT_EQ(px[4 * 8 + 4], 0x80808080u);
  DestroyTexture(t);
}

TEST_F(TextureGL, Format6GoesUpOpaque) {
  sTexture t;
  SetupTexture(t, 2, 1, 6, kWrapClamp, false, 0, 0);
  sTextureLock lock;
  ASSERT_TRUE(LockTexture(t, lock, false));
  EXPECT_EQ(lock.uploadFormat, 7u);
  // The top bytes 0x00 and 0x12 are unused in format 6 and must both come back as 0xFF.
  const uint32_t px[2] = {0x00112233, 0x12445566};
  std::memcpy(lock.buffer, px, sizeof px);
  CreateTexture(t, lock);
  uint32_t out[2] = {};
  BindTexture(t);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out);
  EXPECT_EQ(out[0], 0xFF112233u);
  EXPECT_EQ(out[1], 0xFF445566u);
  DestroyTexture(t);
}

TEST_F(TextureGL, CheckerAndStripePatterns) {
  sTexture c, s;
  MakeCheckerTexture(c, 10, QColor(255, 0, 0), QColor(0, 0, 255));
  MakeStripeTexture(s, 4, QColor(0, 255, 0), QColor(0, 0, 0));
  std::vector<uint32_t> px(256 * 256);
  BindTexture(c);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, px.data());
  // Cells of 8: the origin cell has colour b.
  EXPECT_EQ(px[0], 0xFF0000FFu);
  EXPECT_EQ(px[8], 0xFFFF0000u);
  EXPECT_EQ(px[8 * 256], 0xFFFF0000u);
  EXPECT_EQ(px[8 * 256 + 8], 0xFF0000FFu);
  BindTexture(s);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, px.data());
  // For x = 0 and 3 the values 255 and 252 have bit 4 set, giving the second colour; for 4 and 7
  // the values 251 and 248 do not, giving the first.
  for (int x : {0, 3, 4, 7}) EXPECT_EQ(px[x], ((255 - x) & 4) == 0 ? 0xFF00FF00u : 0xFF000000u) << x;
  DestroyTexture(c);
  DestroyTexture(s);
}

}  // namespace
}  // namespace Tavro::GPU
