#pragma once
// Test-only access to the OpenCL layer: installs an entry-point table (a
// recording fake, or a real runtime's entries) and opens or closes the
// device state that nothing in the product ever sets. Header-only, so only
// the suites that include it see it; the engine never contains it.

#include "GPGPU/OpenCLlayout.h"

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Tavro::GPGPU::testing {

// What the fake device answers and what it was asked.
struct FakeCl {
  struct Memory {
    std::vector<uint8_t> bytes;
    cl_mem_flags flags = 0;
  };
  struct Arg {
    size_t size = 0;
    std::vector<uint8_t> value;  // empty for a local-memory reservation
  };
  struct Transfer {
    bool write = false;
    size_t offset = 0, bytes = 0;
  };
  struct Launch {
    std::string kernel;
    size_t global[2] = {0, 0}, local[2] = {0, 0};
    bool withEvent = false;
  };

  std::mutex mutex;
  std::vector<std::string> calls;
  // Entries (by their OpenCL name) that answer failStatus instead of success.
  std::set<std::string> failing;
  cl_int failStatus = CL_OUT_OF_RESOURCES;
  // Fails only the n-th call (1-based) of an entry; 0 = off.
  std::map<std::string, int> failOnCall;
  std::map<std::string, int> counts;

  std::vector<std::unique_ptr<Memory>> memories;
  std::vector<Transfer> transfers;
  std::map<std::string, std::map<cl_uint, Arg>> args;  // by kernel name
  std::vector<Launch> launches;
  std::vector<std::string> createdKernels;
  std::vector<std::string> builtOptions;
  std::vector<std::string> programSources;
  std::vector<std::string> programBinaries;

  cl_int buildStatus = CL_SUCCESS;
  // Runs at the start of every build (on the building thread), unlocked.
  std::function<void()> onBuild;
  std::vector<cl_int> buildStatusSequence;  // consumed first, one per build
  cl_int binaryStatus = CL_SUCCESS;
  std::string buildLog;
  std::string binary = "BINARY";
  std::string deviceName = "Fake device", deviceVendor = "Tavro tests", driverVersion = "1.2.3";
  size_t kernelWorkGroupSize = 256;
  cl_ulong kernelLocalMem = 0;
  size_t compileWorkGroup[3] = {16, 16, 1};
  cl_uint kernelArgCount = 12;

  cl_int answer(const char* entry) {
    std::lock_guard<std::mutex> lock(mutex);
    calls.push_back(entry);
    const int n = ++counts[entry];
    if (failing.count(entry)) return failStatus;
    auto it = failOnCall.find(entry);
    if (it != failOnCall.end() && it->second == n) return failStatus;
    return CL_SUCCESS;
  }
  size_t count(const std::string& entry) {
    std::lock_guard<std::mutex> lock(mutex);
    return size_t(counts[entry]);
  }
  static FakeCl& get() {
    static FakeCl fake;
    return fake;
  }
  void reset() {
    std::lock_guard<std::mutex> lock(mutex);
    calls.clear();
    failing.clear();
    failOnCall.clear();
    counts.clear();
    memories.clear();
    transfers.clear();
    args.clear();
    launches.clear();
    createdKernels.clear();
    builtOptions.clear();
    programSources.clear();
    programBinaries.clear();
    buildStatus = CL_SUCCESS;
    onBuild = nullptr;
    buildStatusSequence.clear();
    binaryStatus = CL_SUCCESS;
    buildLog.clear();
    binary = "BINARY";
    kernelWorkGroupSize = 256;
    kernelLocalMem = 0;
    compileWorkGroup[0] = 16, compileWorkGroup[1] = 16, compileWorkGroup[2] = 1;
    kernelArgCount = 12;
  }
};

// Fake handles: programs and kernels are small heap records the fake owns.
struct FakeKernel {
  std::string name;
};

namespace fake {

inline FakeCl& F() {
  return FakeCl::get();
}

inline cl_int CL_API_CALL getDeviceInfo(cl_device_id, cl_device_info info, size_t size, void* value, size_t* ret) {
  if (cl_int s = F().answer("clGetDeviceInfo")) return s;
  const std::string& text = info == CL_DEVICE_NAME     ? F().deviceName
                            : info == CL_DEVICE_VENDOR ? F().deviceVendor
                                                       : F().driverVersion;
  if (ret) *ret = text.size() + 1;
  if (value) std::memcpy(value, text.c_str(), std::min(size, text.size() + 1));
  return CL_SUCCESS;
}
inline cl_int CL_API_CALL releaseContext(cl_context) {
  return F().answer("clReleaseContext");
}
inline cl_int CL_API_CALL releaseCommandQueue(cl_command_queue) {
  return F().answer("clReleaseCommandQueue");
}
inline cl_mem CL_API_CALL createBuffer(cl_context, cl_mem_flags flags, size_t size, void*, cl_int* err) {
  const cl_int s = F().answer("clCreateBuffer");
  if (err) *err = s;
  if (s) return nullptr;
  std::lock_guard<std::mutex> lock(F().mutex);
  auto m = std::make_unique<FakeCl::Memory>();
  m->bytes.assign(size, 0);
  m->flags = flags;
  F().memories.push_back(std::move(m));
  return reinterpret_cast<cl_mem>(F().memories.back().get());
}
inline cl_int CL_API_CALL releaseMemObject(cl_mem) {
  return F().answer("clReleaseMemObject");
}
inline cl_program CL_API_CALL createProgramWithSource(cl_context, cl_uint, const char** strings, const size_t* lengths,
                                                      cl_int* err) {
  const cl_int s = F().answer("clCreateProgramWithSource");
  if (err) *err = s;
  if (s) return nullptr;
  std::lock_guard<std::mutex> lock(F().mutex);
  F().programSources.emplace_back(strings[0], lengths ? lengths[0] : std::strlen(strings[0]));
  return reinterpret_cast<cl_program>(new int(1));
}
inline cl_program CL_API_CALL createProgramWithBinary(cl_context, cl_uint, const cl_device_id*, const size_t* lengths,
                                                      const unsigned char** binaries, cl_int* status, cl_int* err) {
  const cl_int s = F().answer("clCreateProgramWithBinary");
  if (err) *err = s;
  if (status) *status = F().binaryStatus;
  if (s) return nullptr;
  std::lock_guard<std::mutex> lock(F().mutex);
  F().programBinaries.emplace_back(reinterpret_cast<const char*>(binaries[0]), lengths[0]);
  return reinterpret_cast<cl_program>(new int(2));
}
inline cl_int CL_API_CALL releaseProgram(cl_program) {
  return F().answer("clReleaseProgram");
}
inline cl_int CL_API_CALL buildProgram(cl_program, cl_uint, const cl_device_id*, const char* options,
                                       void(CL_CALLBACK*)(cl_program, void*), void*) {
  if (cl_int s = F().answer("clBuildProgram")) return s;
  if (F().onBuild) F().onBuild();
  std::lock_guard<std::mutex> lock(F().mutex);
  F().builtOptions.push_back(options ? options : "");
  if (!F().buildStatusSequence.empty()) {
    const cl_int s = F().buildStatusSequence.front();
    F().buildStatusSequence.erase(F().buildStatusSequence.begin());
    return s;
  }
  return F().buildStatus;
}
inline cl_int CL_API_CALL unloadCompiler() {
  return F().answer("clUnloadCompiler");
}
inline cl_int CL_API_CALL getProgramInfo(cl_program, cl_program_info info, size_t size, void* value, size_t*) {
  if (cl_int s = F().answer("clGetProgramInfo")) return s;
  if (info == CL_PROGRAM_NUM_DEVICES) {
    *static_cast<cl_uint*>(value) = 1;
  } else if (info == CL_PROGRAM_BINARY_SIZES) {
    *static_cast<size_t*>(value) = F().binary.size();
  } else if (info == CL_PROGRAM_BINARIES) {
    unsigned char** out = static_cast<unsigned char**>(value);
    std::memcpy(out[0], F().binary.data(), F().binary.size());
  }
  (void)size;
  return CL_SUCCESS;
}
inline cl_int CL_API_CALL getProgramBuildInfo(cl_program, cl_device_id, cl_program_build_info, size_t size, void* value,
                                              size_t* ret) {
  if (cl_int s = F().answer("clGetProgramBuildInfo")) return s;
  const std::string& log = F().buildLog;
  if (ret) *ret = log.size() + 1;
  if (value) std::memcpy(value, log.c_str(), std::min(size, log.size() + 1));
  return CL_SUCCESS;
}
inline cl_kernel CL_API_CALL createKernel(cl_program, const char* name, cl_int* err) {
  const cl_int s = F().answer("clCreateKernel");
  if (err) *err = s;
  if (s) return nullptr;
  std::lock_guard<std::mutex> lock(F().mutex);
  F().createdKernels.push_back(name);
  return reinterpret_cast<cl_kernel>(new FakeKernel{name});
}
inline cl_int CL_API_CALL releaseKernel(cl_kernel k) {
  const cl_int s = F().answer("clReleaseKernel");
  delete reinterpret_cast<FakeKernel*>(k);
  return s;
}
inline cl_int CL_API_CALL setKernelArg(cl_kernel k, cl_uint index, size_t size, const void* value) {
  if (cl_int s = F().answer("clSetKernelArg")) return s;
  std::lock_guard<std::mutex> lock(F().mutex);
  FakeCl::Arg a;
  a.size = size;
  if (value) a.value.assign(static_cast<const uint8_t*>(value), static_cast<const uint8_t*>(value) + size);
  F().args[reinterpret_cast<FakeKernel*>(k)->name][index] = a;
  return CL_SUCCESS;
}
inline cl_int CL_API_CALL getKernelInfo(cl_kernel, cl_kernel_info, size_t, void* value, size_t*) {
  if (cl_int s = F().answer("clGetKernelInfo")) return s;
  *static_cast<cl_uint*>(value) = F().kernelArgCount;
  return CL_SUCCESS;
}
inline cl_int CL_API_CALL getKernelWorkGroupInfo(cl_kernel, cl_device_id, cl_kernel_work_group_info info, size_t,
                                                 void* value, size_t*) {
  if (cl_int s = F().answer("clGetKernelWorkGroupInfo")) return s;
  if (info == CL_KERNEL_WORK_GROUP_SIZE)
    *static_cast<size_t*>(value) = F().kernelWorkGroupSize;
  else if (info == CL_KERNEL_LOCAL_MEM_SIZE)
    *static_cast<cl_ulong*>(value) = F().kernelLocalMem;
  else if (info == CL_KERNEL_COMPILE_WORK_GROUP_SIZE)
    std::memcpy(value, F().compileWorkGroup, sizeof(F().compileWorkGroup));
  return CL_SUCCESS;
}
inline cl_int CL_API_CALL waitForEvents(cl_uint, const cl_event*) {
  return F().answer("clWaitForEvents");
}
inline cl_int CL_API_CALL releaseEvent(cl_event) {
  return F().answer("clReleaseEvent");
}
inline cl_int transfer(const char* entry, bool write, cl_mem mem, size_t offset, size_t bytes, void* host) {
  if (cl_int s = F().answer(entry)) return s;
  std::lock_guard<std::mutex> lock(F().mutex);
  F().transfers.push_back({write, offset, bytes});
  auto* m = reinterpret_cast<FakeCl::Memory*>(mem);
  if (!m || offset + bytes > m->bytes.size()) return CL_INVALID_VALUE;
  if (write)
    std::memcpy(m->bytes.data() + offset, host, bytes);
  else
    std::memcpy(host, m->bytes.data() + offset, bytes);
  return CL_SUCCESS;
}
inline cl_int CL_API_CALL enqueueReadBuffer(cl_command_queue, cl_mem mem, cl_bool, size_t offset, size_t bytes,
                                            void* host, cl_uint, const cl_event*, cl_event*) {
  return transfer("clEnqueueReadBuffer", false, mem, offset, bytes, host);
}
inline cl_int CL_API_CALL enqueueWriteBuffer(cl_command_queue, cl_mem mem, cl_bool, size_t offset, size_t bytes,
                                             const void* host, cl_uint, const cl_event*, cl_event*) {
  return transfer("clEnqueueWriteBuffer", true, mem, offset, bytes, const_cast<void*>(host));
}
inline cl_int CL_API_CALL enqueueNDRangeKernel(cl_command_queue, cl_kernel k, cl_uint, const size_t*,
                                               const size_t* global, const size_t* local, cl_uint, const cl_event*,
                                               cl_event* event) {
  if (cl_int s = F().answer("clEnqueueNDRangeKernel")) return s;
  std::lock_guard<std::mutex> lock(F().mutex);
  FakeCl::Launch l;
  l.kernel = reinterpret_cast<FakeKernel*>(k)->name;
  l.global[0] = global[0], l.global[1] = global[1];
  l.local[0] = local ? local[0] : 0, l.local[1] = local ? local[1] : 0;
  l.withEvent = event != nullptr;
  F().launches.push_back(l);
  if (event) *event = reinterpret_cast<cl_event>(uintptr_t(0xE));
  return CL_SUCCESS;
}

}  // namespace fake

class Binder {
public:
  static OpenCLlayout& layer() { return *OpenCLlayout::instance(); }

  // The recording fake in every entry; the layer stays as it was.
  static void installFake() {
    FakeCl::get().reset();
    ClEntryPoints& t = layer().m_cl;
    t.getDeviceInfo = fake::getDeviceInfo;
    t.releaseContext = fake::releaseContext;
    t.releaseCommandQueue = fake::releaseCommandQueue;
    t.createBuffer = fake::createBuffer;
    t.releaseMemObject = fake::releaseMemObject;
    t.createProgramWithSource = fake::createProgramWithSource;
    t.createProgramWithBinary = fake::createProgramWithBinary;
    t.releaseProgram = fake::releaseProgram;
    t.buildProgram = fake::buildProgram;
    t.unloadCompiler = fake::unloadCompiler;
    t.getProgramInfo = fake::getProgramInfo;
    t.getProgramBuildInfo = fake::getProgramBuildInfo;
    t.createKernel = fake::createKernel;
    t.releaseKernel = fake::releaseKernel;
    t.setKernelArg = fake::setKernelArg;
    t.getKernelInfo = fake::getKernelInfo;
    t.getKernelWorkGroupInfo = fake::getKernelWorkGroupInfo;
    t.waitForEvents = fake::waitForEvents;
    t.releaseEvent = fake::releaseEvent;
    t.enqueueReadBuffer = fake::enqueueReadBuffer;
    t.enqueueWriteBuffer = fake::enqueueWriteBuffer;
    t.enqueueNDRangeKernel = fake::enqueueNDRangeKernel;
  }
  static void installTable(const ClEntryPoints& table) { layer().m_cl = table; }

  // Device state as a real set-up would leave it; the handles are opaque.
  static void open(cl_context context = reinterpret_cast<cl_context>(uintptr_t(0xC0)),
                   cl_command_queue queue = reinterpret_cast<cl_command_queue>(uintptr_t(0x90)),
                   cl_device_id device = reinterpret_cast<cl_device_id>(uintptr_t(0xD0)), size_t maxWorkGroup = 256,
                   std::vector<size_t> maxItems = {256, 256, 256}, size_t localMem = 32768) {
    OpenCLlayout& l = layer();
    l.m_context = context;
    l.m_queue = queue;
    l.m_device = device;
    l.m_maxWorkGroupSize = maxWorkGroup;
    l.m_maxWorkItemSizes = std::move(maxItems);
    l.m_deviceLocalMemSize = localMem;
    l.m_available = true;
  }
  static void setAvailable(bool on) { layer().m_available = on; }
  static void setGpuEnabled(bool on) { layer().m_gpuEnabled = on; }
  static void setContext(cl_context c) { layer().m_context = c; }
  static void setWg64(bool on) { layer().m_wg64 = on; }
  static void setKernelFileNameOnly(bool on) { layer().m_kernelFileNameOnly = on; }
  static const std::map<std::string, cl_program*>& kernels() { return layer().m_kernels; }
  static const std::map<std::string, cl_program>& programs() { return layer().m_programs; }
  static bool errorFlag() { return layer().m_errorFlag.load(); }
  static const QString& useGpuKey() { return layer().m_useGpuKey; }

  // Back to the product's state: null table, nothing open, switches off,
  // no queued builds, no key. The registry keeps its programs (as it does
  // for the life of a process); the kernel map is emptied.
  static void restore() {
    OpenCLlayout& l = layer();
    l.m_kernels.clear();
    l.m_context = nullptr;
    l.m_queue = nullptr;
    l.m_device = nullptr;
    l.m_maxWorkGroupSize = 0;
    l.m_maxWorkItemSizes.clear();
    l.m_deviceLocalMemSize = 0;
    l.m_available = false;
    l.m_gpuEnabled = false;
    l.m_rejected = false;
    l.m_errorFlag = false;
    l.m_wg64 = false;
    l.m_kernelFileNameOnly = false;
    l.m_useGpuKey.clear();
    l.m_compileThread.wait();
    l.m_compileThread.clearJobs();
    l.m_cl = ClEntryPoints();
  }
};

}  // namespace Tavro::GPGPU::testing
