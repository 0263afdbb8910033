// The launcher's own limits: an engine that never answers the handshake
// is given the link's 30 seconds, then the few seconds after the quit, and
// is then killed by the launcher, which says so rather than passing its own
// SIGKILL off as what ended the engine.

#include "tests/master/EngineDriver.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace Tavro::Test;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

TEST(LauncherWaits, EngineThatNeverAnswersIsStoppedAndSaidToBe) {
  TempDir dir;
  // Alive and silent: it neither answers nor ends when asked to quit.
  const std::string engine = dir.file("silent-engine.sh");
  std::ofstream(engine, std::ios::binary) << "#!/bin/sh\nexec sleep 300\n";
  ::chmod(engine.c_str(), 0755);
  const std::string out = dir.file("out.png");
  const std::string cmd = quote(buildPath("brisel")) + " --batch --engine " + quote(engine) + " " +
                          quote(sourcePath("samples/portrait-512.png")) + " -o " + quote(out) + " >" +
                          quote(dir.file("stdout")) + " 2>" + quote(dir.file("stderr")) + " </dev/null";
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 3);
  const std::string err = readTextFile(dir.file("stderr"));
  EXPECT_THAT(err, HasSubstr("the engine did not answer the handshake"));
  EXPECT_THAT(err, HasSubstr("(engine stopped by the launcher: it did not end when asked)"));
  EXPECT_THAT(err, Not(HasSubstr("signal Killed")));
  EXPECT_FALSE(std::filesystem::exists(out));
}
