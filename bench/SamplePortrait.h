#pragma once
// The sample portrait the launcher benchmarks grow their large images from.
#include <string>

#include "master/HostImage.h"
#include "master/ImageFile.h"

namespace Tavro::Bench {

// Index i of a row or column of n samples, mirrored back and forth, so that
// an image of any size continues the portrait without seams.
inline int mirrored(int i, int n) {
  const int period = 2 * n;
  const int k = i % period;
  return k < n ? k : period - 1 - k;
}

inline Master::HostImage samplePortrait() {
  const std::string here = __FILE__;
  return Master::readImageFile(here.substr(0, here.rfind('/')) + "/../samples/portrait-512.png");
}

}  // namespace Tavro::Bench
