#include "storage/InterleavedExchange.h"

#include "storage/PixelPacking.h"
#include "tests/storage/CMMTestDouble.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace Tavro::DataStorage;
using Rect = Tavro::Detail::RectT<int>;
using Tavro::Test::InvertingProcessing;
using Tavro::Test::cmmWord;

namespace {

template <class T>
T at(const DataChannel& c, int x, int y) {
  DataChannel::TileReadOnly r(c, uint32_t((y >> 6) * int(c.tilesAcross()) + (x >> 6)));
  return r.as<T>()[(x & 63) + 64 * (y & 63)];
}

template <class T>
void put(DataChannel& c, int x, int y, T v) {
  DataChannel::TileReadWrite w(c, uint32_t((y >> 6) * int(c.tilesAcross()) + (x >> 6)));
  w.as<T>()[(x & 63) + 64 * (y & 63)] = v;
}

TEST(PixelPacking, PackRgbRunAndMixedFormats) {
  PixelPlane p(0x1C, -1, 64, 64);
  for (int id : {2, 3, 4}) {
    put<uint8_t>(*p.writableChannel(id), 0, 1, uint8_t(id * 10));      // element 64
    put<uint8_t>(*p.writableChannel(id), 1, 1, uint8_t(id * 10 + 1));  // element 65
  }
  DataChannel::TileReadOnly cursors[3] = {DataChannel::TileReadOnly(p.channel(2), 0),
                                          DataChannel::TileReadOnly(p.channel(3), 0),
                                          DataChannel::TileReadOnly(p.channel(4), 0)};
  uint8_t out[8] = {0, 0, 0, 0, 0, 0, 0xEE, 0xEE};
  Detail::packPixels(out, cursors, PixelFormat(0x1C, -1), 64, 2);
  const uint8_t want[8] = {20, 30, 40, 21, 31, 41, 0xEE, 0xEE};
  EXPECT_EQ(std::vector<uint8_t>(out, out + 8), std::vector<uint8_t>(want, want + 8));
  PixelFormat::Entry mixed[] = {{2, -1}, {3, -2}, {-1, 0}};
  uint8_t none[4] = {9, 9, 9, 9};
  Detail::packPixels(none, cursors, PixelFormat(mixed), 64, 1);
  EXPECT_EQ(none[0], 9);
  // And back.
  PixelPlane q(0x1C, -1, 64, 64);
  DataChannel::TileReadWrite w[3];
  ASSERT_TRUE(Detail::openWriteCursors(w, q, PixelFormat(0x1C, -1), 0, 0));
  Detail::unpackPixels(w, out, PixelFormat(0x1C, -1), 64, 2);
  for (auto& c : w) c.release();
  EXPECT_EQ(at<uint8_t>(*q.channel(3), 1, 1), 31);
}

TEST(PixelPacking, OpenWriteCursorsMakesSharedChannelPrivate) {
  PixelPlane a(0x1C, -1, 64, 64);
  PixelPlane b(a);
  DataChannel* before = b.channel(2);
  DataChannel::TileReadWrite w[3];
  Detail::openWriteCursors(w, b, PixelFormat(0x10, -1), 0, 0);
  static_cast<uint8_t*>(w[0].data())[0] = 77;
  w[0].release();
  EXPECT_EQ(b.channel(2), before);  // only blue was asked for
  EXPECT_NE(b.channel(4), a.channel(4));
  EXPECT_EQ(at<uint8_t>(*b.channel(4), 0, 0), 77);
  EXPECT_EQ(at<uint8_t>(*a.channel(4), 0, 0), 0);
  PixelPlane grey(0x2, -1, 64, 64);
  EXPECT_FALSE(Detail::openWriteCursors(w, grey, PixelFormat(0x1C, -1), 0, 0));
  EXPECT_EQ(w[0].data(), nullptr);
}

TEST(PixelPacking, PlaneConversionOnlyWhenSpacesDiffer) {
  Tavro::CMM::ProfilePtr other = Tavro::Test::profileOf(Tavro::CMM::kSigRgb);
  PixelPlane a(0x201C, -1, 8, 8), b(0x1C, -2, 8, 8), c(0x1C, -1, 8, 8, other);
  EXPECT_FALSE(Detail::makePlaneConversion(a, b));  // same model, no profiles
  auto x = Detail::makePlaneConversion(a, c);
  ASSERT_TRUE(x);
  EXPECT_EQ(x->inputFormat(), cmmWord(6, 3, 0, 1));
  EXPECT_FALSE(a.profile());  // the planes are not changed
}

TEST(InterleavedExchange, BytesPerPixelOfWords) {
  EXPECT_EQ(bytesPerPixelOfWord(393241), 3);
  EXPECT_EQ(bytesPerPixelOfWord(393369), 4);
  EXPECT_EQ(bytesPerPixelOfWord(cmmWord(6, 3, 1, 0)), 16);
}

TEST(InterleavedExchange, MissingAlphaReadsOpaque) {
  PixelPlane p(0x1C, -1, 70, 70);
  uint8_t v = 9;
  p.writableChannel(3)->fill(Rect(0, 0, 70, 70), &v);
  std::vector<uint8_t> mem(70 * 70 * 4, 0);
  tGetData(p, Rect(0, 0, 70, 70), mem.data(), 0, PixelFormat::qimageFormat());
  for (size_t i = 0; i < mem.size(); i += 4) {
    ASSERT_EQ(mem[i + 1], 9);
    ASSERT_EQ(mem[i + 3], 255);
  }
}

TEST(InterleavedExchange, RectangleBeyondPlaneKeepsLayout) {
  PixelPlane p(0x2, -1, 100, 100);
  put<uint8_t>(*p.writableChannel(1), 0, 0, 42);
  put<uint8_t>(*p.writableChannel(1), 63, 63, 43);
  const PixelFormat f(0x2002, -1);
  std::vector<uint8_t> mem(64 * 64 * 2, 0xAA);
  tGetData(p, Rect(-10, -10, 54, 54), mem.data(), 0, f);
  const size_t stride = 64 * 2;
  EXPECT_EQ(mem[10 * stride + 10 * 2], 42);
  EXPECT_EQ(mem[10 * stride + 10 * 2 + 1], 255);
  EXPECT_EQ(mem[9 * stride + 10 * 2], 0xAA);
  EXPECT_EQ(mem[10 * stride + 9 * 2], 0xAA);
  EXPECT_EQ(mem[63 * stride + 63 * 2], 0);
}

TEST(InterleavedExchange, UniformTilesConvertOneValue) {
  PixelPlane p(0x2, -2, 64, 64);
  const uint16_t full = 65535;
  p.writableChannel(1)->fill(Rect(0, 0, 64, 64), &full);
  std::vector<uint8_t> m8(64 * 64);
  tGetData(p, Rect(0, 0, 64, 64), m8.data(), 0, PixelFormat(0x2, -1));
  EXPECT_EQ(m8[100], 255);
  PixelPlane q(0x2, -1, 64, 64);
  const uint8_t f8 = 255;
  q.writableChannel(1)->fill(Rect(0, 0, 64, 64), &f8);
  std::vector<float> mf(64 * 64);
  tGetData(q, Rect(0, 0, 64, 64), mf.data(), 0, PixelFormat(0x2, -3));
  EXPECT_EQ(mf[5], 1.0f);
}

TEST(InterleavedExchange, SetDataCopiesOnWriteAndCompactsZeroTiles) {
  PixelPlane a(0x2, -1, 128, 64);
  put<uint8_t>(*a.writableChannel(1), 5, 5, 7);
  PixelPlane b(a);
  std::vector<uint8_t> zeros(128 * 64, 0);
  tSetData(b, Rect(0, 0, 128, 64), zeros.data(), 0, PixelFormat(0x2, -1));
  EXPECT_EQ(at<uint8_t>(*a.channel(1), 5, 5), 7);
  EXPECT_EQ(at<uint8_t>(*b.channel(1), 5, 5), 0);
  DataChannel fresh(64, 64, -1);
  EXPECT_EQ(b.channel(1)->tileIdentity(0), fresh.tileIdentity(0));
  EXPECT_EQ(b.channel(1)->tileIdentity(1), fresh.tileIdentity(0));
}

TEST(InterleavedExchange, SetDataSkipsMissingChannelsAndPlaceholders) {
  PixelPlane p(0x2, -1, 8, 8);
  PixelFormat::Entry f[] = {{1, -1}, {0, -1}, {13, -1}, {-1, 0}};
  std::vector<uint8_t> mem(8 * 8 * 3);
  for (size_t i = 0; i < mem.size(); ++i) mem[i] = uint8_t(i);
  tSetData(p, Rect(0, 0, 8, 8), mem.data(), 0, PixelFormat(f));
  EXPECT_FALSE(p.hasChannel(13));
  EXPECT_EQ(at<uint8_t>(*p.channel(1), 1, 0), 3);
  std::vector<uint8_t> back(8 * 8 * 3, 0xCC);
  tGetData(p, Rect(0, 0, 8, 8), back.data(), 0, PixelFormat(f));
  EXPECT_EQ(back[3], 3);
  EXPECT_EQ(back[4], 0xCC);  // placeholder untouched
  EXPECT_EQ(back[5], 255);   // missing alpha reads opaque
}

TEST(InterleavedExchange, RoundTripAcrossTypesAndTiles) {
  std::mt19937 rng(3);
  PixelPlane p(0x201C, -2, 150, 90);
  PixelFormat::Entry f[] = {{4, -2}, {2, -2}, {13, -2}, {3, -2}, {-1, 0}};
  const PixelFormat fmt(f);
  const Rect r(7, 3, 140, 88);
  std::vector<uint16_t> in(size_t(r.width()) * r.height() * 4);
  for (auto& v : in) v = uint16_t(rng());
  tSetData(p, r, in.data(), 0, fmt);
  std::vector<uint16_t> out(in.size(), 0);
  tGetData(p, r, out.data(), 0, fmt);
  EXPECT_EQ(in, out);
  EXPECT_EQ(at<uint16_t>(*p.channel(2), 7, 3), in[1]);
}

TEST(InterleavedExchange, CmmReadRunsOncePerUniformTileAndRowsOtherwise) {
  PixelPlane p(0x1C, -1, 128, 64);
  const uint8_t v = 200;
  for (int id : {2, 3, 4}) p.writableChannel(id)->fill(Rect(0, 0, 128, 64), &v);
  put<uint8_t>(*p.writableChannel(3), 70, 2, 10);
  InvertingProcessing x(cmmWord(6, 3, 0, 1), cmmWord(6, 3, 1, 1));
  InvertingProcessing::calls = 0;
  std::vector<uint8_t> mem(128 * 64 * 4);
  ASSERT_TRUE(getDataCMM(p, Rect(0, 0, 128, 64), mem.data(), 0, x));
  EXPECT_EQ(InvertingProcessing::calls.load(), 1 + 64);  // the uniform tile, then 64 rows
  EXPECT_EQ(mem[0], 55);
  EXPECT_EQ(mem[3], 255);  // extra channel the input lacks
  EXPECT_EQ(mem[(2 * 128 + 70) * 4 + 1], 245);
  // Back: inverts again, extras dropped.
  PixelPlane q(0x1C, -1, 128, 64);
  InvertingProcessing back(cmmWord(6, 3, 1, 1), cmmWord(6, 3, 0, 1));
  ASSERT_TRUE(setDataCMM(q, Rect(0, 0, 128, 64), mem.data(), 0, back));
  EXPECT_EQ(at<uint8_t>(*q.channel(3), 70, 2), 10);
  EXPECT_EQ(at<uint8_t>(*q.channel(4), 0, 0), 200);
}

TEST(InterleavedExchange, CmmRefusesPlaneWithoutTheChannels) {
  PixelPlane grey(0x2, -1, 64, 64);
  InvertingProcessing x(cmmWord(6, 3, 0, 1), cmmWord(6, 3, 0, 1));
  std::vector<uint8_t> mem(64 * 64 * 3, 1);
  EXPECT_FALSE(getDataCMM(grey, Rect(0, 0, 64, 64), mem.data(), 0, x));
  EXPECT_FALSE(setDataCMM(grey, Rect(0, 0, 64, 64), mem.data(), 0, x));
  EXPECT_EQ(mem[0], 1);
}

}  // namespace
