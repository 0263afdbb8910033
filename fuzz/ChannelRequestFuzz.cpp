// libFuzzer target: the engine's 20-byte channel request as the launcher
// checks it against its image, then serves it: the band is read from the
// image (S2M_GetChannel) and written back (S2M_PutChannel). The first five
// bytes describe the image (colour mode, sample size, alpha, width and
// height up to 64); the rest is the request message.

#include "master/HostBandRequest.h"
#include "master/HostImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace Tavro::Master;

namespace {
constexpr size_t kImageBytes = 5;
constexpr int kMaxSide = 64;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kImageBytes) return 0;
  static const int kSampleSizes[3] = {1, 2, 4};
  HostImage image;
  image.colorMode = int8_t(1 + data[0] % 4);
  image.bytesPerChannel = kSampleSizes[data[1] % 3];
  image.hasAlpha = (data[2] & 1) != 0;
  image.width = 1 + data[3] % kMaxSide;
  image.height = 1 + data[4] % kMaxSide;
  image.allocate();

  HostBandRequest request;
  const uint32_t messageSize = uint32_t(size - kImageBytes);
  // Exactly the message's bytes, so that a read past them is caught.
  std::vector<uint8_t> message(data + kImageBytes, data + size);
  message.shrink_to_fit();
  if (!readHostBandRequest(message.data(), messageSize, image, request).empty()) return 0;
  const HostRect& r = request.rect;
  if (!image.contains(r) || !image.hasChannel(request.code)) std::abort();
  std::vector<uint8_t> band(image.bandBytes(r));
  image.readBand(request.code, r, band.data());
  image.writeBand(request.code, r, band.data());
  return 0;
}
