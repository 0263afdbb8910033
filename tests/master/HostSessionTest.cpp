// The launcher's side of a run: the M2S_Run it sends, and its service of
// channel requests, driven by a small engine-side script in a child process
// that speaks the link as the engine's channel exchange will.

#include "TVB/TVBBroker.h"
#include "master/HostSession.h"
#include "tests/master/EngineDriver.h"
#include "tests/master/HostImages.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <functional>
#include <vector>

using namespace Tavro;
using namespace Tavro::Master;
using namespace Tavro::Test;

namespace {

// Exit codes of the engine-side script.
constexpr int kScriptOk = 0;
// The failure codes keep clear of 1, which the bad-request test below accepts as the exit of an
// engine that finds its master gone.
constexpr int kScriptMismatch = 20;
constexpr int kScriptSilent = 21;
constexpr int kScriptError = 22;

// The rectangle is half-open: {2, 0, 7, 2} asks for columns 2 to 6 of rows 0 and 1.
struct ChannelRequest {
  uint32_t left, top, right, bottom;
  uint8_t code;
  uint8_t unused[3];
};
// The struct is sent as raw bytes, so its layout is the message: four 4-byte edges, the code and
// three filler bytes make 20, with no padding from the compiler.
static_assert(sizeof(ChannelRequest) == 20);

// One column to the right adds 7, one row down 13 and the second byte of a sample 3, so a band
// taken from a neighbouring place shows. Sums past 255 wrap.
uint8_t sourceByte(uint8_t code, int x, int y, int b) {
  return uint8_t(code * 31 + x * 7 + y * 13 + b * 3);
}

HostImage makeImage(int8_t mode, int bytes, bool alpha) {
  HostImage img = blankHostImage(mode, bytes, alpha, 9, 5);
  // The length is given because the text holds a zero byte: 7 + 1 + 5 = 13. Built from the bare
  // literal, the profile would end after "profile".
  img.iccProfile = std::string("profile\0bytes", 13);
  fillHostSamples(img, sourceByte);
  return img;
}

// Runs script as the engine in a child process, the session in this one.
struct Session {
  RunOutcome outcome;
  // Stays -1 when the link never came up, as runSession then returns before it waits for the
  // child.
  int scriptExit = -1;
};

// The script runs in a forked copy of the test. It can read what its lambda captured, but anything
// it writes there is lost to the parent, and so is a failed EXPECT. Its findings therefore travel
// as the exit code or over the link.
Session runSession(const HostImage& source, HostImage& target, const RunOrder& order,
                   const std::function<int(TVB::Broker&)>& script) {
  TempDir dir;
  // Set before the fork, so that the child inherits it along with the link's path.
  ScopedEnv log("TAVRO_RPC_LOG_FILE", dir.file("tvb.log").c_str());
  TVB::Broker master(dir.file("link"), true, std::string());
  const pid_t child = fork();
  if (child == 0) {
    int code = kScriptError;
    try {
      TVB::Broker engine(dir.file("link"), false, std::string());
      code = script(engine);
    } catch (const TVB::silent_exception&) {
      code = kScriptSilent;
    } catch (...) {
      code = kScriptError;
    }
    // Leaves at once. Returning would carry on with the remaining tests in the child, and the
    // copied TempDir and master broker would be destroyed a second time.
    _exit(code);
  }
  Session s;
  __atomic_store_n(&master.pad()->enginePid, int64_t(child), __ATOMIC_RELEASE);
  if (!master.connectToChild()) return s;
  HostSession session(master, source, target);
  s.outcome = session.run(order);
  if (s.outcome.end == RunOutcome::End::Done) {
    // The id must be in place before the semaphore is posted, since the post is what wakes the
    // waiting engine. Only an engine that answered with Done is told to quit here.
    master.pad()->msgId = TVB::M2S_Quit;
    sem_post(&master.pad()->engineSemaphore);
  }
  s.scriptExit = waitForExit(child, 60);
  return s;
}

// Lays the reply out as a 16-byte header, the error text and the parameters, without separators;
// the lengths in the header divide them. Result 2 with "stage failed" and no parameters makes 16 +
// 12 + 0 = 28 bytes. It returns kScriptOk so that a script can end with this call.
int sendDone(TVB::Broker& engine, uint32_t result, const std::string& error, const std::string& params) {
  RunReplyHeader r{result, 0, uint32_t(error.size()), uint32_t(params.size())};
  std::memcpy(engine.msg_data(), &r, sizeof r);
  std::memcpy(engine.msg_data() + 16, error.data(), error.size());
  std::memcpy(engine.msg_data() + 16 + error.size(), params.data(), params.size());
  engine.send_prepared_message(TVB::S2M_Done, uint32_t(16 + error.size() + params.size()), 0);
  return kScriptOk;
}

}  // namespace

TEST(HostSession, RequestCarriesTheImageDescriptionAndTexts) {
  const HostImage source = makeImage(HostCMYK, 2, true);
  HostImage target = source;
  RunOrder order;
  order.fileName = "/photos/a.tif";
  order.params = "kSSm { v 3 }";
  order.batch = true;
  order.alphaLocked = true;
  const Session s = runSession(source, target, order, [&](TVB::Broker& engine) {
    HostHeader h;
    // The run request is already in the message buffer when a script starts, so it is read without
    // a receive call.
    std::memcpy(&h, engine.msg_data(), sizeof h);
    // The three texts follow the header back to back and are cut by length: 13 bytes of name, 13
    // of profile and 12 of parameters. Searching for a terminator would fail on the zero inside
    // the profile.
    const char* t = reinterpret_cast<const char*>(engine.msg_data()) + sizeof h;
    const std::string name(t, h.fileNameLength);
    const std::string icc(t + h.fileNameLength, h.profileLength);
    const std::string params(t + h.fileNameLength + h.profileLength, h.paramLength);
    const bool ok = engine.msg_id() == TVB::M2S_Run && h.width == 9 && h.height == 5 && h.colorMode == HostCMYK &&
                    h.bytesPerChannel == 2 && h.hasAlpha == 1 && h.alphaLocked == 1 && h.batch == 1 &&
                    std::string(h.productName) == "Brisel" && name == order.fileName && icc == source.iccProfile &&
                    params == order.params && engine.msg_size() == sizeof h + name.size() + icc.size() + params.size();
    // Answered even on a mismatch, so that the session ends normally and the exit code alone tells
    // of it. The parameters differ from those sent (4 for 3), so finding them in the outcome
    // proves they came from the reply.
    sendDone(engine, 0, "", "kSSm\n{\n    v 4\n}\n");
    return ok ? kScriptOk : kScriptMismatch;
  });
  EXPECT_EQ(s.scriptExit, kScriptOk);
  ASSERT_EQ(s.outcome.end, RunOutcome::End::Done);
  EXPECT_EQ(s.outcome.result, 0u);
  EXPECT_EQ(s.outcome.params, "kSSm\n{\n    v 4\n}\n");
}

TEST(HostSession, ChannelsAreServedAndStoredBandByBand) {
  const HostImage source = makeImage(HostRGB, 2, false);
  HostImage target = source;
  // The bytes the engine sends back for blue, columns 1..4 of rows 2..4.
  std::vector<uint8_t> put(3 * 3 * 2);
  for (size_t i = 0; i < put.size(); ++i) put[i] = uint8_t(200 + i);

  const Session s = runSession(source, target, RunOrder(), [&](TVB::Broker& engine) {
    int code = kScriptOk;
    // Two fetches of green: rows 0..2 and 2..5, columns 2..7.
    for (uint32_t top : {0u, 2u}) {
      const uint32_t bottom = top == 0 ? 2 : 5;
      ChannelRequest req{2, top, 7, bottom, HostGreen, {0, 0, 0}};
      engine.send_message(TVB::S2M_GetChannel, &req, sizeof req, 0);
      std::vector<uint8_t> band((7 - 2) * (bottom - top) * 2);
      // The block must have the size the rectangle implies: 5 columns of 2 bytes give 20 bytes for
      // the first two rows and 30 for the other three.
      if (!engine.receive_data_block(band.data(), band.size())) return kScriptError;
      size_t i = 0;
      for (uint32_t y = top; y < bottom; ++y)
        for (uint32_t x = 2; x < 7; ++x)
          for (int b = 0; b < 2; ++b)
            if (band[i++] != sourceByte(HostGreen, int(x), int(y), b)) code = kScriptMismatch;
    }
    ChannelRequest req{1, 2, 4, 5, HostBlue, {0, 0, 0}};
    engine.send_message(TVB::S2M_PutChannel, &req, sizeof req, 0);
    engine.send_data_block(put.data(), put.size());
    sendDone(engine, 0, "", "");
    return code;
  });
  EXPECT_EQ(s.scriptExit, kScriptOk);
  ASSERT_EQ(s.outcome.end, RunOutcome::End::Done) << s.outcome.problem;
  EXPECT_EQ(s.outcome.channelsSent, 2);
  EXPECT_EQ(s.outcome.channelsReceived, 1);
  EXPECT_EQ(s.outcome.params, "");
  for (int y = 0; y < target.height; ++y)
    for (int x = 0; x < target.width; ++x)
      for (int b = 0; b < 2; ++b) {
        const bool inBand = x >= 1 && x < 4 && y >= 2 && y < 5;
        // The band is packed without the rest of the row: for x 2, y 3, byte 1 the index is (1 * 3
        // + 1) * 2 + 1 = 9, which holds 209.
        const uint8_t expected = inBand ? put[size_t(((y - 2) * 3 + (x - 1)) * 2 + b)] : sourceByte(HostBlue, x, y, b);
        EXPECT_EQ(target.row(HostBlue, y)[x * 2 + b], expected) << x << "," << y;
        // The target began as a copy sharing the source's planes, so a band stored without
        // separating them first would show here.
        EXPECT_EQ(source.row(HostBlue, y)[x * 2 + b], sourceByte(HostBlue, x, y, b));
      }
}

// One image as source and target, as the launcher has it for a single run:
// whole and partial bands come back into the image's own planes, a later
// fetch sees them, and no plane is copied for it.
TEST(HostSession, OneImageAsSourceAndTargetTakesTheResultInPlace) {
  HostImage image = makeImage(HostRGB, 1, false);
  const uint8_t* redPlane = image.row(HostRed, 0);
  const uint8_t* bluePlane = image.row(HostBlue, 0);
  std::vector<uint8_t> red(9 * 5), blue(3 * 2);
  for (size_t i = 0; i < red.size(); ++i) red[i] = uint8_t(100 + i);
  for (size_t i = 0; i < blue.size(); ++i) blue[i] = uint8_t(240 + i);
  RunOrder order;
  order.batch = true;
  const Session s = runSession(image, image, order, [&](TVB::Broker& engine) {
    ChannelRequest whole{0, 0, 9, 5, HostRed, {0, 0, 0}};
    engine.send_message(TVB::S2M_PutChannel, &whole, sizeof whole, 0);
    engine.send_data_block(red.data(), red.size());
    ChannelRequest part{2, 1, 5, 3, HostBlue, {0, 0, 0}};
    engine.send_message(TVB::S2M_PutChannel, &part, sizeof part, 0);
    engine.send_data_block(blue.data(), blue.size());
    // Fetched again after the put: the new samples.
    engine.send_message(TVB::S2M_GetChannel, &whole, sizeof whole, 0);
    std::vector<uint8_t> again(red.size());
    if (!engine.receive_data_block(again.data(), again.size())) return kScriptError;
    const int code = again == red ? kScriptOk : kScriptMismatch;
    sendDone(engine, 0, "", "");
    return code;
  });
  EXPECT_EQ(s.scriptExit, kScriptOk);
  ASSERT_EQ(s.outcome.end, RunOutcome::End::Done) << s.outcome.problem;
  EXPECT_EQ(image.row(HostRed, 0), redPlane);
  EXPECT_EQ(image.row(HostBlue, 0), bluePlane);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 9; ++x) {
      EXPECT_EQ(image.row(HostRed, y)[x], red[size_t(y * 9 + x)]) << x << "," << y;
      const bool inBand = x >= 2 && x < 5 && y >= 1 && y < 3;
      // Packed as 3 columns by 2 rows: x 4, y 2 is index 3 + 4 - 2 = 5, the value 245.
      EXPECT_EQ(image.row(HostBlue, y)[x], inBand ? blue[size_t((y - 1) * 3 + x - 2)] : sourceByte(HostBlue, x, y, 0))
          << x << "," << y;
      EXPECT_EQ(image.row(HostGreen, y)[x], sourceByte(HostGreen, x, y, 0));
    }
}

TEST(HostSession, ErrorResultAndItsTextAreReported) {
  const HostImage source = makeImage(HostGrey, 1, false);
  HostImage target = source;
  const Session s = runSession(source, target, RunOrder(),
                               [](TVB::Broker& engine) { return sendDone(engine, 2, "stage failed", ""); });
  // Done only says that the engine replied; whether its work succeeded is told by the result next
  // to it.
  ASSERT_EQ(s.outcome.end, RunOutcome::End::Done);
  EXPECT_EQ(s.outcome.result, 2u);
  EXPECT_EQ(s.outcome.errorText, "stage failed");
}

TEST(HostSession, BadChannelRequestsStopTheEngineSilently) {
  struct Case {
    const char* what;
    uint32_t id;
    ChannelRequest req;
  };
  // Each request breaks one rule of a 9 x 5 grey image without alpha: right edge 10 passes the
  // width, left equals right, red and alpha are not among its channels, and bottom 6 passes the
  // height.
  const Case cases[] = {
      {"BeyondRight", TVB::S2M_GetChannel, {0, 0, 10, 1, HostGreyChannel, {}}},
      {"Empty", TVB::S2M_GetChannel, {3, 1, 3, 2, HostGreyChannel, {}}},
      {"UnknownChannel", TVB::S2M_GetChannel, {0, 0, 1, 1, HostRed, {}}},
      {"AlphaOfImageWithout", TVB::S2M_PutChannel, {0, 0, 1, 1, HostAlpha, {}}},
      {"PutBeyondBottom", TVB::S2M_PutChannel, {0, 4, 1, 6, HostGreyChannel, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HostImage source = makeImage(HostGrey, 1, false);
    HostImage target = source;
    const Session s = runSession(source, target, RunOrder(), [&](TVB::Broker& engine) {
      engine.send_message(c.id, &c.req, sizeof c.req, 0);
      return kScriptOk;
    });
    EXPECT_EQ(s.outcome.end, RunOutcome::End::Stopped);
    EXPECT_FALSE(s.outcome.problem.empty());
    // The engine ends silently: by the shutdown byte in its wait, or, if it
    // looked before waiting, as for a vanished master.
    EXPECT_TRUE(s.scriptExit == kScriptSilent || s.scriptExit == 1) << s.scriptExit;
  }
}

TEST(HostSession, ReplyClaimingMoreThanOneMessageIsMalformed) {
  // Texts that fit the claimed size but not the message: reading them would
  // run past the link's payload.
  const uint32_t sizes[] = {TVB::TVBDataPad::MaxDataSize + 1, 0xFFFFFFFFu};
  for (uint32_t size : sizes) {
    SCOPED_TRACE(size);
    const HostImage source = makeImage(HostGrey, 1, false);
    HostImage target = source;
    const Session s = runSession(source, target, RunOrder(), [&](TVB::Broker& engine) {
      // The lengths add up to exactly the claimed size, 16 + (size - 20) + 4, even for 0xFFFFFFFF.
      // A check of the sum alone would pass, so the size itself has to be held against the limit.
      const RunReplyHeader r{2, 0, size - 16 - 4, 4};
      std::memcpy(engine.msg_data(), &r, sizeof r);
      engine.send_prepared_message(TVB::S2M_Done, size, 0);
      return kScriptOk;
    });
    EXPECT_EQ(s.outcome.end, RunOutcome::End::Stopped);
    EXPECT_EQ(s.outcome.problem, "the engine's reply is malformed");
  }
}

TEST(HostSession, EngineThatEndsWithoutReplyIsReported) {
  const HostImage source = makeImage(HostGrey, 1, false);
  HostImage target = source;
  const Session s = runSession(source, target, RunOrder(), [](TVB::Broker&) -> int { throw std::runtime_error("x"); });
  // The exception leaves the script before any reply, and the child turns it into kScriptError.
  EXPECT_EQ(s.outcome.end, RunOutcome::End::EngineStopped);
  EXPECT_EQ(s.outcome.problem, "the engine stopped without answering the request");
  EXPECT_EQ(s.scriptExit, kScriptError);
}

TEST(HostSession, RequestTooLargeForTheLinkIsNotSent) {
  HostImage source = makeImage(HostGrey, 1, false);
  // The profile alone fills the largest message, leaving no room for the header. No engine is
  // started here: the refusal has to come before anything is sent or waited for.
  source.iccProfile.assign(TVB::TVBDataPad::MaxDataSize, 'x');
  HostImage target = source;
  TempDir dir;
  TVB::Broker master(dir.file("link"), true, std::string());
  HostSession session(master, source, target);
  const RunOutcome o = session.run(RunOrder());
  EXPECT_EQ(o.end, RunOutcome::End::Refused);
}
