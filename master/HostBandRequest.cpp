/*
 * Decodes a channel request and words the reason for refusing it, checking size, then channel,
 * then band, so a short message is never read past its end. The rectangle and code are already in
 * out when a later check refuses.
 */
#include "master/HostBandRequest.h"

#include "TVB/TVBDataPad.h"

#include <cstring>

namespace Tavro::Master {

namespace {

constexpr uint32_t kChannelRequestSize = 20;

}  // namespace

std::string readHostBandRequest(const uint8_t* p, uint32_t size, const HostImage& image, HostBandRequest& out) {
  if (size < kChannelRequestSize) return "with a short request";
  HostRect& rect = out.rect;
  std::memcpy(&rect.left, p, 4);
  std::memcpy(&rect.top, p + 4, 4);
  std::memcpy(&rect.right, p + 8, 4);
  std::memcpy(&rect.bottom, p + 12, 4);
  out.code = p[16];
  if (!image.hasChannel(out.code)) return "for channel " + std::to_string(out.code) + ", which the image does not have";
  // The bounds check runs first because bandBytes subtracts unsigned edges, which would wrap for a
  // reversed band.
  if (!image.contains(rect) || image.bandBytes(rect) > TVB::TVBDataPad::MaxDataStreamSize)
    return "for a band outside the image [" + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
           std::to_string(rect.right) + "," + std::to_string(rect.bottom) + "]";
  return {};
}

}  // namespace Tavro::Master
