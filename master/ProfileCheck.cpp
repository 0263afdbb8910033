#include "master/ProfileCheck.h"

#include "cmm/Profile.h"
#include "cmm/ProfileFaults.h"
#include "cmm/XForm.h"
#include "master/HostImage.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

namespace Tavro::Master {

namespace {

// The colour engine's own complaints while it reads the profile: the
// launcher says what it makes of them in one warning of its own.
class QuietColourEngine {
public:
  QuietColourEngine() { s_previous = qInstallMessageHandler(handler); }
  ~QuietColourEngine() { qInstallMessageHandler(s_previous); }
  QuietColourEngine(const QuietColourEngine&) = delete;
  QuietColourEngine& operator=(const QuietColourEngine&) = delete;

private:
  static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (context.category && std::strcmp(context.category, "lib.cmm") == 0) return;
    if (s_previous) s_previous(type, context, text);
  }
  static QtMessageHandler s_previous;
};

QtMessageHandler QuietColourEngine::s_previous = nullptr;

// The intent of the engine's conversions between an image and its work.
constexpr uint32_t kEngineIntent = 0;

std::string whyNoRoundTrip(const CMM::cProfile& profile, CMM::eRoundTrip trip) {
  switch (trip) {
  case CMM::eRoundTrip::kBothWays: break;
  case CMM::eRoundTrip::kNotADevice:
    if (profile.deviceClass == CMM::iccSig("link")) return "it is a device link, which describes no image's colours";
    if (profile.deviceClass == CMM::iccSig("nmcl"))
      return "it is a named-colour profile, which describes no image's colours";
    return "it is an abstract profile, an effect rather than a description of the image's colours";
  case CMM::eRoundTrip::kNoWayIn: return "it has no way from the image's colours to the engine's";
  case CMM::eRoundTrip::kNoWayOut: return "it only reads colours in: it has no way back to the image's colours";
  }
  return {};
}

bool finite(const CMM::sXYZ& v) {
  return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

// A signature of the header as the user is shown it: its printable bytes,
// '?' for any other.
std::string shownSignature(uint32_t sig) {
  std::string shown;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = char(sig >> shift & 0xFF);
    shown += c >= 0x20 && c <= 0x7E ? c : '?';
  }
  return "'" + shown + "'";
}

// What of the header names nothing the ICC format knows, or empty: its
// profile class, its major version, or (but for a device link, whose field
// names the colour space it ends in) its connection space. Such a header
// is no profile's, whatever its tags hold. The classes version 5 adds
// describe colours in ways the engine does not read (by an encoding's
// name, by multiplexed channels): taken for a display's, their tags would
// be read wrongly.
std::string whyNoIccHeader(const CMM::cProfile& profile) {
  static constexpr uint32_t kClasses[] = {CMM::iccSig("scnr"), CMM::iccSig("mntr"), CMM::iccSig("prtr"),
                                          CMM::iccSig("link"), CMM::iccSig("spac"), CMM::iccSig("abst"),
                                          CMM::iccSig("nmcl")};
  static constexpr uint32_t kVersion5Classes[] = {CMM::iccSig("cenc"), CMM::iccSig("mid "), CMM::iccSig("mlnk"),
                                                  CMM::iccSig("mvis")};
  const uint32_t major = profile.version >> 24;
  auto among = [&](const auto& classes) {
    return std::find(std::begin(classes), std::end(classes), profile.deviceClass) != std::end(classes);
  };
  if (major == 5 && among(kVersion5Classes))
    return "it is of class " + shownSignature(profile.deviceClass) +
           ", which only ICC version 5 has and the engine does not read";
  if (!among(kClasses))
    return "its header names no profile class: " + shownSignature(profile.deviceClass) +
           " where scnr, mntr, prtr, link, spac, abst or nmcl belongs";
  if (major != 2 && major != 4 && major != 5)
    return "its header names no ICC version: major version " + std::to_string(major) + " where 2, 4 or 5 belongs";
  if (profile.deviceClass != CMM::iccSig("link") && profile.pcs != CMM::iccSig("XYZ ") &&
      profile.pcs != CMM::iccSig("Lab "))
    return "its header names no connection space: " + shownSignature(profile.pcs) + " where 'XYZ ' or 'Lab ' belongs";
  return {};
}

}  // namespace

ProfileVerdict checkEmbeddedProfile(const std::string& bytes, int8_t colorMode) {
  ProfileVerdict verdict;
  CMM::cProfile::ptr_t profile(new CMM::cProfile);
  bool loaded;
  {
    QuietColourEngine quiet;
    loaded = profile->loadFromMemory(bytes.data(), bytes.size());
  }
  if (!loaded) {
    verdict.kind = ProfileVerdict::Kind::Unreadable;
    verdict.why = "it is damaged, or of a form the engine does not read";
    return verdict;
  }
  if (std::string why = whyNoIccHeader(*profile); !why.empty()) {
    verdict.kind = ProfileVerdict::Kind::Unreadable;
    verdict.why = std::move(why);
    return verdict;
  }
  // A profile cut short, a curve of no gamma or a table filed under a tag
  // of another shape would map colours wrongly without a word.
  const CMM::sProfileFaults faults = CMM::profileFaults(bytes.data(), bytes.size(), *profile);
  if (faults.damage != CMM::sProfileFaults::eDamage::kNone) {
    verdict.kind = faults.damage == CMM::sProfileFaults::eDamage::kCutShort ? ProfileVerdict::Kind::Unreadable
                                                                            : ProfileVerdict::Kind::Nonsense;
    verdict.why = faults.why;
    return verdict;
  }
  // The ID only sums the bytes for caches; Little CMS ignores it too.
  if (faults.idMismatch) verdict.note = "has a profile ID that does not match its bytes; it is used as it is";
  // A white point of no light: every colour would be measured against nothing.
  if (const auto* white = profile->tagAs<CMM::sXYZ>(CMM::iccSig("wtpt")); white && (!finite(*white) || white->Y <= 0)) {
    verdict.kind = ProfileVerdict::Kind::Nonsense;
    verdict.why = "its white point has no light";
    return verdict;
  }
  // An RGB profile of colorants (and no table that the engine would use
  // instead) whose matrix cannot be inverted maps colours to nothing.
  if (colorMode == HostRGB && !profile->findTag(CMM::iccSig("A2B0"))) {
    const auto* r = profile->tagAs<CMM::sXYZ>(CMM::iccSig("rXYZ"));
    const auto* g = profile->tagAs<CMM::sXYZ>(CMM::iccSig("gXYZ"));
    const auto* b = profile->tagAs<CMM::sXYZ>(CMM::iccSig("bXYZ"));
    if (r && g && b) {
      const double det = double(r->X) * (double(g->Y) * b->Z - double(g->Z) * b->Y) -
                         double(g->X) * (double(r->Y) * b->Z - double(r->Z) * b->Y) +
                         double(b->X) * (double(r->Y) * g->Z - double(r->Z) * g->Y);
      auto length = [](const CMM::sXYZ& v) {
        return std::sqrt(double(v.X) * v.X + double(v.Y) * v.Y + double(v.Z) * v.Z);
      };
      const double scale = length(*r) * length(*g) * length(*b);
      if (!finite(*r) || !finite(*g) || !finite(*b) || !std::isfinite(det) || scale == 0 ||
          std::fabs(det) <= 1e-6 * scale) {
        verdict.kind = ProfileVerdict::Kind::Nonsense;
        verdict.why = "its colorant matrix is singular";
        return verdict;
      }
    }
  }
  // The engine takes the image's colours through the profile on the way in
  // and back through it on the way out; without the way back the result
  // would come back as it went.
  CMM::eRoundTrip trip;
  {
    QuietColourEngine quiet;
    trip = CMM::roundTripOf(*profile, kEngineIntent);
  }
  if (trip != CMM::eRoundTrip::kBothWays) {
    verdict.kind = ProfileVerdict::Kind::Unsuitable;
    verdict.why = whyNoRoundTrip(*profile, trip);
  }
  return verdict;
}

std::string describeVerdict(const ProfileVerdict& verdict) {
  switch (verdict.kind) {
  case ProfileVerdict::Kind::Usable: break;
  case ProfileVerdict::Kind::Unreadable: return "cannot be read (" + verdict.why + ")";
  case ProfileVerdict::Kind::Nonsense: return "makes no sense (" + verdict.why + ")";
  case ProfileVerdict::Kind::Unsuitable: return "does not suit an image (" + verdict.why + ")";
  }
  return {};
}

}  // namespace Tavro::Master
