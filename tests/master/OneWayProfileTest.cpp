// Images whose embedded profile reads colours in but has no way back out (a
// Lab input profile without B2A, a press profile without B2A), through the
// real launcher and engine: the run retouches them as it would the same
// pixels without a profile, says so in a warning, and the file gets its own
// profile back byte for byte.
#include "master/HostImage.h"
#include "master/ImageFile.h"
#include "tests/master/LaunchRuns.h"
#include "tests/master/ProfileFixtures.h"
#include "tests/support/LittleCmsProfiles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <lcms2.h>

#include <string>
#include <vector>

// A namespace of its own: the unity build puts this file beside others.
namespace Tavro::Test::OneWayProfile {
namespace {

using Tavro::Master::HostImage;

// A Lab input profile whose only table takes Lab to Lab (a gentle lift of
// the lightness, so it is a real table and no identity).
std::string labInputOnly() {
  cmsHPROFILE p = labDeviceProfile(cmsSigInputClass, cmsSigLabData, "Lab camera, input only");
  cmsPipeline* lut = cmsPipelineAlloc(nullptr, 3, 3);
  cmsToneCurve* lift = cmsBuildGamma(nullptr, 0.95);
  cmsToneCurve* line = cmsBuildGamma(nullptr, 1.0);
  cmsToneCurve* curves[3] = {lift, line, line};
  cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, curves));
  cmsFreeToneCurve(lift);
  cmsFreeToneCurve(line);
  cmsWriteTag(p, cmsSigAToB0Tag, lut);
  cmsPipelineFree(lut);
  return profileBytes(p, false);
}

// A press profile with only the table from inks to Lab.
std::string pressWithoutB2A() {
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  cmsHTRANSFORM toLab = cmsCreateTransform(srgb, TYPE_RGB_16, lab, TYPE_Lab_16, INTENT_PERCEPTUAL, 0);
  cmsCloseProfile(srgb);
  cmsCloseProfile(lab);
  cmsHPROFILE p = labDeviceProfile(cmsSigOutputClass, cmsSigCmykData, "Press, no way back");
  writeGridTable(p, cmsSigAToB0Tag, 4, 3, 5, inksToLab, &toLab);
  cmsDeleteTransform(toLab);
  return profileBytes(p, false);
}

constexpr int kSide = 96;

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
    const HostImage image = portraitFaceIn(c.mode, kSide);
    const ProfileRun bare = retouchWithProfile(dir, image, std::string(), "bare");
    const ProfileRun with = retouchWithProfile(dir, image, c.profile, "with");
    ASSERT_EQ(bare.launch.status, 0) << bare.launch.err;
    ASSERT_EQ(with.launch.status, 0) << with.launch.err;

    EXPECT_EQ(with.launch.err,
              "brisel: warning: " + with.in +
                  ": the embedded profile does not suit an image (it only reads colours in: it has no way back "
                  "to the image's colours); the engine takes its built-in profile instead, and the file gets "
                  "this one back unchanged\n");
    EXPECT_NE(colourSamplesOf(bare.back), colourSamplesOf(image)) << "the preset must reach the image";
    EXPECT_TRUE(colourSamplesOf(with.back) == colourSamplesOf(bare.back))
        << "retouched otherwise than without the profile";
    EXPECT_TRUE(with.back.iccProfile == c.profile) << "the profile changed";
  }
}

}  // namespace
}  // namespace Tavro::Test::OneWayProfile
