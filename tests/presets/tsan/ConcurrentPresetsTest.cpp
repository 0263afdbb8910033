#include "core/InfoText.h"
#include "presets/BriselParams.h"
#include "presets/BuiltInPresets.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace Tavro::Document::Filters;

// Thumbnail workers read the built-in list and parse parameter text at the
// same time; the first reader loads the resource while others wait.
TEST(ConcurrentPresets, FirstUseFromManyThreads) {
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&failures, t] {
      const QStringList names = Tavro::XmlTools::builtInPresetNames();
      if (names.size() != 51) ++failures;
      for (int i = t; i < names.size(); i += 6) {
        const auto text = Tavro::XmlTools::builtInPresetParamText(names[i]);
        if (!text) {
          ++failures;
          continue;
        }
        BriselParams p;
        readParams(p, Tavro::readInfoText(*text));
        if (p.maskingToneColor1 == 0 || colorFromText(colorToText(p.maskingToneColor1)).rgba() != p.maskingToneColor1)
          ++failures;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
