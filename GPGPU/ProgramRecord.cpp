/*
 * Builds one OpenCL program through the shared layer and then creates the kernels listed for it.
 * The constructor settles the final path first, so programKey and build work from the same one.
 */
#include "GPGPU/ProgramRecord.h"

#include "GPGPU/GPUKernel.h"
#include "GPGPU/OpenCLlayout.h"

namespace Tavro::GPGPU {

ProgramRecord::ProgramRecord(const std::string& path_, const std::string& options_, const std::string& name_,
                             int typeIndex_)
    : path(path_), options(options_), name(name_), typeIndex(typeIndex_) {
  if (OpenCLlayout::instance()->kernelFileNameOnly()) {
    // The last non-empty "/"-separated part.
    std::string last;
    // With "a/b//" the parts are "a", "b" and two empty ones, so last ends as "b"; a path of
    // slashes alone gives an empty string.
    size_t start = 0;
    while (start <= path.size()) {
      const size_t end = path.find('/', start);
      const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (!part.empty()) last = part;
      if (end == std::string::npos) break;
      start = end + 1;
    }
    path = last;
  }
}

std::string ProgramRecord::programKey() const {
  return path + std::to_string(typeIndex);
}

bool ProgramRecord::build(bool cacheOnly) {
  OpenCLlayout* layer = OpenCLlayout::instance();
  cl_program temporary = nullptr;
  // Without a slot the program goes to a local handle that is released on both exits; a program
  // built into a given slot stays there.
  cl_program* slot = handleSlot ? handleSlot : &temporary;
  if (!layer->buildProgram(slot, path, name, options, cacheOnly)) {
    if (temporary) clStatus(layer->cl().releaseProgram, temporary);
    return false;
  }
  for (const KernelEntry& k : kernels) {
    // A failure has already closed the layer; the result tells nothing more.
    if (k.target) {
      layer->createKernel(*slot, k.name.c_str(), k.target);
    } else {
      // An entry without a target still has its kernel created, then released at once.
      GPUKernel probe;
      layer->createKernel(*slot, k.name.c_str(), &probe);
      probe.release();
    }
  }
  if (temporary) clStatus(layer->cl().releaseProgram, temporary);
  return true;
}

}  // namespace Tavro::GPGPU
