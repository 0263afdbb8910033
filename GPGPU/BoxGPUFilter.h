#pragma once
// A separable box mean between two device image buffers, through a float
// intermediate of its own.

#include "GPGPU/GPUBuffer.h"

namespace Tavro::GPGPU {

class OpenCLlayout;

class BoxGPUFilter {
public:
  BoxGPUFilter();
  ~BoxGPUFilter();
  BoxGPUFilter(const BoxGPUFilter&) = delete;
  BoxGPUFilter& operator=(const BoxGPUFilter&) = delete;

  static void registerKernels();

  void init(int radius);
  // The (2r + 1)² mean of in, clipped to in's region, over out's region.
  void run(GPUBuffer& in, GPUBuffer& out, int typeIndex, int ch);

private:
  OpenCLlayout* m_layout;
  GPUBuffer m_intermediate;
  int m_radius = 0;
};

}  // namespace Tavro::GPGPU
