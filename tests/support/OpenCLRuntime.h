#pragma once
// An installed OpenCL runtime (Debian's PoCL on the processor) opened
// through its loader for the suites and benchmarks that run the kernel
// sources: the layer's entry points, a context, a queue and the device
// limits. Test-only; the engine never opens a runtime.

#include "GPGPU/ClEntryPoints.h"

#include <QDir>

#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <vector>

namespace Tavro::Test {

using Tavro::GPGPU::ClEntryPoints;

// The runtime, opened once for the process.
struct OpenCLRuntime {
  void* library = nullptr;
  ClEntryPoints table;
  cl_context context = nullptr;
  cl_command_queue queue = nullptr;
  cl_device_id device = nullptr;
  size_t maxWorkGroup = 0, localMem = 0;
  std::vector<size_t> maxItems;
  std::string why;

  template <class T>
  bool bind(T& entry, const char* name) {
    entry = reinterpret_cast<T>(::dlsym(library, name));
    if (!entry) why = std::string("the OpenCL loader lacks ") + name;
    return entry != nullptr;
  }

  // The runtime keeps its kernel cache here: each test's home directory
  // goes with the test, and the runtime looks its cache up only once.
  struct CacheDir {
    std::string path;
    CacheDir() {
      char pattern[] = "/tmp/brisel-opencl-XXXXXX";
      if (::mkdtemp(pattern)) path = pattern;
    }
    ~CacheDir() {
      if (!path.empty()) QDir(QString::fromStdString(path)).removeRecursively();
    }
  } runtimeCache;
  decltype(&::clRetainContext) retainContext = nullptr;
  decltype(&::clRetainCommandQueue) retainQueue = nullptr;

  OpenCLRuntime() {
    if (!runtimeCache.path.empty()) ::setenv("POCL_CACHE_DIR", runtimeCache.path.c_str(), 1);
    library = ::dlopen("libOpenCL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      why = "no OpenCL loader (libOpenCL.so.1; install pocl-opencl-icd)";
      return;
    }
    ClEntryPoints& t = table;
    const bool all =
        bind(t.getDeviceInfo, "clGetDeviceInfo") && bind(t.releaseContext, "clReleaseContext") &&
        bind(t.releaseCommandQueue, "clReleaseCommandQueue") && bind(t.createBuffer, "clCreateBuffer") &&
        bind(t.releaseMemObject, "clReleaseMemObject") &&
        bind(t.createProgramWithSource, "clCreateProgramWithSource") &&
        bind(t.createProgramWithBinary, "clCreateProgramWithBinary") && bind(t.releaseProgram, "clReleaseProgram") &&
        bind(t.buildProgram, "clBuildProgram") && bind(t.unloadCompiler, "clUnloadCompiler") &&
        bind(t.getProgramInfo, "clGetProgramInfo") && bind(t.getProgramBuildInfo, "clGetProgramBuildInfo") &&
        bind(t.createKernel, "clCreateKernel") && bind(t.releaseKernel, "clReleaseKernel") &&
        bind(t.setKernelArg, "clSetKernelArg") && bind(t.getKernelInfo, "clGetKernelInfo") &&
        bind(t.getKernelWorkGroupInfo, "clGetKernelWorkGroupInfo") && bind(t.waitForEvents, "clWaitForEvents") &&
        bind(t.releaseEvent, "clReleaseEvent") && bind(t.enqueueReadBuffer, "clEnqueueReadBuffer") &&
        bind(t.enqueueWriteBuffer, "clEnqueueWriteBuffer") && bind(t.enqueueNDRangeKernel, "clEnqueueNDRangeKernel");
    if (!all) return;
    decltype(&::clGetPlatformIDs) platforms = nullptr;
    decltype(&::clGetDeviceIDs) devices = nullptr;
    decltype(&::clCreateContext) createContext = nullptr;
    decltype(&::clCreateCommandQueue) createQueue = nullptr;
    if (!bind(platforms, "clGetPlatformIDs") || !bind(devices, "clGetDeviceIDs") ||
        !bind(createContext, "clCreateContext") || !bind(createQueue, "clCreateCommandQueue") ||
        !bind(retainContext, "clRetainContext") || !bind(retainQueue, "clRetainCommandQueue"))
      return;
    cl_platform_id platform[4];
    cl_uint n = 0;
    if (platforms(4, platform, &n) != CL_SUCCESS || n == 0) {
      why = "no OpenCL platform is installed";
      return;
    }
    for (cl_uint i = 0; i < n && !device; ++i) {
      cl_uint found = 0;
      if (devices(platform[i], CL_DEVICE_TYPE_ALL, 1, &device, &found) != CL_SUCCESS || found == 0) device = nullptr;
    }
    if (!device) {
      why = "no OpenCL device";
      return;
    }
    cl_int err = CL_SUCCESS;
    context = createContext(nullptr, 1, &device, nullptr, nullptr, &err);
    if (err != CL_SUCCESS) {
      why = "no context";
      return;
    }
    queue = createQueue(context, device, 0, &err);
    if (err != CL_SUCCESS) {
      why = "no command queue";
      return;
    }
    cl_ulong local = 0;
    t.getDeviceInfo(device, CL_DEVICE_MAX_WORK_GROUP_SIZE, sizeof(maxWorkGroup), &maxWorkGroup, nullptr);
    t.getDeviceInfo(device, CL_DEVICE_LOCAL_MEM_SIZE, sizeof(local), &local, nullptr);
    localMem = size_t(local);
    maxItems.assign(3, 0);
    t.getDeviceInfo(device, CL_DEVICE_MAX_WORK_ITEM_SIZES, 3 * sizeof(size_t), maxItems.data(), nullptr);
  }
  bool ready() const { return queue != nullptr; }

  static OpenCLRuntime& get() {
    static OpenCLRuntime r;
    return r;
  }
};

}  // namespace Tavro::Test
