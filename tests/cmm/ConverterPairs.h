#pragma once
// What the fast converters' tests share: profiles by name (the built-ins and
// Debian's profile files), the RGB transform pairs over which the 8- and
// 16-bit converters are checked against the general per-pixel path, and the
// 8-bit CMYK inputs the CMYK converters are checked on.

#include "cmm/BuiltinProfiles.h"
#include "cmm/Processing.h"
#include "cmm/XForm.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace Tavro::Test {

// "*sRGB" and "*CMYK" are the built-ins; a name with a folder is a file
// below /usr/share/color/icc/, any other one a file of its colord folder.
// Null when the file is missing or does not load.
inline CMM::cProfile::ptr_t namedProfile(const std::string& name) {
  if (name == "*sRGB") return CMM::createSRGBProfile();
  if (name == "*CMYK") return CMM::createCMYKProfile();
  const std::string dir = name.find('/') == std::string::npos ? "colord/" : "";
  QFile f(QString::fromStdString("/usr/share/color/icc/" + dir + name));
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray b = f.readAll();
  CMM::cProfile::ptr_t p(new CMM::cProfile);
  if (!p->loadFromMemory(b.constData(), size_t(b.size()))) return {};
  return p;
}

struct ConverterPair {
  const char* in;
  const char* out;
  uint32_t intent;
  uint32_t flags;
};

inline void PrintTo(const ConverterPair& p, std::ostream* os) {
  *os << p.in << " -> " << p.out << " intent " << p.intent << " flags " << p.flags;
}

// Matrix-shaper pairs with and without the grid's input curves (sRGB into
// Adobe RGB has them, into ProPhoto without prelinearisation not), a wide
// gamut that clips, a relative intent with black point compensation, a
// denser grid and swapped primaries.
inline const ConverterPair kRgbConverterPairs[] = {
    {"*sRGB", "AdobeRGB1998.icc", 0, 0},
    {"sRGB.icc", "AdobeRGB1998.icc", 0, 0},
    {"AdobeRGB1998.icc", "sRGB.icc", 0, 0},
    {"ProPhotoRGB.icc", "sRGB.icc", 1, CMM::XFormFlags::kBlackPointCompensation},
    {"sRGB.icc", "ProPhotoRGB.icc", 0, CMM::XFormFlags::kNoPrelinearization},
    {"WideGamutRGB.icc", "Rec709.icc", 3, 0},
    {"sRGB.icc", "AdobeRGB1998.icc", 0, CMM::XFormFlags::kHighResolution},
    {"SwappedRedAndGreen.icc", "sRGB.icc", 0, 0},
};

// Appends to src (C, M, Y, K bytes a pixel) a lattice through every cell of
// a 17-point grid (18 values an ink, ends included), every byte value of
// each ink against the ends and the middle of the others, and `randoms`
// colours drawn from rng.
inline void addCmykSweep(std::vector<uint8_t>& src, std::mt19937& rng, int randoms) {
  constexpr int kLatticeStep = 15;
  auto add = [&](int c, int m, int y, int k) {
    src.insert(src.end(), {uint8_t(c), uint8_t(m), uint8_t(y), uint8_t(k)});
  };
  for (int c = 0; c <= 255; c += kLatticeStep)
    for (int m = 0; m <= 255; m += kLatticeStep)
      for (int y = 0; y <= 255; y += kLatticeStep)
        for (int k = 0; k <= 255; k += kLatticeStep) add(c, m, y, k);
  for (int v = 0; v <= 255; ++v)
    for (int o : {0, 128, 255}) add(v, o, o, o), add(o, v, o, o), add(o, o, v, o), add(o, o, o, v), add(v, v, v, o);
  for (int i = 0; i < randoms; ++i) {
    const uint32_t r = rng();
    add(int(r & 0xFF), int(r >> 8 & 0xFF), int(r >> 16 & 0xFF), int(r >> 24));
  }
}

// Appends 4000 runs of one to five equal CMYK pixels drawn from rng, every
// third broken from the one before by a step of one in one ink: a result a
// converter keeps for a repeated pixel must not leak into a different one.
inline void addCmykRuns(std::vector<uint8_t>& src, std::mt19937& rng) {
  uint8_t px[4] = {0, 0, 0, 0};
  for (int run = 0; run < 4000; ++run) {
    if (run % 3 != 2)
      for (uint8_t& v : px) v = uint8_t(rng());
    else
      px[rng() % 4] ^= 1;
    for (int n = int(rng() % 5); n >= 0; --n) src.insert(src.end(), px, px + 4);
  }
}

// The 8-bit four-channel converters' common check: fast's output `got`
// equals the general path's `want` pixel for pixel (the first pixel that
// differs is named by its input bytes, b g r a), and fast gives the same
// when it converts src in place.
inline void expectSameAsGeneral(CMM::cProcessing& fast, const std::vector<uint8_t>& src,
                                const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
  const int count = int(src.size() / 4);
  for (int i = 0; i < count; ++i)
    if (std::memcmp(&got[4 * size_t(i)], &want[4 * size_t(i)], 4) != 0) {
      ADD_FAILURE() << "pixel " << i << " (b g r a " << int(src[4 * i]) << ' ' << int(src[4 * i + 1]) << ' '
                    << int(src[4 * i + 2]) << ' ' << int(src[4 * i + 3]) << ")";
      break;
    }
  std::vector<uint8_t> inPlace = src;
  fast.Process(inPlace.data(), inPlace.data(), count);
  EXPECT_TRUE(inPlace == want) << "in place";
}

}  // namespace Tavro::Test
