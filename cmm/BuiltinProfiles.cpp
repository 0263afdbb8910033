/*
 * Builds ICC profiles in memory by setting header fields and tags on a fresh cProfile.
 * createRGBProfile is the base for several others: the XYZ and Lab builders call it without
 * primaries and curves and then set their own class, colour spaces, texts and tables, while the
 * sRGB builder supplies all three inputs. The gray builder fills its profile directly, and the
 * CMYK one loads a compiled-in resource. Optional inputs are pointers, and a null one leaves out
 * the tags that depend on it.
 */
#include "cmm/BuiltinProfiles.h"

// Resources of a static library must be registered by name from outside any
// namespace before first use.
static void initCmmResources() {
#ifdef BRISEL_CMM_HAS_CMYK_RESOURCE
  Q_INIT_RESOURCE(cmm_profiles);
#endif
}

namespace Tavro::CMM {

const char* const kMakerWebAddress = "https://www.tavro.example";
const char* const kCmykResource = ":/profile/cmyk.icc";

namespace {

// The blank belongs to the name, so an unnamed or absent white leaves no double space: a white
// named D65 would give "RGB D65 virtual profile", none gives "RGB virtual profile".
QString nameWithBlank(const sxyY* white) {
  if (!white) return QString();
  const QString n = whitePointName(*white);
  return n.isEmpty() ? QString() : n + QLatin1Char(' ');
}

cLUT passThroughLut() {
  return cLUT(0, 3, 3, false);
}

}  // namespace

// Primaries count only together with a white point, since the matrix needs both. If curves is
// given it must point to three entries, in the order red, green, blue.
cProfile::ptr_t createRGBProfile(const sxyY* white, const sPrimaries* primaries, const sCurve* curves) {
  cProfile::ptr_t p(new cProfile);
  p->deviceClass = kSigMonitor;
  p->colorSpace = kSigRgb;
  p->pcs = kSigXyz;
  p->setTextTag(iccSig("desc"), QStringLiteral("RGB %1virtual profile").arg(nameWithBlank(white)));
  p->setTextTag(iccSig("dmnd"), QStringLiteral("RGB built-in"));
  p->setTextTag(iccSig("cprt"), QString::fromLatin1(kMakerWebAddress));
  if (white) {
    p->setXYZTag(iccSig("wtpt"), xyYToXyz(*white));
    if (primaries) {
      sMat3 m;
      // The sole path on which this function returns null. Callers that pass primaries have to
      // check for it.
      if (!buildRgbToXyzMatrix(m, *white, *primaries)) return nullptr;
      // The adaptation uses the white's chromaticity with a luminance of 1, whatever Y the caller
      // passed. The white point tag above keeps the unadapted white.
      const sxyY w{white->x, white->y, 1.0f};
      adaptMatrixToD50(m, w);
      // The matrix is stored row by row, so a primary's XYZ is a column: elements 0, 3 and 6 for
      // red, then 1, 4, 7 and 2, 5, 8.
      p->setXYZTag(iccSig("rXYZ"), sXYZ{m[0], m[3], m[6]});
      p->setXYZTag(iccSig("gXYZ"), sXYZ{m[1], m[4], m[7]});
      p->setXYZTag(iccSig("bXYZ"), sXYZ{m[2], m[5], m[8]});
    }
  }
  if (curves) {
    p->setCurveTag(iccSig("rTRC"), curves[0]);
    p->setCurveTag(iccSig("gTRC"), curves[1]);
    p->setCurveTag(iccSig("bTRC"), curves[2]);
  }
  if (white && primaries)
    p->setChromaticityTag(iccSig("chrm"), sChromaticities{{primaries->red, primaries->green, primaries->blue}});
  return p;
}

cProfile::ptr_t createXYZProfile() {
  const sxyY white = xyzToXyY(kD50);
  cProfile::ptr_t p = createRGBProfile(&white, nullptr, nullptr);
  // No null check is needed, because a call without primaries cannot take the failing matrix
  // branch.
  p->deviceClass = kSigAbstract;
  p->colorSpace = kSigXyz;
  p->pcs = kSigXyz;
  p->setTextTag(iccSig("desc"), QStringLiteral("XYZ identity"));
  p->setTextTag(iccSig("dmnd"), QStringLiteral("XYZ built-in"));
  const cLUT lut = passThroughLut();
  p->setLutTag(iccSig("A2B0"), lut);
  p->setLutTag(iccSig("B2A0"), lut);
  p->setLutTag(iccSig("pre0"), lut);
  return p;
}

cProfile::ptr_t createLabProfile(const sxyY* white) {
  cProfile::ptr_t p = createRGBProfile(white, nullptr, nullptr);
  p->deviceClass = kSigAbstract;
  p->colorSpace = kSigLab;
  p->pcs = kSigLab;
  p->setTextTag(iccSig("desc"), QStringLiteral("Lab %1identity").arg(nameWithBlank(white)));
  p->setTextTag(iccSig("dmnd"), QStringLiteral("Lab built-in"));
  const cLUT lut = passThroughLut();
  p->setLutTag(iccSig("A2B0"), lut);
  p->setLutTag(iccSig("B2A0"), lut);
  return p;
}

cProfile::ptr_t createGrayProfile(const sxyY* white, const sCurve* curve) {
  cProfile::ptr_t p(new cProfile);
  p->deviceClass = kSigMonitor;
  p->colorSpace = kSigGray;
  p->pcs = kSigXyz;
  p->setTextTag(iccSig("desc"), QStringLiteral("Gray %1virtual profile").arg(nameWithBlank(white)));
  p->setTextTag(iccSig("dmnd"), QStringLiteral("Gray built-in"));
  if (white) p->setXYZTag(iccSig("wtpt"), xyYToXyz(*white));
  if (curve) p->setCurveTag(iccSig("kTRC"), *curve);
  return p;
}

cProfile::ptr_t createSRGBProfile() {
  sxyY white;
  WhitePointFromTemp(white, 6504);
  const sPrimaries primaries{{0.64f, 0.33f, 1.0f}, {0.30f, 0.60f, 1.0f}, {0.15f, 0.06f, 1.0f}};
  // The sRGB decoding curve: exponent 2.4, scale 1/1.055, offset 0.055/1.055, slope 1/12.92 for
  // the linear part, and the changeover at 0.04045.
  const float params[5] = {2.4f, 0.9478673f, 0.052132703f, 0.07739938f, 0.04045f};
  sCurve curve;
  buildParametric(curve, 1024, 4, params);
  const sCurve curves[3] = {curve, curve, curve};
  cProfile::ptr_t p = createRGBProfile(&white, &primaries, curves);
  if (!p) return p;
  p->setTextTag(iccSig("desc"), QStringLiteral("sRGB IEC61966-2.1"));
  p->setTextTag(iccSig("dmnd"), QStringLiteral("sRGB built-in"));
  return p;
}

cProfile::ptr_t createCMYKProfile() {
  // Has to come before the load, which looks the profile up by its resource path.
  initCmmResources();
  cProfile::ptr_t p(new cProfile);
  if (!p->load(QString::fromLatin1(kCmykResource))) return nullptr;
  // The texts are only fallbacks; a description or maker already in the resource is kept.
  if (!p->findTag(iccSig("desc"))) p->setTextTag(iccSig("desc"), QStringLiteral("CMYK virtual profile"));
  if (!p->findTag(iccSig("dmnd"))) p->setTextTag(iccSig("dmnd"), QStringLiteral("CMYK built-in"));
  return p;
}

}  // namespace Tavro::CMM
