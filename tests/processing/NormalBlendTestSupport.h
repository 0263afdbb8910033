#pragma once
// Runs one Normal blend instance on a row of equal elements. Instances come
// from the family's factory and are driven through the operation interface,
// so a test does not compile the family's classes a second time.

#include <gtest/gtest.h>

#include <cstring>

#include "processing/blend/NormalBlendOp.h"

namespace NormalBlendTest {

using namespace Tavro::DataStorage;

// The factory's instance for the types; only the class's small inline mode
// accessors are used through the concrete type.
template <int D, int B, int S, int M>
struct Made {
  using Op = DataProcessing_blend<D, B, B, S, M>;
  BaseDataProcessing::ptr_t base{Ops::newBlend<D>(B, S, M)};
  BaseDataProcessing& op() { return *base; }
  Op& concrete() { return *static_cast<Op*>(base.get()); }
};

// Every operand filled with its one value; mode stored first (-1: leave it
// to classify with nothing uniform, which never happens here); returns dst[0]
// and checks that the row holds one value and nothing past it is written.
template <int D, int B, int S, int M>
Sample<D> run(float opacity, int mode, Sample<B> cb, Sample<B> ab, Sample<S> cs, Sample<M> m, int width,
              int height = 1) {
  Made<D, B, S, M> made;
  EXPECT_TRUE(made.base);
  BaseDataProcessing& op = made.op();
  op.setOpacity(opacity);
  made.concrete().setMode(mode);
  alignas(16) Sample<B> pcb[64 * 4], pab[64 * 4];
  alignas(16) Sample<S> pcs[64 * 4];
  alignas(16) Sample<M> pm[64 * 4];
  alignas(16) Sample<D> pd[64 * 4];
  for (int i = 0; i < 64 * 4; ++i) pcb[i] = cb, pab[i] = ab, pcs[i] = cs, pm[i] = m, pd[i] = Sample<D>(3);
  const int e[2] = {width, height};
  op.process(pd, pcb, pab, pcs, pm, e, 0);
  EXPECT_EQ(made.concrete().mode(), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) EXPECT_EQ(std::memcmp(&pd[64 * y + x], &pd[0], sizeof pd[0]), 0) << x << "," << y;
  if (width < 64) {
    EXPECT_EQ(pd[width], Sample<D>(3));
  }
  return pd[0];
}

}  // namespace NormalBlendTest
