// Jobs made on the pool's threads into results the caller reads in order,
// and a stop part way while jobs queued before it still run: the results
// reach the caller through the run's own hand-off, nothing else.
#include "master/OrderedJobs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace OrderedJobsRaceCases {
namespace {

TEST(OrderedJobsRace, ResultsMadeOnThePoolAreReadInOrderAndAStopWaitsForTheQueued) {
  for (const uint32_t stopAt : {63u, 9u}) {
    std::vector<std::string> results(64);
    uint64_t sum = 0;
    Tavro::Master::makeAndTakeInOrder(
        64, 5, true, [&](uint32_t k) { results[k] = std::string(1000 + k, char('a' + k % 26)); },
        [&](uint32_t k) {
          sum += results[k].size();
          std::string().swap(results[k]);
          return k != stopAt;
        });
    EXPECT_EQ(sum, 1000u * (stopAt + 1) + stopAt * (stopAt + 1) / 2);
  }
}

}  // namespace
}  // namespace OrderedJobsRaceCases
