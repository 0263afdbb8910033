// Precalculated RGB tables against the stage-by-stage evaluation of the same
// transform, for matrix-shaper input profiles whose device grey is not the
// PCS grey: the grey ramp drives the output channels to their limits at
// different grey levels. Results are judged in CIE76 with the sRGB and Lab
// formulas written out here.

#include "cmm/BuiltinProfiles.h"
#include "cmm/ColorMath.h"
#include "cmm/Profile.h"
#include "cmm/XForm.h"
#include "tests/cmm/IccBuilder.h"

#include <gtest/gtest.h>

#ifdef BRISEL_HAVE_LCMS2
#include <lcms2.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace Tavro::CMM;
using namespace Tavro::Test;

namespace {

constexpr uint32_t kRgbWord16 = 393242u, kLabWord16 = 262170u;
constexpr double kD50[3] = {0.9642, 1.0, 0.8249};
// sRGB colorants adapted to D50 (Bradford), columns R, G, B by rows X, Y, Z.
constexpr double kSrgbD50[9] = {0.4361, 0.3851, 0.1431, 0.2225, 0.7169, 0.0606, 0.0139, 0.0971, 0.7141};

struct Lab {
  double L, a, b;
};

double deltaE76(const Lab& p, const Lab& q) {
  return std::sqrt((p.L - q.L) * (p.L - q.L) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

Lab labOfXyz(const double xyz[3]) {
  auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
  const double fx = f(xyz[0] / kD50[0]), fy = f(xyz[1] / kD50[1]), fz = f(xyz[2] / kD50[2]);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

Lab labOfSrgb(const uint16_t* v) {
  double lin[3], xyz[3] = {};
  for (int c = 0; c < 3; ++c) {
    const double e = v[c] / 65535.0;
    lin[c] = e <= 0.04045 ? e / 12.92 : std::pow((e + 0.055) / 1.055, 2.4);
  }
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) xyz[r] += kSrgbD50[3 * r + c] * lin[c];
  return labOfXyz(xyz);
}

// Version-2 16-bit Lab words.
Lab labOfWords(const uint16_t* v) {
  return {v[0] * 100.0 / 65280.0, v[1] / 256.0 - 128.0, v[2] / 256.0 - 128.0};
}

// A camera-like matrix-shaper profile: its colorants are the sRGB colorants
// mixed by `mix` (rows: linear sRGB R, G, B; columns: device R, G, B), so a
// device colour lands on linear sRGB mix × (curves of the device values).
// Row sums above 1 put the device white beyond the sRGB white, each channel
// by its own amount; the media white is where the colorants add up to.
struct CameraProfile {
  const char* what;
  double mix[9];
  double gamma[3];
  // The device white has the chromaticity of D50 (equal row sums), so it is
  // white in Lab as well; otherwise only the sRGB exit clips it to white.
  bool neutralWhite;
  // Below 1: tabulated curves that stop at this fraction of the range.
  double top = 1.0;
};

std::vector<uint8_t> cameraProfileBytes(const CameraProfile& cam) {
  double col[3][3];  // XYZ of each device colorant
  for (int d = 0; d < 3; ++d)
    for (int r = 0; r < 3; ++r) {
      col[d][r] = 0;
      for (int s = 0; s < 3; ++s) col[d][r] += kSrgbD50[3 * r + s] * cam.mix[3 * s + d];
    }
  const double white[3] = {col[0][0] + col[1][0] + col[2][0], col[0][1] + col[1][1] + col[2][1],
                           col[0][2] + col[1][2] + col[2][2]};
  auto gammaCurve = [&cam](double g) {
    if (cam.top >= 1.0) return curvElem({static_cast<uint16_t>(std::lround(g * 256.0))});
    std::vector<uint16_t> table(1024);
    for (size_t i = 0; i < table.size(); ++i)
      table[i] = static_cast<uint16_t>(std::lround(std::pow(i / 1023.0, g) * cam.top * 65535.0));
    return curvElem(table);
  };
  ProfileLayout layout;
  layout.deviceClass = "scnr";
  layout.tags = {
      {"desc", descElem(cam.what)},
      {"wtpt", xyzElem(white[0] / white[1], 1.0, white[2] / white[1])},
      {"rXYZ", xyzElem(col[0][0], col[0][1], col[0][2])},
      {"gXYZ", xyzElem(col[1][0], col[1][1], col[1][2])},
      {"bXYZ", xyzElem(col[2][0], col[2][1], col[2][2])},
      {"rTRC", gammaCurve(cam.gamma[0])},
      {"gTRC", gammaCurve(cam.gamma[1])},
      {"bTRC", gammaCurve(cam.gamma[2])},
  };
  return makeProfile(layout);
}

cProfile::ptr_t load(const std::vector<uint8_t>& bytes) {
  cProfile::ptr_t p(new cProfile);
  return p->loadFromMemory(bytes.data(), bytes.size()) ? p : cProfile::ptr_t();
}

const CameraProfile kCameras[] = {
    // Red and blue run out long before green, and green leans on them: the
    // magenta greys and white of a camera whose white is far from D50.
    {"camera white", {1.8, 0.2, 0.0, 0.45, 0.1, 0.5, 0.0, 0.2, 1.8}, {2.2, 2.2, 2.2}, false},
    // Green runs out first.
    {"green first", {1.0, 0.1, 0.0, 0.05, 1.25, 0.1, 0.0, 0.1, 1.0}, {2.2, 2.2, 2.2}, false},
    // Channels with their own tone curves and a bright white of D50's
    // chromaticity: the grey is not neutral on the way up, and each output
    // channel reaches white at its own level.
    {"own curves", {0.9, 0.0, 0.3, 0.3, 0.3, 0.6, 0.0, 0.2, 1.0}, {1.6, 2.2, 3.0}, true},
};

struct Exit {
  const char* what;
  uint32_t word;
  Lab (*judge)(const uint16_t*);
};

// Where an output channel starts to clip, the straight line between two grid
// nodes cuts the corner of the clipped response: a 33-point grid misses the
// exact value there by up to 1.4 dE76 on these profiles (Little CMS's own
// 16-bit grid misses by as much). Everywhere else it stays within 1.
constexpr double kGreyBound = 1.5;
constexpr double kExactBound = 1.0;
// Two grids sampled from the same colorimetry differ only in rounding.
constexpr double kOracleBound = 0.2;

std::array<uint16_t, 3> evalOf(const cXForm& x, uint16_t r, uint16_t g, uint16_t b) {
  uint16_t in[16] = {r, g, b}, out[16] = {};
  x.evalPixel(in, out);
  return {out[0], out[1], out[2]};
}

#ifdef BRISEL_HAVE_LCMS2
// The same profile bytes through Little CMS's optimised 16-bit transform.
struct LcmsTransform {
  LcmsTransform(const std::vector<uint8_t>& bytes, bool toLab) {
    in = cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size()));
    out = toLab ? cmsCreateLab2Profile(cmsD50_xyY()) : cmsCreate_sRGBProfile();
    if (in && out) xf = cmsCreateTransform(in, TYPE_RGB_16, out, toLab ? TYPE_LabV2_16 : TYPE_RGB_16, 0, 0);
  }
  ~LcmsTransform() {
    if (xf) cmsDeleteTransform(xf);
    if (in) cmsCloseProfile(in);
    if (out) cmsCloseProfile(out);
  }
  std::array<uint16_t, 3> eval(uint16_t r, uint16_t g, uint16_t b) const {
    const uint16_t px[3] = {r, g, b};
    std::array<uint16_t, 3> o{};
    cmsDoTransform(xf, px, o.data(), 1);
    return o;
  }
  cmsHPROFILE in = nullptr, out = nullptr;
  cmsHTRANSFORM xf = nullptr;
};
#endif

std::string words(const std::array<uint16_t, 3>& v) {
  return std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]);
}

}  // namespace

// The precalculated table keeps device white white and the grey ramp and the
// cube's corners where the stage-by-stage evaluation puts them.
TEST(GreyRampPrecalc, PrecalculatedTableFollowsTheStageByStageTransform) {
  const sxyY d50 = xyzToXyY(sXYZ{0.9642f, 1.0f, 0.8249f});
  cProfile::ptr_t srgb = createSRGBProfile(), lab = createLabProfile(&d50);
  const Exit exits[] = {{"sRGB", kRgbWord16, &labOfSrgb}, {"Lab", kLabWord16, &labOfWords}};
  const cProfile* exitProfiles[] = {srgb.get(), lab.get()};
  double worstGrey = 0, worstCorner = 0;
  for (const CameraProfile& cam : kCameras) {
    const std::vector<uint8_t> bytes = cameraProfileBytes(cam);
    cProfile::ptr_t in = load(bytes);
    ASSERT_TRUE(in) << cam.what;
    for (int e = 0; e < (cam.neutralWhite ? 2 : 1); ++e) {
      SCOPED_TRACE(std::string(cam.what) + " -> " + exits[e].what);
      const auto judge = exits[e].judge;
      auto dE = [judge](const std::array<uint16_t, 3>& p, const std::array<uint16_t, 3>& q) {
        return deltaE76(judge(p.data()), judge(q.data()));
      };
      cXForm pre(in.get(), kRgbWord16, exitProfiles[e], exits[e].word, 0, 0);
      cXForm staged(in.get(), kRgbWord16, exitProfiles[e], exits[e].word, 0, XFormFlags::kNoPrecalculation);
      ASSERT_TRUE(pre.isValid());
      ASSERT_TRUE(staged.isValid());

      const auto white = evalOf(pre, 65535, 65535, 65535);
      EXPECT_LE(deltaE76(judge(white.data()), Lab{100.0, 0.0, 0.0}), kExactBound) << words(white);

      double grey = 0, corner = 0;
      for (int i = 0; i < 256; ++i) {
        const uint16_t v = static_cast<uint16_t>(i * 257);
        const auto a = evalOf(pre, v, v, v), b = evalOf(staged, v, v, v);
        const double d = dE(a, b);
        grey = std::max(grey, d);
        EXPECT_LE(d, kGreyBound) << "grey " << i << ": " << words(a) << " against " << words(b);
      }
      // The corners are grid nodes: a table sampled where it claims to be
      // hits them exactly.
      for (int c = 0; c < 8; ++c) {
        const uint16_t r = c & 1 ? 65535 : 0, g = c & 2 ? 65535 : 0, b = c & 4 ? 65535 : 0;
        const auto p = evalOf(pre, r, g, b), q = evalOf(staged, r, g, b);
        const double d = dE(p, q);
        corner = std::max(corner, d);
        EXPECT_LE(d, kExactBound) << "corner " << c << ": " << words(p) << " against " << words(q);
      }
#ifdef BRISEL_HAVE_LCMS2
      LcmsTransform oracle(bytes, e == 1);
      ASSERT_TRUE(oracle.xf);
      double theirs = 0;
      for (int i = 0; i < 256; ++i) {
        const uint16_t v = static_cast<uint16_t>(i * 257);
        const auto a = evalOf(pre, v, v, v), b = oracle.eval(v, v, v);
        const double d = dE(a, b);
        theirs = std::max(theirs, d);
        EXPECT_LE(d, kOracleBound) << "grey " << i << ": " << words(a) << " against Little CMS " << words(b);
      }
      std::printf("%-12s -> %-4s: against Little CMS, worst grey dE76 %.3f\n", cam.what, exits[e].what, theirs);
#endif
      std::printf("%-12s -> %-4s: worst grey dE76 %.3f, worst corner dE76 %.3f\n", cam.what, exits[e].what, grey,
                  corner);
      worstGrey = std::max(worstGrey, grey);
      worstCorner = std::max(worstCorner, corner);
    }
  }
  std::printf("precalculated against stage by stage: worst grey dE76 %.3f, worst corner dE76 %.3f\n", worstGrey,
              worstCorner);
}

// The chain's own curves stay in front of the grid while they describe the
// input side (gamma 1.8 into gamma 2.2 on the same colorants: a neutral grey
// ramp that reaches white in every channel at once, even when it stops a few
// steps short of it), and go when the channels saturate at different grey
// levels or when the curves would give the shadows fewer nodes than an even
// grid (gamma 2.2 into gamma 1.8); a grid without input curves has its white
// node pinned to the exit's white.
TEST(GreyRampPrecalc, ChainCurvesStayOnlyWhereTheyHold) {
  const CameraProfile gamma18{"gamma 1.8", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {1.8, 1.8, 1.8}, true};
  const CameraProfile shortWhite{
      "gamma 1.8 short of white", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {1.8, 1.8, 1.8}, true, 65520.0 / 65535.0};
  const CameraProfile gamma{"gamma 2.2", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {2.2, 2.2, 2.2}, true};
  cProfile::ptr_t srgb = createSRGBProfile(), display = load(cameraProfileBytes(gamma));
  cProfile::ptr_t flatter = load(cameraProfileBytes(gamma18));
  ASSERT_TRUE(display && flatter);
  struct Row {
    const CameraProfile* cam;
    const cProfile* exit;
    bool keepsCurves;
  };
  const Row rows[] = {
      {&gamma18, display.get(), true},   {&shortWhite, display.get(), true}, {&gamma, flatter.get(), false},
      {&kCameras[0], srgb.get(), false}, {&kCameras[1], srgb.get(), false},  {&kCameras[2], srgb.get(), false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.cam->what);
    cProfile::ptr_t in = load(cameraProfileBytes(*r.cam));
    ASSERT_TRUE(in);
    cXForm x(in.get(), kRgbWord16, r.exit, kRgbWord16, 0, 0);
    ASSERT_TRUE(x.isValid());
    EXPECT_EQ((x.deviceLink().flags() & cLUT::kInputCurves) != 0, r.keepsCurves);
    if (!r.keepsCurves) {
      EXPECT_EQ(evalOf(x, 65535, 65535, 65535), (std::array<uint16_t, 3>{65535, 65535, 65535}));
    }
  }
}
