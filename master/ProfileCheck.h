#pragma once
// What the launcher makes of an embedded profile before the engine is
// given it: one the engine cannot read, or one that reads but maps no
// colour anywhere sensible, would have the engine show the picture wrong
// (black, for a singular colorant matrix) without a word.

#include <cstdint>
#include <string>

namespace Tavro::Master {

struct ProfileVerdict {
  enum class Kind { Usable, Unreadable, Nonsense };
  Kind kind = Kind::Usable;
  std::string why;  // for Unreadable and Nonsense: what is wrong, for the user
};

// The verdict on an embedded profile (not empty) of an image of colorMode.
ProfileVerdict checkEmbeddedProfile(const std::string& profile, int8_t colorMode);

}  // namespace Tavro::Master
