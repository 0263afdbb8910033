#pragma once
// A fixture whose cases run with a shown GL window's context current; the
// shared monotone cache is emptied before the context is let go, so no case
// leaves textures behind for the next.

#include "GLTestWindow.h"

#include "gpu/OGL.h"

#include <gtest/gtest.h>

namespace Tavro::Test {

class CurrentGLTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(win.showAndWait());
    ASSERT_TRUE(win.widget()->MakeCurrent());
  }
  void TearDown() override {
    win.widget()->Context()->monotoneCache.ReleaseAll();
    win.widget()->DoneCurrent();
  }
  GLTestWindow win;
};

}  // namespace Tavro::Test
