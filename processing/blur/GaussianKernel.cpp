#include "processing/blur/GaussianKernel.h"

#include <algorithm>
#include <cmath>

namespace Tavro::DataStorage {

void gaussianKernel(std::vector<float>& kernel, int maxLength, float sigma) {
  // Six sigmas, rounded half away from zero.
  const float six = 6.0f * sigma;
  const int g = static_cast<int>(six < 0.0f ? six - 0.5f : six + 0.5f);
  int length = g < 3 ? 3 : g + 1;
  // The cap comes before the length is made odd, so a cap of 30 allows 31.
  length = std::min(length, maxLength) | 1;
  kernel.assign(static_cast<std::size_t>(length), 0.0f);

  const int centre = length / 2;
  kernel[centre] = 1.0f;
  float sum = 1.0f;
  if (length >= 3) {
    const float q = -1.0f / (sigma * sigma + sigma * sigma);
    for (int i = 1; i <= centre; ++i) {
      const float v = std::exp(static_cast<float>(i * i) * q);
      kernel[centre - i] = v;
      kernel[centre + i] = v;
      sum = sum + 2.0f * v;
    }
  }
  for (float& v : kernel) v = v / sum;
}

}  // namespace Tavro::DataStorage
