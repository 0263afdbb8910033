#pragma once
// Gaussian blurs of 8-bit single-channel images for the caption halo: a
// third-order recursive filter and a direct separable convolution for small
// images and small sigmas.

#include <cstdint>
#include <vector>

namespace Tavro::DataStorage {
class ProgressData;
}

namespace Tavro::GPU {

// A normalised Gaussian kernel of round(6 sigma) + 1 taps (at least 3),
// capped at maxLength and made odd.
void GaussianKernel(std::vector<float>& kernel, float sigma, int maxLength);

void RecursiveGaussianBlur(int w, int h, const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, float sigma,
                           const bool* enabled, float* scratch, DataStorage::ProgressData* progress);

void KernelGaussianBlur(int w, int h, const uint8_t* src, int srcStride, uint8_t* dst, int dstStride,
                        const std::vector<float>& kernel, const bool* enabled, DataStorage::ProgressData* progress);

// The coefficients (B, b1, b2, b3) of the recursive filter for sigma.
void RecursiveGaussianCoefficients(double sigma, double out[4]);

}  // namespace Tavro::GPU
