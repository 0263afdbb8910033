#pragma once
// Profiles made by Little CMS for the tests that judge ours by it: a matrix
// RGB profile of one gamma, and a profile's bytes as Little CMS writes them.

#include <gtest/gtest.h>

#include <lcms2.h>

#include <string>

namespace Tavro::Test {

// An RGB display profile of the white, the primaries and one gamma for the
// three curves.
inline cmsHPROFILE gammaRgbProfile(const cmsCIExyY& white, const cmsCIExyYTRIPLE& primaries, double gamma) {
  cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
  cmsToneCurve* curves[3] = {curve, curve, curve};
  cmsHPROFILE p = cmsCreateRGBProfile(&white, &primaries, curves);
  cmsFreeToneCurve(curve);
  return p;
}

// The same with the white of a colour temperature in kelvin.
inline cmsHPROFILE gammaRgbProfile(double whiteKelvin, const cmsCIExyYTRIPLE& primaries, double gamma) {
  cmsCIExyY white;
  cmsWhitePointFromTemp(&white, whiteKelvin);
  return gammaRgbProfile(white, primaries, gamma);
}

// The profile's bytes as Little CMS writes them, its ID computed first
// where withId (a failing step fails the case); closes the profile.
inline std::string profileBytes(cmsHPROFILE p, bool withId) {
  if (withId) {
    EXPECT_TRUE(cmsMD5computeID(p));
  }
  cmsUInt32Number size = 0;
  EXPECT_TRUE(cmsSaveProfileToMem(p, nullptr, &size));
  std::string bytes(size, '\0');
  EXPECT_TRUE(cmsSaveProfileToMem(p, bytes.data(), &size));
  cmsCloseProfile(p);
  return bytes;
}

}  // namespace Tavro::Test
