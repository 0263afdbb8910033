#include "GPGPU/GPGPUResources.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE must be called from outside any namespace.
static void registerGpgpuSources() {
  Q_INIT_RESOURCE(gpgpu_kernels);
}

namespace Tavro::GPGPU {

void initGPGPUResources() {
  static std::once_flag once;
  std::call_once(once, registerGpgpuSources);
}

}  // namespace Tavro::GPGPU
