#pragma once
// One program of one channel type as a stage declares it: its source, build
// options, name, its slot in the layer's program map and the kernels it
// must hold. A value type; copies travel through the compile thread's queue.

#include "GPGPU/ClEntryPoints.h"

#include <string>
#include <vector>

namespace Tavro::GPGPU {

class GPUKernel;

struct KernelEntry {
  GPUKernel* target = nullptr;
  std::string name;
};

class ProgramRecord {
public:
  ProgramRecord(const std::string& path, const std::string& options, const std::string& name, int typeIndex);

  // Builds into the handle slot (from the cache only when cacheOnly) and
  // creates the listed kernels; false when the build did not succeed.
  bool build(bool cacheOnly);

  // The key of the program map: path + decimal type index.
  std::string programKey() const;

  std::string path;
  std::string options;
  std::string name;
  int typeIndex = 0;
  cl_program* handleSlot = nullptr;
  std::vector<KernelEntry> kernels;
};

}  // namespace Tavro::GPGPU
