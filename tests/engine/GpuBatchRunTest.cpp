// The batch run and the interactive stages with the OpenCL layer as the
// product has it (a table present but never made available: nothing is
// called) and with a device that fails (the run repeats on the processor
// and gives the processor's pixels).
#include "engine/BatchRun.h"

#include "GPGPU/OpenCLlayout.h"
#include "engine/CalcStages.h"
#include "retouch/pipeline/StageFrame.h"
#include "storage/ChannelCopy.h"
#include "tests/GPGPU/GpgpuFixtures.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using Tavro::BatchHost;
using Tavro::CalcStages;
using Tavro::DataStorage::kTypeU8;
using Tavro::DataStorage::PixelPlane;
using Tavro::Document::Filters::BriselParams;
using Tavro::GPGPU::testing::Binder;
using Tavro::Test::GpgpuTest;
using Tavro::Test::LogCapture;
using Rect = Tavro::Detail::RectT<int>;

constexpr int kW = 72, kH = 56;

// Skin-like tones in a gradient with a darker band, 8-bit RGB.
PixelPlane portrait() {
  PixelPlane p((1u << 2) | (1u << 3) | (1u << 4), kTypeU8, kW, kH);
  std::vector<uint8_t> row(kW);
  for (int id = 2; id <= 4; ++id)
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const int base = id == 2 ? 220 : id == 3 ? 170 : 140;
        const int v = base - (x * 37 + y * 23) % 60 - (y > 20 && y < 28 ? 70 : 0);
        row[size_t(x)] = uint8_t(std::max(v, 0));
      }
      Tavro::DataStorage::setData(*p.writableChannel(id), Rect(0, y, kW, y + 1), row.data(), kW);
    }
  return p;
}

BriselParams params() {
  BriselParams p;  // automatic tone mask and smoothing
  p.correctSharpness = 20;
  p.correctBrightness = 10;
  return p;
}

std::vector<uint8_t> pixels(const PixelPlane& p) {
  std::vector<uint8_t> out;
  for (int id = 2; id <= 4; ++id) {
    std::vector<uint8_t> c(size_t(kW) * kH);
    Tavro::DataStorage::getData(*p.channel(id), Rect(0, 0, kW, kH), c.data(), kW);
    out.insert(out.end(), c.begin(), c.end());
  }
  return out;
}

class GpuBatchRun : public GpgpuTest {
protected:
  // One batch run of the pipeline; the result as the host receives it.
  std::vector<uint8_t> run(int* result) {
    PixelPlane image = portrait();
    PixelPlane received;
    BatchHost host;
    host.fetch = [&](PixelPlane& p) {
      p = image;
      return true;
    };
    host.put = [&](const PixelPlane& p) {
      received = p;
      return true;
    };
    QString error;
    const BriselParams p = params();
    *result = Tavro::runBatch(host, p, CalcStages::pipeline(), error);
    return received.width() ? pixels(received) : std::vector<uint8_t>();
  }
};

TEST_F(GpuBatchRun, ATableNeverMadeAvailableIsNeverCalled) {
  int plain = -1;
  const std::vector<uint8_t> expected = run(&plain);
  ASSERT_EQ(plain, 0);
  ASSERT_FALSE(expected.empty());

  Binder::installFake();
  int result = -1;
  EXPECT_EQ(run(&result), expected);
  EXPECT_EQ(result, 0);
  // The interactive runs' stages, too.
  PixelPlane out(portrait());
  Tavro::CMM::ProfilePtr profile;
  QString error;
  ASSERT_TRUE(Tavro::Document::Filters::runRetouchStages(portrait(), params(), out, profile, nullptr, nullptr, error));
  EXPECT_TRUE(fakeCl().calls.empty());
  EXPECT_FALSE(layer().isGPUEnabled());
}

TEST_F(GpuBatchRun, AFailingDeviceMakesTheRunRepeatOnTheProcessor) {
  int plain = -1;
  const std::vector<uint8_t> expected = run(&plain);
  ASSERT_EQ(plain, 0);

  // A start after a crash keeps the device state the binder opened (the
  // device set-up is skipped), and the option is on by default.
  services.store.setValue("InitOK", false);
  openFake();
  fakeCl().failing.insert("clCreateBuffer");
  LogCapture log;
  int result = -1;
  EXPECT_EQ(run(&result), expected);
  EXPECT_EQ(result, 0);
  EXPECT_GT(fakeCl().count("clCreateBuffer"), 0u);
  EXPECT_EQ(log.texts(QtWarningMsg, "default").count("Algorithm retry due to error in GPU implementation\n"), 1);
  EXPECT_EQ(log.texts(QtWarningMsg, "default").count("Launch of thread\n"), 2);
  // The option is switched off for later runs and the run released the layer.
  EXPECT_FALSE(services.store.value("Brisel/Option/UseGPU", true).toBool());
  EXPECT_FALSE(layer().isAvailable());
  EXPECT_FALSE(layer().takeErrorFlag());
}

}  // namespace
