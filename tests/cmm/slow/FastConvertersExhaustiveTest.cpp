// The 8-bit RGB converter of precalculated transforms, in each byte order it
// serves (the view's display converters among them), against the general
// per-pixel converter of the same transform over every one of the 2^24
// colours, for a table behind the chain's curves and a bare one; and the
// 16-bit RGB converter over the same colours widened to 16 bits and every
// 16-bit value of each channel against a lattice of the other two.

#include "cmm/BuiltinProfiles.h"
#include "cmm/CMMProcessing.h"
#include "cmm/Rgb16Processing.h"
#include "cmm/Rgb8Processing.h"
#include "cmm/XForm.h"
#include "tests/cmm/ConverterPairs.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <tuple>
#include <vector>

using namespace Tavro::CMM;
using Tavro::DataStorage::cRgb8Processing;
using Tavro::Test::namedProfile;

namespace fast_converters_exhaustive {
namespace {

constexpr uint32_t kRgb8 = 393241, kRgba8 = 393369, kRgb16 = 393242;

struct Table {
  const char* out;
  uint32_t flags;
  bool curves;
};
// From the built-in sRGB.
const Table kTables[] = {
    {"AdobeRGB1998.icc", 0, true},
    {"ProPhotoRGB.icc", XFormFlags::kNoPrelinearization, false},
};
void PrintTo(const Table& t, std::ostream* os) {
  *os << "sRGB -> " << t.out << " flags " << t.flags;
}

struct Words {
  const char* name;
  uint32_t xfIn, xfOut;
  int pixelBytes;
  bool display;  // made by the view's display factory, else by the general one
  cProcessing* (*general)(const cXForm::ptr_t&);
};
void PrintTo(const Words& w, std::ostream* os) {
  *os << w.name;
}
const Words kWords[] = {
    {"RGBA8 to BGRA", kRgba8, Word::kDisplayBGRA, 4, true,
     [](const cXForm::ptr_t& xf) -> cProcessing* {
       return new Tavro::DataStorage::tDefCMMProcessing<kRgba8, Word::kDisplayBGRA>(xf);
     }},
    {"BGRA to BGRA", Word::kDisplayBGRA, Word::kDisplayBGRA, 4, true,
     [](const cXForm::ptr_t& xf) -> cProcessing* {
       return new Tavro::DataStorage::tDefCMMProcessing<Word::kDisplayBGRA, Word::kDisplayBGRA>(xf);
     }},
    {"RGB8 to BGR", kRgb8, Word::kDisplayBGR, 3, true,
     [](const cXForm::ptr_t& xf) -> cProcessing* {
       return new Tavro::DataStorage::tDefCMMProcessing<kRgb8, Word::kDisplayBGR>(xf);
     }},
    {"RGB8 to RGB8", kRgb8, kRgb8, 3, false,
     [](const cXForm::ptr_t& xf) -> cProcessing* {
       return new Tavro::DataStorage::tDefCMMProcessing<kRgb8, kRgb8>(xf);
     }},
};

class EveryColour : public ::testing::TestWithParam<std::tuple<Table, Words>> {};

TEST_P(EveryColour, AsTheGeneralPath) {
  const Table& t = std::get<0>(GetParam());
  const Words& w = std::get<1>(GetParam());
  cProfile::ptr_t in = createSRGBProfile(), out = namedProfile(t.out);
  if (!out) GTEST_SKIP() << "profile files missing";
  cXForm::ptr_t xf(new cXForm(in.get(), w.xfIn, out.get(), w.xfOut, 0, t.flags));
  ASSERT_TRUE(xf->isValid());
  EXPECT_EQ(xf->pixelRoutine() == &cXForm::curvesTetrahedralPixel, t.curves);
  cProcessing::ptr_t fast = w.display ? Tavro::DataStorage::createDisplayProcessing(xf) : createCMMProcessing(xf);
  ASSERT_NE(dynamic_cast<cRgb8Processing*>(fast.get()), nullptr) << "the fast converter was not chosen";
  cProcessing::ptr_t general(w.general(xf));

  // One first byte at a time: the other two run through all their values,
  // alpha through all of its.
  const size_t n = size_t(w.pixelBytes), count = 1 << 16;
  std::vector<uint8_t> src(n * count), a(src.size()), b(src.size());
  for (int first = 0; first < 256; ++first) {
    for (size_t i = 0; i < count; ++i) {
      uint8_t* p = &src[n * i];
      p[0] = uint8_t(first), p[1] = uint8_t(i >> 8), p[2] = uint8_t(i);
      if (n == 4) p[3] = uint8_t(i * 7 + size_t(first));
    }
    fast->Process(src.data(), a.data(), int32_t(count));
    general->Process(src.data(), b.data(), int32_t(count));
    if (a != b) {
      for (size_t i = 0; i < count; ++i)
        if (std::memcmp(&a[n * i], &b[n * i], n) != 0) {
          ADD_FAILURE() << "bytes " << first << ' ' << (i >> 8) << ' ' << (i & 0xFF) << ": " << int(a[n * i]) << ' '
                        << int(a[n * i + 1]) << ' ' << int(a[n * i + 2]) << " against " << int(b[n * i]) << ' '
                        << int(b[n * i + 1]) << ' ' << int(b[n * i + 2]);
          break;
        }
      return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, EveryColour,
                         ::testing::Combine(::testing::ValuesIn(kTables), ::testing::ValuesIn(kWords)));

class EveryColour16 : public ::testing::TestWithParam<Table> {};

TEST_P(EveryColour16, AsTheGeneralPath) {
  const Table& t = GetParam();
  cProfile::ptr_t in = createSRGBProfile(), out = namedProfile(t.out);
  if (!out) GTEST_SKIP() << "profile files missing";
  cXForm::ptr_t xf(new cXForm(in.get(), kRgb16, out.get(), kRgb16, 0, t.flags));
  ASSERT_TRUE(xf->isValid());
  EXPECT_EQ(xf->pixelRoutine() == &cXForm::curvesTetrahedralPixel, t.curves);
  cProcessing::ptr_t fast = createCMMProcessing(xf);
  ASSERT_NE(dynamic_cast<Tavro::DataStorage::cRgb16Processing*>(fast.get()), nullptr)
      << "the fast converter was not chosen";
  cProcessing::ptr_t general(new Tavro::DataStorage::tDefCMMProcessing<kRgb16, kRgb16>(xf));

  constexpr size_t kBlock = 1 << 16;
  std::vector<uint16_t> src(3 * kBlock), a(src.size()), b(src.size());
  // Blocks of 2^16 colours from the source; false at the first difference.
  const auto same = [&](auto fill, int blocks) {
    for (int block = 0; block < blocks; ++block) {
      for (size_t i = 0; i < kBlock; ++i) fill(block, i, &src[3 * i]);
      fast->Process(src.data(), a.data(), int32_t(kBlock));
      general->Process(src.data(), b.data(), int32_t(kBlock));
      if (a == b) continue;
      for (size_t i = 0; i < kBlock; ++i)
        if (std::memcmp(&a[3 * i], &b[3 * i], 6) != 0) {
          ADD_FAILURE() << "colour " << src[3 * i] << ' ' << src[3 * i + 1] << ' ' << src[3 * i + 2] << ": " << a[3 * i]
                        << ' ' << a[3 * i + 1] << ' ' << a[3 * i + 2] << " against " << b[3 * i] << ' ' << b[3 * i + 1]
                        << ' ' << b[3 * i + 2];
          break;
        }
      return false;
    }
    return true;
  };
  EXPECT_TRUE(same(
      [](int block, size_t i, uint16_t* p) {
        p[0] = uint16_t(257 * block), p[1] = uint16_t(257 * (i >> 8)), p[2] = uint16_t(257 * (i & 0xFF));
      },
      256))
      << "8-bit colours widened";
  // Per channel, every value against the others on a 17 x 17 lattice.
  constexpr int kLattice = 17;
  EXPECT_TRUE(same(
      [](int block, size_t i, uint16_t* p) {
        const int axis = block / (kLattice * kLattice), o = block % (kLattice * kLattice);
        const uint16_t u = uint16_t(std::min(65535, 4096 * (o / kLattice)));
        const uint16_t v = uint16_t(std::min(65535, 4096 * (o % kLattice)));
        p[axis] = uint16_t(i), p[(axis + 1) % 3] = u, p[(axis + 2) % 3] = v;
      },
      3 * kLattice * kLattice))
      << "every value of each channel";
}

INSTANTIATE_TEST_SUITE_P(Tables, EveryColour16, ::testing::ValuesIn(kTables));

}  // namespace
}  // namespace fast_converters_exhaustive
