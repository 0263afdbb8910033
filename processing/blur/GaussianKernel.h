#pragma once
// A normalised, symmetric Gaussian kernel of odd length, for the tools'
// kernel tables and the view.

#include <vector>

namespace Tavro::DataStorage {

// Resizes kernel to an odd length near 6 * sigma + 1 (at least 3, at most
// maxLength rounded up to odd) and fills it with exp(-i^2 / (2 sigma^2))
// about the centre, divided by the sum. Sigma 0 gives 0, 1, 0.
void gaussianKernel(std::vector<float>& kernel, int maxLength, float sigma);

}  // namespace Tavro::DataStorage
