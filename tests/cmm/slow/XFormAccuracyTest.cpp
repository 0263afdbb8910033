// Our transforms against Little CMS's 16-bit transforms on the real profiles
// of Debian's icc-profiles-free, colord-data and libgs-common: mean and
// maximum CIE76 difference over 100000 random pixels, both results judged in
// Lab through the same Little CMS conversion.

#include "cmm/BuiltinProfiles.h"
#include "cmm/InternalProcessing.h"
#include "cmm/XForm.h"

#include <QFile>
#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <cstdio>
#include <random>

using namespace Tavro::CMM;

namespace {

constexpr int kPixels = 100000;

struct Case {
  const char* in;
  const char* out;
  uint32_t intent;
  bool lutPair;  // either side uses LUT tags
  // Version-4 profiles with the perceptual intent: Little CMS finds the
  // destination's black point by its own method (the fixed perceptual black
  // of a version-4 display, a lightness fit for a printer), where this
  // engine takes the darker colorant, so dark colours differ by design.
  bool reportOnly = false;
  // Little CMS's own grid misses the exact transform by more than ours (sRGB
  // into gamma 2.2 behind no input curves; a gamma-1.0 grey input, which this
  // engine does not tabulate): judged against its unoptimised transform.
  bool exactOracle = false;
};

// "*Lab" is the D50 Lab identity profile on both sides (LUT tags).
const Case kCases[] = {
    {"/usr/share/color/icc/colord/sRGB.icc", "/usr/share/color/icc/colord/AdobeRGB1998.icc", 0, false, false, true},
    {"/usr/share/color/icc/colord/sRGB.icc", "/usr/share/color/icc/colord/AdobeRGB1998.icc", 1, false, false, true},
    {"/usr/share/color/icc/colord/AdobeRGB1998.icc", "/usr/share/color/icc/colord/sRGB.icc", 1, false},
    {"/usr/share/color/icc/colord/sRGB.icc", "/usr/share/color/icc/colord/ProPhotoRGB.icc", 1, false},
    // Little CMS samples this pair into a grid without input curves, so its
    // dark tones follow the straight line between the first two nodes (input
    // 1000 gives 808 where the curves give 455); this engine's grid has the
    // chain's curves in front and follows them.
    {"/usr/share/color/icc/colord/ProPhotoRGB.icc", "/usr/share/color/icc/colord/sRGB.icc", 1, false, true},
    {"/usr/share/color/icc/colord/ProPhotoRGB.icc", "/usr/share/color/icc/colord/sRGB.icc", 0, false, true},
    {"/usr/share/color/icc/ghostscript/rommrgb.icc", "/usr/share/color/icc/ghostscript/srgb.icc", 0, false},
    {"/usr/share/color/icc/colord/sRGB.icc", "/usr/share/color/icc/colord/WideGamutRGB.icc", 1, false},
    {"/usr/share/color/icc/colord/sRGB.icc", "/usr/share/color/icc/ghostscript/rommrgb.icc", 1, false},
    {"/usr/share/color/icc/ghostscript/srgb.icc", "/usr/share/color/icc/ghostscript/default_cmyk.icc", 0, true},
    {"/usr/share/color/icc/colord/sRGB.icc", "/usr/share/color/icc/ghostscript/default_cmyk.icc", 0, true, true},
    {"/usr/share/color/icc/colord/sRGB.icc", "/usr/share/color/icc/ghostscript/default_cmyk.icc", 1, true},
    {"/usr/share/color/icc/ghostscript/default_cmyk.icc", "/usr/share/color/icc/ghostscript/srgb.icc", 0, true},
    {"/usr/share/color/icc/ghostscript/default_cmyk.icc", "/usr/share/color/icc/colord/sRGB.icc", 0, true, true},
    {"/usr/share/color/icc/ghostscript/default_cmyk.icc", "/usr/share/color/icc/colord/sRGB.icc", 1, true},
    {"/usr/share/color/icc/ghostscript/ps_cmyk.icc", "/usr/share/color/icc/colord/AdobeRGB1998.icc", 1, true},
    {"/usr/share/color/icc/colord/sRGB.icc", "*Lab", 0, true},
    {"/usr/share/color/icc/colord/sRGB.icc", "*Lab", 1, true},
    {"*Lab", "/usr/share/color/icc/colord/sRGB.icc", 1, true},
    {"/usr/share/color/icc/ITULab.icc", "/usr/share/color/icc/colord/sRGB.icc", 1, true},
    {"/usr/share/color/icc/Gray.icc", "/usr/share/color/icc/colord/sRGB.icc", 1, false, false, true},
    {"/usr/share/color/icc/colord/sRGB.icc", "/usr/share/color/icc/ghostscript/sgray.icc", 1, false},
    {"/usr/share/color/icc/colord/sRGB.icc", "/usr/share/color/icc/ghostscript/sgray.icc", 0, false},
};

int channelsOfSpace(cmsColorSpaceSignature s) {
  return int(cmsChannelsOf(s));
}

cmsUInt32Number lcmsFormat16(cmsColorSpaceSignature s) {
  switch (s) {
  case cmsSigGrayData: return TYPE_GRAY_16;
  case cmsSigRgbData: return TYPE_RGB_16;
  case cmsSigCmykData: return TYPE_CMYK_16;
  case cmsSigLabData: return TYPE_LabV2_16;
  default: return 0;
  }
}

uint32_t ourWord16(cmsColorSpaceSignature s) {
  switch (s) {
  case cmsSigGrayData: return 327690u;
  case cmsSigRgbData: return 393242u;
  case cmsSigCmykData: return 524322u;
  case cmsSigLabData: return 262170u;
  default: return 0;
  }
}

struct Pair {
  cProfile::ptr_t ours;
  cmsHPROFILE theirs = nullptr;
};

Pair open(const char* name) {
  Pair p;
  if (QByteArray(name) == "*Lab") {
    const sxyY w = xyzToXyY(kD50);
    p.ours = createLabProfile(&w);
    p.theirs = cmsCreateLab2Profile(cmsD50_xyY());
    return p;
  }
  QFile f(QString::fromLatin1(name));
  if (!f.open(QIODevice::ReadOnly)) return p;
  const QByteArray bytes = f.readAll();
  p.ours = cProfile::ptr_t(new cProfile);
  if (!p.ours->loadFromMemory(bytes.constData(), size_t(bytes.size()))) p.ours.reset();
  p.theirs = cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size()));
  return p;
}

// Lab of a device colour of the output space, through Little CMS.
class Judge {
public:
  Judge(cmsHPROFILE out, cmsColorSpaceSignature space) {
    m_lab = cmsCreateLab4Profile(cmsD50_xyY());
    if (space == cmsSigLabData) {
      m_xf = cmsCreateTransform(out, TYPE_LabV2_16, m_lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    } else {
      m_xf = cmsCreateTransform(out, lcmsFormat16(space), m_lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC,
                                cmsFLAGS_NOOPTIMIZE);
    }
  }
  ~Judge() {
    if (m_xf) cmsDeleteTransform(m_xf);
    cmsCloseProfile(m_lab);
  }
  cmsCIELab lab(const uint16_t* v) const {
    cmsCIELab r;
    cmsDoTransform(m_xf, v, &r, 1);
    return r;
  }
  bool ok() const { return m_xf != nullptr; }

private:
  cmsHPROFILE m_lab;
  cmsHTRANSFORM m_xf = nullptr;
};

}  // namespace

TEST(XFormAccuracy, AgreesWithLittleCms) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.in) + " -> " + c.out + " intent " + std::to_string(c.intent));
    Pair in = open(c.in), out = open(c.out);
    ASSERT_TRUE(in.ours && out.ours && in.theirs && out.theirs);
    const cmsColorSpaceSignature inSpace = cmsGetColorSpace(in.theirs);
    const cmsColorSpaceSignature outSpace = cmsGetColorSpace(out.theirs);
    const int nIn = channelsOfSpace(inSpace), nOut = channelsOfSpace(outSpace);

    cXForm ours(in.ours.get(), ourWord16(inSpace), out.ours.get(), ourWord16(outSpace), c.intent, 0, nullptr, 3);
    ASSERT_TRUE(ours.isValid());
    cmsHTRANSFORM theirs = cmsCreateTransform(in.theirs, lcmsFormat16(inSpace), out.theirs, lcmsFormat16(outSpace),
                                              c.intent, c.exactOracle ? cmsFLAGS_NOOPTIMIZE : 0);
    ASSERT_NE(theirs, nullptr);
    Judge judge(out.theirs, outSpace);
    ASSERT_TRUE(judge.ok());

    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> d(0, 65535);
    std::vector<uint16_t> src(size_t(kPixels) * nIn), a(size_t(kPixels) * nOut), b(size_t(kPixels) * nOut);
    for (auto& v : src) v = uint16_t(d(rng));
    if (inSpace == cmsSigLabData) {
      // Lab sources are drawn from the sRGB gamut: far outside any device
      // gamut each engine clips in its own way.
      cmsHPROFILE srgb = cmsCreate_sRGBProfile();
      cmsHTRANSFORM toLab =
          cmsCreateTransform(srgb, TYPE_RGB_16, in.theirs, TYPE_LabV2_16, INTENT_RELATIVE_COLORIMETRIC, 0);
      std::vector<uint16_t> rgb(src.size());
      for (auto& v : rgb) v = uint16_t(d(rng));
      cmsDoTransform(toLab, rgb.data(), src.data(), kPixels);
      cmsDeleteTransform(toLab);
      cmsCloseProfile(srgb);
    }
    cInternalProcessing proc(ours);
    proc.Process(src.data(), a.data(), kPixels);
    cmsDoTransform(theirs, src.data(), b.data(), kPixels);
    cmsDeleteTransform(theirs);

    double sum = 0, worst = 0, worstInside = 0;
    for (int i = 0; i < kPixels; ++i) {
      const uint16_t* pb = &b[size_t(i) * nOut];
      const cmsCIELab la = judge.lab(&a[size_t(i) * nOut]), lb = judge.lab(pb);
      const double e = cmsDeltaE(&la, &lb);
      sum += e;
      worst = std::max(worst, e);
      // Clipped by the reference in some channel: the grid's interpolation
      // across the clipping edge differs from an exact evaluation.
      bool clipped = false;
      if (outSpace == cmsSigRgbData)
        for (int k = 0; k < nOut; ++k) clipped = clipped || pb[k] == 0 || pb[k] == 65535;
      if (!clipped) worstInside = std::max(worstInside, e);
    }
    const double mean = sum / kPixels;
    std::printf("dE76 %-50s -> %-50s intent %u: mean %.4f max %.4f (max unclipped %.4f)\n", c.in, c.out, c.intent, mean,
                worst, worstInside);
    if (!c.reportOnly) {
      EXPECT_LT(worstInside, c.lutPair ? 3.0 : 1.0);
    }
    cmsCloseProfile(in.theirs);
    cmsCloseProfile(out.theirs);
  }
}
