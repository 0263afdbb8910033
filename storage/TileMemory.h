#pragma once
// Bytes of tile samples the process holds now, and the most it held since
// the last reset: where a run's memory goes, stage by stage, without asking
// the allocator (whose resident size also counts what it keeps after a
// free).

#include <cstddef>

namespace Tavro::DataStorage {

std::size_t tileBytesInUse() noexcept;
std::size_t tileBytesPeak() noexcept;
// Starts a new peak from what is held now.
void resetTileBytesPeak() noexcept;

}  // namespace Tavro::DataStorage
