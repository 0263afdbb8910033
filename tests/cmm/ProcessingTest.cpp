// The pixel-format word against storage formats, the formatters' sample
// arithmetic, the factory's choice, and every static converter against the
// dynamic one.

#include "cmm/BuiltinProfiles.h"
#include "cmm/CMMProcessing.h"
#include "cmm/ManagerCMM.h"
#include "cmm/StaticConverters.h"
#include "storage/CMMInterface.h"
#include "storage/ChannelTraits.h"
#include "tests/cmm/MessageCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

using Tavro::DataStorage::kTypeU16;
using Tavro::DataStorage::kTypeU8;
using namespace Tavro;
using namespace Tavro::CMM;
using Tavro::DataStorage::PixelFormat;

namespace {

// Gives all channels the same type. The entry with id -1 closes the list, as the constructor is
// passed no length.
PixelFormat formatOf(std::initializer_list<int> ids, int type) {
  std::vector<PixelFormat::Entry> e;
  for (int id : ids) e.push_back({id, type});
  e.push_back({-1, 0});
  return PixelFormat(e.data());
}

std::vector<int> idsOf(const PixelFormat& f) {
  std::vector<int> r;
  for (int i = 0; i < f.count; ++i) r.push_back(f.channels[i].id);
  return r;
}

// A transform whose pixel routine copies its input words (two linear RGB
// matrix-shaper profiles make a combined stage without curves or matrix):
// the formatters alone decide the bytes.
struct CopyXForm {
  static cXForm::ptr_t make(uint32_t in, uint32_t out) {
    // Built on first use and kept for the process, because the transforms receive it only as a raw
    // pointer.
    static cProfile::ptr_t linear = [] {
      sxyY white;
      WhitePointFromTemp(white, 6504);
      const sPrimaries srgb{{0.64f, 0.33f, 1.0f}, {0.30f, 0.60f, 1.0f}, {0.15f, 0.06f, 1.0f}};
      sCurve c[3];
      const float g[1] = {1.0f};
      for (auto& k : c) buildParametric(k, 256, 1, g);
      return createRGBProfile(&white, &srgb, c);
    }();
    // Words of other colour spaces drop their colour-space field, which then
    // accepts the RGB profile; their layout stays.
    auto keep = [](uint32_t w) { return Word::colorSpace(w) == Word::kCsRgb ? w : (w & ~0x1F0000u); };
    // Only the colour-space bits can change here: 393369 is 0x60099 and stays as it is, while grey
    // 327817, 0x50089, becomes 0x89, still one 8-bit channel and one extra.
    return cXForm::ptr_t(new cXForm(linear.get(), keep(in), linear.get(), keep(out), 0, 0x40));
  }
};

}  // namespace

// ---- the word and the storage format ---------------------------------------

TEST(PixelFormatWord, WordToFormat) {
  // The type is compared once per channel, so in rows without ids the 0 is never read.
  struct Row {
    uint32_t word;
    std::vector<int> ids;
    int type;
  };
  // In 393369, 0x60099, the bits from 16 up give the colour space, 0x80 one extra, 0x18 three
  // channels and the low 1 one byte per sample. 0x800 moves the extra to the front, 0x400 reverses
  // the whole pixel, and both together (396441) reverse the colours only. A colour space or sample
  // size that is not handled gives no channels; with two extras the colours stay and both extras
  // are dropped.
  const Row rows[] = {
      {393369, {2, 3, 4, 13}, -1},
      {396441, {4, 3, 2, 13}, -1},
      {393369 | 0x800, {13, 2, 3, 4}, -1},
      {393369 | 0x400, {13, 4, 3, 2}, -1},
      {262170, {9, 10, 11}, -2},
      {327816, {1, 13}, -3},
      {524449, {5, 6, 7, 8, 13}, -1},
      {0x70019, {}, 0},
      {0x19, {}, 0},
      {393369 + 128, {2, 3, 4}, -1},
      {0x60018 | 3, {}, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.word);
    const PixelFormat f = DataStorage::pixelFormatFromCMM(r.word);
    EXPECT_EQ(idsOf(f), r.ids);
    for (int i = 0; i < f.count; ++i) EXPECT_EQ(f.channels[i].type, r.type);
  }
  // Bit 0x2000 is refused with a message as well as an empty format, so it is checked apart from
  // the table.
  Tavro::Test::MessageCapture cap;
  EXPECT_EQ(DataStorage::pixelFormatFromCMM(393369 | 0x2000).count, 0);
  EXPECT_TRUE(cap.contains("CMM Flavor in color format not supported\n"));
}

TEST(PixelFormatWord, FormatToWord) {
  struct Row {
    // The arrays behind these lists live as long as rows, because aggregate initialisation extends
    // them; a Row copied elsewhere would not keep them alive.
    std::initializer_list<int> ids;
    int type;
    uint32_t word;
  };
  // Word 0 means that no word describes the format: the second and third colour swapped, an id
  // that is not handled, or type -4. Two extras are kept in this direction, as 2 * 128 = 256.
  const Row rows[] = {
      {{2, 3, 4, 13}, -2, 393370},
      {{4, 3, 2}, -1, 394265},
      {{2, 4, 3}, -1, 0},
      {{12}, -1, 0},
      {{13, 1}, -1, 327817 | 0x800},
      {{1, 13}, -1, 327817},
      {{4, 3, 2, 13}, -1, 396441},
      {{13, 2, 3, 4}, -1, 393369 | 0x800},
      {{13, 4, 3, 2}, -1, 393369 | 0x400},
      {{9, 10, 11}, -3, 262168},
      {{5, 6, 7, 8, 13, 14}, -2, 524322 + 256},
      {{2, 3, 4, 13}, -4, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.word);
    EXPECT_EQ(DataStorage::cmmFromPixelFormat(formatOf(r.ids, r.type)), r.word);
  }
  // A word has a single sample-size field, so one 16-bit channel between two 8-bit ones cannot be
  // expressed and gives 0.
  std::vector<PixelFormat::Entry> mixed = {{2, kTypeU8}, {3, kTypeU16}, {4, kTypeU8}, {-1, 0}};
  Tavro::Test::MessageCapture cap;
  EXPECT_EQ(DataStorage::cmmFromPixelFormat(PixelFormat(mixed.data())), 0u);
  EXPECT_TRUE(cap.contains("Not identical pixel type in Tavro pixel format not supported\n"));
}

TEST(PixelFormatWord, CanonicalWordsRoundTrip) {
  // These are 4 * 2 * 3 = 24 words. A word with two extras could not join them: 393497 turns into
  // the ids 2, 3, 4 and its extras are lost.
  for (uint32_t cs : {4u, 5u, 6u, 8u})
    for (uint32_t e : {0u, 1u})
      for (uint32_t s : {0u, 1u, 2u}) {
        const uint32_t w = Word::canonical(cs, e, s);
        EXPECT_EQ(DataStorage::cmmFromPixelFormat(DataStorage::pixelFormatFromCMM(w)), w) << w;
      }
  for (uint32_t w : {393369u | 0x400u, 393369u | 0x800u, 396441u, 394265u})
    EXPECT_EQ(DataStorage::cmmFromPixelFormat(DataStorage::pixelFormatFromCMM(w)), w) << w;
}

// ---- sample arithmetic -------------------------------------------------------

TEST(Formatters, GeneralSamples) {
  using namespace Detail;
  // One byte step is 257 words, so 255 widens to 65535. On the way back the halfway point is
  // 128.5, yet 129 still gives 0 and 130 is the first word to give 1.
  EXPECT_EQ(SampleArith<kU8>::in(255, 0), 65535);
  EXPECT_EQ(SampleArith<kU8>::out(128, 0), 0);
  EXPECT_EQ(SampleArith<kU8>::out(129, 0), 0);
  EXPECT_EQ(SampleArith<kU8>::out(130, 0), 1);
  EXPECT_EQ(SampleArith<kU8>::out(65535, 0), 255);
  // 0.5 * 65535 = 32767.5 rounds up to 32768. Values outside 0 to 1 are limited and NaN becomes 0,
  // since C++ leaves the direct conversion of NaN or an out-of-range value undefined.
  const std::pair<float, uint16_t> floats[] = {{1.0f, 65535}, {0.5f, 32768}, {0.25f, 16384}, {-0.2f, 0},
                                               {1.3f, 65535}, {1e6f, 65535}, {NAN, 0},       {-1e30f, 0}};
  for (auto [f, w] : floats) EXPECT_EQ(SampleArith<kF32>::in(f, 0), w) << f;
  EXPECT_EQ(SampleArith<kF32>::out(65535, 0), 1.0f);
  EXPECT_FLOAT_EQ(SampleArith<kF32>::out(32768, 0), 0.50000763f);
}

TEST(Formatters, PlaneLabSamples) {
  using namespace Detail;
  // 8-bit: L* 255 <-> 65280, a* 128 <-> 32768, alpha by 257.
  EXPECT_EQ(SampleArith<kLab8>::in(255, 0), 65280);
  EXPECT_EQ(SampleArith<kLab8>::out(65280, 0), 255);
  EXPECT_EQ(SampleArith<kLab8>::in(128, 1), 32768);
  EXPECT_EQ(SampleArith<kLab8>::out(32768, 1), 128);
  // The step is 256 here. 32897 lies just past the middle between 128 * 256 = 32768 and 129 * 256
  // = 33024, so it rounds up.
  EXPECT_EQ(SampleArith<kLab8>::out(32897, 1), 129);
  EXPECT_EQ(SampleArith<kLab8>::in(255, 3), 65535);
  // These words lie above the last byte step. Plain rounding would turn 65535 / 256 into 256,
  // which does not fit in a byte.
  for (uint32_t w = 65280; w <= 65535; ++w) EXPECT_EQ(SampleArith<kLab8>::out(uint16_t(w), 0), 255);
  // 16-bit: the version-4 encoding.
  EXPECT_EQ(SampleArith<kLab16>::in(65535, 0), 65280);
  // 128 is stored as 128 * 257 = 32896 on the outside and as 128 * 256 = 32768 inside. Outwards,
  // word 128 becomes 128 * 257 / 256 = 128.5, which rounds up to 129.
  EXPECT_EQ(SampleArith<kLab16>::in(32896, 1), 32768);
  EXPECT_EQ(SampleArith<kLab16>::out(32768, 1), 32896);
  EXPECT_EQ(SampleArith<kLab16>::out(0, 0), 0);
  EXPECT_EQ(SampleArith<kLab16>::out(128, 0), 129);
  // The outer scale is the finer one, so each word up to 65280 has to survive the trip exactly.
  // ASSERT ends the test at the first miss instead of reporting thousands.
  for (uint32_t w = 0; w <= 65280; ++w)
    ASSERT_EQ(SampleArith<kLab16>::in(SampleArith<kLab16>::out(uint16_t(w), 0), 0), w);
  for (uint32_t w = 65280; w <= 65535; ++w) EXPECT_EQ(SampleArith<kLab16>::out(uint16_t(w), 2), 65535);
  // Float: 1.0 is 65280; overshoots are limited instead of wrapping.
  EXPECT_EQ(SampleArith<kLabF>::in(1.0f, 0), 65280);
  EXPECT_EQ(SampleArith<kLabF>::in(0.5f, 0), 32640);
  EXPECT_EQ(SampleArith<kLabF>::in(-0.001f, 0), 0);
  // 1.004 * 65280 is about 65541, past the largest 16-bit word. Input is limited at 65535, not at
  // 65280, whereas output already limits 65281 to 1.0.
  EXPECT_EQ(SampleArith<kLabF>::in(1.004f, 0), 65535);
  EXPECT_EQ(SampleArith<kLabF>::in(1e20f, 1), 65535);
  EXPECT_EQ(SampleArith<kLabF>::in(NAN, 1), 0);
  EXPECT_EQ(SampleArith<kLabF>::out(65280, 0), 1.0f);
  EXPECT_EQ(SampleArith<kLabF>::out(65281, 0), 1.0f);
}

TEST(Formatters, EngineLabFloat) {
  using namespace Detail;
  // L* spreads 0 to 100 over 0 to 65280 and is limited at both ends, so 120 gives 65280. The other
  // two are (v + 128) * 256: 0 gives 32768, and 130 would give 66048, so it is limited to 65535.
  const std::tuple<float, int, uint16_t> rows[] = {{100.f, 0, 65280}, {120.f, 0, 65280}, {-1.f, 0, 0},
                                                   {0.f, 1, 32768},   {-128.f, 1, 0},    {130.f, 2, 65535}};
  for (auto [f, i, w] : rows) EXPECT_EQ(SampleArith<kEngineLabF>::in(f, i), w) << f;
  EXPECT_FLOAT_EQ(SampleArith<kEngineLabF>::out(65280, 0), 100.0f);
  EXPECT_FLOAT_EQ(SampleArith<kEngineLabF>::out(32768, 1), 0.0f);
  // 65535 / 256 - 128 = 127.99609375: the largest word stays just below 128.
  EXPECT_FLOAT_EQ(SampleArith<kEngineLabF>::out(65535, 1), 127.99609375f);
}

TEST(Formatters, OrderBitsGiveLogicalWords) {
  const uint8_t rgba[] = {10, 20, 30, 40};  // R G B A
  const uint8_t abgr[] = {40, 30, 20, 10}, argb[] = {40, 10, 20, 30}, bgra[] = {30, 20, 10, 40};
  // One pixel in four byte orders has to unpack to the same words in the order R, G, B, A, each
  // byte times 257, so 10 gives 2570. Packing must then restore the row's own order.
  const std::pair<uint32_t, const uint8_t*> rows[] = {
      {393369, rgba}, {393369 | 0x400, abgr}, {393369 | 0x800, argb}, {393369 | 0xC00, bgra}};
  for (auto [w, bytes] : rows) {
    DataStorage::Detail::sInputConv in(w);
    DataStorage::Detail::sOutputConv out(w);
    uint16_t words[16] = {};
    in.unpack(bytes, words, 4);
    EXPECT_EQ(words[0], 2570);
    EXPECT_EQ(words[1], 5140);
    EXPECT_EQ(words[2], 7710);
    EXPECT_EQ(words[3], 10280);
    uint8_t back[4] = {};
    out.pack(words, back, 4);
    EXPECT_EQ(0, std::memcmp(back, bytes, 4)) << w;
  }
  // Grey with alpha first: grey in words 0..2, alpha in 3.
  DataStorage::Detail::sInputConv grey(327817 | 0x800);
  const uint8_t ag[] = {0x12, 0x40};
  uint16_t words[16] = {};
  grey.unpack(ag, words, 2);
  EXPECT_EQ(words[0], 0x4040);
  EXPECT_EQ(words[2], 0x4040);
  EXPECT_EQ(words[3], 0x1212);
}

TEST(Formatters, UnsupportedSampleSizeIsLogged) {
  Tavro::Test::MessageCapture cap;
  DataStorage::Detail::sInputConv in(0x60019 + 2);  // sample size 3
  // An unsupported size leaves the function pointer null, so a caller has to test it before use.
  EXPECT_EQ(in.unpack, nullptr);
  DataStorage::Detail::sOutputConv lab(0x40019 + 2);
  EXPECT_EQ(lab.pack, nullptr);
  // contains() compares whole messages, so the single and the double space tell two log lines
  // apart.
  EXPECT_TRUE(cap.contains("Unsupported bytes size: 3")) << cap.joined();
  EXPECT_TRUE(cap.contains("Unsupported bytes size:  3")) << cap.joined();
}

// ---- converters ---------------------------------------------------------------

TEST(Converters, AlphaAndDisplayOrders) {
  // RGB 8 -> RGBA 16: opaque alpha; RGBA 8 -> RGBA 16 widens alpha by 257.
  {
    auto p = createCMMProcessing(CopyXForm::make(393241, 393370));
    const uint8_t src[3] = {1, 2, 3};
    uint16_t dst[4];
    p->Process(src, dst, 1);
    EXPECT_EQ(dst[3], 65535);
  }
  {
    auto p = createCMMProcessing(CopyXForm::make(393369, 393370));
    const uint8_t src[4] = {1, 2, 3, 0x12};
    uint16_t dst[4];
    p->Process(src, dst, 1);
    EXPECT_EQ(dst[3], 0x1212);
  }
  // BGRA in place keeps its bytes through a copying routine.
  {
    auto xf = CopyXForm::make(396441, 396441);
    auto p = DataStorage::createDisplayProcessing(xf);
    ASSERT_TRUE(p);
    uint8_t px[8] = {10, 20, 30, 40, 1, 2, 3, 4};
    // Source and target are the same buffer, so each pixel must be read in full before its bytes
    // are overwritten. The second pixel also checks the step between pixels.
    p->Process(px, px, 2);
    const uint8_t expect[8] = {10, 20, 30, 40, 1, 2, 3, 4};
    EXPECT_EQ(0, std::memcmp(px, expect, 8));
  }
  // BGR: words R 129, G 130, B 32768 give the bytes 127, 1, 0; three bytes only.
  {
    auto xf = CopyXForm::make(393242, Word::kDisplayBGR);
    auto p = DataStorage::createDisplayProcessing(xf);
    ASSERT_TRUE(p);
    const uint16_t src[3] = {129, 130, 32768};
    uint8_t dst[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    p->Process(src, dst, 1);
    // The last word comes first: 32768 / 257 is just over 127.5 but gives 127, then 130 gives 1
    // and 129 gives 0. The fourth byte would reveal a four-byte store.
    const uint8_t expect[4] = {127, 1, 0, 0xEE};
    EXPECT_EQ(0, std::memcmp(dst, expect, 4));
  }
  // A float source without alpha gives opaque BGRA.
  {
    auto xf = CopyXForm::make(393240, Word::kDisplayBGRA);
    // Constructed directly rather than through the factory, so the dynamic converter is certain to
    // be the one tested.
    cProcessing::ptr_t p(new DataStorage::cDefCMMProcessing(xf));
    const float src[3] = {0, 0, 0};
    uint8_t dst[4];
    p->Process(src, dst, 1);
    EXPECT_EQ(dst[3], 255);
  }
}

TEST(Converters, CountZeroTouchesNothing) {
  auto p = createCMMProcessing(CopyXForm::make(393241, 393241));
  uint8_t dst[3] = {7, 7, 7};
  const uint8_t src[3] = {1, 2, 3};
  p->Process(src, dst, 0);
  // A negative count must behave like zero; taken as an unsigned length it would run far past
  // these three bytes.
  p->Process(src, dst, -5);
  EXPECT_EQ(dst[0], 7);
}

TEST(Converters, FactoryChoice) {
  // A null result counts as not dynamic, because dynamic_cast of a null pointer gives null.
  auto isDynamic = [](const cProcessing::ptr_t& p) {
    return dynamic_cast<DataStorage::cDefCMMProcessing*>(p.get()) != nullptr;
  };
  EXPECT_TRUE(isDynamic(createCMMProcessing(CopyXForm::make(393369, 327688))));  // mixed sizes
  cProfile::ptr_t srgb = createSRGBProfile(), cmyk = createCMYKProfile();
  cXForm::ptr_t toCmyk(new cXForm(srgb.get(), 393369, cmyk.get(), 524321, 0, 0x40));
  // The template arguments repeat the two words of toCmyk, since a static converter is a type of
  // its own for each pair. The temporary smart pointer lives until the end of the full expression,
  // long enough for the cast.
  EXPECT_TRUE(
      (dynamic_cast<DataStorage::tDefCMMProcessing<393369u, 524321u>*>(createCMMProcessing(toCmyk).get()) != nullptr));
  EXPECT_TRUE(isDynamic(createCMMProcessing(CopyXForm::make(393369 | 0x800, 393241))));
  // Two extras: the dynamic converter, with the right stride.
  auto two = createCMMProcessing(CopyXForm::make(393241 + 256, 393241));
  EXPECT_TRUE(isDynamic(two));
  const uint8_t src[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  uint8_t dst[6];
  two->Process(src, dst, 2);
  // Three colours and two extras make a source step of 5 bytes, so the second pixel starts at
  // value 6. A step of 3 or 4 would put 4 or 5 in the fourth byte.
  const uint8_t expect[6] = {1, 2, 3, 6, 7, 8};
  EXPECT_EQ(0, std::memcmp(dst, expect, 6));

  Tavro::Test::MessageCapture cap;
  // A refusal is a null pointer plus a message. A default-constructed cXForm fails as a transform,
  // while bit 0x1000 below is refused for its pixel format.
  EXPECT_FALSE(createCMMProcessing(cXForm::ptr_t(new cXForm)));
  EXPECT_TRUE(cap.contains("XForm not valid\n"));
  EXPECT_FALSE(createCMMProcessing(CopyXForm::make(393241 | 0x1000, 393241)));
  EXPECT_TRUE(cap.contains("Pixel format not supported\n"));
}

namespace {

std::vector<std::pair<uint32_t, uint32_t>> staticPairs() {
  using namespace DataStorage::Detail;
  // Integer words are paired with integer words and float words with float words, both ways round.
  // The last two loops add the display targets, with the source list chosen by whether the target
  // carries alpha.
  std::vector<std::pair<uint32_t, uint32_t>> r;
  for (uint32_t s : tIntegerWords::words)
    for (uint32_t d : tIntegerWords::words) r.emplace_back(s, d);
  for (uint32_t s : tFloatWords::words)
    for (uint32_t d : tFloatWords::words) r.emplace_back(s, d);
  for (uint32_t s : tAlphaWords::words) r.emplace_back(s, Word::kDisplayBGRA);
  for (uint32_t s : tOpaqueWords::words) r.emplace_back(s, Word::kDisplayBGR);
  return r;
}

cProfile::ptr_t profileFor(uint32_t cs) {
  // The first call builds all four profiles and later test cases reuse them. A colour space
  // without a case of its own gets the RGB profile.
  static cProfile::ptr_t rgb = createSRGBProfile();
  static cProfile::ptr_t lab = [] {
    const sxyY w = xyzToXyY(kD50);
    return createLabProfile(&w);
  }();
  static cProfile::ptr_t grey = [] {
    const sxyY w = xyzToXyY(kD50);
    sCurve c;
    const float g[1] = {2.2f};
    buildParametric(c, 256, 1, g);
    return createGrayProfile(&w, &c);
  }();
  static cProfile::ptr_t cmyk = createCMYKProfile();
  switch (cs) {
  case Word::kCsLab: return lab;
  case Word::kCsGray: return grey;
  case Word::kCsCmyk: return cmyk;
  default: return rgb;
  }
}

class StaticVsDynamic : public ::testing::TestWithParam<std::pair<uint32_t, uint32_t>> {};

}  // namespace

TEST(StaticConverters, ThereAre345) {
  // Growing a list of n words by one adds 2n + 1 pairs, so this number has to follow any change to
  // the word lists.
  EXPECT_EQ(staticPairs().size(), 345u);
}

TEST_P(StaticVsDynamic, SameBytes) {
  const auto [src, dst] = GetParam();
  cProfile::ptr_t in = profileFor(Word::colorSpace(src)), out = profileFor(Word::colorSpace(dst));
  ASSERT_TRUE(in && out);
  cXForm::ptr_t xf(new cXForm(in.get(), src, out.get(), dst, 0, 0x40));
  ASSERT_TRUE(xf->isValid());
  cProcessing::ptr_t stat(DataStorage::createStaticProcessing(src, dst, xf));
  ASSERT_TRUE(stat);
  cProcessing::ptr_t dyn(new DataStorage::cDefCMMProcessing(xf));
  constexpr int n = 97;
  const size_t inBytes = Word::pixelBytes(src) * n, outBytes = Word::pixelBytes(dst) * n;
  std::vector<uint8_t> s(inBytes);
  // Seeding from the pair gives a failing case the same input when it is run again.
  std::mt19937 rng(src * 31 + dst);
  if (Word::sampleSize(src) == 0) {
    // The range reaches a tenth beyond 0 and 1, and samples 0, 37, 74 and so on are NaN, so both
    // converters have to limit unusual input alike.
    std::uniform_real_distribution<float> d(-0.1f, 1.1f);
    for (size_t i = 0; i < inBytes / 4; ++i) {
      const float f = i % 37 == 0 ? NAN : d(rng);
      std::memcpy(&s[i * 4], &f, 4);
    }
  } else {
    for (auto& b : s) b = uint8_t(rng());
  }
  // Odd offsets: neither side may rely on alignment.
  std::vector<uint8_t> a(outBytes + 1, 0xCD), b(outBytes + 1, 0xCD);
  // Both results start at index 1 of buffers filled with 0xCD, and the comparison covers the whole
  // buffer, so a write to byte 0 by one converter shows up too.
  stat->Process(s.data(), a.data() + 1, n);
  dyn->Process(s.data(), b.data() + 1, n);
  EXPECT_EQ(a, b);
}

INSTANTIATE_TEST_SUITE_P(AllPairs, StaticVsDynamic, ::testing::ValuesIn(staticPairs()),
                         [](const ::testing::TestParamInfo<std::pair<uint32_t, uint32_t>>& i) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names and requires them to be unique, so a pair listed twice would
                           // stop the run.
                           return std::to_string(i.param.first) + "_" + std::to_string(i.param.second);
                         });

TEST(Converters, ExtraChannelRules) {
  // Two extras in, one out: the first is copied, the second dropped.
  auto p = createCMMProcessing(CopyXForm::make(393241 + 256, 393369));
  const uint8_t src[5] = {1, 2, 3, 40, 50};
  uint8_t dst[4];
  p->Process(src, dst, 1);
  const uint8_t expect[4] = {1, 2, 3, 40};
  EXPECT_EQ(0, std::memcmp(dst, expect, 4));
  // A Lab 8-bit source without alpha into float Lab with alpha: opaque.
  cProfile::ptr_t l = [] {
    const sxyY w = xyzToXyY(kD50);
    return createLabProfile(&w);
  }();
  // 262169 is 0x40019, three 8-bit channels; 262296 is 0x40098, where sample size 0 means float
  // and 0x80 adds the alpha.
  cXForm::ptr_t xf(new cXForm(l.get(), 262169, l.get(), 262296, 1, 0x40));
  auto q = createCMMProcessing(xf);
  const uint8_t lab[3] = {255, 128, 128};
  float out[4];
  q->Process(lab, out, 1);
  EXPECT_EQ(out[3], 1.0f);
  // L* byte 255 enters as 65280, which is 1.0 in float; the tolerance leaves room for rounding in
  // the transform between them.
  EXPECT_NEAR(out[0], 1.0f, 0.01f);
}
