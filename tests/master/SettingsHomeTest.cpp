// Batch runs through the real launcher where the settings cannot be
// stored: a home that does not exist is left so (no folder made there or
// at the root), a settings folder whose place a file takes is said with
// the file and the reason; the run itself does its work either way.

#include "tests/master/LaunchRuns.h"
#include "tests/support/DisplayFixture.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace settings_home {
namespace {

using namespace Tavro::Test;
using ::testing::HasSubstr;

LaunchResult batchRun(const TempDir& dir, const std::string& env) {
  return launchBrisel(
      dir, "env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME " + env,
      "--batch " + shellQuote(sourcePath("samples/portrait-512.png")) + " -o " + shellQuote(dir.file("out.png")));
}

TEST(SettingsHome, AMissingHomeIsNotMadeAndTheRunSaysTheSettingsAreNotStored) {
  TempDir dir;
  const std::string home = dir.file("gone/home");
  const LaunchResult r = batchRun(dir, "HOME=" + shellQuote(home));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err,
              HasSubstr("brisel: warning: the settings are not stored: the home folder " + home + " does not exist"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("gone"))) << "folders were made under the missing home";
  EXPECT_TRUE(std::filesystem::exists(dir.file("out.png")));

  // No home at all: nothing at the root either.
  const bool rootHadOne = std::filesystem::exists("/.config");
  const LaunchResult none = batchRun(dir, "HOME=");
  EXPECT_EQ(none.status, 0) << none.err;
  EXPECT_THAT(none.err, HasSubstr("brisel: warning: the settings are not stored: HOME is not set"));
  if (!rootHadOne && std::filesystem::exists("/.config")) {
    ADD_FAILURE() << "/.config was made";
    std::error_code ignored;
    std::filesystem::remove_all("/.config", ignored);
  }
}

TEST(SettingsHome, ASettingsFolderThatCannotBeMadeIsSaidWithItsReason) {
  TempDir dir;
  const std::string blocked = dir.file("config");
  std::ofstream(blocked) << "not a folder\n";
  const LaunchResult r = batchRun(dir, "HOME=" + shellQuote(dir.path()) + " XDG_CONFIG_HOME=" + shellQuote(blocked));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out + r.err, HasSubstr("the settings could not be stored in " + blocked +
                                       "/TAVRO/Quenwick.conf: " + blocked + " is not a folder"));
  EXPECT_TRUE(std::filesystem::is_regular_file(blocked));
  EXPECT_TRUE(std::filesystem::exists(dir.file("out.png")));
}

// How often text occurs in all.
size_t occurrences(const std::string& all, const std::string& text) {
  size_t n = 0;
  for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size())) ++n;
  return n;
}

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SettingsHome, AReadOnlySettingsFileIsLeftAsItIsAndSaidOnce) {
  TempDir dir;
  const std::string folder = dir.file(".config/TAVRO");
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/Quenwick.conf";
  std::ofstream(path) << "[General]\nOther=1\n";
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  const std::string before = fileBytes(path);
  const LaunchResult r = batchRun(dir, "HOME=" + shellQuote(dir.path()));
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string said = "brisel: warning: the settings could not be stored in " + path + ": the file is read-only";
  EXPECT_EQ(occurrences(r.err, said), 1u) << r.err;
  EXPECT_EQ(fileBytes(path), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
  EXPECT_TRUE(std::filesystem::exists(dir.file("out.png")));
}

// A small memory file system, filled to the last byte, for its life; none
// where this process may not mount one.
class FullFileSystem {
public:
  explicit FullFileSystem(const std::string& at) : m_at(at) {
    std::filesystem::create_directories(at);
    const std::string mount = "mount -t tmpfs -o size=256k tmpfs " + shellQuote(at) + " 2>/dev/null";
    if (std::system(mount.c_str()) != 0) return;
    m_mounted = true;
    std::filesystem::create_directories(at + "/.config");
    std::ofstream fill(at + "/fill", std::ios::binary);
    const std::string block(4096, 'x');
    while (fill.write(block.data(), std::streamsize(block.size())) && fill.flush()) {
    }
  }
  ~FullFileSystem() {
    if (m_mounted) std::system(("umount " + shellQuote(m_at)).c_str());
  }
  FullFileSystem(const FullFileSystem&) = delete;
  FullFileSystem& operator=(const FullFileSystem&) = delete;
  bool mounted() const { return m_mounted; }

private:
  std::string m_at;
  bool m_mounted = false;
};

class SettingsOnAFullHome : public OnDisplay<> {};

// The window on a home whose file system is full, closed without applying:
// what it could not store is said on standard error once, and the run ends
// as a closed window does.
TEST_F(SettingsOnAFullHome, AClosedWindowSaysTheSettingsAreNotStored) {
  TempDir dir;
  const std::string home = dir.file("home");
  FullFileSystem full(home);
  if (!full.mounted()) GTEST_SKIP() << "no memory file system can be mounted here";
  const LaunchResult r = launchBrisel(
      dir,
      "env -u XDG_DATA_HOME HOME=" + shellQuote(home) + " XDG_CONFIG_HOME=" + shellQuote(home + "/.config") +
          " XDG_CACHE_HOME=" + shellQuote(dir.file("cache")) + " BRISEL_SCRIPT=close",
      "--engine " + shellQuote(buildPath("brisel-scripted-engine")) + " " +
          shellQuote(sourcePath("samples/portrait-512.png")) + " -o " + shellQuote(dir.file("out.png")));
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("result 1 (cancelled or not saved)"));
  const std::string said = "brisel: warning: the settings could not be stored in " + home +
                           "/.config/TAVRO/Quenwick.conf: ";
  EXPECT_EQ(occurrences(r.err, said), 1u) << r.err;
  EXPECT_FALSE(std::filesystem::exists(home + "/.config/TAVRO/Quenwick.conf"));
}

}  // namespace
}  // namespace settings_home
