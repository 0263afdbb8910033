// Makes a large test image for the batch benchmark from a small one: the
// source is laid out mirrored in both directions (so no seams appear) until
// it covers the asked size, optionally widened to 16 bits per sample, and
// written as TIFF with the source's ICC profile. With --walk the source's
// pixels go in reading order instead, row after row, again and again: a
// long thin image then holds the whole picture (skin included), not one
// row of it.
//
// brisel-bench-image [--walk] SOURCE WIDTH HEIGHT BITS OUTPUT.tif

#include "master/HostImage.h"
#include "master/ImageFile.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

namespace {

constexpr int kLargestSide = 1000000;
constexpr int64_t kMostPixels = int64_t(30000) * 30000;

// Mirrored repetition: 0..n-1, n-1..0, 0..n-1, ...
int mirrored(int i, int n) {
  const int period = 2 * n;
  const int k = i % period;
  return k < n ? k : period - 1 - k;
}

int side(const char* text) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!*text || *end || v < 1 || v > kLargestSide) return 0;
  return int(v);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace Tavro::Master;
  const bool walk = argc == 7 && std::string(argv[1]) == "--walk";
  if (argc != 6 && !walk) {
    std::cerr << "usage: brisel-bench-image [--walk] SOURCE WIDTH HEIGHT BITS(8|16) OUTPUT.tif\n";
    return 4;
  }
  char** arg = argv + (walk ? 1 : 0);
  const int width = side(arg[2]), height = side(arg[3]);
  const std::string bits = arg[4];
  if (!width || !height || int64_t(width) * height > kMostPixels || (bits != "8" && bits != "16")) {
    std::cerr << "brisel-bench-image: WIDTH and HEIGHT are 1.." << kLargestSide << " with at most " << kMostPixels
              << " pixels, BITS is 8 or 16\n";
    return 4;
  }
  QCoreApplication app(argc, argv);
  try {
    const HostImage source = readImageFile(arg[1]);
    HostImage target;
    target.width = width;
    target.height = height;
    target.colorMode = source.colorMode;
    target.hasAlpha = source.hasAlpha;
    target.iccProfile = source.iccProfile;
    target.bytesPerChannel = bits == "8" ? 1 : 2;
    if (source.bytesPerChannel > 2) throw std::runtime_error("float sources are not supported");
    target.allocate();
    for (uint8_t code : target.channels()) {
      for (int y = 0; y < height; ++y) {
        const uint8_t* in = source.row(code, mirrored(y, source.height));
        uint8_t* out = target.row(code, y);
        for (int x = 0; x < width; ++x) {
          int sx = mirrored(x, source.width);
          if (walk) {
            const int64_t i = (int64_t(y) * width + x) % (int64_t(source.width) * source.height);
            in = source.row(code, int(i / source.width));
            sx = int(i % source.width);
          }
          uint32_t v = source.bytesPerChannel == 1 ? in[sx] : uint32_t(in[2 * sx]) | uint32_t(in[2 * sx + 1]) << 8;
          if (source.bytesPerChannel == 1 && target.bytesPerChannel == 2) v *= 257;
          if (source.bytesPerChannel == 2 && target.bytesPerChannel == 1) v = (v + 128) / 257;
          if (target.bytesPerChannel == 1) {
            out[x] = uint8_t(v);
          } else {
            out[2 * x] = uint8_t(v);
            out[2 * x + 1] = uint8_t(v >> 8);
          }
        }
      }
    }
    writeImageFile(target, arg[5]);
  } catch (const std::exception& e) {
    std::cerr << "brisel-bench-image: " << e.what() << "\n";
    return 4;
  }
  return 0;
}
