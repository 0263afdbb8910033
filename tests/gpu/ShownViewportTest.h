#pragma once
// A fixture with a 100 x 100 viewport on a shown widget, so that it becomes
// ready, maps and draws; the sources it is given live as long as the
// fixture, past the viewport.

#include "GLTestWindow.h"

#include "gpu/FastViewport.h"
#include "gpu/GPUWidget.h"
#include "storage/DataPyramid.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace Tavro::Test {

class ShownViewportTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(win.showAndWait());
    vp.SetGPUWidget(win.widget());
    vp.SetViewportRect(GPU::IRect(0, 0, 100, 100));
    vp.show();
  }
  void TearDown() override { vp.SetGPUWidget(nullptr); }
  DataStorage::DataPyramid* keep(std::unique_ptr<DataStorage::DataPyramid> p) {
    sources.push_back(std::move(p));
    return sources.back().get();
  }

  GLTestWindow win{100, 100};
  std::vector<std::unique_ptr<DataStorage::DataPyramid>> sources;
  GPU::FastViewport vp;
};

}  // namespace Tavro::Test
