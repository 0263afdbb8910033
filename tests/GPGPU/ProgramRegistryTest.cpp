/*
 * Checks how a ProgramSet turns one source into three records, one per element type, and how
 * kernels find their program through maps shared between sets. A record points at a slot in the
 * program map, the kernel map leads from a kernel name and type index to the same slot, and a
 * GPUKernel is looked up by that pair. submit then queues the records that have kernels and that
 * the cache cannot serve. Because the maps are shared, a kernel name used before changes what a
 * later set records.
 */
#include "GPGPU/GPUKernel.h"
#include "GPGPU/OpenCLlayout.h"
#include "GPGPU/ProgramSet.h"
#include "tests/GPGPU/GpgpuFixtures.h"

#include <gtest/gtest.h>

namespace {

using Tavro::GPGPU::GPUKernel;
using Tavro::GPGPU::ProgramSet;
using Tavro::GPGPU::testing::Binder;
using Tavro::Test::GpgpuTest;

using ProgramRegistryTest = GpgpuTest;

std::vector<std::string> kernelNames(const Tavro::GPGPU::ProgramRecord& r) {
  std::vector<std::string> out;
  for (const auto& k : r.kernels) {
    EXPECT_EQ(k.target, nullptr);
    out.push_back(k.name);
  }
  return out;
}

TEST_F(ProgramRegistryTest, ASetHoldsOneRecordPerTypeWithItsProgramSlot) {
  ProgramSet set(":/Resources/Blur.cl", "RegBlur");
  ASSERT_EQ(set.records.size(), 3u);
  const char* names[] = {"RegBlur8", "RegBlur16", "RegBlur32"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto& r = set.records[size_t(i)];
    EXPECT_EQ(r.name, names[i]);
    EXPECT_EQ(r.typeIndex, i);
    EXPECT_EQ(r.path, ":/Resources/Blur.cl");
    EXPECT_EQ(r.options, layer().buildOptions(i));
    // The key is the path with the type index behind it, such as :/Resources/Blur.cl0. The set's
    // name is not part of it, so sets over one source meet in the same slots.
    const std::string key = ":/Resources/Blur.cl" + std::to_string(i);
    ASSERT_EQ(r.programKey(), key);
    ASSERT_TRUE(Binder::programs().count(key));
    // The record holds the address of the map's own element, so entries must keep their place
    // while records are in use.
    EXPECT_EQ(r.handleSlot, &Binder::programs().at(key));
  }
}

TEST_F(ProgramRegistryTest, TheTypeMaskSelectsTheRecords) {
  struct Case {
    int mask;
    bool in8, in16, in32;
  };
  // Bits 1, 2 and 4 pick records 0, 1 and 2, so 5 gives 8-bit and float. Mask 0 falls back to the
  // float record.
  const Case cases[] = {{0, false, false, true}, {1, true, false, false}, {2, false, true, false},
                        {4, false, false, true}, {5, true, false, true},  {7, true, true, true}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    ProgramSet set(":/Resources/MaskCase.cl", "MaskCase");
    // A name already in the kernel map is not listed again, so each mask needs a fresh one.
    const std::string kernel = "MaskKernel" + std::to_string(n++);
    set.addKernel(kernel, c.mask);
    const bool want[3] = {c.in8, c.in16, c.in32};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(set.records[size_t(i)].kernels.size(), want[i] ? 1u : 0u) << i;
      EXPECT_EQ(Binder::kernels().count(kernel + std::to_string(i)), want[i] ? 1u : 0u) << i;
      if (want[i]) {
        EXPECT_EQ(Binder::kernels().at(kernel + std::to_string(i)), set.records[size_t(i)].handleSlot);
      }
    }
  }
}

TEST_F(ProgramRegistryTest, ASecondRegistrationSharesSlotsAndAddsNoKernelTwice) {
  ProgramSet first(":/Resources/Twice.cl", "Twice");
  first.addKernel("TwiceKernel", 7);
  ProgramSet second(":/Resources/Twice.cl", "Twice");
  second.addKernel("TwiceKernel", 7);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(first.records[size_t(i)].handleSlot, second.records[size_t(i)].handleSlot);
    EXPECT_EQ(kernelNames(first.records[size_t(i)]), std::vector<std::string>{"TwiceKernel"});
    // The kernel map has the name from the first set, so the second set's records stay empty and
    // no kernel is listed twice.
    EXPECT_TRUE(second.records[size_t(i)].kernels.empty());
  }
  // After release emptied the kernel map a new registration lists it again.
  layer().release();
  ProgramSet third(":/Resources/Twice.cl", "Twice");
  third.addKernel("TwiceKernel", 1);
  EXPECT_EQ(kernelNames(third.records[0]), std::vector<std::string>{"TwiceKernel"});
}

TEST_F(ProgramRegistryTest, BuildOptionsPerTypeIndex) {
  // The trailing space in each string is needed: the WG64 define is appended straight behind it.
  const std::string expected[] = {
      "-D CT_Type=uchar -D CT_IntermediateType=uint -D CT_SignedIntermediateType=int -D CT_integralValue=1 -D "
      "CT_minValue=0 -D CT_maxValue=255 -D CT_TypeID=-1 -D CT_round=convert_uchar_rte -D CT_abs=abs -D "
      "CT_clamped=convert_uchar_sat_rte ",
      "-D CT_Type=ushort -D CT_IntermediateType=uint -D CT_SignedIntermediateType=int -D CT_integralValue=1 -D "
      "CT_minValue=0 -D CT_maxValue=0xFFFF -D CT_TypeID=-2 -D CT_round=convert_ushort_rte -D CT_abs=abs -D "
      "CT_clamped=convert_ushort_sat_rte ",
      "-D CT_Type=float -D CT_IntermediateType=float -D CT_SignedIntermediateType=float -D CT_integralValue=0 -D "
      "CT_minValue=0.0f -D CT_maxValue=1.0f -D CT_TypeID=-3 -D CT_round=convert_float -D CT_abs=fabs -D "
      "CT_clamped(x)=clamp(convert_float(x),0.0f,1.0f) ",
  };
  for (int i = 0; i < 3; ++i) EXPECT_EQ(layer().buildOptions(i), expected[i]) << i;
  // An index outside 0 to 2 adds no type defines, yet the WG64 define still comes through for 7
  // below.
  EXPECT_EQ(layer().buildOptions(3), "");
  EXPECT_EQ(layer().buildOptions(-1), "");
  Binder::setWg64(true);
  EXPECT_EQ(layer().buildOptions(2), expected[2] + "-D WG64=1 ");
  EXPECT_EQ(layer().buildOptions(7), "-D WG64=1 ");
}

TEST_F(ProgramRegistryTest, FileNameOnlyKeepsTheLastPathPart) {
  Binder::setKernelFileNameOnly(true);
  // Trailing and doubled slashes do not count as parts, so the last path gives Blur.cl and not an
  // empty name.
  for (const char* path : {":/Resources/Blur.cl", "Blur.cl", "/a//b/Blur.cl//"}) {
    Tavro::GPGPU::ProgramRecord r(path, "", "n", 0);
    EXPECT_EQ(r.path, "Blur.cl") << path;
  }
}

TEST_F(ProgramRegistryTest, AKernelRegisteredForFloatsOnlyStaysInvalidForOtherTypes) {
  Tavro::Test::GpgpuTest::openFake();
  ProgramSet set(":/Resources/FloatOnly.cl", "FloatOnly");
  set.addKernel("FloatOnlyKernel", 0);
  // The lookup wants name and type index together: there is no fallback to the float program, and
  // clCreateKernel is not reached.
  GPUKernel asked("FloatOnlyKernel", 0);
  EXPECT_FALSE(asked.valid);
  EXPECT_EQ(fakeCl().count("clCreateKernel"), 0u);
  GPUKernel asFloat("FloatOnlyKernel", 2);
  EXPECT_TRUE(asFloat.valid);
  EXPECT_EQ(asFloat.name, "FloatOnlyKernel");
}

TEST_F(ProgramRegistryTest, AnUnavailableLayerQueuesNothingAndCallsNothing) {
  Binder::installFake();
  ProgramSet set(":/Resources/Blur.cl", "Idle");
  set.addKernel("IdleKernel", 7);
  set.submit();
  EXPECT_EQ(layer().compileThread().jobCount(), 0);
  EXPECT_TRUE(fakeCl().calls.empty());
  EXPECT_FALSE(layer().buildProgram(set.records[0].handleSlot, set.records[0].path, "Idle8", "", false));
  EXPECT_TRUE(fakeCl().calls.empty());
}

TEST_F(ProgramRegistryTest, SubmitQueuesTheRecordsWithKernelsThatTheCacheCannotServe) {
  openFake();
  ProgramSet set(":/Resources/Blur.cl", "Queued");
  // Mask 4 fills the float record alone; the other two have no kernels and are left out of the
  // queue.
  set.addKernel("QueuedKernel", 4);
  set.submit();
  ASSERT_EQ(layer().compileThread().jobCount(), 1);
  EXPECT_EQ(layer().compileThread().jobs()[0].name, "Queued32");
  // The cache-only attempt made no program from source.
  EXPECT_EQ(fakeCl().count("clCreateProgramWithSource"), 0u);
}

}  // namespace
