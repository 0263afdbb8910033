#pragma once
// A kernel source registered as one program per channel type (8-bit,
// 16-bit, float), with the kernels each must contain.

#include "GPGPU/ProgramRecord.h"

#include <string>
#include <vector>

namespace Tavro::GPGPU {

class ProgramSet {
public:
  // Records named name + 8, 16, 32, registered with the layer.
  ProgramSet(const std::string& path, const std::string& name);

  // Mask bit 0: 8-bit record, bit 1: 16-bit, bit 2: float; 0 means float only.
  void addKernel(const std::string& kernelName, int typeMask);
  // Queues every record that lists kernels.
  void submit();

  std::vector<ProgramRecord> records;
};

}  // namespace Tavro::GPGPU
