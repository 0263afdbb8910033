#pragma once
// A separable Gaussian blur between two device image buffers: a
// convolution for small radii, a third-order recursive filter for large
// ones. Both passes write their intermediate transposed.

#include "GPGPU/GPUBuffer.h"
#include "GPGPU/GPUByteBuffer.h"

#include <vector>

namespace Tavro::GPGPU {

class OpenCLlayout;

// Normalised Gaussian taps: an odd count from 6 sigma (at least 3, at most
// largest), the middle one first computed as 1.
void makeGaussianWeights(std::vector<float>& weights, int largest, float sigma);

// The recursive filter's B, c1, c2, c3 for sigma.
struct RecursiveCoefficients {
  float B, c1, c2, c3;
};
RecursiveCoefficients recursiveGaussianCoefficients(float sigma);

class BlurGPUFilter {
public:
  static constexpr int kLargestTaps = 255;
  // From this radius on, and for outputs of at least kFastMinExtent pixels
  // each way, the recursive filter runs.
  static constexpr int kFastRadius = 6;
  static constexpr int kFastMinExtent = 5;

  BlurGPUFilter();
  ~BlurGPUFilter();
  BlurGPUFilter(const BlurGPUFilter&) = delete;
  BlurGPUFilter& operator=(const BlurGPUFilter&) = delete;

  static void registerKernels();
  // The radius a tile needs on each side.
  static int radiusFor(int largest, float sigma);

  int init(int largest, float sigma);
  // Reads in over its whole region, writes out's region (plane ch).
  void run(GPUBuffer& in, GPUBuffer& out, int typeIndex, int ch, bool clamped);

  int radius() const { return m_radius; }
  const RecursiveCoefficients& coefficients() const { return m_coefficients; }

private:
  void runFast(GPUBuffer& in, GPUBuffer& out, int typeIndex, int ch, bool clamped);
  void runClassic(GPUBuffer& in, GPUBuffer& out, int typeIndex, int ch, bool clamped);

  OpenCLlayout* m_layout;
  GPUBuffer m_transposed;
  GPUBuffer m_scratch;
  GPUByteBuffer m_weights;
  RecursiveCoefficients m_coefficients{0.0f, 0.0f, 0.0f, 0.0f};
  int m_radius = 0;
};

}  // namespace Tavro::GPGPU
