// The kernel sources on a real OpenCL runtime (Debian's PoCL on the
// processor): every program builds with every type's options, and the box
// and blur filters match the processor's box mean and Gaussian. Without an
// OpenCL loader or platform the suite skips, saying why.
#include "GPGPU/BlurGPUFilter.h"
#include "GPGPU/BoxGPUFilter.h"
#include "GPGPU/GPUBuffer.h"
#include "GPGPU/OpenCLlayout.h"
#include "GPGPU/ProgramSet.h"
#include "storage/ChannelCopy.h"
#include "storage/DataChannel.h"
#include "tests/GPGPU/GpgpuFixtures.h"
#include "tests/support/OpenCLRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeU16;
using Tavro::DataStorage::kTypeU8;
using Tavro::GPGPU::BlurGPUFilter;
using Tavro::GPGPU::BoxGPUFilter;
using Tavro::GPGPU::ClEntryPoints;
using Tavro::GPGPU::GPUBuffer;
using Tavro::GPGPU::testing::Binder;
using Rect = Tavro::Detail::RectT<int>;

using Runtime = Tavro::Test::OpenCLRuntime;

// Opened before any test moves HOME and TMPDIR: the runtime takes its
// temporary and cache folders from them once.
const Runtime& kOpenedAtStart = Runtime::get();

class PoclKernels : public Tavro::Test::GpgpuTest {
protected:
  void SetUp() override {
    Runtime& r = Runtime::get();
    if (!r.ready()) GTEST_SKIP() << "skipped: " << r.why;
    Binder::installTable(r.table);
    // The layer releases what it holds when a build fails or at the end; it
    // gets a reference of its own, so the next test still has a device.
    r.retainContext(r.context);
    r.retainQueue(r.queue);
    Binder::open(r.context, r.queue, r.device, r.maxWorkGroup, r.maxItems, r.localMem);
  }
  void TearDown() override {
    if (layer().isAvailable()) layer().release();
    Binder::restore();
  }

  // Registers a source's kernels for all types and builds its programs.
  void buildAll(const std::string& path, const std::string& name, std::initializer_list<const char*> kernels,
                int mask = 7) {
    Tavro::GPGPU::ProgramSet set(path, name);
    for (const char* k : kernels) set.addKernel(k, mask);
    for (auto& record : set.records) {
      if (record.kernels.empty()) continue;
      ASSERT_TRUE(record.build(false)) << name << " type " << record.typeIndex;
      ASSERT_TRUE(layer().isAvailable());
    }
  }

  static DataChannel randomChannel(int w, int h, int type, unsigned seed) {
    DataChannel c(w, h, type);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (type == kTypeU8) {
          const uint8_t v = uint8_t(rng() % 256);
          Tavro::DataStorage::setData(c, Rect(x, y, x + 1, y + 1), &v, 1);
        } else if (type == kTypeU16) {
          const uint16_t v = uint16_t(rng() % 65536);
          Tavro::DataStorage::setData(c, Rect(x, y, x + 1, y + 1), &v, 2);
        } else {
          const float v = float(rng() % 100001) / 100000.0f;
          Tavro::DataStorage::setData(c, Rect(x, y, x + 1, y + 1), &v, 4);
        }
      }
    return c;
  }
  static std::vector<double> valuesOf(const DataChannel& c, const Rect& r) {
    std::vector<double> out;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        if (c.type() == kTypeU8) {
          uint8_t v;
          Tavro::DataStorage::getData(c, Rect(x, y, x + 1, y + 1), &v, 1);
          out.push_back(v);
        } else if (c.type() == kTypeU16) {
          uint16_t v;
          Tavro::DataStorage::getData(c, Rect(x, y, x + 1, y + 1), &v, 2);
          out.push_back(v);
        } else {
          float v;
          Tavro::DataStorage::getData(c, Rect(x, y, x + 1, y + 1), &v, 4);
          out.push_back(v);
        }
      }
    return out;
  }
  void setUp(GPUBuffer& b, cl_mem_flags flags, int es, const Rect& r) {
    b.configure(layer().context(), layer().queue(), flags, es, 16, 1);
    ASSERT_TRUE(b.setRegion(r.left, r.top, r.right, r.bottom));
  }
};

TEST_F(PoclKernels, EverySourceBuildsWithEveryTypesOptions) {
  buildAll(":/Resources/Blur.cl", "Blur", {"BlurClassicRow", "BlurClassicCol", "BlurFastRow", "BlurFastCol"});
  buildAll(":/Resources/Box.cl", "Box", {"BoxRow", "BoxCol"});
  const std::string brisel = Tavro::Test::sourcePath("retouch/kernels/Brisel.cl");
  buildAll(brisel, "Brisel",
           {"CorrectStep1", "CorrectStep2", "RGBtoHSI", "MakeMaskLum", "YUVtoRGB", "RGBtoYUV", "ScanAuto", "MakeMask"});
  buildAll(brisel, "Brisel", {"MakeSquare", "MakeMulti", "MakeVariation", "MakeTemp", "MakeResult", "ScanSumReduction"},
           0);
}

// The box mean as the kernels define it: column means over the rows that
// exist, then row means of those over the columns that exist; integer types
// divide as integers and take each column mean as an integer.
std::vector<double> boxReference(const std::vector<double>& in, int w, int h, int r, const Rect& out, bool integral) {
  std::vector<double> col(size_t(w) * h);
  for (int y = out.top; y < out.bottom; ++y)
    for (int x = 0; x < w; ++x) {
      const int y0 = std::max(y - r, 0), y1 = std::min(y + r, h - 1);
      double s = 0;
      for (int k = y0; k <= y1; ++k) s += in[size_t(k) * w + x];
      const double n = y1 - y0 + 1;
      col[size_t(y) * w + x] = integral ? std::floor(s / n) : s / n;
    }
  std::vector<double> result;
  for (int y = out.top; y < out.bottom; ++y)
    for (int x = out.left; x < out.right; ++x) {
      const int x0 = std::max(x - r, 0), x1 = std::min(x + r, w - 1);
      double s = 0;
      for (int k = x0; k <= x1; ++k) s += col[size_t(y) * w + k];
      const double n = x1 - x0 + 1;
      result.push_back(integral ? std::floor(s / n) : s / n);
    }
  return result;
}

TEST_F(PoclKernels, BoxFilterMatchesTheProcessorBoxMean) {
  buildAll(":/Resources/Box.cl", "Box", {"BoxRow", "BoxCol"});
  const int W = 70, H = 50, R = 3;
  const Rect out(5, 4, 61, 47);
  for (int type : {-1, -2, -3}) {
    SCOPED_TRACE(type);
    const DataChannel src = randomChannel(W, H, type, 7u + unsigned(-type));
    DataChannel dst(W, H, type);
    const int es = type == kTypeU8 ? 1 : type == kTypeU16 ? 2 : 4;
    GPUBuffer in, outBuf;
    setUp(in, CL_MEM_READ_ONLY, es, Rect(0, 0, W, H));
    setUp(outBuf, CL_MEM_WRITE_ONLY, es, out);
    ASSERT_TRUE(in.upload(layer().queue(), src, 0, 0, W, H, 0, 0, 0));
    BoxGPUFilter box;
    box.init(R);
    box.run(in, outBuf, ~type, 0);
    ASSERT_TRUE(outBuf.download(layer().queue(), dst, out.left, out.top, out.right, out.bottom, 0, 0, 0));
    const auto want = boxReference(valuesOf(src, Rect(0, 0, W, H)), W, H, R, out, type != kTypeF32);
    const auto got = valuesOf(dst, out);
    ASSERT_EQ(got.size(), want.size());
    double worst = 0;
    for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::abs(got[i] - want[i]));
    // Integers exactly; floats to single-precision summation.
    EXPECT_LE(worst, type == kTypeF32 ? 1e-5 : 0.0);
  }
}

// The separable Gaussian with the taps renormalised over the samples that
// exist, in double.
std::vector<double> gaussReference(const std::vector<double>& in, int w, int h, float sigma, int radius,
                                   const Rect& out) {
  std::vector<double> taps(size_t(2 * radius + 1));
  for (int i = -radius; i <= radius; ++i) taps[size_t(i + radius)] = std::exp(-double(i) * i / (2.0 * sigma * sigma));
  std::vector<double> col(size_t(w) * h);
  for (int y = out.top; y < out.bottom; ++y)
    for (int x = 0; x < w; ++x) {
      double s = 0, n = 0;
      for (int k = -radius; k <= radius; ++k)
        if (y + k >= 0 && y + k < h)
          s += taps[size_t(k + radius)] * in[size_t(y + k) * w + x], n += taps[size_t(k + radius)];
      col[size_t(y) * w + x] = s / n;
    }
  std::vector<double> result;
  for (int y = out.top; y < out.bottom; ++y)
    for (int x = out.left; x < out.right; ++x) {
      double s = 0, n = 0;
      for (int k = -radius; k <= radius; ++k)
        if (x + k >= 0 && x + k < w)
          s += taps[size_t(k + radius)] * col[size_t(y) * w + x + k], n += taps[size_t(k + radius)];
      result.push_back(s / n);
    }
  return result;
}

TEST_F(PoclKernels, ClassicBlurMatchesTheGaussian) {
  buildAll(":/Resources/Blur.cl", "Blur", {"BlurClassicRow", "BlurClassicCol", "BlurFastRow", "BlurFastCol"});
  const int W = 64, H = 48;
  const Rect out(4, 6, 60, 40);
  for (int type : {-1, -3}) {
    SCOPED_TRACE(type);
    const DataChannel src = randomChannel(W, H, type, 11u);
    DataChannel dst(W, H, type);
    const int es = type == kTypeU8 ? 1 : 4;
    BlurGPUFilter blur;
    const float sigma = 0.8f;
    const int radius = blur.init(255, sigma);
    ASSERT_LT(radius, BlurGPUFilter::kFastRadius);
    GPUBuffer in, outBuf;
    setUp(in, CL_MEM_READ_ONLY, es, Rect(0, 0, W, H));
    setUp(outBuf, CL_MEM_WRITE_ONLY, es, out);
    ASSERT_TRUE(in.upload(layer().queue(), src, 0, 0, W, H, 0, 0, 0));
    blur.run(in, outBuf, ~type, 0, true);
    ASSERT_TRUE(outBuf.download(layer().queue(), dst, out.left, out.top, out.right, out.bottom, 0, 0, 0));
    const auto want = gaussReference(valuesOf(src, Rect(0, 0, W, H)), W, H, sigma, radius, out);
    const auto got = valuesOf(dst, out);
    double worst = 0;
    for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::abs(got[i] - want[i]));
    // 8-bit: the rounding of the stored result; float: single precision.
    EXPECT_LE(worst, type == kTypeU8 ? 0.5 + 1e-3 : 1e-5);
  }
}

// The third-order recursion as the filter defines it (forward from the
// first sample, backward from the last, each starting with the shortened
// first steps), in double.
std::vector<double> recursive(const std::vector<double>& x, const Tavro::GPGPU::RecursiveCoefficients& k) {
  const double B = k.B, c1 = k.c1, c2 = k.c2, c3 = k.c3;
  const size_t n = x.size();
  std::vector<double> w(n), y(n);
  for (size_t i = 0; i < n; ++i)
    w[i] = i == 0   ? x[0]
           : i == 1 ? B * x[1] + (c1 + c2 + c3) * w[0]
           : i == 2 ? B * x[2] + c1 * w[1] + (c2 + c3) * w[0]
                    : B * x[i] + c1 * w[i - 1] + c2 * w[i - 2] + c3 * w[i - 3];
  for (size_t j = 0; j < n; ++j) {
    const size_t i = n - 1 - j;
    y[i] = j == 0   ? w[i]
           : j == 1 ? B * w[i] + (c1 + c2 + c3) * y[i + 1]
           : j == 2 ? B * w[i] + c1 * y[i + 1] + (c2 + c3) * y[i + 2]
                    : B * w[i] + c1 * y[i + 1] + c2 * y[i + 2] + c3 * y[i + 3];
  }
  return y;
}

TEST_F(PoclKernels, RecursiveBlurApproximatesTheGaussian) {
  buildAll(":/Resources/Blur.cl", "Blur", {"BlurClassicRow", "BlurClassicCol", "BlurFastRow", "BlurFastCol"});
  const int W = 160, H = 120;
  const float sigma = 4.0f;
  // A smooth field: the recursive filter's start-up at the borders is its
  // own, so the comparison keeps away from them.
  DataChannel src(W, H, kTypeF32), dst(W, H, kTypeF32);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const float v = 0.5f + 0.4f * std::sin(float(x) * 0.21f) * std::cos(float(y) * 0.17f);
      Tavro::DataStorage::setData(src, Rect(x, y, x + 1, y + 1), &v, 4);
    }
  BlurGPUFilter blur;
  const int radius = blur.init(255, sigma);
  ASSERT_GE(radius, BlurGPUFilter::kFastRadius);
  const Rect out(40, 40, 120, 80);
  GPUBuffer in, outBuf;
  setUp(in, CL_MEM_READ_ONLY, 4, Rect(0, 0, W, H));
  setUp(outBuf, CL_MEM_WRITE_ONLY, 4, out);
  ASSERT_TRUE(in.upload(layer().queue(), src, 0, 0, W, H, 0, 0, 0));
  blur.run(in, outBuf, 2, 0, true);
  ASSERT_TRUE(outBuf.download(layer().queue(), dst, out.left, out.top, out.right, out.bottom, 0, 0, 0));
  const std::vector<double> input = valuesOf(src, Rect(0, 0, W, H));
  const auto got = valuesOf(dst, out);
  // The recursion itself: columns over all rows, then rows over all columns.
  std::vector<double> columns(size_t(W) * H);
  for (int x = 0; x < W; ++x) {
    std::vector<double> c(static_cast<size_t>(H));
    for (int y = 0; y < H; ++y) c[size_t(y)] = input[size_t(y) * W + x];
    const auto f = recursive(c, blur.coefficients());
    for (int y = 0; y < H; ++y) columns[size_t(y) * W + x] = f[size_t(y)];
  }
  double worstModel = 0;
  size_t i = 0;
  for (int y = out.top; y < out.bottom; ++y) {
    const auto f =
        recursive(std::vector<double>(columns.begin() + y * W, columns.begin() + (y + 1) * W), blur.coefficients());
    for (int x = out.left; x < out.right; ++x, ++i) worstModel = std::max(worstModel, std::abs(got[i] - f[size_t(x)]));
  }
  EXPECT_LE(worstModel, 1e-4);
  // And the recursion is a Gaussian to within its few-percent fit.
  const auto gauss = gaussReference(input, W, H, sigma, 4 * radius, out);
  double worst = 0;
  for (size_t k = 0; k < got.size(); ++k) worst = std::max(worst, std::abs(got[k] - gauss[k]));
  EXPECT_LE(worst, 0.03);
}

}  // namespace
