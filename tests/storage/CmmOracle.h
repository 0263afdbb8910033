#pragma once
// Little CMS as the independent judge of colour-managed plane copies and
// exchanges: the same profiles opened by it, its unoptimised 16-bit
// transform of the same source samples (its optimised one misses the exact
// result by more than 1 where ours no longer does), and the CIE76 difference
// between our result and its result, both taken to Lab through the
// destination profile.

#include "storage/PixelFormat.h"
#include "tests/storage/CmmFixtures.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using Tavro::DataStorage::kTypeU16;
using Tavro::DataStorage::kTypeU8;

namespace Tavro::Test {

// Colour channel masks of the four models.
constexpr Tavro::DataStorage::ChannelSet kGrey = 0x2, kRgb = 0x1C, kCmyk = 0x1E0, kLab = 0xE00;
constexpr Tavro::DataStorage::ChannelSet kAlpha = 0x2000;

inline int coloursOf(Tavro::DataStorage::ChannelSet colour) {
  return colour == kGrey ? 1 : colour == kCmyk ? 4 : 3;
}

// The CMYK built-in is generated at build time into this file.
inline std::string cmykBuiltinFile() {
  const char* b = std::getenv("BRISEL_BUILD_DIR");
  return b ? std::string(b) + "/generated/cmm/cmyk.icc" : Tavro::Test::buildPath("generated/cmm/cmyk.icc");
}

// The oracle's copy of a profile named as the tests name ours: the
// built-ins by their definition, files by their bytes.
inline cmsHPROFILE oracleProfile(const char* name) {
  const std::string n(name);
  if (n == "*sRGB") {
    // Ours is a version-2 profile; as version 4 it would make the oracle's
    // perceptual transforms with version-2 LUT profiles compensate black,
    // which ours rightly do not.
    cmsHPROFILE p = cmsCreate_sRGBProfile();
    cmsSetProfileVersion(p, 2.3);
    return p;
  }
  if (n == "*Lab") return cmsCreateLab4Profile(cmsD50_xyY());
  if (n == "*Gray22") {
    // D50 white, gamma 2.0 (the built-in's curve, despite its name).
    cmsToneCurve* g = cmsBuildGamma(nullptr, 2.0);
    cmsHPROFILE p = cmsCreateGrayProfile(cmsD50_xyY(), g);
    cmsFreeToneCurve(g);
    return p;
  }
  if (n == "*CMYK") return cmsOpenProfileFromFile(cmykBuiltinFile().c_str(), "r");
  return cmsOpenProfileFromFile(name, "r");
}

inline Tavro::CMM::ProfilePtr ourProfile(const char* name) {
  return name[0] == '*' ? builtinProfile(name) : fileProfile(name);
}

inline cmsUInt32Number oracleFormat16(Tavro::DataStorage::ChannelSet colour) {
  switch (colour) {
  case kGrey: return TYPE_GRAY_16;
  case kRgb: return TYPE_RGB_16;
  case kCmyk: return TYPE_CMYK_16;
  default: return TYPE_Lab_16;  // the 16-bit Lab planes' own encoding
  }
}

// One sample of a channel type as a 16-bit value (floats clamped).
inline uint16_t to16(const uint8_t* p, int type) {
  if (type == kTypeU8) return uint16_t(p[0] * 257);
  if (type == kTypeU16) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
  }
  float f;
  std::memcpy(&f, p, 4);
  return uint16_t(std::lround(std::clamp(double(f), 0.0, 1.0) * 65535.0));
}

// Lab of a stored Lab plane sample triple, by the planes' encodings.
inline cmsCIELab labOfPlane(const uint8_t* p, int type) {
  double v[3];
  const int size = type == kTypeU8 ? 1 : type == kTypeU16 ? 2 : 4;
  for (int i = 0; i < 3; ++i) {
    const uint8_t* s = p + i * size;
    if (type == kTypeU8) {
      v[i] = i == 0 ? s[0] * 100.0 / 255.0 : s[0] - 128.0;
    } else if (type == kTypeU16) {
      uint16_t w;
      std::memcpy(&w, s, 2);
      v[i] = i == 0 ? w * 100.0 / 65535.0 : w / 257.0 - 128.0;
    } else {
      float f;
      std::memcpy(&f, s, 4);
      v[i] = i == 0 ? f * 100.0 : f * 255.0 - 128.0;
    }
  }
  return cmsCIELab{v[0], v[1], v[2]};
}

inline cmsCIELab labOf16(const uint16_t* v) {
  return cmsCIELab{v[0] * 100.0 / 65535.0, v[1] / 257.0 - 128.0, v[2] / 257.0 - 128.0};
}

// n Lab pixels in a Lab plane's encoding of the type, each followed by
// `extras` random samples: colours of the sRGB gamut, as far outside every
// device gamut each engine clips in its own way.
inline std::vector<uint8_t> inGamutLab(size_t n, int type, int extras, unsigned seed) {
  const std::vector<uint8_t> rgb8 = randomSamples(n * 3, -1, seed);
  const std::vector<uint8_t> more = randomSamples(n * size_t(extras), type, seed + 1);
  std::vector<cmsCIELab> lab(n);
  cmsHPROFILE s = cmsCreate_sRGBProfile(), l = cmsCreateLab4Profile(cmsD50_xyY());
  cmsHTRANSFORM t = cmsCreateTransform(s, TYPE_RGB_8, l, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
  cmsDoTransform(t, rgb8.data(), lab.data(), cmsUInt32Number(n));
  cmsDeleteTransform(t);
  cmsCloseProfile(s);
  cmsCloseProfile(l);
  const size_t size = size_t(elementSize(type));
  std::vector<uint8_t> out((3 + size_t(extras)) * size * n);
  uint8_t* p = out.data();
  for (size_t i = 0; i < n; ++i) {
    const double v[3] = {lab[i].L, lab[i].a, lab[i].b};
    for (int c = 0; c < 3; ++c, p += size) {
      if (type == kTypeU8) {
        *p = uint8_t(std::lround(std::clamp(c == 0 ? v[c] * 255.0 / 100.0 : v[c] + 128.0, 0.0, 255.0)));
      } else if (type == kTypeU16) {
        const uint16_t w =
            uint16_t(std::lround(std::clamp(c == 0 ? v[c] * 65535.0 / 100.0 : (v[c] + 128.0) * 257.0, 0.0, 65535.0)));
        std::memcpy(p, &w, 2);
      } else {
        const float f = float(c == 0 ? v[c] / 100.0 : (v[c] + 128.0) / 255.0);
        std::memcpy(p, &f, 4);
      }
    }
    std::memcpy(p, more.data() + i * size_t(extras) * size, size_t(extras) * size);
    p += size_t(extras) * size;
  }
  return out;
}

struct DeltaE {
  double mean = 0, max = 0;
};

// Compares our converted samples (n pixels, interleaved colour samples of
// type dstType in the destination model) with the oracle's transform of the
// source samples (interleaved colour samples of srcType).
inline DeltaE compareWithOracle(const char* srcName, Tavro::DataStorage::ChannelSet srcColour, int srcType,
                                const uint8_t* src, const char* dstName, Tavro::DataStorage::ChannelSet dstColour,
                                int dstType, const uint8_t* ours, size_t n) {
  DeltaE r;
  cmsHPROFILE sp = oracleProfile(srcName), dp = oracleProfile(dstName);
  if (!sp || !dp) {
    r.max = 1e9;
    return r;
  }
  const int ci = coloursOf(srcColour), co = coloursOf(dstColour);
  const int si = srcType == kTypeU8    ? 1
                 : srcType == kTypeU16 ? 2
                                       : 4,
            so = dstType == kTypeU8    ? 1
                 : dstType == kTypeU16 ? 2
                                       : 4;
  std::vector<uint16_t> in(n * size_t(ci)), theirs(n * size_t(co)), mine(n * size_t(co));
  for (size_t i = 0; i < in.size(); ++i) in[i] = to16(src + i * size_t(si), srcType);
  for (size_t i = 0; i < mine.size(); ++i) mine[i] = to16(ours + i * size_t(so), dstType);
  cmsHTRANSFORM t = cmsCreateTransform(sp, oracleFormat16(srcColour), dp, oracleFormat16(dstColour), INTENT_PERCEPTUAL,
                                       cmsFLAGS_NOOPTIMIZE);
  cmsHPROFILE lab = cmsCreateLab4Profile(cmsD50_xyY());
  cmsHTRANSFORM judge = dstColour == kLab ? nullptr
                                          : cmsCreateTransform(dp, oracleFormat16(dstColour), lab, TYPE_Lab_DBL,
                                                               INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
  if (!t || (dstColour != kLab && !judge)) {
    r.max = 1e9;
  } else {
    cmsDoTransform(t, in.data(), theirs.data(), cmsUInt32Number(n));
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
      cmsCIELab a, b;
      if (dstColour == kLab) {
        a = labOfPlane(ours + i * size_t(3 * so), dstType);
        b = labOf16(&theirs[i * 3]);
      } else {
        cmsDoTransform(judge, &mine[i * size_t(co)], &a, 1);
        cmsDoTransform(judge, &theirs[i * size_t(co)], &b, 1);
      }
      const double e = cmsDeltaE(&a, &b);
      sum += e;
      r.max = std::max(r.max, e);
    }
    r.mean = n ? sum / double(n) : 0.0;
  }
  if (t) cmsDeleteTransform(t);
  if (judge) cmsDeleteTransform(judge);
  cmsCloseProfile(lab);
  cmsCloseProfile(sp);
  cmsCloseProfile(dp);
  return r;
}

}  // namespace Tavro::Test
