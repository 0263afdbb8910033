// The product window starts the GPU layer as a batch run does (crash guard,
// stale binary caches removed, the product's kernels registered, the use-GPU
// option read) and releases it when it closes.

#include "GPGPU/OpenCLlayout.h"
#include "tests/retouch/ProductWindowFixture.h"
#include "tests/support/GpgpuBinder.h"
#include "tests/support/LogCapture.h"

#include <QFile>

namespace {

using Tavro::GPGPU::OpenCLlayout;
using Tavro::GPGPU::testing::Binder;

class ProductGpuStart : public Tavro::Test::ProductWindow {
protected:
  void SetUp() override { Binder::restore(); }
  void TearDown() override {
    ProductWindow::TearDown();
    Binder::restore();
  }

  bool logged(const Tavro::Test::LogCapture& log, const char* text) const {
    for (const auto& line : log.lines())
      if (line.text.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(ProductGpuStart, OpeningRunsTheStartUpAndClosingReleases) {
  const QString stale = OpenCLlayout::instance()->cacheFilePath(QStringLiteral("StaleWindowTest"));
  ASSERT_FALSE(stale.isEmpty());
  {
    QFile f(stale);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old binary");
  }
  services.set("Brisel/Option/UseGPU", false);
  Tavro::Test::LogCapture log;
  open();

  EXPECT_TRUE(logged(log, "GPUinitStart"));
  // The guard is armed around the registration and stored after it.
  EXPECT_EQ(services.value("InitOK"), QVariant(true));
  EXPECT_FALSE(QFile::exists(stale)) << "a binary cache of an earlier start is left";
  EXPECT_FALSE(Binder::kernels().empty()) << "the product's kernels were not registered";
  EXPECT_EQ(Binder::kernels().count("MakeMask0"), 1u);
  EXPECT_EQ(Binder::useGpuKey(), QStringLiteral("Brisel/Option/UseGPU"));
  EXPECT_FALSE(OpenCLlayout::instance()->isGPUEnabled());

  window.reset();
  EXPECT_TRUE(Binder::kernels().empty()) << "the layer was not released at close";
  EXPECT_FALSE(OpenCLlayout::instance()->isGPUEnabled());
}

TEST_F(ProductGpuStart, AGuardLeftFalseByACrashSkipsTheRegistration) {
  services.set("InitOK", false);
  Tavro::Test::LogCapture log;
  open();
  EXPECT_TRUE(logged(log, "GPUinitStart"));
  EXPECT_TRUE(Binder::kernels().empty());
  EXPECT_EQ(services.value("InitOK"), QVariant(false));
  // The option is still read.
  EXPECT_EQ(Binder::useGpuKey(), QStringLiteral("Brisel/Option/UseGPU"));
}

}  // namespace
