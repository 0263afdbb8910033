#pragma once
// The launcher run as a script would run it (one shell line) or as a child
// of the test (to stop or watch it on the way); either way its output and
// errors kept in files of the case's folder, no input.

#include "tests/support/Processes.h"
#include "tests/support/TestSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace Tavro::Test {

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

// The one line on standard output of a run refused before its work, for
// the image named input (its file name) and the reason standard error gave.
inline std::string refusedLine(const std::string& input, const std::string& why) {
  return "brisel: result 4 (refused) for " + input + ": " + why + "\n";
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

// Parameters that change no pixel.
inline constexpr const char* kNeutralParameters = "z\n{\n    n kSSm\n    v 0\n}\n";

// A batch run of in into out with the neutral parameters, written to the
// case's folder as neutral.info; engine, where given, the engine started
// instead of the built one.
inline LaunchResult neutralBatchRun(const TempDir& dir, const std::string& in, const std::string& out,
                                    const std::string& engine = "") {
  std::ofstream(dir.file("neutral.info"), std::ios::binary) << kNeutralParameters;
  return launchBrisel(dir, "QT_QPA_PLATFORM=offscreen",
                      "--batch " + (engine.empty() ? std::string() : "--engine " + shellQuote(engine) + " ") +
                          shellQuote(in) + " -p " + shellQuote(dir.file("neutral.info")) + " -o " + shellQuote(out));
}

// The launcher as a child of this process, its environment this one's with
// `extra` ahead, the three stop signals at their defaults and none blocked
// whatever this process was started with; -1 when it could not start.
inline pid_t spawnLauncher(const TempDir& dir, const std::vector<std::string>& args,
                           const std::vector<std::string>& extra) {
  std::vector<std::string> env(extra);
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  std::vector<char*> envp, argv;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> all = {buildPath("brisel")};
  all.insert(all.end(), args.begin(), args.end());
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, dir.file("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, dir.file("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  for (const int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&defaults, s);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &files, &attr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

// An engine that only leaves the file mark behind and fails, to tell whether
// the launcher started one.
inline std::string markingEngine(const TempDir& dir, const std::string& mark) {
  const std::string engine = dir.file("engine.sh");
  std::ofstream(engine, std::ios::binary) << "#!/bin/sh\ntouch '" + mark + "'\nexit 1\n";
  ::chmod(engine.c_str(), 0755);
  return engine;
}

}  // namespace Tavro::Test
