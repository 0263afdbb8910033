#pragma once
// The launcher run as a script would run it: one shell line, its output and
// errors kept in files of the case's folder, no input.

#include "tests/support/TestSupport.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace Tavro::Test {

// A path or word as one shell word (the cases' paths hold no quote).
inline std::string shellQuote(const std::string& s) {
  return "'" + s + "'";
}

struct LaunchResult {
  int status = -1;  // exit status; -1 when a signal ended it
  std::string out, err;
};

inline std::string launchFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// env: what goes before the launcher (variables, the scripted engine's
// switches); args: its arguments, quoted where they must be.
inline LaunchResult launchBrisel(const TempDir& dir, const std::string& env, const std::string& args) {
  const std::string cmd = env + " " + shellQuote(buildPath("brisel")) + " " + args + " >" +
                          shellQuote(dir.file("stdout")) + " 2>" + shellQuote(dir.file("stderr")) + " </dev/null";
  const int raw = std::system(cmd.c_str());
  LaunchResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = launchFileText(dir.file("stdout"));
  r.err = launchFileText(dir.file("stderr"));
  return r;
}

}  // namespace Tavro::Test
