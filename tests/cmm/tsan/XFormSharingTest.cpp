// Threads share the managers, one cached transform and one converter.

#include "cmm/CMMProcessing.h"
#include "cmm/ManagerCMM.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Tavro::CMM;

TEST(XFormSharing, ManagersAndConvertersAcrossThreads) {
  cManagerCMM_Profile* pm = cManagerCMM_Profile::instance();
  cManagerCMM_XForm* xm = cManagerCMM_XForm::instance();
  ASSERT_TRUE(pm && xm);
  cProfile::ptr_t rgb = pm->profile(QStringLiteral("*sRGB")), grey = pm->profile(QStringLiteral("*Gray22"));
  cXForm::ptr_t shared = xm->xform(rgb, 393241, grey, 327689, {}, 0, 3, 0);
  ASSERT_TRUE(shared);
  cProcessing::ptr_t conv = createCMMProcessing(shared);
  std::vector<uint8_t> src(3 * 512);
  for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i * 7);
  std::vector<uint8_t> expect(512);
  // The reference result is computed before any thread starts, so it comes from a run without
  // contention.
  conv->Process(src.data(), expect.data(), 512);

  std::vector<std::thread> threads;
  // One slot per thread: each thread writes only its own element, so the counters need no lock,
  // and they are read after the joins.
  std::vector<int> mismatches(6, 0);
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) {
        // The same arguments must give back the very same object, even while other threads call
        // Cleanup; the pointer held in shared keeps that transform in use throughout.
        cXForm::ptr_t x = xm->xform(rgb, 393241, grey, 327689, {}, 0, 3, 0);
        if (x != shared) ++mismatches[size_t(t)];
        std::vector<uint8_t> out(512);
        conv->Process(src.data(), out.data(), 512);
        if (out != expect) ++mismatches[size_t(t)];
        // Other keys make and drop transforms while the shared one runs.
        cProfile::ptr_t other = pm->profile(QStringLiteral("*Lab"));
        xm->xform(rgb, 393242, other, 262170, {}, uint32_t(t % 2), 3, 0x40);
        // Rounds 0, 5, 10 and 15 clean up, so six threads make 24 calls that overlap lookups and
        // running conversions.
        if (round % 5 == 0) xm->Cleanup();
      }
    });
  for (auto& th : threads) th.join();
  for (int m : mismatches) EXPECT_EQ(m, 0);
}
