/*
 * Blurs one plane of a device image in two one-dimensional passes, columns first and then rows,
 * with a transposed float image in between. init has to come before run: it sets the radius,
 * uploads the taps and computes the recursive coefficients, and run then picks a filter by radius
 * and output size. The convolution works from the taps, the recursive filter from the coefficients
 * and a scratch buffer. A device step that is refused ends in an exception through fail.
 */
#include "GPGPU/BlurGPUFilter.h"

#include "GPGPU/GPGPUResources.h"
#include "GPGPU/GPUKernel.h"
#include "GPGPU/OpenCLlayout.h"
#include "GPGPU/ProgramSet.h"

#include <cmath>
#include <stdexcept>

namespace Tavro::GPGPU {

namespace {

constexpr int kAllTypes = 7;
constexpr int kAlignment = 16;
constexpr int kFloatBytes = 4;
constexpr int kMinTaps = 3;
constexpr float kSpan = 6.0f;  // taps cover ±3 sigma

// Young and van Vliet's third-order fit.
constexpr double kQHighSlope = 0.98711, kQHighOffset = 0.9633, kQHighFrom = 2.5;
constexpr double kQMidA = 3.97156, kQMidB = 4.14554, kQMidC = 0.26891, kQMidFrom = 0.5;
constexpr double kQLowSlope = 0.229541002;
constexpr double kB0 = 1.57825, kB1 = 2.44413, kB2 = 1.4281, kB3 = 0.422205;
constexpr double kB12 = 2.85619, kB13 = 1.26661;

[[noreturn]] void fail(const char* where) {
  throw std::runtime_error(where);
}

// Half away from zero.
int roundHalfAway(float v) {
  return int(v < 0.0f ? v - 0.5f : v + 0.5f);
}

// The tap count before it is made odd.
int tapCount(int largest, float sigma) {
  const int s = roundHalfAway(kSpan * sigma);
  // Halving gives the same radius before and after the count is made odd. Sigma 1.5 gives s = 9
  // and n = 10, so the radius is 5, and the 11 taps also have 5 on each side. Sigma 0.4 rounds to
  // s = 2 and takes the minimum of 3.
  const int n = s >= kMinTaps ? s + 1 : kMinTaps;
  return std::min(n, largest);
}

}  // namespace

void makeGaussianWeights(std::vector<float>& weights, int largest, float sigma) {
  const int n = tapCount(largest, sigma) | 1;
  weights.assign(size_t(n), 0.0f);
  const int m = n / 2;
  weights[size_t(m)] = 1.0f;
  // Sigma 0 makes k minus infinity, so the side taps come out as 0 and the result is the identity
  // 0, 1, 0.
  const float k = -1.0f / (2.0f * (sigma * sigma));
  float total = 0.0f;
  for (int i = 1; i <= m; ++i) {
    const float w = std::exp(float(i * i) * k);
    weights[size_t(m - i)] = w;
    weights[size_t(m + i)] = w;
    total += w;
  }
  // total covers one side only, hence the doubling, and the 1 is the middle tap. Dividing by the
  // sum keeps a flat area at its value. Sigma 1 gives a total near 0.753 and a sum near 2.506, so
  // the middle tap ends near 0.399.
  const float sum = 1.0f + 2.0f * total;
  for (float& w : weights) w = w / sum;
}

RecursiveCoefficients recursiveGaussianCoefficients(float sigma) {
  const double s = sigma;
  double q;
  // The high range must be tested first: the square root of the middle formula has a negative
  // argument once sigma passes about 3.72, and this order keeps it below 2.5. Sigma 2 takes the
  // middle formula and gives q near 1.153.
  if (s >= kQHighFrom)
    q = kQHighSlope * s - kQHighOffset;
  else if (s >= kQMidFrom)
    q = kQMidA - kQMidB * std::sqrt(1.0 - kQMidC * s);
  else
    q = kQLowSlope * s;
  const double q2 = q * q, q3 = q2 * q;
  const double b0 = kB0 + kB1 * q + kB2 * q2 + kB3 * q3;
  const double b1 = kB1 * q + kB12 * q2 + kB13 * q3;
  const double b2 = -(kB2 * q2 + kB13 * q3);
  const double b3 = kB3 * q3;
  const double c1 = b1 / b0, c2 = b2 / b0, c3 = b3 / b0;
  // B is what the three feedback terms leave of 1, so the four add up to 1 and a constant signal
  // passes unchanged. With sigma 0, q and the feedback terms are 0 and B is 1.
  const double B = 1.0 - (c1 + c2 + c3);
  return {float(B), float(c1), float(c2), float(c3)};
}

BlurGPUFilter::BlurGPUFilter() : m_layout(OpenCLlayout::instance()) {
  initGPGPUResources();
}

BlurGPUFilter::~BlurGPUFilter() {
  m_weights.release();
  m_scratch.release();
  m_transposed.release();
}

void BlurGPUFilter::registerKernels() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  initGPGPUResources();
  ProgramSet set(":/Resources/Blur.cl", "Blur");
  for (const char* k : {"BlurClassicRow", "BlurClassicCol", "BlurFastRow", "BlurFastCol"}) set.addKernel(k, kAllTypes);
  set.submit();
}

int BlurGPUFilter::radiusFor(int largest, float sigma) {
  return tapCount(largest, sigma) / 2;
}

int BlurGPUFilter::init(int largest, float sigma) {
  m_radius = radiusFor(largest, sigma);
  std::vector<float> taps;
  makeGaussianWeights(taps, kLargestTaps, sigma);
  const size_t bytes = (taps.size() * sizeof(float)) & ~size_t(3);
  // A buffer that is already large enough is kept, so init can be repeated with another sigma.
  if (!m_weights.createReadOnly(m_layout->context(), bytes)) fail("BlurGPUFilter, 78");
  // The write blocks until the bytes are copied, so the local taps may go away afterwards.
  if (!m_weights.write(m_layout->queue(), taps.data(), bytes, 0)) fail("BlurGPUFilter, 79");
  m_coefficients = recursiveGaussianCoefficients(sigma);
  // The image buffers only get their set-up here; their device memory comes with setRegion in each
  // run.
  m_scratch.configure(m_layout->context(), m_layout->queue(), CL_MEM_READ_WRITE, kFloatBytes, kAlignment, 1);
  m_transposed.configure(m_layout->context(), m_layout->queue(), CL_MEM_READ_WRITE, kFloatBytes, kAlignment, 1);
  // Only kernels touch the transposed image, so it needs no staging memory on the host.
  m_transposed.stagingOn = false;
  return m_radius;
}

void BlurGPUFilter::run(GPUBuffer& in, GPUBuffer& out, int typeIndex, int ch, bool clamped) {
  const int outWidth = out.region[2] - out.region[0], outHeight = out.region[3] - out.region[1];
  // When largest permits, radius 6 is first reached at sigma 1.75, where s = 11 and n = 12. An
  // output 4 pixels wide takes the convolution whatever the radius.
  if (m_radius >= kFastRadius && outWidth >= kFastMinExtent && outHeight >= kFastMinExtent)
    runFast(in, out, typeIndex, ch, clamped);
  else
    runClassic(in, out, typeIndex, ch, clamped);
}

void BlurGPUFilter::runFast(GPUBuffer& in, GPUBuffer& out, int typeIndex, int ch, bool clamped) {
  GPUKernel row("BlurFastRow", typeIndex), col("BlurFastCol", typeIndex);
  const int L = in.region[0], T = in.region[1], R = in.region[2], Bt = in.region[3];
  const int t = out.region[1], b = out.region[3];
  const cl_float4 coeff = {{m_coefficients.B, m_coefficients.c1, m_coefficients.c2, m_coefficients.c3}};
  const cl_int chArg = ch, clampArg = clamped ? 1 : 0;
  auto rectOf = [](const GPUBuffer& buffer) {
    return cl_int4{{buffer.region[0], buffer.region[1], buffer.region[2], buffer.region[3]}};
  };
  auto bindFast = [&](GPUKernel& k, const GPUBuffer& src, const GPUBuffer& dst) {
    const cl_int4 srcRect = rectOf(src), dstRect = rectOf(dst);
    const cl_int srcPitch = src.pitch, dstPitch = dst.pitch;
    return k.setArg(0, sizeof(cl_mem), &src.memory) && k.setArg(1, sizeof(cl_int4), &srcRect) &&
           k.setArg(2, sizeof(cl_int), &srcPitch) && k.setArg(3, sizeof(cl_mem), &dst.memory) &&
           k.setArg(4, sizeof(cl_int4), &dstRect) && k.setArg(5, sizeof(cl_int), &dstPitch) &&
           k.setArg(6, sizeof(cl_mem), &m_scratch.memory) && k.setArg(7, sizeof(cl_float4), &coeff) &&
           k.setArg(8, sizeof(cl_int), &chArg);
  };

  // The scratch is bound without a rectangle or pitch; its region serves to size it for the source
  // of the coming pass.
  if (!m_scratch.setRegion(L, T, R, Bt)) fail("BlurGPUFilter, 129");
  // The axes are swapped: x runs over the output's rows and y over the input's columns. An input
  // of (0, 0, 100, 80) and an output of (10, 10, 90, 70) give the region (10, 0, 70, 100), 60 wide
  // and 100 high.
  if (!m_transposed.setRegion(t, L, b, R)) fail("BlurGPUFilter, 130");
  // The range is one row high, with one item for each input column, because a recursive filter has
  // to walk its whole line in order.
  col.setRect(L, T, R, T + 1);
  if (!bindFast(col, in, m_transposed)) fail("BlurGPUFilter, 137");
  if (!col.run(m_layout->queue(), false)) fail("BlurGPUFilter, 138");
  // If this needs a larger buffer, the old one is released while the column pass may still be
  // queued. OpenCL keeps a released memory object until the queued commands that use it have
  // finished.
  if (!m_scratch.setRegion(t, L, b, R)) fail("BlurGPUFilter, 140");
  row.setRect(t, L, b, L + 1);
  // Only this pass writes the caller's buffer, so it alone takes the clamp flag.
  if (!bindFast(row, m_transposed, out) || !row.setArg(9, sizeof(cl_int), &clampArg)) fail("BlurGPUFilter, 147");
  if (!row.run(m_layout->queue(), false)) fail("BlurGPUFilter, 148");
  row.release();
  col.release();
}

void BlurGPUFilter::runClassic(GPUBuffer& in, GPUBuffer& out, int typeIndex, int ch, bool clamped) {
  GPUKernel row("BlurClassicRow", typeIndex), col("BlurClassicCol", typeIndex);
  const int L = in.region[0], R = in.region[2];
  const int l = out.region[0], t = out.region[1], r = out.region[2], b = out.region[3];
  const cl_int radius = m_radius, chArg = ch, clampArg = clamped ? 1 : 0;

  if (!m_transposed.setRegion(t, L, b, R)) fail("BlurGPUFilter, 106");
  // The rows are already limited to the output's, but the columns span the whole input, because
  // the row pass still needs the neighbours to the left and right.
  col.setRect(L, t, R, b);
  const cl_int2 colOrigin = {{L, t}};
  // Room for one work group's source pixels plus a radius of rows above and below. Radius 5, a 16
  // by 16 group and 4-byte pixels need 4 * 16 * 26 = 1664 bytes.
  const size_t colLocal = size_t(in.elementSize) * col.localSize[0] * (2 * size_t(m_radius) + col.localSize[1]);
  if (!(col.setBufferArg(0, in) && col.setBufferArg(3, m_transposed) &&
        col.setArg(6, sizeof(cl_mem), &m_weights.memory) && col.setArg(7, sizeof(cl_int), &radius) &&
        col.setLocalArg(8, colLocal) && col.setArg(9, sizeof(cl_int), &chArg) &&
        col.setArg(10, sizeof(cl_int2), &colOrigin)))
    fail("BlurGPUFilter, 113");
  if (!col.run(m_layout->queue(), false)) fail("BlurGPUFilter, 114");

  row.setRect(l, t, r, b);
  const cl_int2 rowOrigin = {{l, t}};
  // Here the margin lies along x, and the element is a float whatever the input type, since the
  // source is the intermediate.
  const size_t rowLocal = (2 * size_t(m_radius) + row.localSize[0]) * row.localSize[1] * kFloatBytes;
  if (!(row.setBufferArg(0, m_transposed) && row.setBufferArg(3, out) &&
        row.setArg(6, sizeof(cl_mem), &m_weights.memory) && row.setArg(7, sizeof(cl_int), &radius) &&
        row.setLocalArg(8, rowLocal) && row.setArg(9, sizeof(cl_int), &chArg) &&
        row.setArg(10, sizeof(cl_int2), &rowOrigin) && row.setArg(11, sizeof(cl_int), &clampArg)))
    fail("BlurGPUFilter, 121");
  if (!row.run(m_layout->queue(), false)) fail("BlurGPUFilter, 122");
  row.release();
  col.release();
}

}  // namespace Tavro::GPGPU
