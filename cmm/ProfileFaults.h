#pragma once
// The faults of a profile that reads: what makes it unfit to be trusted
// (set aside for the built-in profile of its model, with the reason said),
// and what is only worth a word while it is used.

#include "cmm/Profile.h"

#include <cstddef>
#include <string>

namespace Tavro::CMM {

struct sProfileFaults {
  enum class eDamage { kNone, kCutShort, kNonsense };
  eDamage damage = eDamage::kNone;
  // For a damage: what is wrong, for the user ("its curve 'rTRC' has a
  // gamma of 0").
  std::string why;
  // The profile ID of a version 4 profile (the MD5 of the profile's bytes,
  // with the header's flags, intent and ID zeroed) is there and is not
  // theirs. It is a check
  // sum for caches: the profile is used as it is.
  bool idMismatch = false;
};

// The faults of profile, read from the size bytes at data: a header that
// counts more bytes than there are; a curve, on its own or in a table's
// curves, of gamma 0 or below; a table of a device profile whose channel
// counts are not those of its tag (a table of CMYK to the connection space
// filed as the way back, say); a profile ID that does not match.
sProfileFaults profileFaults(const void* data, size_t size, const cProfile& profile);

}  // namespace Tavro::CMM
