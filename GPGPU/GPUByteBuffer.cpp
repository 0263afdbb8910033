/*
 * Manages one block of device memory that is replaced only when a request exceeds its capacity.
 * Writes and reads check their range against that capacity and block until the copy is done, so
 * the host memory is free for other use on return.
 */
#include "GPGPU/GPUByteBuffer.h"

#include "GPGPU/OpenCLlayout.h"

namespace Tavro::GPGPU {

namespace {
const ClEntryPoints& api() {
  return OpenCLlayout::instance()->cl();
}
}  // namespace

GPUByteBuffer::~GPUByteBuffer() {
  release();
}

bool GPUByteBuffer::create(cl_context context, size_t bytes, cl_mem_flags flags) {
  if (bytes <= capacity) return true;
  capacity = bytes;
  // The old block goes before the new one is made, so its contents are not carried over.
  if (memory) clStatus(api().releaseMemObject, memory);
  memory = nullptr;
  cl_int status = CL_SUCCESS;
  memory = clCreate(api().createBuffer, &status, context, flags, bytes, (void*)nullptr);
  if (status != CL_SUCCESS) {
    // Nothing is held: a later request of the same size must try again
    // instead of finding a buffer without memory large enough.
    memory = nullptr;
    capacity = 0;
    return false;
  }
  return true;
}

bool GPUByteBuffer::createReadOnly(cl_context context, size_t bytes) {
  return create(context, bytes, CL_MEM_READ_ONLY);
}

bool GPUByteBuffer::createReadWrite(cl_context context, size_t bytes) {
  return create(context, bytes, CL_MEM_READ_WRITE);
}

bool GPUByteBuffer::write(cl_command_queue* queue, const void* host, size_t bytes, size_t offset) {
  // Testing the offset first keeps the subtraction from wrapping. With a capacity of 100 and an
  // offset of 90, a request for 20 bytes exceeds the remaining 10 and is refused.
  if (!memory || offset > capacity || bytes > capacity - offset) return false;
  return clStatus(api().enqueueWriteBuffer, queue ? *queue : cl_command_queue(nullptr), memory, cl_bool(CL_TRUE),
                  offset, bytes, host, cl_uint(0), (const cl_event*)nullptr, (cl_event*)nullptr) == CL_SUCCESS;
}

bool GPUByteBuffer::read(cl_command_queue* queue, void* host, size_t bytes, size_t offset) {
  if (!memory || offset > capacity || bytes > capacity - offset) return false;
  return clStatus(api().enqueueReadBuffer, queue ? *queue : cl_command_queue(nullptr), memory, cl_bool(CL_TRUE), offset,
                  bytes, host, cl_uint(0), (const cl_event*)nullptr, (cl_event*)nullptr) == CL_SUCCESS;
}

void GPUByteBuffer::release() {
  if (memory) clStatus(api().releaseMemObject, memory);
  memory = nullptr;
  // Zero makes the next create allocate again, so a released buffer can be reused.
  capacity = 0;
}

}  // namespace Tavro::GPGPU
