// Hard light is the overlay term with backdrop and source swapped: at
// opacity 1 a hard-light pixel equals the overlay pixel of the swapped
// operands, bit for bit, on both paths.
#include <gtest/gtest.h>

#include "tests/processing/CombinerTestSupport.h"

using namespace CombinerTest;

namespace {

void expectSwapped(int t0, int t, const Inputs& in, int n) {
  Inputs swapped(t, t, t, n);
  for (int i = 0; i < n; ++i) {
    swapped.x1.set(i, in.x2.get(i));
    swapped.a1.set(i, in.a2.get(i));
    swapped.x2.set(i, in.x1.get(i));
    swapped.a2.set(i, in.a1.get(i));
  }
  auto hard = family(Mode::HardLight).create(t0, t, t, t, t);
  auto over = family(Mode::Overlay).create(t0, t, t, t, t);
  for (bool inverted : {false, true}) {
    hard->inverted = over->inverted = inverted;
    Samples h(t0, n), o(t0, n);
    runScalar(*hard, h, in, n);
    runScalar(*over, o, swapped, n);
    EXPECT_EQ(h.bytes, o.bytes) << "loops " << t0 << ' ' << t;
    runWhole(*hard, h, in, n);
    runWhole(*over, o, swapped, n);
    EXPECT_EQ(h.bytes, o.bytes) << "kernels " << t0 << ' ' << t;
  }
}

TEST(HardLight, IsOverlayWithBackdropAndSourceSwapped) {
  // Every 8-bit colour pair at a few alpha pairs.
  for (int ab : {255, 128, 0})
    for (int as : {255, 77})
      for (int cb0 = 0; cb0 < 256; cb0 += 16) {
        Inputs in(-1, -1, -1);
        for (int i = 0; i < 4096; ++i) {
          in.x1.set(i, std::uint32_t(cb0 + i / 256));
          in.x2.set(i, std::uint32_t(i % 256));
          in.a1.set(i, std::uint32_t(ab));
          in.a2.set(i, std::uint32_t(as));
        }
        for (int t0 : kTypes) expectSwapped(t0, -1, in, 4096);
      }
  std::mt19937 rng(31);
  for (int t : {-2, -3}) {
    Inputs in(t, t, t);
    fillRandom(in, rng, false);
    // Where nothing covers, each shows its own backdrop: keep a source.
    for (int i = 0; i < 4096; ++i)
      if (CombinerGolden::norm(t, in.a1.get(i)) == 0.0f && CombinerGolden::norm(t, in.a2.get(i)) == 0.0f)
        in.a2.setValue(i, t == -3 ? 1.0 : CombinerGolden::fullOf(t));
    for (int t0 : kTypes) expectSwapped(t0, t, in, 4096);
  }
}

}  // namespace
