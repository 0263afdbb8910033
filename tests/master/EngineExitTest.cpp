// The real engine driven through the master side: the exit-code table, the
// product check, parameter text and request validation, and the reply.

#include "TVB/TVBBroker.h"
#include "engine/RequestHeader.h"
#include "tests/master/EngineDriver.h"
#include "tests/support/TestSupport.h"

#include <boost/property_tree/info_parser.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>

using namespace Tavro;
using namespace Tavro::Test;
using ::testing::HasSubstr;
using ::testing::Not;

// Starts engine processes on link files, sends them messages from the master side and judges them
// by exit code, log text and the message left in the pad. Status 0 follows a quit from the master,
// 1 a command line without a link argument, and 2 an exception, whose text the log then holds. An
// EngineDriver owns the link file, the log and the engine it starts; where the command line itself
// is tested, spawnEngine starts one by hand. Order matters: the log's path reaches the engine
// through the environment, so the driver comes first, and a reply has to be read before the next
// message is posted over it.
extern char** environ;

namespace {

// The parameter text the engine must return for a tree, written by Boost's
// own writer with four spaces per level.
std::string boostInfo(const std::string& text) {
  std::istringstream in(text);
  boost::property_tree::ptree tree;
  // Reading and writing again evens out the layout, so a test may send its braces and line breaks
  // in any form and still compare the reply exactly.
  boost::property_tree::read_info(in, tree);
  std::ostringstream out;
  boost::property_tree::write_info(out, tree, boost::property_tree::info_writer_make_settings(' ', 4));
  return out.str();
}

// A copy of one S2M_Done message, which stays valid when the pad takes the next message. The size
// is the whole message's, kept apart from the lengths in the header so that a test can check that
// nothing follows the texts.
struct Reply {
  RunReplyHeader header;
  std::string error;
  std::string params;
  uint32_t size;
};

// Valid only while the reply is the last message in the pad. The two texts follow the header
// without a separator or an end mark, error first, so the parameter text is found only by way of
// errorLength.
Reply readReply(TVB::Broker& b) {
  Reply r;
  std::memcpy(&r.header, b.msg_data(), sizeof r.header);
  const char* text = reinterpret_cast<const char*>(b.msg_data()) + sizeof r.header;
  r.error.assign(text, r.header.errorLength);
  r.params.assign(text + r.header.errorLength, r.header.paramLength);
  r.size = b.msg_size();
  return r;
}

// The first of args becomes argv[0]; no program name is put before it. The list is taken by value
// because argv needs writable characters that live until the spawn. The driver knows nothing of
// this process: the caller must wait for it with waitForExit, not with the driver's waitExit.
// Gives -1 when the spawn fails.
pid_t spawnEngine(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const std::string path = buildPath("brisel-engine");
  if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

}  // namespace

TEST(EngineExit, NoLinkArgumentRefusesToRun) {
  EngineDriver d;
  // Two near misses: the first lacks the last letter of the switch, the second its leading dashes.
  const pid_t pid = spawnEngine({"brisel-engine", "--master-lin=x", "master-link=y"});
  ASSERT_GT(pid, 0);
  EXPECT_EQ(waitForExit(pid, 60), 1);
  EXPECT_EQ(d.log(), "Please don't run this file directly\n");
}

TEST(EngineExit, EmptyLinkPathFailsToMap) {
  EngineDriver d;
  // The argument stands as argv[0] and is still found: the status is 2, for a link that cannot be
  // opened, and not the 1 of a missing argument.
  const pid_t pid = spawnEngine({"--master-link="});
  ASSERT_GT(pid, 0);
  EXPECT_EQ(waitForExit(pid, 60), 2);
  EXPECT_EQ(d.log(), "[S] Exception caught: No such file or directory\n");
}

TEST(EngineExit, QuitAfterHandshakeEndsWithZeroAndTheQuitNotice) {
  EngineDriver d;
  ASSERT_TRUE(d.startAndConnect());
  EXPECT_EQ(d.master->pad()->enginePid, int64_t(d.pid()));
  d.post(TVB::M2S_Quit);
  // post does not wait for an answer, so the engine's end has to come before the look at the
  // message id; until then the pad may still hold M2S_Quit.
  EXPECT_EQ(d.waitExit(), 0);
  EXPECT_EQ(d.master->msg_id(), uint32_t(TVB::S2M_Quit));
  EXPECT_EQ(d.log(), "");
}

TEST(EngineExit, LaterLinkArgumentWins) {
  EngineDriver d;
  // The first path leads nowhere, so an engine that took it would fail to map its link and never
  // answer the handshake.
  const pid_t pid = spawnEngine({"brisel-engine", "--master-link=/nonexistent/link", "--master-link=" + d.linkPath()});
  ASSERT_GT(pid, 0);
  // The driver's start is not used here, so the test itself enters the process id in the pad
  // before it connects.
  __atomic_store_n(&d.master->pad()->enginePid, int64_t(pid), __ATOMIC_RELEASE);
  ASSERT_TRUE(d.master->connectToChild());
  d.post(TVB::M2S_Quit);
  EXPECT_EQ(waitForExit(pid, 60), 0);
}

TEST(EngineExit, RepeatedHandshakeIsAnUnexpectedMessage) {
  EngineDriver d;
  ASSERT_TRUE(d.startAndConnect());
  // Unlike post, send_message comes back with the engine's answer in the pad, and the quit notice
  // counts as one: the call succeeds although the message is refused.
  ASSERT_TRUE(d.master->send_message(TVB::M2S_Handshake, nullptr, 0, 0));
  EXPECT_EQ(d.master->msg_id(), uint32_t(TVB::S2M_Quit));
  EXPECT_EQ(d.waitExit(), 2);
  EXPECT_EQ(d.log(), "[S] Exception caught: Unexpected message\n");
}

TEST(EngineExit, MasterQuitsAndLeavesAtOnce) {
  EngineDriver d;
  ASSERT_TRUE(d.startAndConnect());
  // A master that is already gone when the engine looks: its pid names an
  // ended process.
  pid_t gone = fork();
  // _exit leaves out the exit handlers and stream buffers that the fork copied from the test
  // process.
  if (gone == 0) _exit(0);
  // The child must be reaped before its id is used: until then it is a zombie, and its id still
  // names a process.
  waitForExit(gone, 10);
  __atomic_store_n(&d.master->pad()->masterPid, int64_t(gone), __ATOMIC_RELEASE);
  d.post(TVB::M2S_Quit);
  EXPECT_EQ(d.waitExit(), 0);
}

// The label becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores, so the product names cannot serve for it themselves.
struct ProductCase {
  const char* label;
  const char* name;
  bool matches;
};

// GoogleTest calls this to show the parameter; the quotes make blanks at either end visible.
void PrintTo(const ProductCase& c, std::ostream* os) {
  *os << '"' << c.name << '"';
}

class EngineProduct : public ::testing::TestWithParam<ProductCase> {};

TEST_P(EngineProduct, NameIsComparedWithoutCaseAndBlanks) {
  EngineDriver d;
  ASSERT_TRUE(d.startAndConnect());
  // serveRun is true as soon as the run is sent, also when the engine then stops, so the verdict
  // comes from the message id below.
  ASSERT_TRUE(d.serveRun(runPayload(testHeader(GetParam().name), "", "", "")));
  if (GetParam().matches) {
    EXPECT_EQ(d.master->msg_id(), uint32_t(TVB::S2M_Done));
    EXPECT_EQ(readReply(*d.master).header.result, 0u);
    d.post(TVB::M2S_Quit);
    EXPECT_EQ(d.waitExit(), 0);
  } else {
    // No reply: the engine ends, leaving only its quit notice.
    EXPECT_EQ(d.master->msg_id(), uint32_t(TVB::S2M_Quit));
    EXPECT_EQ(d.waitExit(), 2);
    EXPECT_EQ(d.log(), "[S] Exception caught: request mismatch\n");
  }
}

// Blanks count nowhere, not even inside the name: "BRI SEL" reads as "brisel". A tab is no blank
// and spoils the match. "Brisel2" and "Brise" show that the whole name is compared, not a common
// beginning.
INSTANTIATE_TEST_SUITE_P(
    Names, EngineProduct,
    ::testing::Values(ProductCase{"Exact", "Brisel", true}, ProductCase{"UpperWithBlank", "BRI SEL", true},
                      ProductCase{"PaddedLower", "  brisel  ", true}, ProductCase{"ExtraDigit", "Brisel2", false},
                      ProductCase{"Shorter", "Brise", false}, ProductCase{"Empty", "", false},
                      ProductCase{"Tab", "Bris\tel", false}),
    [](const ::testing::TestParamInfo<ProductCase>& info) { return std::string(info.param.label); });

TEST(EngineRequest, ProductNameFillingTheWholeFieldIsReadAsFortyFourBytes) {
  EngineDriver d;
  ASSERT_TRUE(d.startAndConnect());
  HostHeader h = testHeader();
  // "Brisel" then 38 blanks and no zero byte: still the product.
  std::memset(h.productName, ' ', sizeof h.productName);
  // Six bytes without the closing zero, which would otherwise cut the name off before the blanks:
  // 6 + 38 fill the 44 bytes of the field.
  std::memcpy(h.productName, "Brisel", 6);
  ASSERT_TRUE(d.serveRun(runPayload(h, "", "", "")));
  EXPECT_EQ(d.master->msg_id(), uint32_t(TVB::S2M_Done));
}

TEST(EngineRequest, BadParameterTextEndsTheEngine) {
  // An open brace, an open quote, and an include both as the first line and, indented, after a
  // sound entry.
  const char* texts[] = {"kSSm\n{\n    v 40\n", "a \"unterminated\n", "#include \"/etc/passwd\"\n",
                         "kSSm { v 1 }\n  #include other.info\n"};
  for (const char* text : texts) {
    EngineDriver d;
    ASSERT_TRUE(d.startAndConnect());
    // sendRun is enough, as the engine ends on the text before it asks for any channel.
    ASSERT_TRUE(d.sendRun(runPayload(testHeader(), "x.png", "", text)));
    EXPECT_EQ(d.master->msg_id(), uint32_t(TVB::S2M_Quit)) << text;
    EXPECT_EQ(d.waitExit(), 2) << text;
    EXPECT_THAT(d.log(), HasSubstr("[S] Exception caught: ")) << text;
  }
}

TEST(EngineRequest, IncludeDirectiveIsNamedInTheLog) {
  EngineDriver d;
  ASSERT_TRUE(d.startAndConnect());
  ASSERT_TRUE(d.sendRun(runPayload(testHeader(), "", "", "#include \"/etc/hostname\"\n")));
  EXPECT_EQ(d.waitExit(), 2);
  EXPECT_THAT(d.log(), HasSubstr("include"));
}

// damage gets a header whose lengths already fit the payload, and changes only what its case is
// about. sizeDelta is unsigned, so a shorter message is written as a negative number that wraps
// around in the addition.
struct BadRequest {
  const char* what;
  void (*damage)(HostHeader&);
  uint32_t sizeDelta;  // added to the payload's size when sending
};

void PrintTo(const BadRequest& c, std::ostream* os) {
  *os << c.what;
}

class EngineBadRequest : public ::testing::TestWithParam<BadRequest> {};

TEST_P(EngineBadRequest, IsRefusedBeforeAnythingIsRead) {
  EngineDriver d;
  ASSERT_TRUE(d.startAndConnect());
  auto payload = runPayload(testHeader(), "name.png", "icc", "kSSm { v 1 }");
  // The header is damaged after runPayload has built the message, because runPayload sets the
  // three lengths from the texts and would undo the change.
  HostHeader h;
  std::memcpy(&h, payload.data(), sizeof h);
  GetParam().damage(h);
  std::memcpy(payload.data(), &h, sizeof h);
  // The bytes are put into the pad by hand so that the announced size can differ from what was
  // written. The sound payload is the header and 8 + 3 + 12 = 23 bytes of text.
  std::memcpy(d.master->msg_data(), payload.data(), payload.size());
  ASSERT_TRUE(d.master->send_prepared_message(TVB::M2S_Run, uint32_t(payload.size()) + GetParam().sizeDelta, 0));
  EXPECT_EQ(d.master->msg_id(), uint32_t(TVB::S2M_Quit));
  EXPECT_EQ(d.waitExit(), 2);
  EXPECT_THAT(d.log(), HasSubstr("[S] Exception caught: bad request data\n"));
}

// NameBeyondMessage claims 24 bytes of text where 23 are sent. The two Int32 cases take values
// above 0x7FFFFFFF, the first of them by just one. MessageBeyondPad leaves the header sound and
// raises only the announced size.
INSTANTIATE_TEST_SUITE_P(
    Headers, EngineBadRequest,
    ::testing::Values(BadRequest{"NameBeyondMessage", [](HostHeader& h) { h.fileNameLength += 1; }, 0},
                      BadRequest{"ParamsBeyondMessage", [](HostHeader& h) { h.paramLength = 0x4000C00; }, 0},
                      BadRequest{"LengthsWrapAround",
                                 [](HostHeader& h) {
                                   // In 32 bits 0xFFFFFFF0 + 0x20 wraps around to 0x10, so the sum
                                   // looks small although the name alone claims nearly 4 GiB.
                                   h.fileNameLength = 0xFFFFFFF0u;
                                   h.profileLength = 0x20;
                                 },
                                 0},
                      BadRequest{"ZeroWidth", [](HostHeader& h) { h.width = 0; }, 0},
                      BadRequest{"ZeroHeight", [](HostHeader& h) { h.height = 0; }, 0},
                      BadRequest{"WidthBeyondInt32", [](HostHeader& h) { h.width = 0x80000000u; }, 0},
                      BadRequest{"HeightBeyondInt32", [](HostHeader& h) { h.height = 0xFFFFFFFFu; }, 0},
                      BadRequest{"MessageBeyondPad", [](HostHeader&) {}, 0x4000C00u},
                      BadRequest{"MessageShorterThanHeader",
                                 [](HostHeader& h) {
                                   // With no texts claimed, only the message's size can be at
                                   // fault: the delta takes off the 23 bytes of text and 75 more,
                                   // which cuts into the header.
                                   h.fileNameLength = 0;
                                   h.profileLength = 0;
                                   h.paramLength = 0;
                                 },
                                 uint32_t(-75 - 8 - 3 - 12)}),
    [](const ::testing::TestParamInfo<BadRequest>& info) { return std::string(info.param.what); });

// A name that leads to no regular file ends the engine at once with
// status 2: none of them may hold it (a FIFO without a writer would). The
// minute only guards against a hang.
TEST(EngineLinkFile, NameOfNoRegularFileEndsTheEngineAtOnce) {
  TempDir dir;
  const std::string fifo = dir.file("fifo"), folder = dir.file("folder"), toFifo = dir.file("to-fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  ASSERT_EQ(::symlink(fifo.c_str(), toFifo.c_str()), 0);
  // The link to the FIFO is refused as a link, whatever it leads to. The folder already fails to
  // open, so its refusal is the system's own text.
  const std::pair<std::string, std::string> cases[] = {
      {fifo, "BrokerBase: link file is not a regular file"},
      {"/dev/null", "BrokerBase: link file is not a regular file"},
      {toFifo, "BrokerBase: link file is a symbolic link"},
      {folder, std::strerror(EISDIR)},
  };
  for (const auto& [path, refusal] : cases) {
    SCOPED_TRACE(path);
    // A new driver for each case gives an empty log, which the exact comparison below needs; its
    // own link file stays unused.
    EngineDriver d;
    const pid_t pid = spawnEngine({"brisel-engine", "--master-link=" + path});
    ASSERT_GT(pid, 0);
    const int status = waitForExit(pid, 60);
    // Only a time-out gives -1. The hanging engine is ended here so that it does not outlive the
    // test, and the check of the status still fails.
    if (status == -1) {
      ::kill(pid, SIGKILL);
      waitForExit(pid, 10);
    }
    EXPECT_EQ(status, 2);
    EXPECT_EQ(d.log(), "[S] Exception caught: " + refusal + "\n");
  }
}

TEST(EngineLinkFile, ForeignOwnedFileIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file away";
  EngineDriver d;
  // The driver has already created and mapped the link as its owner; only the engine, started
  // afterwards, meets the foreign one.
  ASSERT_EQ(::chown(d.linkPath().c_str(), 65534, 65534), 0);
  // What start returns does not matter here: the refusal shows in the exit code and the log.
  d.start();
  EXPECT_EQ(d.waitExit(), 2);
  EXPECT_EQ(d.log(), "[S] Exception caught: BrokerBase: link file belongs to another user\n");
}

TEST(EngineLinkFile, FileWritableByOthersIsRefused) {
  EngineDriver d;
  // The owner stays right, so only the write bits for group and others can be the reason.
  ASSERT_EQ(::chmod(d.linkPath().c_str(), 0666), 0);
  d.start();
  EXPECT_EQ(d.waitExit(), 2);
  EXPECT_EQ(d.log(), "[S] Exception caught: BrokerBase: link file is writable by group or others\n");
}

TEST(EngineReply, DoneCarriesParameterTextOnlyForANonEmptyTree) {
  EngineDriver d;
  ASSERT_TRUE(d.startAndConnect());

  // A non-empty tree comes back as Boost writes it, however it was sent,
  // after the note that the profile sent (bytes of no profile) was set aside.
  const std::string params = "kSSm { v 40 }\nkGlw\n{\n  v \"0.5\"\n}\n";
  ASSERT_TRUE(d.serveRun(runPayload(testHeader(), "portrait.png", std::string(300, '\x01'), params)));
  ASSERT_EQ(d.master->msg_id(), uint32_t(TVB::S2M_Done));
  Reply r = readReply(*d.master);
  // The run counts as done although there is an error text: the note on the profile is a remark,
  // not a failure.
  EXPECT_EQ(r.header.result, 0u);
  EXPECT_EQ(r.header.zero, 0u);
  EXPECT_EQ(r.error,
            "the document's profile cannot be read: the engine worked with its built-in profile of the image's colour "
            "model");
  EXPECT_EQ(r.params, boostInfo(params));
  EXPECT_EQ(r.size, 16u + r.error.size() + r.params.size());

  // All three texts empty: an empty tree, nothing comes back.
  ASSERT_TRUE(d.serveRun(runPayload(testHeader(), "", "", "")));
  // The same engine serves this run, so it also shows that neither the note nor the parameters of
  // the run before are carried over.
  ASSERT_EQ(d.master->msg_id(), uint32_t(TVB::S2M_Done));
  r = readReply(*d.master);
  EXPECT_EQ(r.header.result, 0u);
  EXPECT_EQ(r.header.paramLength, 0u);
  EXPECT_EQ(r.size, 16u);

  // Blank parameter text is an empty tree too.
  ASSERT_TRUE(d.serveRun(runPayload(testHeader(), "", "", "\n\n")));
  ASSERT_EQ(d.master->msg_id(), uint32_t(TVB::S2M_Done));
  EXPECT_EQ(readReply(*d.master).size, 16u);

  d.post(TVB::M2S_Quit);
  EXPECT_EQ(d.waitExit(), 0);
  // The note on the profile went into the reply only, and the log stays empty.
  EXPECT_EQ(d.log(), "");
}

TEST(EngineTrace, TraceLinesAppearOnlyWithTheSwitch) {
  {
    ScopedEnv trace("TAVRO_RPC_LOG", "");  // an empty value switches tracing on
    // The driver has to start its engine while the variable is set, since a child takes its
    // environment at the start.
    EngineDriver d;
    ASSERT_TRUE(d.startAndConnect());
    ASSERT_TRUE(d.serveRun(runPayload(testHeader(), "p.png", "", "kSSm { v 1 }")));
    d.post(TVB::M2S_Quit);
    EXPECT_EQ(d.waitExit(), 0);
    const std::string log = d.log();
    EXPECT_THAT(log, HasSubstr("[S]: [S] mainTVB start\n"));
    // The driver's engine gets the link argument as argv[0], without a program name before it.
    EXPECT_THAT(log, HasSubstr("[S]: [S] argv[0] = --master-link="));
    EXPECT_THAT(log, HasSubstr("[S]: Received M2S_Run\n"));
    EXPECT_THAT(log, HasSubstr("[S]:    filename = p.png\n"));
    EXPECT_THAT(log, HasSubstr("[S]: processImage() return 0\n"));
    EXPECT_THAT(log, HasSubstr("[S]: Received M2S_Quit\n"));
  }
  {
    // Null stands for no variable at all, unlike the empty text above, which switches tracing on.
    ScopedEnv trace("TAVRO_RPC_LOG", nullptr);
    EngineDriver d;
    ASSERT_TRUE(d.startAndConnect());
    d.post(TVB::M2S_Quit);
    EXPECT_EQ(d.waitExit(), 0);
    EXPECT_EQ(d.log(), "");
  }
}
