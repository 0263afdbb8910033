// The two ends of the link in two threads, many turns and a multi-block
// stream each way: every access to the pad must be ordered by the
// semaphores or be atomic.

#include "TVB/TVBBroker.h"
#include "tests/TVB/LinkPair.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Tavro::TVB;
using Tavro::Test::LinkPair;

TEST(BrokerPingPong, ManyTurnsAndStreamsBothWays) {
  constexpr int kTurns = 2000;
  constexpr uint64_t kStream = TVBDataPad::MaxDataSize + 4097;  // two blocks
  std::vector<uint8_t> toEngine(kStream), toMaster(kStream), got(kStream), gotByEngine(kStream);
  for (uint64_t i = 0; i < kStream; ++i) {
    toEngine[i] = uint8_t(i * 7);
    toMaster[i] = uint8_t(i * 13 + 1);
  }
  bool engineStreamOk = false;
  LinkPair link;
  link.startEngine([&](Broker& engine) {
    for (int i = 0; i < kTurns; ++i) engine.send_message(S2M_ClearToSend, nullptr, 0, 0);
    engine.send_message(S2M_GetChannel, nullptr, 0, 0);
    engineStreamOk = engine.receive_data_block(gotByEngine.data(), kStream);
    engine.send_message(S2M_PutChannel, nullptr, 0, 0);
    engine.send_data_block(toMaster.data(), kStream);
    engine.send_message(S2M_Done, nullptr, 0, 0);
  });
  ASSERT_TRUE(link.connect());
  for (int i = 0; i < kTurns; ++i) {
    ASSERT_TRUE(link.master->send_message(M2S_ClearToSend, nullptr, 0, 0));
    ASSERT_EQ(link.master->msg_id(), uint32_t(S2M_ClearToSend));
  }
  ASSERT_TRUE(link.master->send_message(M2S_ClearToSend, nullptr, 0, 0));
  ASSERT_EQ(link.master->msg_id(), uint32_t(S2M_GetChannel));
  ASSERT_TRUE(link.master->send_data_block(toEngine.data(), kStream));
  ASSERT_EQ(link.master->msg_id(), uint32_t(S2M_PutChannel));
  ASSERT_TRUE(link.master->send_message(M2S_ClearToSend, nullptr, 0, 0));
  ASSERT_TRUE(link.master->receive_data_block(got.data(), kStream));
  ASSERT_TRUE(link.master->send_message(M2S_ClearToSend, nullptr, 0, 0));
  ASSERT_EQ(link.master->msg_id(), uint32_t(S2M_Done));
  link.master.reset();  // M2S_Quit releases the engine's last wait
  link.joinEngine();
  EXPECT_EQ(link.engineErrorText(), "");
  EXPECT_TRUE(engineStreamOk);
  EXPECT_TRUE(gotByEngine == toEngine);
  EXPECT_TRUE(got == toMaster);
}
