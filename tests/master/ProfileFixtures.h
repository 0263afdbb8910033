#pragma once
// Images with an embedded profile through the real launcher and engine, as
// the profile tests run them: profiles built with Little CMS, the face of
// the sample portrait in a colour mode, and one batch run of an image with
// a profile, the file read back.

#include "master/HostImage.h"
#include "master/ImageFile.h"
#include "tests/master/HostImages.h"
#include "tests/master/LaunchRuns.h"
#include "tests/support/TestSupport.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Tavro::Test {

// A version 4 device profile of the class and colour space to Lab, with a
// white point and a description and no tables yet.
inline cmsHPROFILE labDeviceProfile(cmsProfileClassSignature deviceClass, cmsColorSpaceSignature space,
                                    const char* name) {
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

// A table of curves, a grid the sampler fills and curves (the layout of an
// 'mAB ' or 'mBA ' table) from inputs to outputs, written as the profile's
// tag; null curves are identities.
inline void writeGridTable(cmsHPROFILE p, cmsTagSignature tag, int inputs, int outputs, int gridPoints,
                           cmsSAMPLER16 sampler, void* cargo, cmsToneCurve* const* inCurves = nullptr,
                           cmsToneCurve* const* outCurves = nullptr) {
  cmsPipeline* table = cmsPipelineAlloc(nullptr, cmsUInt32Number(inputs), cmsUInt32Number(outputs));
  cmsStage* grid = cmsStageAllocCLut16bit(nullptr, cmsUInt32Number(gridPoints), cmsUInt32Number(inputs),
                                          cmsUInt32Number(outputs), nullptr);
  cmsStageSampleCLut16bit(grid, sampler, cargo, 0);
  cmsPipelineInsertStage(table, cmsAT_END, cmsStageAllocToneCurves(nullptr, cmsUInt32Number(inputs), inCurves));
  cmsPipelineInsertStage(table, cmsAT_END, grid);
  cmsPipelineInsertStage(table, cmsAT_END, cmsStageAllocToneCurves(nullptr, cmsUInt32Number(outputs), outCurves));
  cmsWriteTag(p, tag, table);
  cmsPipelineFree(table);
}

// A sampler of a grid from inks to Lab by a plain ink model, (1 - ink)(1 -
// black) of the paper per channel, read as sRGB; cargo points at the
// transforms of which the first takes 16-bit sRGB to Lab.
inline int inksToLab(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) {
  const double k = in[3] / 65535.0;
  cmsUInt16Number rgb[3];
  for (int c = 0; c < 3; ++c) rgb[c] = cmsUInt16Number(std::lround((1.0 - in[c] / 65535.0) * (1.0 - k) * 65535.0));
  cmsDoTransform(static_cast<cmsHTRANSFORM*>(cargo)[0], rgb, out, 1);
  return 1;
}

// The face of the sample portrait.
constexpr int kPortraitFaceLeft = 200, kPortraitFaceTop = 180;

// A square of side pixels of the face in the 8-bit mode: RGB as it is, Lab
// through Little CMS from sRGB, inks by plain separation with black, which
// only need to look like a portrait's.
inline Master::HostImage portraitFaceIn(int8_t mode, int side) {
  const Master::HostImage rgb = Master::readImageFile(sourcePath("samples/portrait-512.png"));
  Master::HostImage out = blankHostImage(mode, 1, false, side, side);
  cmsHTRANSFORM toLab = nullptr;
  if (mode == Tavro::HostLab) {
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    toLab = cmsCreateTransform(srgb, TYPE_RGB_8, lab, TYPE_Lab_8, INTENT_PERCEPTUAL, 0);
    cmsCloseProfile(srgb);
    cmsCloseProfile(lab);
  }
  const std::vector<uint8_t> from = Master::HostImage::colorChannels(rgb.colorMode);
  const std::vector<uint8_t> into = Master::HostImage::colorChannels(mode);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      uint8_t px[3], lab8[3];
      for (size_t c = 0; c < 3; ++c) px[c] = rgb.row(from[c], kPortraitFaceTop + y)[kPortraitFaceLeft + x];
      if (mode == Tavro::HostRGB || mode == Tavro::HostLab) {
        if (toLab) cmsDoTransform(toLab, px, lab8, 1);
        for (size_t c = 0; c < 3; ++c) out.row(into[c], y)[x] = toLab ? lab8[c] : px[c];
        continue;
      }
      const int k = 255 - std::max({px[0], px[1], px[2]});
      for (size_t c = 0; c < 3; ++c)
        out.row(into[c], y)[x] = uint8_t(k == 255 ? 0 : (255 - px[c] - k) * 255 / (255 - k));
      out.row(into[3], y)[x] = uint8_t(k);
    }
  if (toLab) cmsDeleteTransform(toLab);
  return out;
}

// Every colour sample of the image, channel after channel.
inline std::vector<uint8_t> colourSamplesOf(const Master::HostImage& image) {
  std::vector<uint8_t> all;
  for (uint8_t code : Master::HostImage::colorChannels(image.colorMode))
    for (int y = 0; y < image.height; ++y) {
      const uint8_t* row = image.row(code, y);
      all.insert(all.end(), row, row + image.rowBytes());
    }
  return all;
}

struct ProfileRun {
  std::string in;  // the file the run read
  LaunchResult launch;
  Master::HostImage back;  // the file it wrote, where it ended well
};

// The image with the profile (none where empty) as dir's name.tif, through
// a batch run of "TAVRO Default" into name-out.tif.
inline ProfileRun retouchWithProfile(const TempDir& dir, Master::HostImage image, const std::string& profile,
                                     const std::string& name) {
  image.iccProfile = profile;
  ProfileRun r;
  r.in = dir.file(name + ".tif");
  const std::string out = dir.file(name + "-out.tif");
  Master::writeImageFile(image, r.in);
  std::filesystem::remove(out);
  r.launch = launchBrisel(dir, "QT_QPA_PLATFORM=offscreen",
                          " --batch --preset 'TAVRO Default' " + shellQuote(r.in) + " -o " + shellQuote(out));
  if (r.launch.status == 0) r.back = Master::readImageFile(out);
  return r;
}

}  // namespace Tavro::Test
