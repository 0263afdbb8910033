// Batch runs through the real launcher where the settings cannot be
// stored: a home that does not exist is left so (no folder made there or
// at the root), a settings folder whose place a file takes is said with
// the file and the reason; the run itself does its work either way.

#include "tests/master/LaunchRuns.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

}  // namespace
}  // namespace settings_home
