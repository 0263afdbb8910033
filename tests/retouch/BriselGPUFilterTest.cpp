// The product's GPU stages and the GPU start-up of a run, driven through
// the recording entry-point table: every failing step reaches the layer's
// error report with its own text.
#include "retouch/kernels/BriselGPUFilter.h"

#include "GPGPU/GPUKernel.h"
#include "GPGPU/OpenCLlayout.h"
#include "GPGPU/ProgramSet.h"
#include "tests/GPGPU/GpgpuFixtures.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeF64;
using Tavro::DataStorage::kTypeU16;
using Tavro::DataStorage::kTypeU8;
using Tavro::DataStorage::PixelPlane;
using Tavro::DataStorage::ProgressData;
using Tavro::Document::Filters::BriselGPUFilter;
using Tavro::Document::Filters::initGPU;
using Tavro::GPGPU::testing::Binder;
using Tavro::Test::GpgpuTest;
using Tavro::Test::LogCapture;
using Rect = Tavro::Detail::RectT<int>;
using Point = Tavro::Detail::PointT<int>;

// One bit per channel id: bits 2, 3 and 4 give 0x1C, and bits 17 to 19 below give 0xE0000. The ids
// are the ones passed to PixelPlane::channel().
constexpr uint32_t kRgb = (1u << 2) | (1u << 3) | (1u << 4);
constexpr uint32_t kYuv = (1u << 17) | (1u << 18) | (1u << 19);

PixelPlane rgbPlane(int type, int w, int h) {
  PixelPlane p(kRgb, type, w, h);
  return p;
}

// Keeps the guard's messages in their order and drops other start-up lines such as "OCL-sO.+\n",
// so that a test can compare the whole sequence exactly.
QStringList guardLines(const LogCapture& log) {
  QStringList out;
  for (const QString& t : log.texts(QtWarningMsg, "default"))
    if (t.startsWith("OCL-i") || t == "GPUinitStart\n") out << t;
  return out;
}

class BriselGPUFilterTest : public GpgpuTest {
protected:
  // The filters' own kernels are registered once per process; tests start
  // with an empty kernel map, so they are listed here afresh.
  static void registerAll() {
    // The blur and box kernels are listed along with the filter's own because the blurChannel and
    // guidedBlur stages run through them: some of their failures are reported as BlurGPUFilter or
    // BoxGPUFilter.
    Tavro::GPGPU::ProgramSet blur(":/Resources/Blur.cl", "Blur");
    for (const char* k : {"BlurClassicRow", "BlurClassicCol", "BlurFastRow", "BlurFastCol"}) blur.addKernel(k, 7);
    Tavro::GPGPU::ProgramSet box(":/Resources/Box.cl", "Box");
    for (const char* k : {"BoxRow", "BoxCol"}) box.addKernel(k, 7);
    BriselGPUFilter::registerKernels();
  }
};

TEST_F(BriselGPUFilterTest, AFreshStartWritesTheGuardFourTimesAndLeavesTheGpuOff) {
  // The fake table is installed but no device is opened, so the empty call list further down shows
  // that the start-up itself calls no entry.
  Binder::installFake();
  LogCapture log;
  initGPU();
  QStringList writes;
  for (const QString& e : services.store.events)
    if (e.startsWith("InitOK")) writes << e;
  // The guard goes to false before a risky step and back to true after it, here for two steps in a
  // row. A process that dies in between leaves false in the store, which is the state the next
  // test starts from. The four syncs match the four writes, as a value still held in memory would
  // be lost in a crash.
  EXPECT_EQ(writes, QStringList({"InitOK=false", "InitOK=true", "InitOK=false", "InitOK=true"}));
  EXPECT_EQ(services.store.events.count("sync"), 4);
  EXPECT_FALSE(layer().isGPUEnabled());
  EXPECT_EQ(Binder::useGpuKey(), "Brisel/Option/UseGPU");
  // Registered, but nothing queued and no entry called.
  EXPECT_TRUE(Binder::kernels().count("MakeMask0"));
  EXPECT_TRUE(Binder::kernels().count("ScanSumReduction2"));
  EXPECT_FALSE(Binder::kernels().count("ScanSumReduction0"));
  EXPECT_EQ(layer().compileThread().jobCount(), 0);
  EXPECT_TRUE(fakeCl().calls.empty());
  EXPECT_EQ(guardLines(log).front(), "GPUinitStart\n");
}

TEST_F(BriselGPUFilterTest, AfterACrashTheStartSkipsRegistrationButReadsTheOption) {
  // Stands for a start that died inside a guarded step. The events are cleared afterwards so that
  // the check below sees just what initGPU writes.
  services.store.setValue("InitOK", false);
  services.store.events.clear();
  LogCapture log;
  initGPU();
  // The sequence ends without any write to the store and with an empty kernel map, yet the
  // "OCL-sO.+\n" line checked last shows that the option was still read.
  EXPECT_EQ(guardLines(log), QStringList({"GPUinitStart\n", "OCL-i.0\n", "OCL-i.1\n", "OCL-i.+\n"}));
  EXPECT_TRUE(services.store.events.isEmpty());
  EXPECT_TRUE(Binder::kernels().empty());
  EXPECT_TRUE(log.texts(QtWarningMsg, "default").contains("OCL-sO.+\n"));
}

// One stage call, the entry to fail (and on which call), the text expected.
struct FailureCase {
  const char* stage;
  const char* entry;
  // Counted from 1 for the named entry alone: clCreateBuffer with 3 lets two buffers succeed and
  // fails the third, whatever other entries were called in between.
  int call;
  const char* text;
};

// Runs a stage by name on small 20 x 20 data, so that the failure table and the success test below
// share the same calls.
class StageFailures : public BriselGPUFilterTest {
protected:
  bool runStage(const std::string& stage, ProgressData* progress) {
    BriselGPUFilter gpu;
    // Three floats make one colour. makeMaskLum works on a single grey channel and is given one
    // float instead.
    const std::vector<float> tones = {0.3f, 0.4f, 0.5f};
    if (stage == "makeMask") {
      PixelPlane plane = rgbPlane(-1, 20, 20);
      DataChannel mask(20, 20, kTypeU8);
      return gpu.makeMask(plane, mask, tones, Point(0, 0), Point(20, 20), progress, 1.0f, 0.5f);
    }
    if (stage == "makeMaskLum") {
      DataChannel grey(20, 20, kTypeU16), mask(20, 20, kTypeU8);
      return gpu.makeMaskLum(grey, mask, {0.5f}, Point(0, 0), Point(20, 20), progress, 1.0f, 0.5f);
    }
    if (stage == "scanAuto") {
      PixelPlane plane = rgbPlane(-3, 20, 20);
      // The -1 values are markers: a failed scan has to leave the caller's array as it was.
      float result[3] = {-1.0f, -1.0f, -1.0f};
      const bool ok = gpu.scanAuto(plane, result, Point(0, 0), Point(20, 20), progress);
      if (!ok) {
        EXPECT_EQ(result[0], -1.0f);  // untouched on failure
      }
      return ok;
    }
    if (stage == "blurChannel") {
      DataChannel src(20, 20, kTypeU8), dst(20, 20, kTypeU8);
      return gpu.blurChannel(src, dst, Rect(0, 0, 20, 20), progress, 1.0f);
    }
    if (stage == "guidedBlur") {
      PixelPlane in((1u << 2), kTypeF32, 20, 20), out((1u << 2), kTypeF32, 20, 20);
      DataChannel guide(20, 20, kTypeF32);
      return BriselGPUFilter::guidedBlur(&in, &out, &guide, 2, 0.01f, Rect(0, 0, 20, 20), progress);
    }
    // The two colour stages differ in which value is set, and that chooses the path through
    // correct(). With sharpness, launches 3 and 4 fail as 837 and 865; with brightness, the very
    // first launch already fails as 850.
    if (stage == "correctColour" || stage == "correctSecond") {
      PixelPlane yuv(kYuv, kTypeF32, 20, 20), rgb = rgbPlane(kTypeU8, 20, 20);
      BriselGPUFilter::CorrectionValues v;
      (stage == "correctColour" ? v.sharpness : v.brightness) = 20;
      return gpu.correct(Point(0, 0), Point(20, 20), &yuv, v, &yuv, &rgb, progress);
    }
    if (stage == "correctGrey") {
      PixelPlane grey((1u << 1), kTypeU16, 20, 20);
      BriselGPUFilter::CorrectionValues v;
      v.contrast = 10;
      return gpu.correct(Point(0, 0), Point(20, 20), &grey, v, &grey, nullptr, progress);
    }
    // Returning false alone would look like the failure that the table expects, so a mistyped
    // stage name is reported separately.
    ADD_FAILURE() << "no stage " << stage;
    return false;
  }
};

TEST_F(StageFailures, EachFailingStepReportsItsTextAndCancelsTheStep) {
  // The texts are matched exactly, number included, so a changed report in the product needs the
  // same change here. The number of the call picks the place within a stage: in scanAuto the first
  // clSetKernelArg fails as 513, while the seventh already belongs to the second kernel and fails
  // as 528.
  const FailureCase cases[] = {
      {"makeMask", "clCreateBuffer", 1, "BriselGPUFilter, 340"},
      {"makeMask", "clEnqueueWriteBuffer", 1, "BriselGPUFilter, 341"},
      {"makeMask", "clCreateBuffer", 2, "BriselGPUFilter, 356"},
      {"makeMask", "clCreateBuffer", 3, "BriselGPUFilter, 357"},
      {"makeMask", "clSetKernelArg", 1, "BriselGPUFilter, 364"},
      {"makeMask", "clEnqueueNDRangeKernel", 1, "BriselGPUFilter, 365"},
      {"makeMask", "clEnqueueReadBuffer", 1, "BriselGPUFilter, 368"},
      {"makeMaskLum", "clCreateBuffer", 1, "BriselGPUFilter, 413"},
      {"makeMaskLum", "clEnqueueWriteBuffer", 1, "BriselGPUFilter, 414"},
      {"makeMaskLum", "clCreateBuffer", 2, "BriselGPUFilter, 429"},
      {"makeMaskLum", "clCreateBuffer", 3, "BriselGPUFilter, 430"},
      {"makeMaskLum", "clEnqueueWriteBuffer", 2, "BriselGPUFilter, 433"},
      {"makeMaskLum", "clSetKernelArg", 1, "BriselGPUFilter, 437"},
      {"makeMaskLum", "clEnqueueNDRangeKernel", 1, "BriselGPUFilter, 438"},
      {"makeMaskLum", "clEnqueueReadBuffer", 1, "BriselGPUFilter, 441"},
      {"scanAuto", "clCreateBuffer", 1, "BriselGPUFilter, 506"},
      {"scanAuto", "clCreateBuffer", 2, "BriselGPUFilter, 507"},
      {"scanAuto", "clSetKernelArg", 1, "BriselGPUFilter, 513"},
      {"scanAuto", "clEnqueueNDRangeKernel", 1, "BriselGPUFilter, 514"},
      {"scanAuto", "clCreateBuffer", 3, "BriselGPUFilter, 525"},
      {"scanAuto", "clSetKernelArg", 7, "BriselGPUFilter, 528"},
      {"scanAuto", "clEnqueueNDRangeKernel", 2, "BriselGPUFilter, 529"},
      {"scanAuto", "clEnqueueReadBuffer", 1, "BriselGPUFilter, 533"},
      {"blurChannel", "clCreateBuffer", 1, "BlurGPUFilter, 78"},
      {"blurChannel", "clEnqueueWriteBuffer", 1, "BlurGPUFilter, 79"},
      {"blurChannel", "clCreateBuffer", 2, "BriselGPUFilter, 116"},
      {"blurChannel", "clCreateBuffer", 3, "BriselGPUFilter, 117"},
      {"blurChannel", "clEnqueueWriteBuffer", 2, "BriselGPUFilter, 120"},
      {"blurChannel", "clCreateBuffer", 4, "BlurGPUFilter, 106"},
      {"blurChannel", "clEnqueueReadBuffer", 1, "BriselGPUFilter, 130"},
      {"guidedBlur", "clCreateBuffer", 1, "BriselGPUFilter, 632"},
      {"guidedBlur", "clEnqueueWriteBuffer", 1, "BriselGPUFilter, 635"},
      {"guidedBlur", "clCreateBuffer", 2, "BriselGPUFilter, 637"},
      {"guidedBlur", "clCreateBuffer", 3, "BoxGPUFilter, 47"},
      {"correctColour", "clCreateBuffer", 2, "BriselGPUFilter, 812"},
      {"correctColour", "clCreateBuffer", 3, "BriselGPUFilter, 813"},
      {"correctColour", "clCreateBuffer", 4, "BriselGPUFilter, 814"},
      {"correctColour", "clEnqueueWriteBuffer", 2, "BriselGPUFilter, 817"},
      {"correctColour", "clEnqueueNDRangeKernel", 3, "BriselGPUFilter, 837"},
      {"correctColour", "clCreateBuffer", 6, "BriselGPUFilter, 861"},
      {"correctColour", "clEnqueueNDRangeKernel", 4, "BriselGPUFilter, 865"},
      {"correctSecond", "clEnqueueNDRangeKernel", 1, "BriselGPUFilter, 850"},
      {"correctGrey", "clEnqueueReadBuffer", 1, "BriselGPUFilter, 871"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(std::string(c.stage) + " " + c.entry + " #" + std::to_string(c.call));
    // Everything is set up again for each row, because the row before it has left the GPU disabled
    // and the stored option at false.
    Binder::restore();
    openFake();
    registerAll();
    services.store.setValue("Brisel/Option/UseGPU", true);
    layer().setOption("Brisel/Option/UseGPU");
    ASSERT_TRUE(layer().isGPUEnabled());
    // Reset comes after the device is opened and the kernels are registered; calls made until then
    // would otherwise count towards the call that is to fail.
    fakeCl().reset();
    fakeCl().failOnCall[c.entry] = c.call;
    ProgressData progress;
    LogCapture log;
    EXPECT_FALSE(runStage(c.stage, &progress));
    EXPECT_TRUE(log.texts(QtWarningMsg, "default").contains(QString("Error at %1.\n").arg(c.text)))
        << log.texts(QtWarningMsg, "default").join("").toStdString();
    // Cancelling the progress tells the code that shares it to stop, besides the false returned by
    // the stage.
    EXPECT_TRUE(progress.isCancelled());
    EXPECT_FALSE(layer().isGPUEnabled());
    EXPECT_TRUE(layer().takeErrorFlag());
    // The failure is also written to the store, so the GPU option stays off beyond this layer
    // object's own state.
    EXPECT_EQ(services.store.value("Brisel/Option/UseGPU").toBool(), false);
    // The range the stage pushed was popped again.
    EXPECT_EQ(progress.depth(), 0u);
  }
}

// The counterpart to the table: with the same data and no failure injected, the stages return
// true, so the failures above come from the injected call.
TEST_F(StageFailures, EveryStageSucceedsWhenTheDeviceAnswers) {
  for (const char* stage : {"makeMask", "makeMaskLum", "scanAuto", "blurChannel", "guidedBlur", "correctColour",
                            "correctSecond", "correctGrey"}) {
    SCOPED_TRACE(stage);
    Binder::restore();
    openFake();
    registerAll();
    ProgressData progress;
    EXPECT_TRUE(runStage(stage, &progress));
    EXPECT_FALSE(progress.isCancelled());
    EXPECT_FALSE(layer().takeErrorFlag());
  }
}

TEST_F(BriselGPUFilterTest, EmptyRectanglesAndOtherTypesEndAtOnce) {
  openFake();
  registerAll();
  fakeCl().reset();
  BriselGPUFilter gpu;
  PixelPlane plane = rgbPlane(-1, 20, 20);
  DataChannel mask(20, 20, kTypeU8);
  // From (5, 5) to (5, 20) the width is 0 although the height is 15. An empty area counts as done
  // and returns true; the missing progress object is accepted as well.
  EXPECT_TRUE(gpu.makeMask(plane, mask, {0.1f, 0.2f, 0.3f}, Point(5, 5), Point(5, 20), nullptr, 1.0f, 0.5f));
  EXPECT_TRUE(gpu.blurChannel(mask, mask, Rect(3, 3, 3, 3), nullptr, 2.0f));
  PixelPlane doubles(kRgb, kTypeF64, 20, 20);
  float result[3] = {7.0f, 7.0f, 7.0f};
  // A 64-bit plane is refused with false, but this is no device error: no entry is called, the
  // flag stays clear and the 7s in the result survive.
  EXPECT_FALSE(gpu.scanAuto(doubles, result, Point(0, 0), Point(20, 20), nullptr));
  EXPECT_EQ(result[0], 7.0f);
  EXPECT_TRUE(fakeCl().calls.empty());
  EXPECT_FALSE(layer().takeErrorFlag());
  // All correction values 0: nothing to do.
  PixelPlane yuv(kYuv, kTypeF32, 20, 20);
  EXPECT_TRUE(gpu.correct(Point(0, 0), Point(20, 20), &yuv, {}, &yuv, &plane, nullptr));
  EXPECT_TRUE(fakeCl().calls.empty());
}

TEST_F(BriselGPUFilterTest, AMaskChannelThatIsNotEightBitCannotTakeTheMask) {
  openFake();
  registerAll();
  BriselGPUFilter gpu;
  PixelPlane plane = rgbPlane(-1, 20, 20);
  DataChannel wide(20, 20, kTypeU16);
  LogCapture log;
  // The wrong mask type shows up as 368, the text of a failed clEnqueueReadBuffer in the table, so
  // the earlier steps have passed by then.
  EXPECT_FALSE(gpu.makeMask(plane, wide, {0.1f, 0.2f, 0.3f}, Point(0, 0), Point(20, 20), nullptr, 1.0f, 0.5f));
  EXPECT_TRUE(log.texts(QtWarningMsg, "default").contains("Error at BriselGPUFilter, 368.\n"));
  // An empty colour list leaves the colour buffer without storage.
  Binder::restore();
  // The failure above has switched the layer off, so the device is opened afresh before the second
  // case. The same log goes on collecting, and 341 is the text of the write step.
  openFake();
  registerAll();
  DataChannel mask(20, 20, kTypeU8);
  EXPECT_FALSE(gpu.makeMask(plane, mask, {}, Point(0, 0), Point(20, 20), nullptr, 1.0f, 0.5f));
  EXPECT_TRUE(log.texts(QtWarningMsg, "default").contains("Error at BriselGPUFilter, 341.\n"));
}

TEST_F(BriselGPUFilterTest, TheMaskKernelGetsItsArgumentsAtTheirIndexes) {
  openFake();
  registerAll();
  BriselGPUFilter gpu;
  // Tiles of 16 force a split: 40 / 16 rounds up to 3 and 20 / 16 to 2, hence the six launches.
  gpu.tileWidth = gpu.tileHeight = 16;
  PixelPlane plane = rgbPlane(-2, 40, 20);
  DataChannel mask(40, 20, kTypeU8);
  ProgressData progress;
  ASSERT_TRUE(gpu.makeMask(plane, mask, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}, Point(0, 0), Point(40, 20), &progress,
                           2.5f, 0.25f));
  // 40 x 20 in tiles of at most 16: 3 x 2 balanced tiles, one launch each.
  EXPECT_EQ(fakeCl().launches.size(), 6u);
  EXPECT_DOUBLE_EQ(progress.position(), 1.0);
  auto& args = fakeCl().args["MakeMask"];
  // The fake keeps arguments as raw bytes, so they are copied into a variable of the right type
  // and not read through a cast pointer.
  auto f = [&](cl_uint i) {
    float v;
    std::memcpy(&v, args.at(i).value.data(), 4);
    return v;
  };
  cl_int count;
  std::memcpy(&count, args.at(7).value.data(), 4);
  // Six floats at three per colour make 2.
  EXPECT_EQ(count, 2);
  EXPECT_EQ(f(8), 2.5f);
  EXPECT_EQ(f(9), 0.25f);
  // Checks just that argument 6 has the size of a buffer handle; its value is not compared.
  EXPECT_EQ(args.at(6).size, sizeof(cl_mem));
}

}  // namespace
