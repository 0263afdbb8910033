// A batch run's session readies the result's planes on a thread of its own
// while it serves the engine's fetches; the engine here is a plain loop
// over the link in a thread of the test, which sends each channel back
// changed, whole or in two bands.
#include "TVB/TVBBroker.h"
#include "master/HostSession.h"
#include "tests/TVB/LinkPair.h"
#include "tests/master/HostImages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace Tavro;
using namespace Tavro::Master;

// Planes of more than 2 MiB, which the session readies.
constexpr uint32_t kWidth = 1500, kHeight = 1500;

uint8_t sample(uint8_t code, int x, int y, int) {
  return uint8_t(code * 41 + x * 3 + y * 7);
}

void sendRequest(TVB::Broker& engine, uint32_t id, uint8_t code, uint32_t top, uint32_t bottom) {
  uint8_t request[20] = {};
  const uint32_t r[4] = {0, top, kWidth, bottom};
  std::memcpy(request, r, sizeof r);
  request[16] = code;
  ASSERT_TRUE(engine.send_message(id, request, sizeof request, 0));
}

TEST(SpareRace, ResultPlanesReadiedWhileTheEngineFetches) {
  for (bool split : {false, true}) {
    HostImage source = Tavro::Test::blankHostImage(HostRGB, 1, false, int(kWidth), int(kHeight));
    Tavro::Test::fillHostSamples(source, sample);
    HostImage target = source;
    Tavro::Test::LinkPair link;
    link.startEngine([&](TVB::Broker& engine) {
      std::vector<uint8_t> band(size_t(kWidth) * kHeight);
      for (uint8_t code : {HostRed, HostGreen, HostBlue}) {
        sendRequest(engine, TVB::S2M_GetChannel, code, 0, kHeight);
        if (!engine.receive_data_block(band.data(), band.size())) return;
      }
      for (uint8_t code : {HostRed, HostGreen, HostBlue}) {
        const uint32_t cut = split ? kHeight / 3 : kHeight;
        for (uint32_t top = 0; top < kHeight; top = top == 0 ? cut : kHeight) {
          const uint32_t bottom = top == 0 ? cut : kHeight;
          sendRequest(engine, TVB::S2M_PutChannel, code, top, bottom);
          std::vector<uint8_t> out(size_t(kWidth) * (bottom - top));
          for (size_t i = 0; i < out.size(); ++i)
            out[i] = uint8_t(~sample(code, int(i % kWidth), int(top + i / kWidth), 0));
          if (!engine.send_data_block(out.data(), out.size())) return;
        }
      }
      RunReplyHeader reply = {};
      std::memcpy(engine.msg_data(), &reply, sizeof reply);
      engine.send_prepared_message(TVB::S2M_Done, sizeof reply, 0);
    });
    ASSERT_TRUE(link.connect());
    RunOrder order;
    order.batch = true;
    HostSession session(*link.master, source, target);
    const RunOutcome o = session.run(order);
    EXPECT_EQ(o.end, RunOutcome::End::Done) << o.problem;
    link.quitEngine();
    EXPECT_EQ(link.engineErrorText(), "");
    for (uint8_t code : {HostRed, HostGreen, HostBlue})
      for (int y = 0; y < int(kHeight); y += 7)
        for (int x = 0; x < int(kWidth); x += 13) {
          ASSERT_EQ(target.row(code, y)[x], uint8_t(~sample(code, x, y, 0))) << split << " " << int(code);
          ASSERT_EQ(static_cast<const HostImage&>(source).row(code, y)[x], sample(code, x, y, 0));
        }
  }
}

}  // namespace
