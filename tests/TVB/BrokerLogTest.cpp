// The broker log writers: line endings, prefixes, length limits, and a file
// that is created privately, never widened and never followed through a link.

#include "TVB/BrokerLog.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

using namespace Tavro::TVB;
using Tavro::Test::ScopedEnv;
using Tavro::Test::TempDir;

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

mode_t modeOf(const std::string& path) {
  struct stat st;
  // lstat reports on the path itself, so a symbolic link would show its own mode, not its
  // target's; 0 stands for a failed lookup.
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

class BrokerLog : public ::testing::Test {
protected:
  // Declaration order matters: path is built from dir, and env from path.
  TempDir dir;
  std::string path = dir.file("tavro_tvb.log");
  ScopedEnv env{"TAVRO_RPC_LOG_FILE", path.c_str()};
};

TEST_F(BrokerLog, LineAddsALineFeedErrorAddsThePrefix) {
  log_line("first %d", 1);
  log_error("second %s\n", "two");
  log_line("third");
  // The log_error call brings its own line feed and only one appears, so log_error adds none,
  // while log_line ends both of its lines itself.
  EXPECT_EQ(readFile(path), "first 1\n[S]: second two\nthird\n");
}

TEST_F(BrokerLog, LongMessagesAreCut) {
  const std::string longText(5000, 'x');
  log_line("%s", longText.c_str());
  log_error("%s", longText.c_str());
  const std::string text = readFile(path);
  // The first message keeps 4093 characters plus a line feed, 4094 bytes; the second is the 5-byte
  // prefix and 4090 characters with no line feed, 4099 to the end.
  ASSERT_EQ(text.size(), 4094u + 5u + 4090u);
  EXPECT_EQ(text.substr(0, 4093), std::string(4093, 'x'));
  EXPECT_EQ(text[4093], '\n');
  EXPECT_EQ(text.substr(4094, 5), "[S]: ");
  EXPECT_EQ(text.substr(4099), std::string(4090, 'x'));
}

TEST_F(BrokerLog, NewFileIsNotWritableByOthersAndOldModesStay) {
  // With the umask cleared, the 0644 below can come only from the writer, not from the
  // environment's mask.
  const mode_t old = ::umask(0);
  log_line("a");
  ::umask(old);
  EXPECT_EQ(modeOf(path), 0644u);
  // A mode differing from the creation mode shows whether the second write resets it.
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  log_line("b");
  EXPECT_EQ(modeOf(path), 0600u);
  EXPECT_EQ(readFile(path), "a\nb\n");
}

TEST_F(BrokerLog, SymbolicLinkIsNotFollowed) {
  const std::string target = dir.file("elsewhere");
  { std::ofstream(target) << "keep"; }
  ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
  log_line("planted");
  log_error("planted\n");
  EXPECT_EQ(readFile(target), "keep");
}

TEST_F(BrokerLog, MissingDirectoryIsSilent) {
  const std::string missing = dir.file("no/such/dir/tavro_tvb.log");
  ScopedEnv other("TAVRO_RPC_LOG_FILE", missing.c_str());
  log_line("dropped");
  log_error("dropped\n");
  // The missing parent folders must not be created either.
  EXPECT_NE(::access(missing.c_str(), F_OK), 0);
}

// Uses no fixture, so no log path is set beforehand.
TEST(BrokerLogPath, FixedPathWithoutOverride) {
  ScopedEnv env("TAVRO_RPC_LOG_FILE", nullptr);
  EXPECT_STREQ(brokerLogPath(), "/var/log/TAVRO/tavro_tvb.log");
}

}  // namespace
