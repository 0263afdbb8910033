// Where a precalculated grid or a clipped connection space would take a
// transform far from the exact result: inputs that carry light linearly,
// coarse grids of RGB input profiles, and colorants with a negative Z. The
// expected values come from the CIE formulas in double precision.

#include "cmm/BuiltinProfiles.h"
#include "cmm/XForm.h"
#include "tests/cmm/IccBuilder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

using namespace Tavro::CMM;
using namespace Tavro::Test;

// Named, so that the helpers meet no namesake when the suites are compiled
// together.
namespace xform_exactness {
namespace {

constexpr uint32_t kRgb16 = 393242, kGray16 = 327690, kLab16 = 262170;
constexpr double kD50d[3] = {0.9642, 1.0, 0.8249};

struct Lab {
  double L, a, b;
};

double deltaE76(const Lab& p, const Lab& q) {
  return std::hypot(p.L - q.L, p.a - q.a, p.b - q.b);
}

Lab labOfXyz(const double* xyz) {
  auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
  const double fx = f(xyz[0] / kD50d[0]), fy = f(xyz[1] / kD50d[1]), fz = f(xyz[2] / kD50d[2]);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

Lab labOfWords(const uint16_t* v) {
  return {v[0] * 100.0 / 65280.0, v[1] / 256.0 - 128.0, v[2] / 256.0 - 128.0};
}

// Colorants by device channel (X, Y, Z each), D50 adapted.
using Colorants = std::array<std::array<double, 3>, 3>;
const Colorants kSrgbColorants = {{{0.4361, 0.2225, 0.0139}, {0.3851, 0.7169, 0.0971}, {0.1431, 0.0606, 0.7141}}};
// ITU-R BT.2020's primaries under D65, adapted to D50: red has a little
// negative Z.
const Colorants kWideColorants = {{{0.6735, 0.2790, -0.0019}, {0.1657, 0.6753, 0.0300}, {0.1251, 0.0457, 0.7969}}};

cProfile::ptr_t load(const std::vector<uint8_t>& bytes) {
  cProfile::ptr_t p(new cProfile);
  return p->loadFromMemory(bytes.data(), bytes.size()) ? p : cProfile::ptr_t();
}

// A display profile of three colorants and one power curve for every channel.
cProfile::ptr_t matrixShaper(const Colorants& c, double gamma) {
  ProfileLayout layout;
  const std::vector<uint8_t> curve = curvElem({static_cast<uint16_t>(std::lround(gamma * 256.0))});
  layout.tags = {{"desc", descElem("test")},
                 {"wtpt", xyzElem(kD50d[0], kD50d[1], kD50d[2])},
                 {"rXYZ", xyzElem(c[0][0], c[0][1], c[0][2])},
                 {"gXYZ", xyzElem(c[1][0], c[1][1], c[1][2])},
                 {"bXYZ", xyzElem(c[2][0], c[2][1], c[2][2])},
                 {"rTRC", curve},
                 {"gTRC", curve},
                 {"bTRC", curve}};
  return load(makeProfile(layout));
}

cProfile::ptr_t greyProfile(double gamma) {
  ProfileLayout layout;
  layout.colorSpace = "GRAY";
  layout.tags = {{"desc", descElem("test")},
                 {"wtpt", xyzElem(kD50d[0], kD50d[1], kD50d[2])},
                 {"kTRC", curvElem({static_cast<uint16_t>(std::lround(gamma * 256.0))})}};
  return load(makeProfile(layout));
}

// Exact Lab of device RGB words through colorants and a power curve.
Lab exactLab(const Colorants& c, double gamma, const uint16_t* rgb) {
  double xyz[3] = {};
  for (int d = 0; d < 3; ++d) {
    const double lin = std::pow(rgb[d] / 65535.0, gamma);
    for (int k = 0; k < 3; ++k) xyz[k] += c[d][k] * lin;
  }
  return labOfXyz(xyz);
}

cProfile::ptr_t labProfile() {
  const sxyY d50 = xyzToXyY(kD50);
  return createLabProfile(&d50);
}

std::array<uint16_t, 3> run(const cXForm& x, std::initializer_list<uint16_t> in) {
  uint16_t i[16] = {}, o[16] = {};
  std::copy(in.begin(), in.end(), i);
  x.evalPixel(i, o);
  return {o[0], o[1], o[2]};
}

}  // namespace

// An RGB or grey input whose values carry light nearly in proportion gets no
// table: a grid laid evenly over it puts L* 0 to 20 into its first cell.
// Perceptual encodings keep theirs.
TEST(XFormExactness, LinearLightInputsAreNotTabulated) {
  cProfile::ptr_t lab = labProfile(), srgb = createSRGBProfile();
  struct Row {
    const char* what;
    cProfile::ptr_t in;
    uint32_t word;
    bool table;
  };
  const Row rows[] = {
      {"RGB gamma 1.0", matrixShaper(kSrgbColorants, 1.0), kRgb16, false},
      {"RGB gamma 1.4", matrixShaper(kSrgbColorants, 1.4), kRgb16, false},
      {"RGB gamma 1.8", matrixShaper(kSrgbColorants, 1.8), kRgb16, true},
      {"RGB gamma 2.2", matrixShaper(kSrgbColorants, 2.2), kRgb16, true},
      {"built-in sRGB", srgb, kRgb16, true},
      {"grey gamma 1.0", greyProfile(1.0), kGray16, false},
      {"grey gamma 2.2", greyProfile(2.2), kGray16, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ASSERT_TRUE(r.in);
    cXForm toLab(r.in.get(), r.word, lab.get(), kLab16, 0, 0);
    cXForm toRgb(r.in.get(), r.word, srgb.get(), kRgb16, 0, 0);
    ASSERT_TRUE(toLab.isValid() && toRgb.isValid());
    EXPECT_EQ(toLab.deviceLink().isValid(), r.table);
    EXPECT_EQ(toRgb.deviceLink().isValid(), r.table);
    if (!r.table) {
      EXPECT_EQ(toLab.pixelRoutine(), &cXForm::evaluatePixel);
      if (r.word == kRgb16) {
        EXPECT_EQ(toRgb.pixelRoutine(), &cXForm::combinedShaperPixel);
      }
    }
  }
  // Dark colours of linear RGB land where the formulas put them, not on the
  // straight lines of a first grid cell (up to 5 dE76 off).
  cProfile::ptr_t linear = matrixShaper(kSrgbColorants, 1.0);
  cXForm x(linear.get(), kRgb16, lab.get(), kLab16, 1, 0);
  for (const std::array<uint16_t, 3>& in :
       {std::array<uint16_t, 3>{300, 200, 100}, {60, 900, 2000}, {1500, 40, 40}, {700, 700, 700}, {20000, 3000, 500}}) {
    uint16_t i[16] = {in[0], in[1], in[2]}, o[16] = {};
    x.evalPixel(i, o);
    EXPECT_LT(deltaE76(labOfWords(o), exactLab(kSrgbColorants, 1.0, in.data())), 0.1)
        << in[0] << " " << in[1] << " " << in[2];
  }
}

// The A2B0 grid of an RGB input profile is cut into tetrahedra: along the
// grey diagonal only the black and white nodes of a cell count, so a coarse
// grid whose off-diagonal corners hold strong colours still gives neutral
// greys (the trilinear blend pulls them towards those corners).
TEST(XFormExactness, RgbInputGridsAreTetrahedral) {
  cLUT grid(2, 3, 3);
  std::vector<uint16_t>& nodes = grid.clutTable();
  for (int n = 0; n < 8; ++n) {
    const bool r = n & 4, g = n & 2, b = n & 1;  // the last input varies fastest
    uint16_t* node = &nodes[size_t(n) * 3];
    node[0] = uint16_t((r + g + b) * 0xFF00 / 3);
    node[1] = uint16_t(0x8000 + (r ? 0x3000 : 0) - (g ? 0x2000 : 0));
    node[2] = uint16_t(0x8000 + (g ? 0x2800 : 0) - (b ? 0x3800 : 0));
  }
  // Black and white are neutral.
  nodes[1] = nodes[2] = 0x8000;
  nodes[21] = 0xFF00;
  nodes[22] = nodes[23] = 0x8000;
  cProfile::ptr_t camera(new cProfile);
  camera->deviceClass = iccSig("scnr");
  camera->colorSpace = kSigRgb;
  camera->pcs = kSigLab;
  camera->setLutTag(iccSig("A2B0"), grid);
  cProfile::ptr_t lab = labProfile();
  for (uint32_t flags : {0x40u, 0u}) {
    SCOPED_TRACE("flags " + std::to_string(flags));
    cXForm x(camera.get(), kRgb16, lab.get(), kLab16, 0, flags);
    ASSERT_TRUE(x.isValid());
    for (uint16_t v : {1000, 6000, 20000, 45000}) {
      const auto out = run(x, {v, v, v});
      EXPECT_NEAR(out[1], 0x8000, 2) << v;
      EXPECT_NEAR(out[2], 0x8000, 2) << v;
      EXPECT_NEAR(out[0], v * 65280.0 / 65535.0, 3) << v;
    }
  }
}

// Bradford adaptation leaves wide-gamut red with a little negative Z; the XYZ
// between the matrix-shaper and the Lab conversion keeps it, so pure red's b*
// is the formula's (clipped to Z = 0 it comes out 3.6 lower).
TEST(XFormExactness, NegativeColorantZReachesLab) {
  cProfile::ptr_t wide = matrixShaper(kWideColorants, 2.2), lab = labProfile();
  ASSERT_TRUE(wide);
  for (uint32_t flags : {0x40u, 0u}) {
    SCOPED_TRACE("flags " + std::to_string(flags));
    cXForm x(wide.get(), kRgb16, lab.get(), kLab16, 1, flags);
    ASSERT_TRUE(x.isValid());
    // Grid nodes, so that a table's interpolation adds nothing.
    auto node = [](int j) { return uint16_t(std::floor(j * 65535.0 / 32.0 + 0.5)); };
    for (const std::array<uint16_t, 3>& in : {std::array<uint16_t, 3>{65535, 0, 0},
                                              {node(31), node(1), 0},
                                              {node(20), 0, node(1)},
                                              {65535, 65535, 65535}}) {
      const auto out = run(x, {in[0], in[1], in[2]});
      EXPECT_LT(deltaE76(labOfWords(out.data()), exactLab(kWideColorants, 2.2, in.data())), 0.1)
          << in[0] << " " << in[1] << " " << in[2];
    }
  }
}

}  // namespace xform_exactness
