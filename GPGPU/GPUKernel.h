#pragma once
// A kernel with its launch rectangle: creation checked against the device
// limits, arguments, and two-dimensional launches over the rectangle.

#include "GPGPU/ClEntryPoints.h"

#include <cstdint>
#include <string>

namespace Tavro::GPGPU {

class GPUBuffer;

class GPUKernel {
public:
  // No kernel.
  GPUKernel() = default;
  // The registered kernel of that name and type index, created when the
  // layer is available; otherwise invalid.
  GPUKernel(const std::string& name, int typeIndex);
  ~GPUKernel();
  GPUKernel(const GPUKernel&) = delete;
  GPUKernel& operator=(const GPUKernel&) = delete;

  bool create(cl_kernel* handle, cl_program program, const char* name, size_t maxWorkGroupSize,
              const size_t* maxWorkItemSizes, size_t localMemLimit, size_t defaultEdge);
  bool createHandle(cl_kernel* handle, cl_program program, const char* name, size_t maxWorkGroupSize,
                    size_t localMemLimit);
  void release();

  bool setArg(cl_uint index, size_t size, const void* value);
  bool setLocalArg(cl_uint index, size_t bytes);
  // Binds a buffer as memory, int4 descriptor relative to the launch
  // rectangle, and int pitch; false (nothing bound) without device memory or
  // for an empty rectangle.
  bool setBufferArg(cl_uint index, const GPUBuffer& buffer);
  void setRect(int left, int top, int right, int bottom);
  bool run(cl_command_queue* queue, bool wait, int stepX = 1, int stepY = 1);

  cl_kernel handle = nullptr;
  size_t localSize[3] = {0, 0, 0};
  bool valid = false;
  cl_uint argCount = 0;
  int rect[4] = {0, 0, 0, 0};
  int itemsPerWorkItem[2] = {1, 1};
  std::string name;
};

}  // namespace Tavro::GPGPU
