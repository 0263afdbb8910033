// Fetches over a real link on the engine's thread while the pool readies
// each band's tiles: the image arrives whole, a second fetch over the first
// image too, and the result goes back byte for byte. The master's side is a
// plain loop over the link in the test's thread.
#include "TVB/TVBBroker.h"
#include "engine/DocumentProfile.h"
#include "engine/HostExchange.h"
#include "engine/RequestHeader.h"
#include "engine/RunRequest.h"
#include "engine/mainTVB.h"
#include "storage/ChannelCopy.h"
#include "tests/TVB/LinkPair.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace {

using namespace Tavro;
using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::PixelPlane;
using Rect = Tavro::Detail::RectT<int>;

constexpr int kWidth = 1000, kHeight = 700;  // edge tiles on both sides

// The sum is cut to a byte, so it wraps: code 4 at x 100, y 10 gives 164 + 300 + 70 = 534, stored
// as 22. Sender and check both use it, so a shifted or swapped band shows up.
uint8_t sample(uint8_t code, uint32_t x, uint32_t y) {
  return uint8_t(code * 41 + x * 3 + y * 7);
}

// Packs the rows without gaps, the stride being the channel's width, so the result compares
// directly with the expected buffer.
std::vector<uint8_t> bytesOf(const DataChannel& c) {
  std::vector<uint8_t> out(size_t(c.width()) * size_t(c.height()));
  DataStorage::getData(c, c.bounds(), out.data(), c.width());
  return out;
}

TEST(FetchRace, BandsReadiedWhileTheyTravel) {
  Tavro::Test::LinkPair link;
  std::vector<std::vector<uint8_t>> first, second;
  bool ok = false;
  // The callback fills the results on the engine's thread; the test reads them only after
  // joinEngine().
  link.startEngine([&](TVB::Broker& engine) {
    serveRunRequest(
        engine, QString(),
        [&](const HostHeader&, const std::string& name, const std::string& profile, boost::property_tree::ptree&) {
          // Set before the first exchange and cleared before returning, as the pointer refers to a
          // broker passed in for this call.
          currentBroker = &engine;
          RequestTextsScope texts(name, profile);
          PixelPlane plane;
          ok = getFromHost(plane, hostImageRect(), false);
          for (int id : {2, 3, 4}) first.push_back(bytesOf(*plane.channel(id)));
          // The call stands before "&& ok" so that it runs even after an earlier failure.
          ok = getFromHost(plane, hostImageRect(), false) && ok;
          for (int id : {2, 3, 4}) second.push_back(bytesOf(*plane.channel(id)));
          ok = putToHost(plane, hostImageRect()) && ok;
          currentBroker = nullptr;
          return 0;
        });
  });
  ASSERT_TRUE(link.connect());

  TVB::Broker& master = *link.master;
  HostHeader h;
  std::memset(&h, 0, sizeof h);
  h.width = kWidth;
  h.height = kHeight;
  h.batch = 1;
  h.colorMode = HostRGB;
  h.bytesPerChannel = 1;
  std::strcpy(h.productName, "Brisel");
  std::memcpy(master.msg_data(), &h, sizeof h);
  ASSERT_TRUE(master.send_prepared_message(TVB::M2S_Run, sizeof h, 0));
  std::map<uint8_t, std::vector<uint8_t>> back;
  int gets = 0;
  for (;;) {
    const uint32_t id = master.msg_id();
    if (id == TVB::S2M_Done) break;
    if (id != TVB::S2M_GetChannel && id != TVB::S2M_PutChannel) {
      // Joined first, so the error text is read once the engine's thread has ended.
      link.joinEngine();
      FAIL() << "message 0x" << std::hex << id << " from the engine: " << link.engineErrorText();
    }
    uint32_t r[4];
    std::memcpy(r, master.msg_data(), sizeof r);
    // The rectangle fills the first 16 bytes as left, top, right, bottom; the channel code is the
    // byte after it.
    const uint8_t code = master.msg_data()[16];
    ASSERT_EQ(r[0], 0u);
    ASSERT_EQ(r[2], uint32_t(kWidth));
    std::vector<uint8_t> band(size_t(r[2] - r[0]) * (r[3] - r[1]));
    if (id == TVB::S2M_GetChannel) {
      ++gets;
      for (uint32_t y = r[1]; y < r[3]; ++y)
        for (uint32_t x = 0; x < r[2]; ++x) band[size_t(y - r[1]) * r[2] + x] = sample(code, x, y);
      ASSERT_TRUE(master.send_data_block(band.data(), band.size()));
    } else {
      ASSERT_TRUE(master.send_message(TVB::M2S_ClearToSend, nullptr, 0, 0));
      ASSERT_TRUE(master.receive_data_block(band.data(), band.size()));
      std::vector<uint8_t>& whole = back[code];
      whole.resize(size_t(kWidth) * kHeight);
      // A band goes to the row it starts at, so one with top 256 would begin at byte 256000. The
      // resize above changes nothing after the first band.
      std::memcpy(&whole[size_t(r[1]) * kWidth], band.data(), band.size());
      ASSERT_TRUE(master.send_message(TVB::M2S_ClearToSend, nullptr, 0, 0));
    }
  }
  // Written into the pad and signalled by hand, since no answer to it is read before the join.
  master.pad()->msgId = TVB::M2S_Quit;
  sem_post(&master.pad()->engineSemaphore);
  link.joinEngine();
  EXPECT_EQ(link.engineErrorText(), "");
  EXPECT_TRUE(ok);
  // Two fetches of three channels: each channel comes in one request.
  EXPECT_EQ(gets, 6);

  // The link's codes differ from the plane's channel ids 2, 3 and 4, but both run in the same
  // order, so index i matches.
  const uint8_t codes[] = {4, 5, 6};  // red, green, blue
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(second.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    std::vector<uint8_t> expected(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) expected[size_t(y) * kWidth + x] = sample(codes[i], uint32_t(x), uint32_t(y));
    EXPECT_EQ(first[i], expected) << i;
    EXPECT_EQ(second[i], expected) << i;
    EXPECT_EQ(back[codes[i]], expected) << i;
  }
}

}  // namespace
