#pragma once
// The 20-byte payload of the engine's S2M_GetChannel and S2M_PutChannel:
// the band (left, top, right, bottom, little-endian 32-bit) and the host
// channel code, checked against the image the band is read from or
// written to before any of it is touched.

#include "master/HostImage.h"

#include <cstdint>
#include <string>

namespace Tavro::Master {

struct HostBandRequest {
  uint8_t code = 0;
  HostRect rect;
};

// Reads the request from a message of size bytes. Empty when it names a
// channel of the image and a non-empty band inside it that one data stream
// can carry; otherwise what is wrong ("with a short request", "for channel
// N, which the image does not have", "for a band outside the image [...]").
std::string readHostBandRequest(const uint8_t* payload, uint32_t size, const HostImage& image, HostBandRequest& out);

}  // namespace Tavro::Master
