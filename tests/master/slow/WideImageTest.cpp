// Wide images through the real engine: the engine asks for bands as tall as
// one message's payload allows, in whole tile rows, and the launcher's
// session records what it asked for.

#include "master/HostSession.h"
#include "tests/master/EngineDriver.h"
#include "tests/master/HostImages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Tavro;
using namespace Tavro::Master;
using namespace Tavro::Test;

namespace {

struct WideCase {
  int width, height, bytes;
  std::vector<uint32_t> rows;  // band heights, top to bottom
};

class WideImage : public ::testing::TestWithParam<WideCase> {};

TEST_P(WideImage, BandsFollowThePayloadRule) {
  const WideCase& c = GetParam();
  HostImage source = blankHostImage(HostGrey, c.bytes, false, c.width, c.height);
  for (int y = 0; y < c.height; ++y) std::memset(source.row(HostGreyChannel, y), y & 0xFF, source.rowBytes());
  HostImage target = source;
  // Other bytes where the result must land, so the test sees it arrive.
  for (int y = 0; y < c.height; ++y) std::memset(target.row(HostGreyChannel, y), 0xEE, target.rowBytes());

  // All neutral: the grey image comes back as it went.
  const RunOutcome o = runNeutralOnEngine(source, target);
  ASSERT_EQ(o.end, RunOutcome::End::Done) << o.problem;
  EXPECT_EQ(o.result, 0u);

  const size_t n = c.rows.size();
  ASSERT_EQ(o.bands.size(), 2 * n);
  uint32_t top = 0;
  for (size_t i = 0; i < 2 * n; ++i) {
    if (i == n) top = 0;
    const BandRecord& b = o.bands[i];
    EXPECT_EQ(b.put, i >= n) << i;
    EXPECT_EQ(b.rect.left, 0u);
    EXPECT_EQ(b.rect.right, uint32_t(c.width));
    EXPECT_EQ(b.rect.top, top) << i;
    EXPECT_EQ(b.rows(), c.rows[i % n]) << i;
    top += b.rows();
  }
  for (int y = 0; y < c.height; ++y)
    ASSERT_EQ(std::memcmp(source.row(HostGreyChannel, y), target.row(HostGreyChannel, y), source.rowBytes()), 0)
        << "row " << y;
}

INSTANTIATE_TEST_SUITE_P(Bands, WideImage,
                         ::testing::Values(
                             // 6000 8-bit columns: 11185 rows fit, rounded up to 11200.
                             WideCase{6000, 11300, 1, {11200, 100}},
                             // 70,000 float columns: 239 rows fit, rounded up to 256.
                             WideCase{70000, 300, 4, {256, 44}}));

}  // namespace
