#pragma once
// The two strip transfers of a weighted blur: the data read into the band
// buffers premultiplied by a weight channel, and the blurred result written
// back divided by the blurred weight.

#include "processing/blur/BlurBuffers.h"
#include "storage/DataChannel.h"
#include "storage/Geometry.h"

namespace Tavro::DataStorage::Detail {

// Reads rect (inside both float channels, at most 64 columns wide) into
// buffers.first at element offset, rows 64 floats apart; with a weight, also
// reads the weight into buffers.second and multiplies the data by it.
void loadPremultiplied(const DataChannel& data, const DataChannel* weight, sBlurBuffers& buffers,
                       Tavro::Detail::RectT<int> rect, int offset);

// Writes rect from buffers.second (at offset, rows stride floats apart) into
// the destination. With a weight, the blurred weight is first read into
// buffers.first at the same place and each element whose weight exceeds
// 1e-6 in magnitude is divided by it; with clamp, the elements are then
// limited to [0, 1].
void storeNormalized(DataChannel& destination, const DataChannel* weight, sBlurBuffers& buffers,
                     Tavro::Detail::RectT<int> rect, int offset, int stride, bool clamp);

}  // namespace Tavro::DataStorage::Detail
