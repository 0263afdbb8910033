#pragma once
// The OpenCL entry points the layer uses, as one table of function pointers
// typed from the Khronos header. The engine never links or opens an OpenCL
// library: the table stays null unless a test binds a stand-in, and every
// call goes through clStatus or clCreate, which answer an error for a null
// entry instead of jumping to it.

#ifndef CL_TARGET_OPENCL_VERSION
#define CL_TARGET_OPENCL_VERSION 120
#endif
#ifndef CL_USE_DEPRECATED_OPENCL_1_1_APIS
#define CL_USE_DEPRECATED_OPENCL_1_1_APIS
#endif
#include <CL/cl.h>

namespace Tavro::GPGPU {

// In the order of the OpenCL 1.0 header. decltype names the types only; no
// symbol of an OpenCL library is referenced.
struct ClEntryPoints {
  decltype(&::clGetDeviceInfo) getDeviceInfo = nullptr;
  decltype(&::clReleaseContext) releaseContext = nullptr;
  decltype(&::clReleaseCommandQueue) releaseCommandQueue = nullptr;
  decltype(&::clCreateBuffer) createBuffer = nullptr;
  decltype(&::clReleaseMemObject) releaseMemObject = nullptr;
  decltype(&::clCreateProgramWithSource) createProgramWithSource = nullptr;
  decltype(&::clCreateProgramWithBinary) createProgramWithBinary = nullptr;
  decltype(&::clReleaseProgram) releaseProgram = nullptr;
  decltype(&::clBuildProgram) buildProgram = nullptr;
  decltype(&::clUnloadCompiler) unloadCompiler = nullptr;
  decltype(&::clGetProgramInfo) getProgramInfo = nullptr;
  decltype(&::clGetProgramBuildInfo) getProgramBuildInfo = nullptr;
  decltype(&::clCreateKernel) createKernel = nullptr;
  decltype(&::clReleaseKernel) releaseKernel = nullptr;
  decltype(&::clSetKernelArg) setKernelArg = nullptr;
  decltype(&::clGetKernelInfo) getKernelInfo = nullptr;
  decltype(&::clGetKernelWorkGroupInfo) getKernelWorkGroupInfo = nullptr;
  decltype(&::clWaitForEvents) waitForEvents = nullptr;
  decltype(&::clReleaseEvent) releaseEvent = nullptr;
  decltype(&::clEnqueueReadBuffer) enqueueReadBuffer = nullptr;
  decltype(&::clEnqueueWriteBuffer) enqueueWriteBuffer = nullptr;
  decltype(&::clEnqueueNDRangeKernel) enqueueNDRangeKernel = nullptr;
};

// The status an absent entry answers with.
inline constexpr cl_int kMissingEntry = CL_INVALID_OPERATION;

// Calls an entry that answers a status.
template <class Fn, class... Args>
cl_int clStatus(Fn fn, Args... args) {
  return fn ? fn(args...) : kMissingEntry;
}

// Calls an entry that creates an object and reports through its last
// argument; a null entry creates nothing and reports kMissingEntry.
template <class Fn, class... Args>
auto clCreate(Fn fn, cl_int* error, Args... args) -> decltype(fn(args..., error)) {
  if (fn) return fn(args..., error);
  if (error) *error = kMissingEntry;
  return nullptr;
}

}  // namespace Tavro::GPGPU
