/*
 * Averages a square window in two passes: columns into a float intermediate, then rows into the
 * output. init supplies the radius and the intermediate's set-up and must precede run, since a
 * buffer without a context refuses its region. Any refused step throws through fail.
 */
#include "GPGPU/BoxGPUFilter.h"

#include "GPGPU/GPGPUResources.h"
#include "GPGPU/GPUKernel.h"
#include "GPGPU/OpenCLlayout.h"
#include "GPGPU/ProgramSet.h"

#include <stdexcept>

namespace Tavro::GPGPU {

namespace {

constexpr int kAllTypes = 7;
constexpr int kAlignment = 16;
constexpr int kFloatBytes = 4;

[[noreturn]] void fail(const char* where) {
  throw std::runtime_error(where);
}

}  // namespace

BoxGPUFilter::BoxGPUFilter() : m_layout(OpenCLlayout::instance()) {}

BoxGPUFilter::~BoxGPUFilter() {
  m_intermediate.release();
}

void BoxGPUFilter::registerKernels() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  initGPGPUResources();
  ProgramSet set(":/Resources/Box.cl", "Box");
  for (const char* k : {"BoxRow", "BoxCol"}) set.addKernel(k, kAllTypes);
  set.submit();
}

void BoxGPUFilter::init(int radius) {
  m_radius = radius;
  m_intermediate.configure(m_layout->context(), m_layout->queue(), CL_MEM_READ_WRITE, kFloatBytes, kAlignment, 1);
  // The intermediate stays on the device, so no host staging is allocated for it.
  m_intermediate.stagingOn = false;
}

void BoxGPUFilter::run(GPUBuffer& in, GPUBuffer& out, int typeIndex, int ch) {
  GPUKernel row("BoxRow", typeIndex), col("BoxCol", typeIndex);
  const int L = in.region[0], R = in.region[2];
  const int t = out.region[1], b = out.region[3];
  const cl_int reg = m_radius, chArg = ch;

  // The intermediate keeps the image's orientation. It has the output's rows but the input's full
  // width, so that the row pass finds its neighbours on both sides.
  if (!m_intermediate.setRegion(L, t, R, b)) fail("BoxGPUFilter, 47");
  col.setRect(L, t, R, b);
  // The group's rows plus a radius above and below, held as floats. Radius 3 with an 8 by 8 group
  // needs (6 + 8) * 8 * 4 = 448 bytes.
  const size_t colLocal = (2 * size_t(m_radius) + col.localSize[1]) * col.localSize[0] * kFloatBytes;
  if (!(col.setBufferArg(0, in) && col.setBufferArg(3, m_intermediate) && col.setArg(6, sizeof(cl_int), &reg) &&
        col.setLocalArg(7, colLocal) && col.setArg(8, sizeof(cl_int), &chArg)))
    fail("BoxGPUFilter, 53");
  if (!col.run(m_layout->queue(), false)) fail("BoxGPUFilter, 54");

  row.setRect(out.region[0], t, out.region[2], b);
  const size_t rowLocal = (2 * size_t(m_radius) + row.localSize[0]) * row.localSize[1] * kFloatBytes;
  if (!(row.setBufferArg(0, m_intermediate) && row.setBufferArg(3, out) && row.setArg(6, sizeof(cl_int), &reg) &&
        row.setLocalArg(7, rowLocal) && row.setArg(8, sizeof(cl_int), &chArg)))
    fail("BoxGPUFilter, 60");
  if (!row.run(m_layout->queue(), false)) fail("BoxGPUFilter, 61");
  row.release();
  col.release();
}

}  // namespace Tavro::GPGPU
