#include "engine/DocumentProfile.h"

#include "TVB/BrokerLog.h"
#include "cmm/BuiltinProfiles.h"
#include "cmm/ColorMath.h"
#include "cmm/Curve.h"
#include "cmm/IccTags.h"
#include "engine/HostExchange.h"
#include "engine/RequestHeader.h"

#include <mutex>

namespace Tavro {

namespace {

using CMM::cProfile;

RequestText g_fileName;
RequestText g_profileBytes;
// The profile decided for the running request. Per request, not per
// process: a grey request after an RGB one, or an RGB request with another
// profile, must not inherit the first request's profile.
cProfile::ptr_t g_documentProfile;
bool g_decided = false;

void forgetDocumentProfile() {
  g_documentProfile.reset();
  g_decided = false;
}

int colorModelOfSpace(uint32_t signature) {
  switch (signature) {
    case CMM::kSigGray: return 1;
    case CMM::kSigRgb: return 2;
    case CMM::kSigCmyk: return 3;
    case CMM::kSigLab: return 4;
    default: return 0;
  }
}

// A profile whose description marks it as the master's stand-in for "the
// model's default" is replaced by the engine's own default of the model.
bool isVirtualProfile(const cProfile& profile, int model) {
  const QString* text = profile.tagAs<QString>(CMM::iccSig("desc"));
  // Without a description it is an ordinary profile of its own.
  if (!text) return false;
  switch (model) {
    case 1: return *text == QLatin1String("Gray D50 virtual profile");
    case 2: return text->left(4) == QLatin1String("sRGB");
    case 3: return *text == QLatin1String("CMYK virtual profile");
    case 4: return *text == QLatin1String("Lab D50 identity");
    default: return false;
  }
}

cProfile::ptr_t makeBuiltin(int model) {
  const CMM::sxyY d50 = CMM::xyzToXyY(CMM::kD50);
  switch (model) {
    case 1: {
      CMM::sCurve curve;
      const float gamma = 2.2f;
      CMM::buildParametric(curve, 256, 1, &gamma);
      return CMM::createGrayProfile(&d50, &curve);
    }
    case 2:
    case 5: return CMM::createSRGBProfile();
    case 3: return CMM::createCMYKProfile();
    case 4: return CMM::createLabProfile(&d50);
    default: return {};
  }
}

}  // namespace

RequestTextsScope::RequestTextsScope(const std::string& fileName, const std::string& profileBytes) {
  g_fileName = {fileName.data(), fileName.size()};
  g_profileBytes = {profileBytes.data(), profileBytes.size()};
  forgetDocumentProfile();
}

RequestTextsScope::~RequestTextsScope() {
  g_fileName = {};
  g_profileBytes = {};
  forgetDocumentProfile();
}

RequestText requestFileName() { return g_fileName; }
RequestText requestProfileBytes() { return g_profileBytes; }

cProfile::ptr_t builtinModelProfile(int model) {
  static std::once_flag once;
  static cProfile::ptr_t profiles[6];
  std::call_once(once, [] {
    for (int m = 1; m <= 4; ++m) profiles[m] = makeBuiltin(m);
    profiles[5] = profiles[2];
  });
  return model >= 1 && model <= 5 ? profiles[model] : cProfile::ptr_t();
}

cProfile::ptr_t DocumentProfile() {
  TVB::log_trace("DocumentProfile()\n");
  if (g_decided) return g_documentProfile;

  cProfile::ptr_t profile;
  if (g_profileBytes.size) {
    profile = cProfile::ptr_t(new cProfile);
    if (!profile->loadFromMemory(g_profileBytes.data, g_profileBytes.size)) profile.reset();
  }
  const int model = colorModelFromHostMode(hostHeader.colorMode);
  // Without a profile an RGB document is left unmanaged, and that is not a
  // decision to keep: nothing is stored.
  if (model == 2 && !profile) return {};

  if (model != 0 && (!profile || colorModelOfSpace(profile->colorSpace) != model))
    profile = builtinModelProfile(model);
  if (profile && model != 0 && isVirtualProfile(*profile, model)) profile = builtinModelProfile(model);

  g_documentProfile = profile;
  g_decided = true;
  return profile;
}

}  // namespace Tavro
