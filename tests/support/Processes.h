#pragma once
// For cases that run other programs: a word for the shell, a wait for a
// state to come, whether a process has ended.

#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace Tavro::Test {

// s as one shell word, whatever it holds.
inline std::string shellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Polls until ready() holds, every `step`; false once `seconds` have passed
// (a guard against a hang, never the verdict's measure).
template <class Ready>
bool eventually(Ready ready, double seconds, std::chrono::milliseconds step = std::chrono::milliseconds(20)) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(step);
  }
  return true;
}

// Whether the process has ended: it is gone from the process table or left
// only as a zombie for its parent to reap.
inline bool processEnded(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!stat || !std::getline(stat, text)) return true;
  const size_t name = text.rfind(')');
  return name == std::string::npos || name + 2 >= text.size() || text[name + 2] == 'Z' || text[name + 2] == 'X';
}

}  // namespace Tavro::Test
