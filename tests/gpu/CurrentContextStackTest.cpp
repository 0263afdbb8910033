// Nesting of current contexts over two real widgets.
#include "GLTestWindow.h"

#include "gpu/CurrentContextStack.h"
#include "gpu/OGL.h"

#include <gtest/gtest.h>

#include <GL/glx.h>

namespace Tavro::GPU {
namespace {

// Checks on real GLX windows that the stack of current contexts brings back the one below on a pop
// and lets GL go once it is empty. The first case drives the stack directly, the second through a
// widget's MakeCurrent and DoneCurrent, and the third follows one context's frame flag from
// MarkFrame to SwapBuffers. The stack is reached by static calls, so a case has to undo its pushes
// before it ends.
TEST(CurrentContextStack, PushingATwiceThenBLeavesAUnderB) {
  Tavro::Test::GLTestWindow wa, wb;
  ASSERT_TRUE(wa.showAndWait());
  ASSERT_TRUE(wb.showAndWait());
  OGL* a = wa.widget()->Context();
  OGL* b = wb.widget()->Context();
  ASSERT_TRUE(a && b);
  ASSERT_EQ(CurrentContextStack::Depth(), 0u);

  CurrentContextStack::Push(a);
  CurrentContextStack::Push(a);
  EXPECT_EQ(CurrentContextStack::TopCount(), 2);
  CurrentContextStack::Push(b);
  EXPECT_EQ(CurrentContextStack::Top(), b);
  // Two pushes of a share one entry, so three pushes give a depth of 2.
  EXPECT_EQ(CurrentContextStack::Depth(), 2u);
  EXPECT_EQ(glXGetCurrentContext(), b->context);

  CurrentContextStack::PopIfTop(a);  // not on top: nothing
  EXPECT_EQ(CurrentContextStack::Top(), b);

  CurrentContextStack::Pop();
  EXPECT_EQ(CurrentContextStack::Top(), a);
  // The count of 2 is not kept under b: a comes back with 1, so the single Pop below empties the
  // stack.
  EXPECT_EQ(CurrentContextStack::TopCount(), 1);
  EXPECT_EQ(glXGetCurrentContext(), a->context);

  CurrentContextStack::Pop();
  EXPECT_EQ(CurrentContextStack::Top(), nullptr);
  EXPECT_EQ(glXGetCurrentContext(), nullptr);
  CurrentContextStack::Pop();  // empty: nothing
  EXPECT_EQ(CurrentContextStack::Depth(), 0u);
}

TEST(CurrentContextStack, WidgetNestingKeepsTheContextUntilTheLastDone) {
  Tavro::Test::GLTestWindow w;
  ASSERT_TRUE(w.showAndWait());
  GPUWidget* g = w.widget();
  ASSERT_TRUE(g->MakeCurrent());
  ASSERT_TRUE(g->MakeCurrent());
  EXPECT_EQ(CurrentContextStack::TopCount(), 2);
  // Lowers the count from 2 to 1, so context and caps stay.
  g->DoneCurrent();
  EXPECT_EQ(g->currentContext, g->Context());
  EXPECT_NE(g->currentCaps, nullptr);
  EXPECT_EQ(glXGetCurrentContext(), g->Context()->context);
  g->DoneCurrent();
  EXPECT_EQ(g->currentContext, nullptr);
  EXPECT_EQ(g->currentCaps, nullptr);
  EXPECT_EQ(glXGetCurrentContext(), nullptr);
}

TEST(CurrentContextStack, SwapBuffersClosesTheFrameOnce) {
  Tavro::Test::GLTestWindow w;
  ASSERT_TRUE(w.showAndWait());
  OGL* ogl = w.widget()->Context();
  EXPECT_TRUE(ogl->MarkFrame());
  EXPECT_TRUE(ogl->frameOpen);
  SwapBuffers(ogl, false);
  EXPECT_FALSE(ogl->frameOpen);
  SwapBuffers(ogl, true);  // no frame: nothing
  EXPECT_FALSE(ogl->frameOpen);
}

}  // namespace
}  // namespace Tavro::GPU
