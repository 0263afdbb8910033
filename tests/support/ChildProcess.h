#pragma once
// Runs this test binary again as a child with one test selected, for cases
// that set up process-wide state (message handlers, settings paths) which a
// test cannot undo.

#include <string>
#include <utility>
#include <vector>

namespace Tavro::Test {

// (name, value) pairs; a null value removes the variable.
using EnvChanges = std::vector<std::pair<std::string, const char*>>;

struct ChildSpec {
  std::string test;                // gtest name, e.g. "LoggerChild.DISABLED_Run"
  std::vector<std::string> unset;  // removed from the inherited environment first
  EnvChanges env;                  // then applied in order
  std::string outPath;             // the child's stdout; empty sends it to /dev/null
  std::string errPath;             // the child's stderr
  int timeoutMs = 60000;           // a hung child is killed after this long
};

// The child's wait status, or -1 when it could not be started.
int runTestChild(const ChildSpec& spec);

}  // namespace Tavro::Test
