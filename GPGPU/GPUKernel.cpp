/*
 * Wraps one OpenCL kernel from creation through argument binding to launch. The named constructor
 * asks OpenCLlayout for the kernel, which calls create back on the same object; create sets the
 * handle, the work-group size and the valid flag. Callers then set the rectangle, bind arguments
 * and call run, which turns the rectangle into a global size. Failed checks inside creation are
 * thrown, caught in the same method, logged and returned as false.
 */
#include "GPGPU/GPUKernel.h"

#include "GPGPU/GPUBuffer.h"
#include "GPGPU/GPUMath.h"
#include "GPGPU/OpenCLlayout.h"

#include <QtGlobal>

#include <stdexcept>

namespace Tavro::GPGPU {

namespace {

const ClEntryPoints& api() {
  return OpenCLlayout::instance()->cl();
}

// Raised inside creation; the texts name the failing check.
[[noreturn]] void fail(const char* where) {
  throw std::runtime_error(where);
}

}  // namespace

// When the name isn't registered or the layer is unavailable, getKernel leaves this object at its
// defaults, so handle is null and run returns false.
GPUKernel::GPUKernel(const std::string& kernelName, int typeIndex) {
  OpenCLlayout::instance()->getKernel(kernelName, typeIndex, this);
}

GPUKernel::~GPUKernel() {
  release();
}

// A handle already in *h is released first, so a call can replace a kernel. When a check fails,
// the new handle is released and *h is null.
bool GPUKernel::createHandle(cl_kernel* h, cl_program program, const char* kernelName, size_t maxWorkGroupSize,
                             size_t localMemLimit) {
  const ClEntryPoints& cl = api();
  cl_int status = CL_SUCCESS;
  try {
    if (*h) {
      clStatus(cl.releaseKernel, *h);
      *h = nullptr;
    }
    *h = clCreate(cl.createKernel, &status, program, kernelName);
    if (status != CL_SUCCESS) fail("OpenCLhelpers, 27");
    size_t value = 0;
    status = clStatus(cl.getKernelWorkGroupInfo, *h, cl_device_id(OpenCLlayout::instance()->device()),
                      cl_kernel_work_group_info(CL_KERNEL_WORK_GROUP_SIZE), sizeof(size_t), (void*)&value,
                      (size_t*)nullptr);
    if (status != CL_SUCCESS) fail("OpenCLhelpers, 31");
    if (value > maxWorkGroupSize) {
      status = CL_SUCCESS;
      fail("OpenCLhelpers, 34");
    }
    cl_ulong local = 0;
    status = clStatus(cl.getKernelWorkGroupInfo, *h, cl_device_id(OpenCLlayout::instance()->device()),
                      cl_kernel_work_group_info(CL_KERNEL_LOCAL_MEM_SIZE), sizeof(cl_ulong), (void*)&local,
                      (size_t*)nullptr);
    if (status != CL_SUCCESS) fail("OpenCLhelpers, 38");
    if (local > localMemLimit) {
      status = CL_SUCCESS;
      fail("OpenCLhelpers, 41");
    }
    return true;
  } catch (const std::runtime_error& e) {
    qWarning("Error at %s. Code: %d\n", e.what(), int(status));
    if (*h) clStatus(cl.releaseKernel, *h);
    *h = nullptr;
    return false;
  }
}

bool GPUKernel::create(cl_kernel* h, cl_program program, const char* kernelName, size_t maxWorkGroupSize,
                       const size_t* maxWorkItemSizes, size_t localMemLimit, size_t defaultEdge) {
  const ClEntryPoints& cl = api();
  const cl_device_id device = OpenCLlayout::instance()->device();
  name = kernelName ? kernelName : "";
  cl_int status = CL_SUCCESS;
  try {
    if (!createHandle(h, program, kernelName, maxWorkGroupSize, localMemLimit)) fail("OpenCLhelpers, 494");
    size_t compiled[3] = {0, 0, 0};
    status = clStatus(cl.getKernelWorkGroupInfo, *h, device,
                      cl_kernel_work_group_info(CL_KERNEL_COMPILE_WORK_GROUP_SIZE), sizeof(compiled), (void*)compiled,
                      (size_t*)nullptr);
    if (status != CL_SUCCESS) fail("OpenCLhelpers, 497");
    // OpenCL reports zeros for a kernel that fixes no work-group size in its source. With a
    // defaultEdge of 8 such a kernel gets 8 x 8 x 1, a product of 64 for the checks below.
    if (compiled[0] == 0 || compiled[1] == 0 || compiled[2] == 0) {
      compiled[0] = defaultEdge;
      compiled[1] = defaultEdge;
      compiled[2] = 1;
    }
    for (int i = 0; i < 3; ++i) localSize[i] = compiled[i];
    status = CL_SUCCESS;
    const size_t product = localSize[0] * localSize[1] * localSize[2];
    if (product > maxWorkGroupSize) fail("OpenCLhelpers, 505");
    for (int i = 0; i < 3; ++i)
      if (!maxWorkItemSizes || localSize[i] > maxWorkItemSizes[i]) fail("OpenCLhelpers, 508");
    // run launches in two dimensions, so a kernel compiled with a depth other than 1 can't be
    // served.
    if (localSize[2] != 1) fail("OpenCLhelpers, 511");
    size_t groupLimit = 0;
    status = clStatus(cl.getKernelWorkGroupInfo, *h, device, cl_kernel_work_group_info(CL_KERNEL_WORK_GROUP_SIZE),
                      sizeof(size_t), (void*)&groupLimit, (size_t*)nullptr);
    if (status != CL_SUCCESS) fail("OpenCLhelpers, 515");
    // The limit of this kernel can be lower than the device's, so the product is tested against
    // both.
    if (product > groupLimit) {
      status = CL_SUCCESS;
      fail("OpenCLhelpers, 519");
    }
    status = clStatus(cl.getKernelInfo, *h, cl_kernel_info(CL_KERNEL_NUM_ARGS), sizeof(cl_uint), (void*)&argCount,
                      (size_t*)nullptr);
    if (status != CL_SUCCESS) fail("OpenCLhelpers, 523");
    valid = true;
    return true;
  } catch (const std::runtime_error& e) {
    qWarning("Error at %s. Code: %d\n", e.what(), int(status));
    if (*h) clStatus(cl.releaseKernel, *h);
    *h = nullptr;
    valid = false;
    return false;
  }
}

void GPUKernel::release() {
  if (handle) clStatus(api().releaseKernel, handle);
  handle = nullptr;
  valid = false;
}

bool GPUKernel::setArg(cl_uint index, size_t size, const void* value) {
  if (!handle) return false;
  // A failed argument clears valid, and run refuses from then on until create succeeds.
  if (clStatus(api().setKernelArg, handle, index, size, value) != CL_SUCCESS) {
    valid = false;
    return false;
  }
  return true;
}

bool GPUKernel::setLocalArg(cl_uint index, size_t bytes) {
  // A null value with a size is how OpenCL reserves local memory for an argument.
  return setArg(index, bytes, nullptr);
}

// Takes three consecutive indices, so with index 2 the next free one is 5. The descriptor is
// computed from rect[0] and rect[1] at this moment: call setRect before, and bind again after the
// rectangle moves.
bool GPUKernel::setBufferArg(cl_uint index, const GPUBuffer& buffer) {
  if (!buffer.memory || rect[2] <= rect[0] || rect[3] <= rect[1]) return false;
  cl_int4 desc;
  cl_int pitch = 0;
  buffer.descriptor(desc, pitch, rect[0], rect[1]);
  return setArg(index, sizeof(cl_mem), &buffer.memory) && setArg(index + 1, sizeof(cl_int4), &desc) &&
         setArg(index + 2, sizeof(cl_int), &pitch);
}

void GPUKernel::setRect(int left, int top, int right, int bottom) {
  rect[0] = left;
  rect[1] = top;
  rect[2] = right;
  rect[3] = bottom;
}

bool GPUKernel::run(cl_command_queue* queue, bool wait, int stepX, int stepY) {
  if (!handle || !valid) return false;
  const int w = rect[2] - rect[0], h = rect[3] - rect[1];
  // Nothing to launch counts as success.
  if (w <= 0 || h <= 0) return true;
  const int sx = itemsPerWorkItem[0] * stepX, sy = stepY * itemsPerWorkItem[1];
  // Sizes are rounded up twice: a width of 100 at 4 per work item gives 25 items, and a local
  // width of 8 makes that 32. Items past the edge are therefore launched too. Both step products
  // must be positive.
  const int nx = (w + sx - 1) / sx, ny = (h + sy - 1) / sy;
  const size_t global[2] = {size_t(roundUp(int(localSize[0]), nx)), size_t(roundUp(int(localSize[1]), ny))};
  const size_t local[2] = {localSize[0], localSize[1]};
  const ClEntryPoints& cl = api();
  cl_event event = nullptr;
  const cl_int status = clStatus(cl.enqueueNDRangeKernel, queue ? *queue : cl_command_queue(nullptr), handle,
                                 cl_uint(2), (const size_t*)nullptr, global, local, cl_uint(0),
                                 (const cl_event*)nullptr, wait ? &event : (cl_event*)nullptr);
  if (status != CL_SUCCESS) {
    if (wait && event) clStatus(cl.releaseEvent, event);
    return false;
  }
  // Without wait, true means only that the launch was queued; no event was requested, so none has
  // to be released.
  if (!wait) return true;
  const cl_int done = clStatus(cl.waitForEvents, cl_uint(1), (const cl_event*)&event);
  clStatus(cl.releaseEvent, event);
  if (done != CL_SUCCESS) {
    qWarning("Error in kernel %s, id: %d\n", name.c_str(), int(done));
    return false;
  }
  return true;
}

}  // namespace Tavro::GPGPU
