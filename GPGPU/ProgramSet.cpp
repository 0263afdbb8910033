/*
 * Registers one kernel source as three records and passes their kernels and builds on to the
 * shared layer. Kernels have to be added before submit, which skips a record whose list is empty.
 */
#include "GPGPU/ProgramSet.h"

#include "GPGPU/OpenCLlayout.h"

namespace Tavro::GPGPU {

namespace {
constexpr int kTypeCount = 3;
constexpr int kBitsPerChannel[kTypeCount] = {8, 16, 32};
constexpr int kFloatIndex = 2;
}  // namespace

ProgramSet::ProgramSet(const std::string& path, const std::string& name) {
  OpenCLlayout* layer = OpenCLlayout::instance();
  // Room for all three keeps earlier records from moving while later ones are added.
  records.reserve(kTypeCount);
  for (int i = 0; i < kTypeCount; ++i) {
    records.emplace_back(path, layer->buildOptions(i), name + std::to_string(kBitsPerChannel[i]), i);
    layer->addProgram(records.back());
  }
}

void ProgramSet::addKernel(const std::string& kernelName, int typeMask) {
  OpenCLlayout* layer = OpenCLlayout::instance();
  if (typeMask == 0) {
    layer->addKernel(records[kFloatIndex], kernelName);
    return;
  }
  // Mask 5 is binary 101 and picks records 0 and 2; bits above 2 are ignored.
  for (int i = 0; i < kTypeCount; ++i)
    if (typeMask & (1 << i)) layer->addKernel(records[i], kernelName);
}

void ProgramSet::submit() {
  OpenCLlayout* layer = OpenCLlayout::instance();
  for (const ProgramRecord& r : records)
    if (!r.kernels.empty()) layer->queueBuild(r);
}

}  // namespace Tavro::GPGPU
