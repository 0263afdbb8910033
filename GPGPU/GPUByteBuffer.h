/*
 * Owns a single device allocation, made by one of the create calls before any write or read and
 * given back by release or the destructor.
 */
#pragma once
// Plain device bytes (taps, colour lists, reduction results).

#include "GPGPU/ClEntryPoints.h"

#include <cstddef>

namespace Tavro::GPGPU {

class GPUByteBuffer {
public:
  GPUByteBuffer() = default;
  ~GPUByteBuffer();
  GPUByteBuffer(const GPUByteBuffer&) = delete;
  GPUByteBuffer& operator=(const GPUByteBuffer&) = delete;

  bool createReadOnly(cl_context context, size_t bytes);
  bool createReadWrite(cl_context context, size_t bytes);
  bool write(cl_command_queue* queue, const void* host, size_t bytes, size_t offset);
  bool read(cl_command_queue* queue, void* host, size_t bytes, size_t offset);
  void release();

  // May exceed the latest request, since a larger block is kept.
  size_t capacity = 0;
  cl_mem memory = nullptr;

private:
  bool create(cl_context context, size_t bytes, cl_mem_flags flags);
};

}  // namespace Tavro::GPGPU
