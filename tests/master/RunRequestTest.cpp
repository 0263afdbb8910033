// One run request served in this process with an image run of the test's
// own: what the run receives, the settings prefix around it, and how its
// result or failure becomes the reply.

#include "TVB/TVBBroker.h"
#include "engine/RunRequest.h"
#include "engine/TavroApplication.h"
#include "tests/TVB/LinkPair.h"
#include "tests/master/EngineDriver.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Tavro;
using namespace Tavro::Test;

namespace {

// What the run was given, noted by a test's lambda on the engine's thread. serveOne joins that
// thread before it returns, so a test may read the fields afterwards without a lock.
struct Seen {
  HostHeader header{};
  std::string fileName, profile;
  size_t treeSize = 0;
  QString prefixDuring;
  bool called = false;
};

// The reply copied out of the link's message, so it outlives the link. size stays 0 when no
// S2M_Done came.
struct ReplySeen {
  RunReplyHeader header{};
  std::string error, params;
  // Bytes of the whole message: the 16 of the header and both texts.
  uint32_t size = 0;
};

// The process's application object, made on first use; the settings prefix
// of a run lives in it.
TavroApplication& application() {
  // Static like the application object, which may go on referring to argc and argv after this
  // call.
  static int argc = 1;
  static char arg0[] = "test_master";
  static char* argv[] = {arg0, nullptr};
  // Never destroyed: the toolkit's own statics may be gone at exit.
  static TavroApplication* app = new TavroApplication(argc, argv, QStringLiteral("Quenwick"));
  return *app;
}

QString currentSettingsPrefix() {
  return application().settingsPrefix();
}

// Serves one request with run and returns the master's view of the reply.
ReplySeen serveOne(const std::vector<uint8_t>& payload, const ImageRun& run, std::string* engineError = nullptr) {
  application();  // on this thread, before the engine's thread asks for it
  LinkPair link;
  link.startEngine([&](TVB::Broker& engine) { serveRunRequest(engine, QStringLiteral("Filters/TVB/Brisel"), run); });
  EXPECT_TRUE(link.connect());
  // The reply is looked at right after this call, with no separate wait for it.
  EXPECT_TRUE(link.master->send_message(TVB::M2S_Run, payload.data(), uint32_t(payload.size()), 0));
  ReplySeen r;
  if (link.master->msg_id() == TVB::S2M_Done) {
    std::memcpy(&r.header, link.master->msg_data(), sizeof r.header);
    // The texts follow the 16-byte header without terminators, the error first, so only the
    // header's lengths divide them: with the 12 bytes of "stage failed" the parameters would begin
    // at byte 28.
    const char* t = reinterpret_cast<const char*>(link.master->msg_data()) + 16;
    r.error.assign(t, r.header.errorLength);
    r.params.assign(t + r.header.errorLength, r.header.paramLength);
    r.size = link.master->msg_size();
    // Release the engine's wait for the next message.
    link.releaseEngine();
  }
  // The engine's lambda refers to run and the link, so its thread has to end before they go; its
  // error text is read only after that.
  link.joinEngine();
  if (engineError) *engineError = link.engineErrorText();
  return r;
}

}  // namespace

TEST(RunRequest, RunGetsTheTextsAndThePrefixOnlyWhileItRuns) {
  Seen seen;
  // The length is given because the text starts with a zero byte: without it the string would end
  // there and be empty, and a profile cut at a zero would go unnoticed.
  const std::string profile("\0\1\2icc", 6);
  auto payload = runPayload(testHeader(), "dir/photo.tif", profile, "kSSm { v 40 }\nkVSV { v 2 }\n");
  const ReplySeen r = serveOne(payload, [&](const HostHeader& h, const std::string& name, const std::string& prof,
                                            boost::property_tree::ptree& tree) {
    seen.header = h;
    seen.fileName = name;
    seen.profile = prof;
    seen.treeSize = tree.size();
    seen.prefixDuring = currentSettingsPrefix();
    seen.called = true;
    // Changes the value in the caller's tree, 40 to 55. The reply's parameters below show 55 and
    // still have kSSm before kVSV, so they are written from this tree after the run.
    tree.put("kSSm.v", 55);
    return 0;
  });
  ASSERT_TRUE(seen.called);
  EXPECT_EQ(seen.fileName, "dir/photo.tif");
  EXPECT_EQ(seen.profile, profile);
  EXPECT_EQ(seen.treeSize, 2u);
  EXPECT_EQ(seen.header.width, 4u);
  EXPECT_EQ(std::memcmp(&seen.header, &hostHeader, sizeof hostHeader), 0);
  EXPECT_EQ(seen.prefixDuring, QStringLiteral("Filters/TVB/Brisel"));
  EXPECT_EQ(currentSettingsPrefix(), QString());
  EXPECT_EQ(r.header.result, 0u);
  EXPECT_EQ(r.params, "kSSm\n{\n    v 55\n}\nkVSV\n{\n    v 2\n}\n");
}

TEST(RunRequest, EmptyTextsGiveAnEmptyRun) {
  Seen seen;
  serveOne(runPayload(testHeader(), "", "", ""),
           [&](const HostHeader&, const std::string& name, const std::string& prof, boost::property_tree::ptree& tree) {
             seen.fileName = name;
             seen.profile = prof;
             // Counts a value at the root as well as children, so 0 means a wholly empty tree.
             seen.treeSize = tree.size() + (tree.data().empty() ? 0 : 1);
             seen.called = true;
             return 0;
           });
  ASSERT_TRUE(seen.called);
  EXPECT_EQ(seen.fileName, "");
  EXPECT_EQ(seen.profile, "");
  EXPECT_EQ(seen.treeSize, 0u);
}

TEST(RunRequest, ExceptionOfTheRunBecomesResultTwoWithItsText) {
  // The request has parameters, so a paramLength of 0 shows they are held back, not that there
  // were none.
  const ReplySeen r = serveOne(runPayload(testHeader(), "", "", "kSSm { v 1 }"),
                               [](const HostHeader&, const std::string&, const std::string&,
                                  boost::property_tree::ptree&) -> int { throw std::runtime_error("stage failed"); });
  EXPECT_EQ(r.header.result, 2u);
  EXPECT_EQ(r.error, "stage failed");
  EXPECT_EQ(r.header.paramLength, 0u);  // never with a result other than 0
  EXPECT_EQ(r.size, 16u + 12u);
  // The prefix is taken back when the run throws, too.
  EXPECT_EQ(currentSettingsPrefix(), QString());
}

TEST(RunRequest, SilentStopBecomesResultOneWithoutText) {
  const ReplySeen r = serveOne(runPayload(testHeader(), "", "", "kSSm { v 1 }"),
                               [](const HostHeader&, const std::string&, const std::string&,
                                  boost::property_tree::ptree&) -> int { throw TVB::silent_exception(); });
  EXPECT_EQ(r.header.result, 1u);
  EXPECT_EQ(r.header.errorLength, 0u);
  EXPECT_EQ(r.header.paramLength, 0u);
  // The header alone, with neither text after it.
  EXPECT_EQ(r.size, 16u);
}

// Here the codes are returned, not thrown, and parameters are still left out of the reply.
TEST(RunRequest, ResultCodesOfTheRunPassThrough) {
  for (int code : {1, 2}) {
    const ReplySeen r = serveOne(runPayload(testHeader(), "", "", "kSSm { v 1 }"),
                                 [code](const HostHeader&, const std::string&, const std::string&,
                                        boost::property_tree::ptree&) { return code; });
    EXPECT_EQ(r.header.result, uint32_t(code));
    EXPECT_EQ(r.header.paramLength, 0u);
  }
}

// An int is no std::exception, so it passes through serveRunRequest to the link's engine thread,
// which notes it as "unknown". The prefix is cleared on this way out as well.
TEST(RunRequest, OtherExceptionsLeaveWithoutReply) {
  std::string engineError;
  serveOne(
      runPayload(testHeader(), "", "", ""),
      [](const HostHeader&, const std::string&, const std::string&, boost::property_tree::ptree&) -> int { throw 42; },
      &engineError);
  EXPECT_EQ(engineError, "unknown");
  EXPECT_EQ(currentSettingsPrefix(), QString());
}
