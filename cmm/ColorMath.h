#pragma once
// Colour maths shared by the profile object, the built-in profiles and the
// transforms: XYZ, xyY and CIE Lab (D50-relative), their 16-bit encodings,
// daylight white points, 3x3 matrices and Bradford adaptation.

#include <QMetaType>
#include <QString>
#include <array>
#include <cstdint>

namespace Tavro::CMM {

struct sXYZ {
  float X = 0, Y = 0, Z = 0;
};
struct sxyY {
  float x = 0, y = 0, Y = 0;
};
struct sCIELab {
  float L = 0, a = 0, b = 0;
};
// Nine floats by rows; a matrix times a vector multiplies rows by the column.
using sMat3 = std::array<float, 9>;
// Red, green, blue.
struct sPrimaries {
  sxyY red, green, blue;
};

constexpr sXYZ kD50{0.9642f, 1.0f, 0.8249f};
extern const sMat3 kBradford;
constexpr sMat3 kIdentity3{1, 0, 0, 0, 1, 0, 0, 0, 1};

bool WhitePointFromTemp(sxyY& out, int kelvin);
sxyY xyzToXyY(const sXYZ& c);
sXYZ xyYToXyz(const sxyY& c);
sCIELab xyzToLab(const sXYZ& c);
sXYZ labToXyz(const sCIELab& c);
std::array<uint16_t, 3> xyzToEncoded16(const sXYZ& c);
sXYZ encoded16ToXyz(const uint16_t* v);
std::array<uint16_t, 3> labToEncoded16(const sCIELab& c);
sCIELab encoded16ToLab(const uint16_t* v);
float deltaE(const sCIELab& a, const sCIELab& b);

// The cube root the Lab conversion uses (a rational approximation).
double labCubeRoot(double t);

sMat3 mat3Multiply(const sMat3& a, const sMat3& b);
sXYZ mat3Apply(const sMat3& m, const sXYZ& v);
bool mat3Inverse(const sMat3& m, sMat3& out);
bool adaptationMatrix(sMat3& out, const sXYZ& srcWhite, const sXYZ& dstWhite, const sMat3* cone = nullptr);
bool buildRgbToXyzMatrix(sMat3& out, const sxyY& white, const sPrimaries& primaries);
void adaptMatrixToD50(sMat3& m, const sxyY& white);
void adaptToIlluminant(sXYZ& out, const sXYZ& srcWhite, const sXYZ& dstWhite, const sXYZ& colour);

// Name of a white point: a standard illuminant, a daylight "D.." name, a
// correlated temperature "....K", or empty.
QString whitePointName(const sxyY& white);

}  // namespace Tavro::CMM

Q_DECLARE_METATYPE(Tavro::CMM::sCIELab)
