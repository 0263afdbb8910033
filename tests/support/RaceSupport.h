#pragma once
// Helpers shared by the race suites.

#include <functional>
#include <thread>
#include <vector>

namespace Tavro::Test {

// Runs body(0) .. body(n - 1) on n threads at once and waits for them all.
inline void runThreads(int n, const std::function<void(int)>& body) {
  std::vector<std::thread> threads;
  for (int i = 0; i < n; ++i) threads.emplace_back(body, i);
  for (auto& t : threads) t.join();
}

}  // namespace Tavro::Test
