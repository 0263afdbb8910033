// The profile a PNG's gamma and chromaticities stand for, judged by Little
// CMS: read by it, the profile takes colours where Little CMS's own profile
// of the same white, primaries and gamma takes them; and the chunks that say
// the colours otherwise, or say nothing sensible, give none.

#include "master/PngColourProfile.h"

#include "master/HostImage.h"
#include "tests/support/LittleCmsProfiles.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace Tavro::Master;

namespace {

// Puts the most significant byte first, as PNG stores its integers: 45455 is 0xB18F and becomes 00
// 00 B1 8F.
std::string big32(uint32_t v) {
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// The chunk holds the gamma as a whole number of 1/100000, so 0.45455 is stored as 45455. Rounding
// matters because a product that lands just under the whole number would otherwise be cut to one
// less.
PngChunk gamaChunk(double fileGamma) {
  return {"gAMA", big32(uint32_t(std::lround(fileGamma * 100000))), false};
}

// x and y of the white point, then of red, green and blue. The constants below fill it by
// position, so the order of the fields must stay.
struct Chromaticities {
  double wx, wy, rx, ry, gx, gy, bx, by;
};

// Eight numbers of four bytes, 32 in all, in the order cHRM lays down: white first, then red,
// green and blue.
PngChunk chrmChunk(const Chromaticities& c) {
  std::string d;
  for (double v : {c.wx, c.wy, c.rx, c.ry, c.gx, c.gy, c.bx, c.by}) d += big32(uint32_t(std::lround(v * 100000)));
  return {"cHRM", d, false};
}

const Chromaticities kSrgb{0.3127, 0.3290, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
// Differs from kSrgb in its green alone.
const Chromaticities kWide{0.3127, 0.3290, 0.64, 0.33, 0.21, 0.71, 0.15, 0.06};
const Chromaticities kRomm{0.3457, 0.3585, 0.7347, 0.2653, 0.1596, 0.8404, 0.0366, 0.0001};

// gamma is the exponent from sample to light, the reciprocal of what gAMA holds. The caller closes
// the profile.
cmsHPROFILE oracleRgb(const Chromaticities& c, double gamma) {
  const cmsCIExyY white{c.wx, c.wy, 1.0};
  return Tavro::Test::gammaRgbProfile(white, {{c.rx, c.ry, 1.0}, {c.gx, c.gy, 1.0}, {c.bx, c.by, 1.0}}, gamma);
}

// Takes no chromaticities: the white is D50 whatever a cHRM beside the gamma says, so the grey row
// with cHRM expects that chunk to change nothing.
cmsHPROFILE oracleGrey(double gamma) {
  cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
  cmsHPROFILE p = cmsCreateGrayProfile(cmsD50_xyY(), curve);
  cmsFreeToneCurve(curve);
  return p;
}

// Largest difference, in 8-bit sRGB levels, between where the two profiles
// take a cube of colours (or a grey ramp).
double largestDifference(cmsHPROFILE ours, cmsHPROFILE oracle, bool grey) {
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  const cmsUInt32Number in = grey ? TYPE_GRAY_DBL : TYPE_RGB_DBL;
  // Both transforms share destination, intent and flags, so a difference can only come from the
  // two source profiles.
  cmsHTRANSFORM a = cmsCreateTransform(ours, in, srgb, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
  cmsHTRANSFORM b =
      cmsCreateTransform(oracle, in, srgb, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
  // A transform that could not be made counts as a huge difference; starting from 0 would let the
  // comparison pass without a single colour compared.
  double worst = a && b ? 0.0 : 1e9;
  // Nine steps a channel: 729 colours for RGB, nine for grey, where the inner loops run once and
  // only px[0] is read.
  for (int r = 0; a && b && r <= 8; ++r)
    for (int g = 0; g <= (grey ? 0 : 8); ++g)
      for (int k = 0; k <= (grey ? 0 : 8); ++k) {
        const double px[3] = {r / 8.0, g / 8.0, k / 8.0};
        double x[3], y[3];
        cmsDoTransform(a, px, x, 1);
        cmsDoTransform(b, px, y, 1);
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::fabs(x[c] - y[c]) * 255.0);
      }
  if (a) cmsDeleteTransform(a);
  if (b) cmsDeleteTransform(b);
  cmsCloseProfile(srgb);
  return worst;
}

}  // namespace

TEST(PngColourProfile, GammaAndChromaticitiesTakeColoursWhereLittleCmsDoes) {
  struct Row {
    const char* what;
    bool grey;
    double fileGamma;
    bool chrm;  // false: sRGB's primaries and white stand in
    Chromaticities c;
  };
  const Row rows[] = {
      {"gamma 2.2 with a wide gamut", false, 0.45455, true, kWide},
      {"gamma 1.8 with wide primaries and a D50 white", false, 0.55556, true, kRomm},
      {"linear light, sRGB primaries", false, 1.0, true, kSrgb},
      {"gamma only", false, 0.45455, false, kSrgb},
      {"grey, gamma 2.2", true, 0.45455, false, kSrgb},
      {"grey, linear, cHRM beside it", true, 1.0, true, kWide},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<PngChunk> chunks{gamaChunk(row.fileGamma)};
    if (row.chrm) chunks.push_back(chrmChunk(row.c));
    const std::string bytes = profileFromPngChunks(chunks, row.grey);
    ASSERT_FALSE(bytes.empty());
    // ICC profiles are padded to a multiple of four bytes.
    ASSERT_EQ(bytes.size() % 4, 0u);
    cmsHPROFILE ours = cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size()));
    ASSERT_NE(ours, nullptr);
    EXPECT_EQ(cmsGetColorSpace(ours), row.grey ? cmsSigGrayData : cmsSigRgbData);
    EXPECT_EQ(cmsGetPCS(ours), cmsSigXYZData);
    EXPECT_EQ(cmsGetDeviceClass(ours), cmsSigDisplayClass);
    // The file's 0.45455 becomes an exponent of about 2.2, and 0.55556 one of about 1.8.
    cmsHPROFILE oracle = row.grey ? oracleGrey(1.0 / row.fileGamma) : oracleRgb(row.c, 1.0 / row.fileGamma);
    // The colorants and the gamma are kept to 1/65536: a tenth of a level
    // at most, also for colours far outside sRGB.
    EXPECT_LT(largestDifference(ours, oracle, row.grey), 0.15);
    cmsCloseProfile(oracle);
    cmsCloseProfile(ours);
  }
}

TEST(PngColourProfile, ChunksThatSayItOtherwiseOrNothingSensibleGiveNone) {
  const PngChunk gama = gamaChunk(0.45455);
  const PngChunk chrm = chrmChunk(kWide);
  // Green laid on red leaves the three primaries on one line, so they span no gamut and their
  // matrix has no inverse.
  Chromaticities flat = kWide;
  flat.gx = flat.rx;
  flat.gy = flat.ry;
  Chromaticities noLight = kWide;
  // Going from x, y to XYZ divides by y, which a white with y of 0 does not allow.
  noLight.wy = 0;
  PngChunk late = gama;
  late.afterImage = true;
  struct Row {
    const char* what;
    std::vector<PngChunk> chunks;
  };
  // The sRGB and iCCP rows keep a gamma and chromaticities that would give a profile by
  // themselves, so the empty result must come from the added chunk. The row with three bytes needs
  // no cHRM, since a gamma alone is enough in the test above.
  const Row rows[] = {
      {"an sRGB chunk", {{"sRGB", std::string(1, '\0'), false}, gama, chrm}},
      {"an iCCP chunk", {{"iCCP", std::string("p\0\0x", 4), false}, gama, chrm}},
      {"no gamma", {chrm}},
      {"a gamma of 0", {gamaChunk(0), chrm}},
      {"the least gamma a chunk holds", {{"gAMA", big32(1), false}, chrm}},
      {"the largest gamma a chunk holds", {{"gAMA", big32(0xFFFFFFFFu), false}, chrm}},
      {"a gamma after the image data", {late, chrm}},
      {"a gamma chunk of the wrong size", {{"gAMA", std::string(3, '\1'), false}}},
      {"two primaries alike", {gama, chrmChunk(flat)}},
      {"a white of no light", {gama, chrmChunk(noLight)}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(profileFromPngChunks(row.chunks, false), "");
  }
}
