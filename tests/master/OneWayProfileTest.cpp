// Images whose embedded profile reads colours in but has no way back out (a
// Lab input profile without B2A, a press profile without B2A), through the
// real launcher and engine: the run retouches them as it would the same
// pixels without a profile, says so in a warning, and the file gets its own
// profile back byte for byte.
#include "master/HostImage.h"
#include "master/ImageFile.h"
#include "tests/master/LaunchRuns.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

// A namespace of its own: the unity build puts this file beside others.
namespace Tavro::Test::OneWayProfile {
namespace {

using Tavro::Master::HostImage;

// The profile's bytes as Little CMS writes them.
std::string saved(cmsHPROFILE p) {
  cmsUInt32Number size = 0;
  EXPECT_TRUE(cmsSaveProfileToMem(p, nullptr, &size));
  std::string bytes(size, '\0');
  EXPECT_TRUE(cmsSaveProfileToMem(p, bytes.data(), &size));
  cmsCloseProfile(p);
  return bytes;
}

cmsHPROFILE deviceProfile(cmsProfileClassSignature deviceClass, cmsColorSpaceSignature space, const char* name) {
  cmsHPROFILE p = cmsCreateProfilePlaceholder(nullptr);
  cmsSetProfileVersion(p, 4.3);
  cmsSetDeviceClass(p, deviceClass);
  cmsSetColorSpace(p, space);
  cmsSetPCS(p, cmsSigLabData);
  cmsSetHeaderRenderingIntent(p, INTENT_PERCEPTUAL);
  cmsWriteTag(p, cmsSigMediaWhitePointTag, cmsD50_XYZ());
  cmsMLU* desc = cmsMLUalloc(nullptr, 1);
  cmsMLUsetASCII(desc, "en", "US", name);
  cmsWriteTag(p, cmsSigProfileDescriptionTag, desc);
  cmsMLUfree(desc);
  return p;
}

// A Lab input profile whose only table takes Lab to Lab (a gentle lift of
// the lightness, so it is a real table and no identity).
std::string labInputOnly() {
  cmsHPROFILE p = deviceProfile(cmsSigInputClass, cmsSigLabData, "Lab camera, input only");
  cmsPipeline* lut = cmsPipelineAlloc(nullptr, 3, 3);
  cmsToneCurve* lift = cmsBuildGamma(nullptr, 0.95);
  cmsToneCurve* line = cmsBuildGamma(nullptr, 1.0);
  cmsToneCurve* curves[3] = {lift, line, line};
  cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, curves));
  cmsFreeToneCurve(lift);
  cmsFreeToneCurve(line);
  cmsWriteTag(p, cmsSigAToB0Tag, lut);
  cmsPipelineFree(lut);
  return saved(p);
}

// Inks to Lab by a plain ink model, (1 - ink)(1 - black) of the paper per
// channel, read as sRGB.
int inksToLab(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) {
  auto srgbToLab = static_cast<cmsHTRANSFORM>(cargo);
  const double k = in[3] / 65535.0;
  cmsUInt16Number rgb[3];
  for (int c = 0; c < 3; ++c) rgb[c] = cmsUInt16Number(std::lround((1.0 - in[c] / 65535.0) * (1.0 - k) * 65535.0));
  cmsDoTransform(srgbToLab, rgb, out, 1);
  return 1;
}

// A press profile with only the table from inks to Lab.
std::string pressWithoutB2A() {
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  cmsHTRANSFORM toLab = cmsCreateTransform(srgb, TYPE_RGB_16, lab, TYPE_Lab_16, INTENT_PERCEPTUAL, 0);
  cmsCloseProfile(srgb);
  cmsCloseProfile(lab);
  cmsHPROFILE p = deviceProfile(cmsSigOutputClass, cmsSigCmykData, "Press, no way back");
  cmsPipeline* lut = cmsPipelineAlloc(nullptr, 4, 3);
  cmsStage* grid = cmsStageAllocCLut16bit(nullptr, 5, 4, 3, nullptr);
  cmsStageSampleCLut16bit(grid, inksToLab, toLab, 0);
  // The layout of an 'mAB ' table: curves, grid, curves.
  cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, nullptr));
  cmsPipelineInsertStage(lut, cmsAT_END, grid);
  cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
  cmsWriteTag(p, cmsSigAToB0Tag, lut);
  cmsPipelineFree(lut);
  cmsDeleteTransform(toLab);
  return saved(p);
}

constexpr int kSide = 96;
// The face of the sample portrait.
constexpr int kLeft = 200, kTop = 180;

// The crop of the portrait in the mode: Lab through Little CMS from sRGB;
// inks by plain separation with black, which only need to look like a
// portrait's.
HostImage portraitIn(int8_t mode) {
  const HostImage rgb = Tavro::Master::readImageFile(sourcePath("samples/portrait-512.png"));
  HostImage out;
  out.width = kSide;
  out.height = kSide;
  out.colorMode = mode;
  out.bytesPerChannel = 1;
  out.allocate();
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  cmsHTRANSFORM toLab = cmsCreateTransform(srgb, TYPE_RGB_8, lab, TYPE_Lab_8, INTENT_PERCEPTUAL, 0);
  const std::vector<uint8_t> from = HostImage::colorChannels(rgb.colorMode);
  const std::vector<uint8_t> into = HostImage::colorChannels(mode);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      uint8_t px[3], lab8[3];
      for (size_t c = 0; c < 3; ++c) px[c] = rgb.row(from[c], kTop + y)[kLeft + x];
      if (mode == Tavro::HostLab) {
        cmsDoTransform(toLab, px, lab8, 1);
        for (size_t c = 0; c < 3; ++c) out.row(into[c], y)[x] = lab8[c];
      } else {
        const int k = 255 - std::max({px[0], px[1], px[2]});
        for (size_t c = 0; c < 3; ++c)
          out.row(into[c], y)[x] = uint8_t(k == 255 ? 0 : (255 - px[c] - k) * 255 / (255 - k));
        out.row(into[3], y)[x] = uint8_t(k);
      }
    }
  cmsDeleteTransform(toLab);
  cmsCloseProfile(srgb);
  cmsCloseProfile(lab);
  return out;
}

std::vector<uint8_t> pixelsOf(const HostImage& image) {
  std::vector<uint8_t> all;
  for (uint8_t code : HostImage::colorChannels(image.colorMode))
    for (int y = 0; y < image.height; ++y) {
      const uint8_t* row = image.row(code, y);
      all.insert(all.end(), row, row + image.rowBytes());
    }
  return all;
}

TEST(OneWayProfile, RetouchedAsWithoutTheProfileWithAWarningAndTheProfileBack) {
  const struct {
    const char* what;
    int8_t mode;
    std::string profile;
  } cases[] = {
      {"a Lab input profile without B2A", Tavro::HostLab, labInputOnly()},
      {"a press profile without B2A", Tavro::HostCMYK, pressWithoutB2A()},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HostImage image = portraitIn(c.mode);
    const std::string bare = dir.file("bare.tif"), with = dir.file("with.tif");
    Tavro::Master::writeImageFile(image, bare);
    image.iccProfile = c.profile;
    Tavro::Master::writeImageFile(image, with);
    const std::string bareOut = dir.file("bare-out.tif"), withOut = dir.file("with-out.tif");
    std::filesystem::remove(bareOut);
    std::filesystem::remove(withOut);

    const std::string preset = " --batch --preset 'TAVRO Default' ";
    const LaunchResult b =
        launchBrisel(dir, "QT_QPA_PLATFORM=offscreen", preset + shellQuote(bare) + " -o " + shellQuote(bareOut));
    ASSERT_EQ(b.status, 0) << b.err;
    const LaunchResult w =
        launchBrisel(dir, "QT_QPA_PLATFORM=offscreen", preset + shellQuote(with) + " -o " + shellQuote(withOut));
    ASSERT_EQ(w.status, 0) << w.err;

    EXPECT_EQ(w.err, "brisel: warning: " + with +
                         ": the embedded profile does not suit an image (it only reads colours in: it has no way back "
                         "to the image's colours); the engine takes its built-in profile instead, and the file gets "
                         "this one back unchanged\n");
    const HostImage bareBack = Tavro::Master::readImageFile(bareOut);
    const HostImage withBack = Tavro::Master::readImageFile(withOut);
    EXPECT_NE(pixelsOf(bareBack), pixelsOf(image)) << "the preset must reach the image";
    EXPECT_TRUE(pixelsOf(withBack) == pixelsOf(bareBack)) << "retouched otherwise than without the profile";
    EXPECT_TRUE(withBack.iccProfile == c.profile) << "the profile changed";
  }
}

}  // namespace
}  // namespace Tavro::Test::OneWayProfile
