#pragma once
// What the launcher makes of an embedded profile before the engine is
// given it: one the engine cannot read, one that reads but maps no colour
// anywhere sensible, or one that takes colours only one way (in, but not
// back out to the image's), would have the engine show the picture wrong
// (black, for a singular colorant matrix) or give it back untouched,
// without a word.

#include <cstdint>
#include <string>

namespace Tavro::Master {

struct ProfileVerdict {
  enum class Kind { Usable, Unreadable, Nonsense, Unsuitable };
  Kind kind = Kind::Usable;
  std::string why;  // for all but Usable: what is wrong, for the user
  // For a usable one: a fault the user hears of while the profile is used
  // (empty for none), as "has a profile ID that ...".
  std::string note;
};

// What the verdict says of the profile, for the user: "cannot be read
// (why)" and so on; empty for a usable one.
std::string describeVerdict(const ProfileVerdict& verdict);

// The verdict on an embedded profile (not empty) of an image of colorMode.
ProfileVerdict checkEmbeddedProfile(const std::string& profile, int8_t colorMode);

}  // namespace Tavro::Master
