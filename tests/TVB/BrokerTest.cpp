// The link between two ends in one process: handshake, data streams, the
// synchronisation and shutdown rules, and the broken-contract endings.

#include "TVB/BrokerLog.h"
#include "TVB/TVBBroker.h"
#include "tests/TVB/LinkPair.h"
#include "tests/TVB/ManualLinkClock.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

using namespace Tavro;
using namespace Tavro::TVB;
using Tavro::Test::LinkPair;
using Tavro::Test::ManualLinkClock;
using Tavro::Test::ScopedEnv;
using Tavro::Test::TempDir;

namespace {

std::vector<uint8_t> pattern(uint64_t size, uint32_t seed) {
  std::vector<uint8_t> v(size);
  uint32_t x = seed;
  for (auto& b : v) {
    x = x * 1664525u + 1013904223u;
    b = uint8_t(x >> 24);
  }
  return v;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(Broker, HandshakeAnswersStartedAndEngineReturnsWithFirstRequest) {
  LinkPair link;
  uint32_t firstRequest = 0;
  link.startEngine([&](Broker& engine) {
    firstRequest = engine.msg_id();
    engine.send_message(S2M_Done, nullptr, 0, 0);
  });
  ASSERT_TRUE(link.connect());
  EXPECT_EQ(link.master->msg_id(), uint32_t(S2M_Started));
  EXPECT_EQ(link.master->msg_size(), 0u);
  ASSERT_TRUE(link.master->send_message(M2S_Run, nullptr, 0, 0));
  EXPECT_EQ(link.master->msg_id(), uint32_t(S2M_Done));
  // The engine's answer is what the master's next message waits for; let
  // the engine end its script and post its quit notice.
  link.quitEngine();
  EXPECT_EQ(firstRequest, uint32_t(M2S_Run));
  EXPECT_EQ(link.engineErrorText(), "");
}

struct StreamCase {
  uint64_t size;
  uint32_t blocks;
};

void PrintTo(const StreamCase& c, std::ostream* os) {
  *os << c.size << " bytes";
}

class BrokerStream : public ::testing::TestWithParam<StreamCase> {};

namespace {

// The master's side of a stream the engine sends after its request: run,
// grant the request, take the stream by receive, grant again and see the
// engine done; then quit it.
void takeEngineStream(LinkPair& link, const StreamCase& c, const std::function<bool()>& receive) {
  ASSERT_TRUE(link.connect());
  ASSERT_TRUE(link.master->send_message(M2S_Run, nullptr, 0, 0));
  ASSERT_EQ(link.master->msg_id(), uint32_t(S2M_PutChannel));
  ASSERT_TRUE(link.master->send_message(M2S_ClearToSend, nullptr, 0, 0));
  ASSERT_TRUE(receive());
  EXPECT_EQ(link.master->lastStreamBlocks(), c.blocks);
  ASSERT_TRUE(link.master->send_message(M2S_ClearToSend, nullptr, 0, 0));
  EXPECT_EQ(link.master->msg_id(), uint32_t(S2M_Done));
  link.quitEngine();
  EXPECT_EQ(link.engineErrorText(), "");
}

}  // namespace

// The engine asks, the master sends the stream (as for a channel fetch).
TEST_P(BrokerStream, MasterToEngine) {
  const StreamCase c = GetParam();
  const auto data = pattern(c.size, 7);
  std::vector<uint8_t> got(c.size, 0);
  uint32_t engineBlocks = 0;
  bool received = false;
  LinkPair link;
  link.startEngine([&](Broker& engine) {
    engine.send_message(S2M_GetChannel, nullptr, 0, 0);
    received = engine.receive_data_block(got.data(), c.size);
    engineBlocks = engine.lastStreamBlocks();
    engine.send_message(S2M_Done, nullptr, 0, 0);
  });
  ASSERT_TRUE(link.connect());
  ASSERT_TRUE(link.master->send_message(M2S_Run, nullptr, 0, 0));
  ASSERT_EQ(link.master->msg_id(), uint32_t(S2M_GetChannel));
  ASSERT_TRUE(link.master->send_data_block(data.data(), c.size));
  EXPECT_EQ(link.master->lastStreamBlocks(), c.blocks);
  EXPECT_EQ(link.master->msg_id(), uint32_t(S2M_Done));
  link.quitEngine();
  EXPECT_EQ(link.engineErrorText(), "");
  EXPECT_TRUE(received);
  EXPECT_EQ(engineBlocks, c.blocks);
  EXPECT_TRUE(got == data);
}

// The engine sends the stream after its request (as for a channel send).
TEST_P(BrokerStream, EngineToMaster) {
  const StreamCase c = GetParam();
  const auto data = pattern(c.size, 11);
  std::vector<uint8_t> got(c.size, 0);
  uint32_t engineBlocks = 0;
  LinkPair link;
  link.startEngine([&](Broker& engine) {
    engine.send_message(S2M_PutChannel, nullptr, 0, 0);
    engine.send_data_block(data.data(), c.size);
    engineBlocks = engine.lastStreamBlocks();
    engine.send_message(S2M_Done, nullptr, 0, 0);
  });
  ASSERT_NO_FATAL_FAILURE(
      takeEngineStream(link, c, [&] { return link.master->receive_data_block(got.data(), c.size); }));
  EXPECT_EQ(engineBlocks, c.blocks);
  EXPECT_TRUE(got == data);
}

// Both sides work in the pad itself: the filler writes each block where it
// is sent from and the taker reads it where it arrived, block by block in
// stream order, each block as large as the pad allows.
TEST_P(BrokerStream, StraightThroughThePad) {
  const StreamCase c = GetParam();
  const auto data = pattern(c.size, 13);
  using Piece = std::pair<uint64_t, uint32_t>;
  std::vector<Piece> filled, taken, expected;
  for (uint64_t at = 0; at < c.size; at += TVBDataPad::MaxDataSize)
    expected.emplace_back(at, uint32_t(std::min<uint64_t>(TVBDataPad::MaxDataSize, c.size - at)));
  std::vector<uint8_t> got(c.size, 0);
  bool sent = false;
  LinkPair link;
  link.startEngine([&](Broker& engine) {
    engine.send_message(S2M_PutChannel, nullptr, 0, 0);
    sent = engine.send_data_stream(c.size, [&](uint8_t* block, uint64_t offset, uint32_t n) {
      filled.emplace_back(offset, n);
      std::memcpy(block, data.data() + offset, n);
    });
    engine.send_message(S2M_Done, nullptr, 0, 0);
  });
  ASSERT_NO_FATAL_FAILURE(takeEngineStream(link, c, [&] {
    return link.master->receive_data_stream(c.size, [&](const uint8_t* block, uint64_t offset, uint32_t n) {
      taken.emplace_back(offset, n);
      std::memcpy(got.data() + offset, block, n);
    });
  }));
  EXPECT_TRUE(sent);
  // An empty stream is one empty block that neither side touches.
  EXPECT_EQ(filled, expected);
  EXPECT_EQ(taken, expected);
  EXPECT_TRUE(got == data);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BrokerStream,
                         ::testing::Values(StreamCase{0, 1}, StreamCase{1, 1}, StreamCase{0x4000C00, 1},
                                           StreamCase{0x4000C01, 2}, StreamCase{2 * 0x4000C00ull + 5, 3}),
                         [](const ::testing::TestParamInfo<StreamCase>& info) {
                           return "Bytes" + std::to_string(info.param.size);
                         });

TEST(Broker, StreamsBeyondTheLimitAreRefused) {
  LinkPair link;
  uint8_t byte = 0;
  try {
    link.master->send_data_block(&byte, TVBDataPad::MaxDataStreamSize + 1);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Broker: data size > RpcMsgPad::MaxDataStreamSize");
  }
  try {
    link.master->receive_data_block(&byte, TVBDataPad::MaxDataStreamSize + 1);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Broker: data size > TVBDataPad::MaxDataStreamSize");
  }
  EXPECT_FALSE(link.master->receive_data_block(nullptr, 10));
  EXPECT_FALSE(link.master->send_data_block(nullptr, 10));
}

TEST(Broker, WakeWithoutAnswerIsASynchronizationError) {
  LinkPair link;
  link.startEngine([&](Broker& engine) { engine.send_message(S2M_Done, nullptr, 0, 0); });
  ASSERT_TRUE(link.connect());
  ASSERT_TRUE(link.master->send_message(M2S_Run, nullptr, 0, 0));
  ASSERT_EQ(link.master->msg_id(), uint32_t(S2M_Done));
  // Post the engine without writing an answer: it finds its own id.
  sem_post(&link.master->pad()->engineSemaphore);
  link.joinEngine();
  EXPECT_EQ(link.engineErrorText(), "Slave Broker: Synchronization error");
}

TEST(Broker, ShutdownWhileTheEngineWaitsIsSilent) {
  ManualLinkClock clock;
  LinkPair link;
  link.startEngine([&](Broker& engine) { engine.send_message(S2M_Done, nullptr, 0, 0); });
  ASSERT_TRUE(link.connect());
  ASSERT_TRUE(link.master->send_message(M2S_Run, nullptr, 0, 0));
  // Once the engine waits for the next request: before its wait, the
  // shutdown byte reads as a vanished master, which ends the process.
  const auto ended = [&] { return link.engineEnded.load(); };
  ASSERT_GE(clock.waitOf(false, ended), 0);
  link.master->requestShutdown();
  link.joinEngine();
  EXPECT_EQ(link.engineErrorText(), "silent_exception");
  EXPECT_FALSE(link.master->other_side_still_running());
}

// The engine gives a master that sends nothing more 30 seconds from its
// last answer, looking at the end of each 10-second slice: it still waits
// after the third slice and gives up at the end of the fourth.
TEST(Broker, TheEngineGivesASilentMasterThirtySecondsInTenSecondSlices) {
  ManualLinkClock clock;
  LinkPair link;
  link.startEngine([&](Broker& engine) { engine.send_message(S2M_Done, nullptr, 0, 0); });
  ASSERT_TRUE(link.connect());
  ASSERT_TRUE(link.master->send_message(M2S_Run, nullptr, 0, 0));
  const int64_t sent = clock.now();
  const auto ended = [&] { return link.engineEnded.load(); };
  int64_t deadline = -1;
  for (int slice = 1; slice <= 4; ++slice) {
    SCOPED_TRACE(slice);
    deadline = clock.waitOf(false, ended, deadline);
    ASSERT_EQ(deadline, sent + 10 * slice);
    clock.moveTo(deadline);
  }
  link.joinEngine();
  EXPECT_EQ(link.engineErrorText(), "Broker: Timeout");
}

// An engine whose master never sends the handshake gives up 30 seconds
// after it started to wait.
TEST(Broker, AHandshakeThatNeverComesTimesOutAfterThirtySeconds) {
  ManualLinkClock clock;
  LinkPair link;
  link.startEngine([](Broker&) {});
  const int64_t start = clock.now();
  const int64_t deadline = clock.waitOf(false, [&] { return link.engineEnded.load(); });
  EXPECT_EQ(deadline, start + 30);
  clock.moveTo(start + 30);
  link.joinEngine();
  EXPECT_EQ(link.engineErrorText(), "Broker ctor: slave timeout");
}

TEST(Broker, FirstMessageMustBeTheHandshake) {
  LinkPair link;
  link.startEngine([&](Broker&) {});
  link.master->pad()->msgId = M2S_Run;
  sem_post(&link.master->pad()->engineSemaphore);
  link.joinEngine();
  EXPECT_EQ(link.engineErrorText(), "Broker ctor: handshake expected");
}

TEST(Broker, ShutdownBeforeTheHandshakeIsSilent) {
  LinkPair link;
  link.startEngine([&](Broker&) {});
  link.master->requestShutdown();
  link.joinEngine();
  EXPECT_EQ(link.engineErrorText(), "silent_exception");
}

TEST(Broker, MasterFindsNoEngineAtOnce) {
  LinkPair link;
  // No engine pid in the pad: the handshake fails without waiting.
  EXPECT_FALSE(link.master->connectToChild());
}

TEST(Broker, MasterDestructorSendsQuitAndDeletesTheFile) {
  TempDir dir;
  const std::string path = dir.file("link");
  auto master = std::make_unique<Broker>(path, true, std::string());
  BrokerBase view(path, false);  // a second mapping, as the engine has
  master.reset();
  EXPECT_EQ(view.pad()->msgId, uint32_t(M2S_Quit));
  EXPECT_NE(access(path.c_str(), F_OK), 0);
}

TEST(Broker, EngineDestructorLeavesTheQuitNotice) {
  LinkPair link;
  link.startEngine([&](Broker&) {});
  ASSERT_TRUE(link.connect());
  // The engine's constructor waits for the master's first request.
  link.quitEngine();
  EXPECT_EQ(link.master->msg_id(), uint32_t(S2M_Quit));
  EXPECT_EQ(link.master->msg_size(), 0u);
}

TEST(Broker, MasterSideProtocolErrorsThrow) {
  LinkPair link;
  EXPECT_THROW(link.master->send_message(S2M_Done, nullptr, 0, 0), std::runtime_error);
  link.master->pad()->msgId = S2M_DataStream;
  link.master->pad()->msgSize = 4;
  link.master->pad()->msg_block_ = 1;
  uint8_t buf[4];
  EXPECT_THROW(link.master->receive_data_block(buf, 4), std::runtime_error);
}

// Broken contracts on the engine side end the process with abort(), after
// the assertion line in the broker log.
class BrokerContract : public ::testing::Test {
protected:
  // The "fast" style forks the test process as it is, so the child writes
  // to this fixture's log; no other thread runs when it forks.
  void SetUp() override { ::testing::FLAGS_gtest_death_test_style = "fast"; }

  // The engine waits for an 8-byte stream; the master sends it as one block
  // with this number and size (data zeroed first when asked).
  static void streamIntoEightBytes(uint32_t block, uint32_t size, bool zeroData) {
    LinkPair link;
    uint8_t buf[8];
    link.startEngine([&](Broker& engine) {
      engine.send_message(S2M_GetChannel, nullptr, 0, 0);
      engine.receive_data_block(buf, 8);
    });
    link.connect();
    link.master->send_message(M2S_Run, nullptr, 0, 0);
    link.master->pad()->msg_block_ = block;
    if (zeroData) std::memset(link.master->msg_data(), 0, 8);
    link.master->send_prepared_message(M2S_DataStream, size, 0);
    link.joinEngine();
  }

  TempDir dir;
  std::string log = dir.file("tvb.log");
};

TEST_F(BrokerContract, EngineSendOutsideItsRangeAborts) {
  ScopedEnv env("TAVRO_RPC_LOG_FILE", log.c_str());
  EXPECT_EXIT(
      {
        LinkPair link;
        link.startEngine([&](Broker& engine) { engine.send_message(M2S_Run, nullptr, 0, 0); });
        link.connect();
        link.master->send_message(M2S_Run, nullptr, 0, 0);
        link.joinEngine();
      },
      ::testing::KilledBySignal(SIGABRT), "");
  EXPECT_THAT(readFile(log), ::testing::HasSubstr("ASSERTION FAILED: TVBBroker:"));
  EXPECT_THAT(readFile(log), ::testing::HasSubstr("send_message: msg_in_range( id, master() )"));
}

TEST_F(BrokerContract, PayloadWithoutLengthAborts) {
  ScopedEnv env("TAVRO_RPC_LOG_FILE", log.c_str());
  EXPECT_EXIT(
      {
        LinkPair link;
        uint8_t b = 0;
        link.startEngine([&](Broker& engine) { engine.send_message(S2M_Done, &b, 0, 0); });
        link.connect();
        link.master->send_message(M2S_Run, nullptr, 0, 0);
        link.joinEngine();
      },
      ::testing::KilledBySignal(SIGABRT), "");
  EXPECT_THAT(readFile(log), ::testing::HasSubstr("send_message: !buff == !buff_len"));
}

TEST_F(BrokerContract, StreamStartingWithBlockOneAborts) {
  ScopedEnv env("TAVRO_RPC_LOG_FILE", log.c_str());
  EXPECT_EXIT(streamIntoEightBytes(1, 8, true), ::testing::KilledBySignal(SIGABRT), "");
  EXPECT_THAT(readFile(log), ::testing::HasSubstr("receive_data_block: pad()->msg_block_ == block_number"));
}

TEST_F(BrokerContract, BlockLargerThanTheRestAborts) {
  ScopedEnv env("TAVRO_RPC_LOG_FILE", log.c_str());
  EXPECT_EXIT(streamIntoEightBytes(0, 9, false), ::testing::KilledBySignal(SIGABRT), "");
  const std::string text = readFile(log);
  EXPECT_THAT(text, ::testing::HasSubstr("receive_data_block: expected 8 bytes of 8, block_size 9\n"));
  EXPECT_THAT(text, ::testing::HasSubstr("receive_data_block: block_size <= size"));
}

// Mapping the payload area ahead changes nothing in it, on either side, for
// any size up to and past the payload's end.
TEST(Broker, PreparingThePayloadKeepsWhatIsThere) {
  const uint64_t written = uint64_t(3) << 20;
  const auto data = pattern(written, 29);
  bool same = false;
  LinkPair link;
  link.startEngine([&](Broker& engine) {
    for (uint64_t n : {uint64_t(0), uint64_t(1), uint64_t(5000), written, uint64_t(TVBDataPad::MaxDataSize) * 2})
      engine.preparePayload(n);
    same = std::memcmp(engine.msg_data(), data.data(), data.size()) == 0 &&
           engine.pad()->endMark == TVBDataPad::EndMark;
    engine.send_message(S2M_Done, nullptr, 0, 0);
  });
  ASSERT_TRUE(link.connect());
  link.master->preparePayload(written / 2);
  std::memcpy(link.master->msg_data(), data.data(), data.size());
  link.master->preparePayload(written);
  link.master->preparePayload(uint64_t(TVBDataPad::MaxDataSize) + 1);
  ASSERT_TRUE(link.master->send_prepared_message(M2S_Run, uint32_t(written), 0));
  EXPECT_EQ(link.master->msg_id(), uint32_t(S2M_Done));
  link.quitEngine();
  EXPECT_EQ(link.engineErrorText(), "");
  EXPECT_TRUE(same);
  EXPECT_EQ(std::memcmp(link.master->msg_data(), data.data(), data.size()), 0);
}
