#pragma once
// Reducing a whole plane at any ratio by area summing: each source sample is
// spread over the one or two destination columns and rows its footprint
// overlaps, in proportion to the overlap, and each destination sample is the
// collected sum over the area of a destination sample. A non-uniform alpha
// weights the colour channels. Destination tiles run on the job pool.

#include "storage/PixelPlane.h"

namespace Tavro::DataStorage {

class ProgressData;

// T is uint8_t, uint16_t or float. Every ChannelId the source holds must
// exist in the destination with the same type; the destination is at least
// 1 x 1 and nowhere larger than the source. The index channel (ChannelId
// 12) is taken nearest-neighbour: palette indices are never blended.
template <class T, class SourcePlane = PixelPlane, class DestinationPlane = PixelPlane>
void rescaleSumming(const SourcePlane& source, DestinationPlane& destination, ProgressData* progress, bool clampUnit);

}  // namespace Tavro::DataStorage
