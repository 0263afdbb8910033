#pragma once
// Moving tile elements to and from interleaved pixels, the per-thread
// scratch buffers that hold one tile of interleaved pixels, and the colour
// conversion between two planes.

#include "storage/CMMInterface.h"
#include "storage/DataChannel.h"
#include "storage/PixelFormat.h"

#include <cstddef>
#include <cstdint>

namespace Tavro::DataStorage {

class PixelPlane;

namespace Detail {

// For each entry with a ChannelId, in order, with one cursor per such entry:
// count elements from tile index start to dst + offset + i x pixel size.
// Only formats of one common type -1, -2 or -3 are moved.
void packPixels(void* dst, const DataChannel::TileReadOnly* cursors, const PixelFormat& format, int32_t start,
                uint32_t count);
void unpackPixels(DataChannel::TileReadWrite* cursors, const void* src, const PixelFormat& format, int32_t start,
                  uint32_t count);

// One read cursor per entry with a ChannelId, on that tile of the plane's
// channel; a missing channel leaves its cursor on no tile. Returns how many
// entries are uniform: those without a ChannelId and those whose tile is.
int openReadCursors(DataChannel::TileReadOnly* cursors, const PixelPlane& plane, const PixelFormat& format,
                    uint32_t tileNumber);

// One write cursor per entry with a ChannelId, on that tile of the plane's
// channel; shared channels are replaced by private copies first. A missing
// channel leaves its cursor on no tile. Returns false when one is missing.
bool openWriteCursors(DataChannel::TileReadWrite* cursors, PixelPlane& plane, const PixelFormat& format,
                      uint32_t tileNumber, uint32_t flags);

// The calling thread's scratch buffers. A buffer smaller than size is
// replaced by one of exactly size bytes (contents dropped); zero clears the
// first size bytes. Valid until the next request for the same buffer.
uint8_t* scratchBuffer1(size_t size, bool zero);
uint8_t* scratchBuffer2(size_t size, bool zero);

// The conversion of the colour and index channels of from into those of to;
// null when none is needed or possible. The planes are not changed.
CMM::cProcessing::ptr_t makePlaneConversion(const PixelPlane& from, const PixelPlane& to);

}  // namespace Detail
}  // namespace Tavro::DataStorage
