#pragma once
// The compiled-in kernel sources of the blur and box filters (and two
// sources nothing builds), registered once per process.

namespace Tavro::GPGPU {

void initGPGPUResources();

}  // namespace Tavro::GPGPU
