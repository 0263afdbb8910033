// Build-time tool: writes the CMYK output profile behind "*CMYK".
//
// The printing model is deliberately simple and smooth: four inks on paper,
// each ink absorbing a fixed fraction of three broad bands (red, green,
// blue light) in proportion to its coverage after a mild dot gain, the bands
// multiplied (subtractive mixing) and turned into XYZ through the linear
// sRGB primaries adapted to D50. The device-to-Lab tables sample that model;
// the Lab-to-device tables invert it band by band with grey-component
// replacement (black from the common part of C, M and Y past 40 %) and a
// total ink limit of 300 %. Both are written as 'mft2' tags with a Lab PCS
// in a version 2.1 'prtr' profile.
//
// Usage: cmyk_profile <output file>

#include "cmm/ColorMath.h"
#include "cmm/tools/IccWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using namespace Tavro::CMM;
using namespace Tavro::CMM::Tools;

namespace {

// Fraction of each band (R, G, B) that full coverage of an ink absorbs.
constexpr double kInk[4][3] = {
    {0.92, 0.35, 0.08},  // cyan
    {0.08, 0.88, 0.35},  // magenta
    {0.02, 0.08, 0.90},  // yellow
    {0.95, 0.95, 0.94},  // black
};
// Paper reflectance in the three bands (a slightly warm coated stock).
constexpr double kPaper[3] = {0.90, 0.89, 0.84};
constexpr double kBlackStart = 0.4;
constexpr double kInkLimit = 3.0;
constexpr int kA2BGrid = 11;
constexpr int kB2AGrid = 25;

// Linear sRGB to XYZ, adapted to D50.
constexpr double kToXyz[9] = {0.4360747, 0.3850649, 0.1430804, 0.2225045, 0.7168786,
                              0.0606169, 0.0139322, 0.0971045, 0.7141733};

double dotGain(double t) { return t + 0.15 * t * (1.0 - t); }

// Band reflectances of a CMYK value, relative to the paper.
void bands(const double* cmyk, double* r) {
  for (int b = 0; b < 3; ++b) {
    double v = 1.0;
    for (int i = 0; i < 4; ++i) v *= 1.0 - kInk[i][b] * dotGain(cmyk[i]);
    r[b] = v;
  }
}

sXYZ bandsToXyz(const double* r) {
  return {float(kToXyz[0] * r[0] + kToXyz[1] * r[1] + kToXyz[2] * r[2]),
          float(kToXyz[3] * r[0] + kToXyz[4] * r[1] + kToXyz[5] * r[2]),
          float(kToXyz[6] * r[0] + kToXyz[7] * r[1] + kToXyz[8] * r[2])};
}

// Inverse dot gain on 0..1.
double coverageFor(double g) {
  // t + 0.15 t (1 - t) = g  ->  0.15 t^2 - 1.15 t + g = 0
  const double a = 0.15, b = -1.15;
  const double t = (-b - std::sqrt(b * b - 4 * a * g)) / (2 * a);
  return std::clamp(t, 0.0, 1.0);
}

// C, M, Y for band targets with a fixed black, by per-band fixed-point
// iteration (each ink dominates one band).
void solveCmy(const double* target, double k, double* cmy) {
  double g[3] = {0, 0, 0};  // dot-gained coverages
  const double kg = dotGain(k);
  for (int it = 0; it < 60; ++it) {
    for (int i = 0; i < 3; ++i) {
      const int b = i;  // cyan <-> red band, magenta <-> green, yellow <-> blue
      double others = 1.0 - kInk[3][b] * kg;
      for (int j = 0; j < 3; ++j)
        if (j != i) others *= 1.0 - kInk[j][b] * g[j];
      const double want = others > 1e-9 ? target[b] / others : 1.0;
      g[i] = std::clamp((1.0 - want) / kInk[i][b], 0.0, 1.0);
    }
  }
  for (int i = 0; i < 3; ++i) cmy[i] = coverageFor(g[i]);
}

void labToCmyk(const sCIELab& lab, double* out) {
  const sXYZ xyz = labToXyz(lab);
  // XYZ to relative band reflectances.
  static const sMat3 m{float(kToXyz[0]), float(kToXyz[1]), float(kToXyz[2]), float(kToXyz[3]), float(kToXyz[4]),
                       float(kToXyz[5]), float(kToXyz[6]), float(kToXyz[7]), float(kToXyz[8])};
  sMat3 inv;
  mat3Inverse(m, inv);
  const sXYZ r = mat3Apply(inv, xyz);
  const double target[3] = {std::clamp(double(r.X), 1e-4, 1.0), std::clamp(double(r.Y), 1e-4, 1.0),
                            std::clamp(double(r.Z), 1e-4, 1.0)};
  double cmy[3];
  solveCmy(target, 0.0, cmy);
  const double grey = std::min({cmy[0], cmy[1], cmy[2]});
  const double k = grey <= kBlackStart ? 0.0 : std::pow((grey - kBlackStart) / (1.0 - kBlackStart), 1.3);
  solveCmy(target, k, cmy);
  const double total = cmy[0] + cmy[1] + cmy[2];
  if (total + k > kInkLimit) {
    const double s = (kInkLimit - k) / total;
    for (double& v : cmy) v *= s;
  }
  out[0] = cmy[0];
  out[1] = cmy[1];
  out[2] = cmy[2];
  out[3] = k;
}

sCIELab cmykToLab(const double* cmyk) {
  double r[3];
  bands(cmyk, r);
  return xyzToLab(bandsToXyz(r));
}

uint16_t word(double v) { return uint16_t(std::lround(std::clamp(v, 0.0, 1.0) * 65535.0)); }

// 'mft2' with identity matrix, two-entry identity curves and the grid.
std::vector<uint8_t> mft2(int in, int out, int grid, const std::vector<uint16_t>& clut) {
  Bytes e;
  e.sig("mft2").u32(0).u8(uint32_t(in)).u8(uint32_t(out)).u8(uint32_t(grid)).u8(0);
  for (int i = 0; i < 9; ++i) e.s15(i % 4 == 0 ? 1.0 : 0.0);
  e.u16(2).u16(2);
  for (int i = 0; i < in; ++i) e.u16(0).u16(65535);
  for (uint16_t v : clut) e.u16(v);
  for (int i = 0; i < out; ++i) e.u16(0).u16(65535);
  return e.b;
}

std::vector<uint16_t> deviceToLab() {
  std::vector<uint16_t> t;
  const int g = kA2BGrid;
  for (int c = 0; c < g; ++c)
    for (int m = 0; m < g; ++m)
      for (int y = 0; y < g; ++y)
        for (int k = 0; k < g; ++k) {
          const double v[4] = {c / double(g - 1), m / double(g - 1), y / double(g - 1), k / double(g - 1)};
          const auto enc = labToEncoded16(cmykToLab(v));
          t.insert(t.end(), enc.begin(), enc.end());
        }
  return t;
}

std::vector<uint16_t> labToDevice() {
  std::vector<uint16_t> t;
  const int g = kB2AGrid;
  for (int i = 0; i < g; ++i)
    for (int j = 0; j < g; ++j)
      for (int l = 0; l < g; ++l) {
        const uint16_t w[3] = {uint16_t(std::lround(i * 65535.0 / (g - 1))), uint16_t(std::lround(j * 65535.0 / (g - 1))),
                               uint16_t(std::lround(l * 65535.0 / (g - 1)))};
        double cmyk[4];
        labToCmyk(encoded16ToLab(w), cmyk);
        for (double v : cmyk) t.push_back(word(v));
      }
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output.icc>\n", argv[0]);
    return 2;
  }
  const std::vector<std::vector<uint8_t>> elements = {
      descElement("Tavro generic CMYK (coated, GCR, 300% ink)"),
      textElement("No copyright, use freely"),
      xyzElement(bandsToXyz(kPaper)),
      mft2(4, 3, kA2BGrid, deviceToLab()),
      mft2(3, 4, kB2AGrid, labToDevice()),
  };
  const std::vector<TagEntry> tags = {{"desc", 0}, {"cprt", 1}, {"wtpt", 2}, {"A2B0", 3}, {"A2B1", 3},
                                      {"A2B2", 3}, {"B2A0", 4}, {"B2A1", 4}, {"B2A2", 4}};
  if (!writeFile(assemble({0x02100000, "prtr", "CMYK", "Lab "}, tags, elements), argv[1])) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
