#pragma once
// What the pixel storage asks of colour management: the conversion object it
// runs over interleaved pixels, the translation of pixel-format words, the
// building of a conversion between two formats with their profiles, and the
// named profiles of the colour engine's one profile manager.

#include "cmm/ColorFormat.h"
#include "cmm/ManagerCMM.h"
#include "cmm/Processing.h"
#include "cmm/Profile.h"
#include "storage/PixelFormat.h"

#include <QString>
#include <cstdint>

namespace Tavro::CMM {

using ProfilePtr = cProfile::ptr_t;

inline uint32_t profileColorSpace(const cProfile& p) {
  return p.colorSpace;
}

}  // namespace Tavro::CMM

namespace Tavro::DataStorage {

// The word of a storage format; 0 when it has none.
uint32_t cmmFromPixelFormat(const PixelFormat& f);
// The colour model of a format: 1 grey, 2 RGB, 3 CMYK, 4 Lab, 5 index, 0 none.
int colorModelOf(const PixelFormat& f);

// Layout of a colour-management pixel-format word; the empty format for a
// word that has no layout here.
PixelFormat pixelFormatFromCMM(uint32_t word);

// Builds (runs nothing) the conversion from (src, srcProfile) to
// (dst, dstProfile); null when none is needed or none can be made. A side
// without a profile may get its model's built-in profile in place.
void convertPixels(CMM::cProcessing::ptr_t& result, const PixelFormat& src, CMM::ProfilePtr& srcProfile,
                   const PixelFormat& dst, CMM::ProfilePtr& dstProfile, int intent, int proofingIntent, int flags);

// The storage's way into the colour engine's profile manager: profiles by
// name, reached through a reference that stays usable after the manager is
// gone at process exit (then every name gives no profile).
class ProfileLookup {
public:
  static ProfileLookup& instance() {
    static ProfileLookup lookup;
    return lookup;
  }
  // The name of a colour model's built-in profile; empty for other codes.
  static QString builtinProfileName(int model) { return CMM::cManagerCMM_Profile::builtinProfileName(model); }
  // The profile registered under the name; null for an empty or unknown one.
  CMM::ProfilePtr profile(const QString& name) const {
    CMM::cManagerCMM_Profile* m = CMM::cManagerCMM_Profile::instance();
    return m ? m->profile(name) : CMM::ProfilePtr();
  }
};

// The storage code and its callers name the lookup by the manager's name.
using cManagerCMM_Profile = ProfileLookup;
using cManagerCMM_XForm = CMM::cManagerCMM_XForm;

// Bytes of one pixel in the layout of a pixel-format word: sample size (4 for
// float) times colour plus extra channels.
constexpr int bytesPerPixelOfWord(uint32_t w) {
  return int(CMM::Word::pixelBytes(w));
}

}  // namespace Tavro::DataStorage
