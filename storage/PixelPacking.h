#pragma once
// Moving tile elements to and from interleaved pixels, and the per-thread
// scratch buffers that hold one tile of interleaved pixels.

#include <cstddef>
#include <cstdint>

namespace Tavro::DataStorage::Detail {

// The calling thread's scratch buffers. A buffer smaller than size is
// replaced by one of exactly size bytes (contents dropped); zero clears the
// first size bytes. Valid until the next request for the same buffer.
uint8_t* scratchBuffer1(size_t size, bool zero);
uint8_t* scratchBuffer2(size_t size, bool zero);

}  // namespace Tavro::DataStorage::Detail
