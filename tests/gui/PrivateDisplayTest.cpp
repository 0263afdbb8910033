// The private X server of a case ends when the case does, even when it
// misses the request to end: a stand-in for Xvfb on the search path reports
// a display number and lets its first SIGTERM go by, as the real server does
// when the signal lands just before it goes to sleep.
#include "tests/support/PrivateDisplay.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <memory>
#include <string>

#include <signal.h>
#include <sys/stat.h>

namespace {

TEST(PrivateDisplay, EndsAServerThatMissesTheFirstRequestToEnd) {
  Tavro::Test::TempDir dir;
  const std::string server = dir.file("Xvfb");
  const std::string pidFile = dir.file("pid");
  {
    std::ofstream script(server);
    script << "#!/bin/sh\n"
              "echo $$ > '"
           << pidFile
           << "'\n"
              "asked=0\n"
              "trap 'asked=$((asked + 1)); if [ $asked -ge 2 ]; then exit 0; fi' TERM\n"
              "echo 97 >&3\n"
              "exec 3>&-\n"
              "while :; do sleep 0.02; done\n";
  }
  ASSERT_EQ(::chmod(server.c_str(), 0755), 0);
  const char* path = std::getenv("PATH");
  const std::string searchPath = dir.path() + (path ? ":" + std::string(path) : std::string());
  Tavro::Test::ScopedEnv onPath("PATH", searchPath.c_str());

  auto display = std::make_unique<Tavro::Test::PrivateDisplay>();
  ASSERT_EQ(display->name(), ":97") << display->error();
  std::string pid;
  std::ifstream(pidFile) >> pid;
  ASSERT_FALSE(pid.empty());
  // Ended by its second request, long before the limit after which it
  // would be killed; the deadline only guards against a hang.
  auto ended = std::async(std::launch::async, [&display] { display.reset(); });
  if (ended.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ::kill(std::stoi(pid), SIGKILL);
    ended.wait();
    FAIL() << "the private display's server was still waited for after 60 s";
  }
  EXPECT_NE(::kill(std::stoi(pid), 0), 0);  // gone and collected
}

}  // namespace
