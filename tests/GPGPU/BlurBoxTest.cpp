/*
 * Checks a Gaussian blur and a box filter against a fake OpenCL that records kernel launches and
 * arguments. The first two tests are plain arithmetic: they compare the filter weights and the
 * recursive coefficients with values recomputed in double. The others share a fixture that sets up
 * buffers, registers kernels and turns a thrown error into its text. A typical one opens the fake,
 * registers the kernels, initialises a filter, gives both buffers their regions, runs the filter
 * and then reads what the fake recorded.
 */
#include "GPGPU/BlurGPUFilter.h"
#include "GPGPU/BoxGPUFilter.h"
#include "GPGPU/GPUBuffer.h"
#include "GPGPU/OpenCLlayout.h"
#include "GPGPU/ProgramSet.h"
#include "tests/GPGPU/GpgpuFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

using Tavro::GPGPU::BlurGPUFilter;
using Tavro::GPGPU::BoxGPUFilter;
using Tavro::GPGPU::GPUBuffer;
using Tavro::GPGPU::testing::Binder;
using Tavro::Test::GpgpuTest;

TEST(GaussianWeights, TapCountRadiusAndNormalisedTaps) {
  struct Case {
    float sigma;
    int largest, taps, radius;
  };
  // The expected radius is three sigma rounded up, and the taps are twice that plus one: sigma 1.2
  // gives 3.6, so radius 4 and 9 taps. The limit on the taps wins over this. Sigma 10 would need
  // radius 30 and 61 taps, but a limit of 31 leaves radius 15.
  for (const Case& c : {Case{2.0f, 255, 13, 6}, Case{0.3f, 255, 3, 1}, Case{50.0f, 255, 255, 127},
                        Case{0.5f, 255, 5, 2}, Case{10.0f, 31, 31, 15}, Case{1.2f, 255, 9, 4}}) {
    SCOPED_TRACE(c.sigma);
    std::vector<float> w;
    Tavro::GPGPU::makeGaussianWeights(w, c.largest, c.sigma);
    ASSERT_EQ(int(w.size()), c.taps);
    EXPECT_EQ(BlurGPUFilter::radiusFor(c.largest, c.sigma), c.radius);
    // The normalised Gaussian, from a double-precision reference.
    const int m = c.taps / 2;
    double sum = 1.0;
    for (int i = 1; i <= m; ++i) sum += 2.0 * std::exp(-double(i) * i / (2.0 * double(c.sigma) * c.sigma));
    for (int i = -m; i <= m; ++i) {
      const double want = std::exp(-double(i) * i / (2.0 * double(c.sigma) * c.sigma)) / sum;
      // The tolerance is relative, so the small outer taps are held as tightly as the centre; the
      // 1e-9 is a floor for values near zero.
      EXPECT_NEAR(w[size_t(i + m)], want, 2e-6 * want + 1e-9) << i;
      // Mirrored taps must be the same float, not merely close.
      EXPECT_EQ(w[size_t(m + i)], w[size_t(m - i)]);
    }
  }
}

TEST(GaussianWeights, RecursiveCoefficientsFollowTheThirdOrderFit) {
  // q from the three ranges of the fit, the coefficients in double.
  struct Case {
    float sigma;
    double q;
  };
  // Sigma 0.3 takes the linear range, 1.0 the square root range and the last two the upper linear
  // one, where 2.5 gives q = 1.504475. The cast of 0.3f keeps the float's rounding, so both sides
  // start from the same sigma.
  for (const Case& c :
       {Case{0.3f, 0.229541002 * double(0.3f)}, Case{1.0f, 3.97156 - 4.14554 * std::sqrt(1.0 - 0.26891 * 1.0)},
        Case{2.5f, 0.98711 * 2.5 - 0.9633}, Case{10.0f, 0.98711 * 10.0 - 0.9633}}) {
    SCOPED_TRACE(c.sigma);
    const double q = c.q;
    const double b0 = 1.57825 + 2.44413 * q + 1.4281 * q * q + 0.422205 * q * q * q;
    const double c1 = (2.44413 * q + 2.85619 * q * q + 1.26661 * q * q * q) / b0;
    const double c2 = -(1.4281 * q * q + 1.26661 * q * q * q) / b0;
    const double c3 = 0.422205 * q * q * q / b0;
    const auto k = Tavro::GPGPU::recursiveGaussianCoefficients(c.sigma);
    EXPECT_FLOAT_EQ(k.c1, float(c1));
    EXPECT_FLOAT_EQ(k.c2, float(c2));
    EXPECT_FLOAT_EQ(k.c3, float(c3));
    // B is what the three feedback coefficients leave of 1. For a constant input the recursion
    // settles at B / (1 - c1 - c2 - c3) times that input, which is then exactly the input.
    EXPECT_FLOAT_EQ(k.B, float(1.0 - (c1 + c2 + c3)));
    // The filter passes a constant unchanged.
    EXPECT_NEAR(double(k.B) + k.c1 + k.c2 + k.c3, 1.0, 1e-6);
  }
}

class BlurBoxTest : public GpgpuTest {
protected:
  // Right and bottom are exclusive, so 10 to 60 is 50 columns. A failed assertion here leaves only
  // this helper; the calling test carries on.
  void setUpBuffer(GPUBuffer& b, int elementSize, int l, int t, int r, int bottom) {
    b.configure(layer().context(), layer().queue(), CL_MEM_READ_WRITE, elementSize, 16, 1);
    ASSERT_TRUE(b.setRegion(l, t, r, bottom));
  }
  // The filters' kernels, registered afresh (the filters themselves register
  // once per process, and each test starts with an empty kernel map).
  static void registerFilterKernels() {
    Tavro::GPGPU::ProgramSet blur(":/Resources/Blur.cl", "Blur");
    for (const char* k : {"BlurClassicRow", "BlurClassicCol", "BlurFastRow", "BlurFastCol"}) blur.addKernel(k, 7);
    Tavro::GPGPU::ProgramSet box(":/Resources/Box.cl", "Box");
    for (const char* k : {"BoxRow", "BoxCol"}) box.addKernel(k, 7);
  }
  // Returns an empty string if nothing was thrown. Exceptions other than std::runtime_error pass
  // through to the test framework.
  static std::string errorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(BlurBoxTest, OnAnUnavailableLayerRunRaisesItsFirstRegionError) {
  GPUBuffer in, out;
  out.region[2] = out.region[3] = 100;  // an output large enough for the fast path
  BlurGPUFilter classic;
  // Without init() the blur takes the classic path even for this large output: the fast path would
  // stop with 129, as it does at the end of this test.
  EXPECT_EQ(errorOf([&] { classic.run(in, out, 0, 0, true); }), "BlurGPUFilter, 106");
  BoxGPUFilter box;
  box.init(3);
  EXPECT_EQ(errorOf([&] { box.run(in, out, 0, 0); }), "BoxGPUFilter, 47");
  // Set-up needs the device; without it the taps cannot be placed.
  BlurGPUFilter fast;
  EXPECT_EQ(errorOf([&] { fast.init(255, 2.0f); }), "BlurGPUFilter, 78");
  // With the taps placed but no context the fast path stops at its scratch.
  Binder::installFake();
  Binder::open(nullptr);
  // An init() that threw can be repeated on the same object. The result is the radius, 6 for sigma
  // 2.
  ASSERT_EQ(fast.init(255, 2.0f), 6);
  EXPECT_EQ(errorOf([&] { fast.run(in, out, 0, 0, true); }), "BlurGPUFilter, 129");
}

TEST_F(BlurBoxTest, TheRadiusAndTheOutputChooseThePath) {
  openFake();
  registerFilterKernels();
  struct Case {
    float sigma;
    int w, h;
    const char* firstKernel;
  };
  // Radius 6 goes the fast way and radius 3 the classic one. A large radius still falls back to
  // classic when either output side is 4, while 5 by 5 is enough for the fast path.
  for (const Case& c : {Case{2.0f, 100, 100, "BlurFastCol"}, Case{1.0f, 100, 100, "BlurClassicCol"},
                        Case{10.0f, 4, 100, "BlurClassicCol"}, Case{10.0f, 100, 4, "BlurClassicCol"},
                        Case{10.0f, 5, 5, "BlurFastCol"}}) {
    SCOPED_TRACE(c.sigma);
    // The fake outlives the loop's cases; without this the second case would count four launches
    // instead of two.
    fakeCl().launches.clear();
    BlurGPUFilter blur;
    const int b = blur.init(255, c.sigma);
    GPUBuffer in, out;
    // The input exceeds the output by the radius on each side: for sigma 2 it spans 0 to 112 and
    // the output 6 to 106.
    setUpBuffer(in, 1, 0, 0, c.w + 2 * b, c.h + 2 * b);
    setUpBuffer(out, 1, b, b, b + c.w, b + c.h);
    blur.run(in, out, 0, 0, true);
    ASSERT_EQ(fakeCl().launches.size(), 2u);
    EXPECT_EQ(fakeCl().launches[0].kernel, c.firstKernel);
  }
}

TEST_F(BlurBoxTest, TheClassicPassesGetTheirArgumentsInOrder) {
  openFake();
  registerFilterKernels();
  BlurGPUFilter blur;
  ASSERT_EQ(blur.init(255, 1.0f), 3);
  GPUBuffer in, out;
  setUpBuffer(in, 2, 10, 20, 60, 70);
  // This is the input region shrunk by the radius 3 on each side.
  setUpBuffer(out, 2, 13, 23, 57, 67);
  blur.run(in, out, 1, 0, true);
  auto& args = fakeCl().args;
  auto intArg = [&](const char* k, cl_uint i) {
    cl_int v = 0;
    std::memcpy(&v, args[k].at(i).value.data(), sizeof(v));
    return v;
  };
  // Column pass: input, transposed, taps, radius, local rows, plane, origin (L, t).
  EXPECT_EQ(intArg("BlurClassicCol", 7), 3);
  EXPECT_TRUE(args["BlurClassicCol"].at(8).value.empty());
  // A local memory argument has a size but no value. Here it is 2 bytes times 16 times 22, which
  // is 704 bytes.
  EXPECT_EQ(args["BlurClassicCol"].at(8).size, 2u * 16 * (2 * 3 + 16));
  EXPECT_EQ(intArg("BlurClassicCol", 9), 0);
  cl_int2 origin;
  std::memcpy(&origin, args["BlurClassicCol"].at(10).value.data(), sizeof(origin));
  // The column pass starts at the input's left edge, because the row pass still needs the side
  // columns, but at the output's top, because rows outside the output are no longer needed.
  EXPECT_EQ(origin.s[0], 10);
  EXPECT_EQ(origin.s[1], 23);
  // Row pass: the output's origin and the clamping flag last.
  std::memcpy(&origin, args["BlurClassicRow"].at(10).value.data(), sizeof(origin));
  EXPECT_EQ(origin.s[0], 13);
  EXPECT_EQ(origin.s[1], 23);
  EXPECT_EQ(args["BlurClassicRow"].at(8).size, (2u * 3 + 16) * 16 * 4);
  EXPECT_EQ(intArg("BlurClassicRow", 11), 1);
  // The column pass covers all input columns and the output's rows.
  EXPECT_EQ(fakeCl().launches[0].global[0], 64u);
  EXPECT_EQ(fakeCl().launches[0].global[1], 48u);
}

TEST_F(BlurBoxTest, BoxPassesGoThroughAnUntransposedIntermediate) {
  openFake();
  registerFilterKernels();
  BoxGPUFilter box;
  box.init(2);
  GPUBuffer in, out;
  setUpBuffer(in, 4, 0, 0, 40, 40);
  setUpBuffer(out, 4, 2, 2, 38, 38);
  box.run(in, out, 2, 0);
  ASSERT_EQ(fakeCl().launches.size(), 2u);
  EXPECT_EQ(fakeCl().launches[0].kernel, "BoxCol");
  EXPECT_EQ(fakeCl().launches[1].kernel, "BoxRow");
  cl_int4 desc;
  std::memcpy(&desc, fakeCl().args["BoxRow"].at(1).value.data(), sizeof(desc));
  // The intermediate spans all input columns and the output's rows.
  EXPECT_EQ(desc.s[0], 2);
  EXPECT_EQ(desc.s[1], 0);
  EXPECT_EQ(desc.s[2], 40);
  EXPECT_EQ(desc.s[3], 36);
  // A failing launch carries its own text.
  fakeCl().failOnCall["clEnqueueNDRangeKernel"] = 4;
  EXPECT_EQ(errorOf([&] { box.run(in, out, 2, 0); }), "BoxGPUFilter, 61");
}

TEST_F(BlurBoxTest, RegistrationHappensOncePerProcess) {
  BlurGPUFilter::registerKernels();
  BoxGPUFilter::registerKernels();
  ASSERT_TRUE(Binder::programs().count(":/Resources/Blur.cl2"));
  ASSERT_TRUE(Binder::programs().count(":/Resources/Box.cl0"));
  // After the release the kernel map has no entry for the filters, and the repeated registration
  // must not put one back.
  layer().release();
  BlurGPUFilter::registerKernels();
  BoxGPUFilter::registerKernels();
  EXPECT_EQ(Binder::kernels().count("BlurFastRow0"), 0u);
}

}  // namespace
