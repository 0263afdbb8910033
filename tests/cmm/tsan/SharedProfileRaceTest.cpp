// Finished profiles and their LUTs are read from many threads at once
// without a lock.

#include "cmm/BuiltinProfiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Tavro::CMM;

// Eight threads read two shared profiles and also copy and drop references to them, so both the
// tag data and the reference counts are used concurrently. Nothing here takes a lock.
TEST(SharedProfile, ConcurrentReadersAndReleases) {
  cProfile::ptr_t cmyk = createCMYKProfile();
  ASSERT_TRUE(cmyk);
  cProfile::ptr_t srgb = createSRGBProfile();
  std::atomic<uint64_t> sum{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      // Odd threads hold cmyk and even ones srgb, so four threads change each count at about the
      // same time.
      cProfile::ptr_t mine = t % 2 ? cmyk : srgb;  // a copy per thread
      uint64_t local = 0;
      for (int i = 0; i < 2000; ++i) {
        if (const cLUT* lut = cmyk->tagAs<cLUT>(iccSig("A2B0"))) {
          const uint16_t in[4] = {static_cast<uint16_t>(i * 31), static_cast<uint16_t>(t * 4000), 1000, 0};
          uint16_t out[3];
          lut->evaluate(in, out);
          local += out[0];
        }
        const sCurve* c = srgb->tagAs<sCurve>(iccSig("rTRC"));
        local += eval16(*c, static_cast<uint16_t>(i * 17));
        sMat3 m;
        mine->chromaticAdaptation(m);
      }
      // Added once per thread, after its loop, so the atomic puts no ordering between the reads
      // inside the loops.
      sum += local;
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_GT(sum.load(), 0u);
  // The threads' copies are gone after the joins and only the local pointer is left; a lost count
  // update would show here.
  EXPECT_EQ(cmyk->refCount(), 1);
}
