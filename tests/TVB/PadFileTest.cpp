// Mapping the link file: the sizes the engine accepts, the revision, the
// fields the master sets up, and the engine's refusal of files it cannot trust.

#include "TVB/TVBBroker.h"
#include "TVB/TVBDataPad.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

using namespace Tavro::TVB;
using Tavro::Test::TempDir;

namespace {

// A file of the given size holding revision 4, as a master would leave it.
void makePadFile(const std::string& path, uint64_t size, uint32_t revision = TVB_REVISION, mode_t mode = 0600) {
  // O_TRUNC lets one path be reused for several cases: the old bytes go and the file grows again
  // from zero length. The mode given here is still cut by the umask, so fchmod sets it once more
  // before the file is closed.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, mode);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, off_t(size)), 0);
  // 0x5C is the end of the four revision bytes at 0x58. Writing them into a shorter file would
  // lengthen it, so the case of size 0 would no longer be empty.
  if (size >= 0x5C) {
    ASSERT_EQ(::pwrite(fd, &revision, 4, 0x58), 4);
  }
  ::fchmod(fd, mode);
  ::close(fd);
}

// Gives the text of the exception, or an empty string if the constructor accepted the file. The
// object is gone again on return, so a test can alter the file and try once more.
std::string refusal(const std::string& path) {
  try {
    BrokerBase base(path, false);
    return {};
  } catch (const std::exception& e) {
    return e.what();
  }
}

}  // namespace

TEST(PadFile, SizesTheEngineAccepts) {
  struct Case {
    uint64_t size;
    bool accepted;
  };
  // 0x4000C80 rounded up to a multiple of 0x1000 is 0x4001000. Both ends of that range and a size
  // within it pass, while one byte less or more is refused.
  const Case cases[] = {
      {0x4000C80, true}, {0x4001000, true}, {0x4000FFF, true}, {0x4000C7F, false}, {0x4001001, false}, {0, false},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::string path = dir.file("pad");
    makePadFile(path, c.size);
    EXPECT_EQ(refusal(path), c.accepted ? "" : "BrokerBase: TVBDataPad size mismatch") << std::hex << c.size;
  }
}

TEST(PadFile, RevisionMustBeFour) {
  TempDir dir;
  const std::string path = dir.file("pad");
  makePadFile(path, sizeof(TVBDataPad), 3);
  EXPECT_EQ(refusal(path), "BrokerBase: TVB_REVISION mismatch");
}

TEST(PadFile, DamagedMarksAreStillUsed) {
  TempDir dir;
  const std::string path = dir.file("pad");
  // The bytes that ftruncate adds read as zero, so only the revision is set here. Finding its own
  // process id in the pad shows that the engine went on to use it.
  makePadFile(path, sizeof(TVBDataPad));  // no marks at all
  BrokerBase base(path, false);
  EXPECT_EQ(base.pad()->enginePid, int64_t(getpid()));
}

TEST(PadFile, MasterCreatesAPrivateFileWithItsFields) {
  TempDir dir;
  const std::string path = dir.file("link");
  {
    int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0666);  // an old file is replaced
    ::close(fd);
  }
  Broker master(path, true, std::string());
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(uint64_t(st.st_size), 0x4000C80u);

  // The layout as bytes, read from the file itself.
  const uint8_t* b = reinterpret_cast<const uint8_t*>(master.pad());
  EXPECT_EQ(std::memcmp(b, "TRTS", 4), 0);
  // The data begins after this mark at 0x78. With the maximum of 0x4000C00 bytes it ends at
  // 0x4000C78, just where the last mark stands.
  EXPECT_EQ(std::memcmp(b + 0x74, "ATAD", 4), 0);
  EXPECT_EQ(std::memcmp(b + 0x4000C78, "#DNE", 4), 0);
  uint32_t revision, maxData;
  int64_t masterPid, enginePid;
  std::memcpy(&revision, b + 0x58, 4);
  std::memcpy(&maxData, b + 0x5C, 4);
  std::memcpy(&masterPid, b + 0x48, 8);
  std::memcpy(&enginePid, b + 0x50, 8);
  EXPECT_EQ(revision, 4u);
  EXPECT_EQ(maxData, 0x4000C00u);
  EXPECT_EQ(masterPid, int64_t(getpid()));
  // Zero until an engine attaches and enters its own id.
  EXPECT_EQ(enginePid, 0);
  EXPECT_EQ(b[0x60], 0);
}

TEST(PadFile, EngineRefusesFilesItCannotTrust) {
  TempDir dir;
  const std::string good = dir.file("good");
  makePadFile(good, sizeof(TVBDataPad));
  // This file passes, so the symbolic link to it below is refused for being a link and not for its
  // target.
  EXPECT_EQ(refusal(good), "");

  const std::string groupWritable = dir.file("group");
  makePadFile(groupWritable, sizeof(TVBDataPad), TVB_REVISION, 0620);
  EXPECT_EQ(refusal(groupWritable), "BrokerBase: link file is writable by group or others");

  const std::string worldWritable = dir.file("world");
  makePadFile(worldWritable, sizeof(TVBDataPad), TVB_REVISION, 0606);
  EXPECT_EQ(refusal(worldWritable), "BrokerBase: link file is writable by group or others");

  const std::string link = dir.file("symlink");
  ASSERT_EQ(::symlink(good.c_str(), link.c_str()), 0);
  EXPECT_EQ(refusal(link), "BrokerBase: link file is a symbolic link");

  const std::string directory = dir.file("dir");
  ASSERT_EQ(::mkdir(directory.c_str(), 0700), 0);
  EXPECT_NE(refusal(directory), "");

  EXPECT_EQ(refusal(dir.file("missing")), "No such file or directory");
  EXPECT_EQ(refusal(""), "No such file or directory");
}

TEST(PadFile, EngineRefusesAFileOfAnotherUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file away";
  TempDir dir;
  const std::string path = dir.file("foreign");
  makePadFile(path, sizeof(TVBDataPad));
  // The mode stays 0600 and the size and revision are right, so the owner is all that differs from
  // an accepted file.
  ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  EXPECT_EQ(refusal(path), "BrokerBase: link file belongs to another user");
}
