#pragma once
// The process utilities the link needs: own id, whether a peer still exists,
// and (master side) starting the engine.

#include <cstdint>
#include <string>

namespace Tavro::TVB {

int32_t currentProcessId();

// True while the process exists. A child of ours that has ended (a zombie
// not yet reaped) counts as gone; it is left for the caller to reap.
bool processIsRunning(int64_t pid);

// Forks and executes path with an argument vector holding only argument.
// Returns the child's id, or 0 when no process could be created.
int32_t startProcess(const std::string& path, const std::string& argument);

}  // namespace Tavro::TVB
