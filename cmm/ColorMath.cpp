/*
 * Holds the colour arithmetic: conversions between XYZ, xyY, Lab and their 16-bit encodings, 3x3
 * matrices stored row by row, chromatic adaptation and the naming of white points. Lab is taken
 * relative to a D50 white with Y = 1. Adaptation and the RGB matrix both rest on mat3Inverse; when
 * it fails, they leave their output as it was. No state is kept between calls.
 */
#include "cmm/ColorMath.h"

#include "cmm/CmmLog.h"

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace Tavro::CMM {

const sMat3 kBradford{0.8951f, 0.2664f, -0.1614f, -0.7502f, 1.7135f, 0.0367f, 0.0389f, -0.0685f, 1.0296f};

namespace {

// The two breaks are one point seen from both sides: 0.20689656 cubed is 0.008856452, so labF and
// labG switch between curve and line at matching values.
constexpr float kLabForwardBreak = 0.008856452f;
constexpr float kLabInverseBreak = 0.20689656f;
constexpr float kSixteenOver116 = 0.13793103f;

float labF(float t) {
  if (t > kLabForwardBreak) return static_cast<float>(labCubeRoot(t));
  return 7.787037f * t + kSixteenOver116;
}

float labG(float t) {
  if (t > kLabInverseBreak) return t * t * t;
  // Undoes the straight part of labF, 0.12841855 being 1 / 7.787037. Results below zero are cut to
  // 0.
  const float v = (t - kSixteenOver116) * 0.12841855f;
  return v < 0.0f ? 0.0f : v;
}

// The callers limit v to the word's range; NaN (from a file's degenerate
// matrix or white) passes every limit and gives 0.
uint16_t truncWord(float v) {
  return std::isnan(v) ? 0 : static_cast<uint16_t>(static_cast<int>(v));
}

}  // namespace

double labCubeRoot(double t) {
  // Needed as a case of its own: at u = 0 the ratio gives about 0.16, not 0.
  if (t == 0.0) return 0.0;
  int e = 0;
  const double m = std::frexp(t, &e);
  // Brings r to -2, -1 or 0, which keeps u between 0.125 and 1, the span the polynomials have to
  // cover.
  int r = e % 3;
  if (r >= 1) r -= 3;
  const double u = std::ldexp(m, r);
  const double num = (((45.2548339756803 * u + 192.2798368355061) * u + 119.16548242855816) * u + 13.432501390862399) *
                         u +
                     0.16361612265857542;
  const double den =
      (((14.808840932191346 * u + 151.97140510444356) * u + 168.52544141015682) * u + 33.99059413502156) * u + 1.0;
  return std::ldexp(num / den, (e - r) / 3);
}

// Gives the daylight chromaticity for 4000 to 25000 kelvin, x from a cubic in 1/T and y from x.
// 6500 gives about 0.3128, 0.3292. Outside that span it logs, returns false and leaves out
// untouched.
bool WhitePointFromTemp(sxyY& out, int kelvin) {
  const double T = kelvin;
  const double T2 = T * T, T3 = T2 * T;
  double x;
  if (kelvin >= 4000 && kelvin <= 7000) {
    x = -4.607e9 / T3 + 2.9678e6 / T2 + 0.09911e3 / T + 0.244063;
  } else if (kelvin >= 7001 && kelvin <= 25000) {
    x = -2.0064e9 / T3 + 1.9018e6 / T2 + 0.24748e3 / T + 0.23704;
  } else {
    qCCritical(lcCmm, "WhitePointFromTemp: invalid temperature\n");
    return false;
  }
  const double y = -3.000 * x * x + 2.870 * x - 0.275;
  out.x = static_cast<float>(x);
  out.y = static_cast<float>(y);
  out.Y = 1.0f;
  return true;
}

// Needs a non-zero sum; black has no chromaticity.
sxyY xyzToXyY(const sXYZ& c) {
  const float sum = c.X + c.Y + c.Z;
  return {c.X / sum, c.Y / sum, c.Y};
}

// Needs a non-zero y, since X and Z are scaled by Y / y.
sXYZ xyYToXyz(const sxyY& c) {
  return {c.x / c.y * c.Y, c.Y, (1.0f - c.x - c.y) / c.y * c.Y};
}

sCIELab xyzToLab(const sXYZ& c) {
  // Near-black returns exact zeros instead of the small remainders the float arithmetic could
  // leave.
  if (std::fabs(c.X) <= 1e-6f && std::fabs(c.Y) <= 1e-6f && std::fabs(c.Z) <= 1e-6f) return {0, 0, 0};
  const float fx = labF(c.X / 0.9642f);
  const float fy = labF(c.Y);
  const float fz = labF(c.Z / 0.8249f);
  return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

sXYZ labToXyz(const sCIELab& c) {
  if (c.L < 0.0f) return {0, 0, 0};
  const float fy = (c.L + 16.0f) / 116.0f;
  // 0.002 and 0.005 are 1/500 and 1/200, the inverses of the factors in xyzToLab.
  const float fx = fy + c.a * 0.002f;
  const float fz = fy - c.b * 0.005f;
  return {labG(fx) * 0.9642f, labG(fy), labG(fz) * 0.8249f};
}

// 1.0 is stored as 32768 and the top of the range as 65535, rounded to nearest: 0.9642 becomes
// 31595. A negative Y turns the whole colour black, while a negative X or Z is only cut to 0
// itself.
std::array<uint16_t, 3> xyzToEncoded16(const sXYZ& c) {
  if (c.Y < 0.0f) return {0, 0, 0};
  auto enc = [](float v) {
    float s;
    if (v < 0.0f)
      s = 0.0f;
    else if (v > 1.99996f)
      s = 65534.6875f;
    else
      s = v * 32768.0f;
    return truncWord(s + 0.5f);
  };
  return {enc(c.X), enc(c.Y), enc(c.Z)};
}

sXYZ encoded16ToXyz(const uint16_t* v) {
  return {v[0] * 2.0f / 65536.0f, v[1] * 2.0f / 65536.0f, v[2] * 2.0f / 65536.0f};
}

// L of 100 is stored as 65280, not 65535, and a or b of 0 as 32768; L = 50 gives 32640.
std::array<uint16_t, 3> labToEncoded16(const sCIELab& c) {
  float L;
  if (c.L < 0.0f)
    L = 0.0f;
  else if (c.L > 100.0f)
    L = 65280.0f;
  else
    L = c.L * 652.8f;
  auto ab = [](float v) {
    if (v < -128.0f) return 0.0f;
    if (v > 127.9961f) return 65535.0f;
    return (v + 128.0f) * 256.0f;
  };
  return {truncWord(L + 0.5f), truncWord(ab(c.a) + 0.5f), truncWord(ab(c.b) + 0.5f)};
}

sCIELab encoded16ToLab(const uint16_t* v) {
  // The factor is 100 / 65280, so words above 65280 decode to an L slightly over 100.
  return {v[0] * 0.0015318628f, v[1] / 256.0f - 128.0f, v[2] / 256.0f - 128.0f};
}

float deltaE(const sCIELab& p, const sCIELab& q) {
  auto out = [](const sCIELab& c) {
    return c.L < 0.0f || c.a < -200.0f || c.a > 200.0f || c.b < -200.0f || c.b > 200.0f;
  };
  // 65536 marks a colour outside the accepted limits; it is far above any distance between colours
  // of ordinary lightness.
  if (out(p) || out(q)) return 65536.0f;
  const float dL = p.L - q.L, da = p.a - q.a, db = p.b - q.b;
  return std::sqrt(dL * dL + da * da + db * db);
}

// The product applies b first, then a.
sMat3 mat3Multiply(const sMat3& a, const sMat3& b) {
  sMat3 r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i * 3 + j] = a[i * 3] * b[j] + a[i * 3 + 1] * b[3 + j] + a[i * 3 + 2] * b[6 + j];
  return r;
}

sXYZ mat3Apply(const sMat3& m, const sXYZ& v) {
  return {m[0] * v.X + m[1] * v.Y + m[2] * v.Z, m[3] * v.X + m[4] * v.Y + m[5] * v.Z,
          m[6] * v.X + m[7] * v.Y + m[8] * v.Z};
}

// Gauss-Jordan elimination: each step on a is repeated on out, which starts as the identity and
// ends as the inverse. Working on a copy allows m and out to be the same matrix. On false, out is
// left half worked.
bool mat3Inverse(const sMat3& m, sMat3& out) {
  sMat3 a = m;
  out = kIdentity3;
  for (int i = 0; i < 3; ++i) {
    int pivot = i;
    // Taking the largest entry left in the column avoids dividing by a small or zero one while a
    // better row exists.
    for (int r = i + 1; r < 3; ++r)
      if (std::fabs(a[r * 3 + i]) > std::fabs(a[pivot * 3 + i])) pivot = r;
    if (pivot != i) {
      for (int k = 0; k < 3; ++k) {
        std::swap(a[i * 3 + k], a[pivot * 3 + k]);
        std::swap(out[i * 3 + k], out[pivot * 3 + k]);
      }
    }
    const float p = a[i * 3 + i];
    if (std::fabs(p) <= 1e-6f) return false;
    for (int k = 0; k < 3; ++k) {
      a[i * 3 + k] /= p;
      out[i * 3 + k] /= p;
    }
    for (int r = 0; r < 3; ++r) {
      if (r == i) continue;
      // Saved first, because the loop below clears this very entry before the rest of the row is
      // done.
      const float f = a[r * 3 + i];
      for (int k = 0; k < 3; ++k) {
        a[r * 3 + k] -= f * a[i * 3 + k];
        out[r * 3 + k] -= f * out[i * 3 + k];
      }
    }
  }
  return true;
}

// Goes to cone responses, scales each by the ratio of the two whites, and comes back, so srcWhite
// maps onto dstWhite. The source white's three responses must be non-zero. A null cone selects
// kBradford.
bool adaptationMatrix(sMat3& out, const sXYZ& srcWhite, const sXYZ& dstWhite, const sMat3* cone) {
  const sMat3& C = cone ? *cone : kBradford;
  sMat3 Ci;
  if (!mat3Inverse(C, Ci)) return false;
  const sXYZ rs = mat3Apply(C, srcWhite);
  const sXYZ rd = mat3Apply(C, dstWhite);
  const sMat3 D{rd.X / rs.X, 0, 0, 0, rd.Y / rs.Y, 0, 0, 0, rd.Z / rs.Z};
  out = mat3Multiply(Ci, mat3Multiply(D, C));
  return true;
}

// The primaries' chromaticities form the columns of P. Solving P x S = white gives the scale of
// each column that makes RGB 1, 1, 1 come out as the white with Y = 1. White's own Y is ignored,
// its y must not be 0, and primaries on one line have no inverse.
bool buildRgbToXyzMatrix(sMat3& out, const sxyY& white, const sPrimaries& pr) {
  const sxyY* p[3] = {&pr.red, &pr.green, &pr.blue};
  sMat3 P{};
  for (int j = 0; j < 3; ++j) {
    P[0 * 3 + j] = p[j]->x;
    P[1 * 3 + j] = p[j]->y;
    P[2 * 3 + j] = 1.0f - p[j]->x - p[j]->y;
  }
  sMat3 Pi;
  if (!mat3Inverse(P, Pi)) return false;
  const sXYZ W{white.x / white.y, 1.0f, (1.0f - white.x - white.y) / white.y};
  const sXYZ S = mat3Apply(Pi, W);
  const float s[3] = {S.X, S.Y, S.Z};
  out = P;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) out[i * 3 + j] *= s[j];
  return true;
}

void adaptMatrixToD50(sMat3& m, const sxyY& white) {
  const sXYZ w = xyYToXyz(white);
  sMat3 a;
  // Multiplied from the left, so adaptation acts on the XYZ that m produces.
  if (adaptationMatrix(a, w, kD50)) m = mat3Multiply(a, m);
}

void adaptToIlluminant(sXYZ& out, const sXYZ& srcWhite, const sXYZ& dstWhite, const sXYZ& colour) {
  sMat3 a;
  if (adaptationMatrix(a, srcWhite, dstWhite)) out = mat3Apply(a, colour);
}

namespace {

struct Isotemperature {
  double mired, u, v, t;
};

// Robertson's isotemperature lines (reciprocal megakelvin, u, v, slope).
const Isotemperature kIsotemperature[31] = {
    {0, 0.18006, 0.26352, -0.24341},   {10, 0.18066, 0.26589, -0.25479},  {20, 0.18133, 0.26846, -0.26876},
    {30, 0.18208, 0.27119, -0.28539},  {40, 0.18293, 0.27407, -0.30470},  {50, 0.18388, 0.27709, -0.32675},
    {60, 0.18494, 0.28021, -0.35156},  {70, 0.18611, 0.28342, -0.37915},  {80, 0.18740, 0.28668, -0.40955},
    {90, 0.18880, 0.28997, -0.44278},  {100, 0.19032, 0.29326, -0.47888}, {125, 0.19462, 0.30141, -0.58204},
    {150, 0.19962, 0.30921, -0.70471}, {175, 0.20525, 0.31647, -0.84901}, {200, 0.21142, 0.32312, -1.0182},
    {225, 0.21807, 0.32909, -1.2168},  {250, 0.22511, 0.33439, -1.4512},  {275, 0.23247, 0.33904, -1.7298},
    {300, 0.24010, 0.34308, -2.0637},  {325, 0.24792, 0.34655, -2.4681},  {350, 0.25591, 0.34951, -2.9641},
    {375, 0.26400, 0.35200, -3.5814},  {400, 0.27218, 0.35407, -4.3633},  {425, 0.28039, 0.35577, -5.3762},
    {450, 0.28863, 0.35714, -6.7262},  {475, 0.29685, 0.35823, -8.5955},  {500, 0.30505, 0.35907, -11.324},
    {525, 0.31320, 0.35968, -15.628},  {550, 0.32129, 0.36011, -23.325},  {575, 0.32931, 0.36038, -40.770},
    {600, 0.33724, 0.36051, -116.45}};

struct NamedWhite {
  char name[32];
  float x, y, Y;
};

}  // namespace

// Tries the known and computed whites first, then estimates a correlated colour temperature. The
// result is empty when neither fits.
QString whitePointName(const sxyY& white) {
  std::vector<NamedWhite> table;
  table.reserve(113);
  table.push_back({"CIE illuminant A", 0.4476f, 0.4074f, 1.0f});
  table.push_back({"CIE illuminant C", 0.3101f, 0.3162f, 1.0f});
  table.push_back({"D65 (daylight)", 0.3127f, 0.3291f, 1.0f});
  // Gives 110 entries, D40 to D149, which with the three above makes the 113 reserved.
  for (int t = 4000; t <= 14900; t += 100) {
    NamedWhite w{};
    sxyY c;
    WhitePointFromTemp(c, t);
    std::snprintf(w.name, sizeof w.name, "D%d", t / 100);
    w.x = c.x;
    w.y = c.y;
    w.Y = c.Y;
    table.push_back(w);
  }
  for (const NamedWhite& w : table) {
    const float dx = white.x - w.x, dy = white.y - w.y;
    // The first match within about 0.0022 wins, not the nearest, so the named D65 comes before the
    // computed one.
    if (dx * dx + dy * dy <= 5e-6f) return QString::fromUtf8(w.name);
  }

  const double x = white.x, y = white.y;
  // Changes x, y to the u, v coordinates the isotemperature table is written in.
  const double us = 2.0 * x / (6.0 * y - x + 1.5);
  const double vs = 3.0 * y / (6.0 * y - x + 1.5);
  auto dist = [&](const Isotemperature& r) { return ((vs - r.v) - r.t * (us - r.u)) / std::sqrt(1.0 + r.t * r.t); };
  double prev = dist(kIsotemperature[0]);
  for (int i = 1; i < 31; ++i) {
    const double di = dist(kIsotemperature[i]);
    // A change of sign means the white lies between two lines, and reciprocal temperature is
    // interpolated by the distances. With 0.003 from the 150 line and -0.001 from the 175 line, it
    // is 168.75, or 5926K.
    if (di / prev < 0.0) {
      const double mired = kIsotemperature[i - 1].mired +
                           (kIsotemperature[i].mired - kIsotemperature[i - 1].mired) * prev / (prev - di);
      const double T = 1e6 / mired;
      if (T > 0.0) return QStringLiteral("%1K").arg(static_cast<long long>(std::floor(T + 0.5)));
      return QString();
    }
    prev = di;
  }
  // No crossing was found, so the white lies outside the table, whose last line is about 1667 K.
  return QString();
}

}  // namespace Tavro::CMM
