#pragma once
// The alpha dissolve: turns a coverage channel into a hard mask, each
// element full where its alpha (times the opacity, on a 16-bit scale)
// reaches a threshold from a fixed pseudo-random pattern of the seed, the
// destination tile and the element's position. Run by applyToChannels1.

#include <cstdint>

#include "storage/BaseDataProcessing.h"

namespace Tavro::DataStorage {

// dst and src channel types; a seed of 0 keeps the default seed 1. Null (and
// a critical message on "lib.ds") for an unsupported type pair.
BaseDataProcessing::ptr_t createAlphaDissolve(int dst, int src, std::uint32_t seed);

}  // namespace Tavro::DataStorage
