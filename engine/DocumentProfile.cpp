#include "engine/DocumentProfile.h"

#include "TVB/BrokerLog.h"
#include "cmm/IccTags.h"
#include "cmm/ProfileFaults.h"
#include "cmm/XForm.h"
#include "engine/HostExchange.h"
#include "engine/RequestHeader.h"
#include "engine/RunNotes.h"
#include "storage/CMMInterface.h"
#include "storage/ColorExchange.h"

#include <QtGlobal>

#include <string>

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
// An RGB document whose profile cannot be read is decided anew on every
// call: the master hears of it once.
bool g_setAsideNoted = false;

void forgetDocumentProfile() {
  g_documentProfile.reset();
  g_decided = false;
  g_setAsideNoted = false;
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

// The intent of the conversions between the document and the work (the
// transform manager's default).
constexpr uint32_t kEngineIntent = 0;

// The run goes on with the model's built-in profile; the master hears it,
// since what it sent was not used.
void noteProfileSetAside(const char* why) {
  if (g_setAsideNoted) return;
  g_setAsideNoted = true;
  const std::string text = std::string("the document's profile ") + why +
                           ": the engine worked with its built-in profile of the image's colour model";
  qWarning("%s", text.c_str());
  noteForMaster(text);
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

RequestText requestFileName() {
  return g_fileName;
}
RequestText requestProfileBytes() {
  return g_profileBytes;
}

cProfile::ptr_t builtinModelProfile(int model) {
  const QString name = DataStorage::cManagerCMM_Profile::builtinProfileName(model);
  return name.isEmpty() ? cProfile::ptr_t() : DataStorage::cManagerCMM_Profile::instance().profile(name);
}

cProfile::ptr_t DocumentProfile() {
  TVB::log_trace("DocumentProfile()\n");
  if (g_decided) return g_documentProfile;

  cProfile::ptr_t profile;
  bool unreadable = false;
  if (g_profileBytes.size) {
    profile = cProfile::ptr_t(new cProfile);
    if (!profile->loadFromMemory(g_profileBytes.data, g_profileBytes.size)) {
      profile.reset();
      unreadable = true;
    }
  }
  // A profile cut short, with a curve of no gamma or a table under a tag of
  // another shape would convert the colours wrongly: the built-in one is
  // taken instead, and the master hears why.
  std::string damage;
  if (profile) {
    const CMM::sProfileFaults faults = CMM::profileFaults(g_profileBytes.data, g_profileBytes.size, *profile);
    if (faults.damage != CMM::sProfileFaults::eDamage::kNone) {
      damage = "is damaged (" + faults.why + ")";
      profile.reset();
    }
  }
  const int model = colorModelFromHostMode(hostHeader.colorMode);
  // Without a profile an RGB document is left unmanaged, and that is not a
  // decision to keep: nothing is stored.
  if (model == 2 && !profile) {
    if (unreadable)
      noteProfileSetAside("cannot be read");
    else if (!damage.empty())
      noteProfileSetAside(damage.c_str());
    return {};
  }

  if (model != 0 && (!profile || DataStorage::ColorExchange::colorModelFromSignature(profile->colorSpace) != model)) {
    if (unreadable)
      noteProfileSetAside("cannot be read");
    else if (!damage.empty())
      noteProfileSetAside(damage.c_str());
    else if (profile)
      noteProfileSetAside("is for another colour space");
    profile = builtinModelProfile(model);
  }
  if (profile && model != 0 && isVirtualProfile(*profile, model)) profile = builtinModelProfile(model);
  // The image goes through its profile into the work and back out through
  // it: a profile without the way back would leave the image as it came.
  if (profile && model != 0 && profile != builtinModelProfile(model)) {
    const CMM::eRoundTrip trip = CMM::roundTripOf(*profile, kEngineIntent);
    if (trip != CMM::eRoundTrip::kBothWays) {
      noteProfileSetAside(trip == CMM::eRoundTrip::kNoWayOut  ? "only reads colours in"
                          : trip == CMM::eRoundTrip::kNoWayIn ? "has no way from the image's colours"
                                                              : "describes no device's colours");
      profile = builtinModelProfile(model);
    }
  }

  g_documentProfile = profile;
  g_decided = true;
  return profile;
}

}  // namespace Tavro
