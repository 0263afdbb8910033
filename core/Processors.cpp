/*
 * Works out a processor count from three sources: the affinity mask, the hardware count and the
 * control group quotas. Quotas are read from the files of both control group versions, walking
 * from the process's own group up to the root. A source that cannot be read yields 0, meaning no
 * limit, and the final combination turns that into a usable number.
 */
#include "core/Processors.h"

#include <sched.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>
#include <thread>

namespace Tavro::MT {

namespace Detail {

// Rounds up, so a quota of 150000 in a period of 100000 gives 2 processors. The version 1 value of
// -1 for no limit ends in the first test.
unsigned quotaProcessors(long long quota, long long period) {
  if (quota <= 0 || period <= 0) return 0;
  const long long n = (quota + period - 1) / period;
  return unsigned(std::min<long long>(n, UINT_MAX));
}

// "200000 100000" gives 2. An empty text, as from a file that does not exist, fails the extraction
// and gives 0.
unsigned quotaProcessors(const std::string& cpuMax) {
  std::istringstream in(cpuMax);
  std::string quota;
  long long period = 0;
  if (!(in >> quota >> period) || quota == "max") return 0;
  size_t used = 0;
  long long q = 0;
  try {
    q = std::stoll(quota, &used);
  } catch (const std::exception&) {
    return 0;
  }
  // stoll() stops quietly at the first character that is no digit, so "12x" would pass as 12
  // without this test.
  if (used != quota.size()) return 0;
  return quotaProcessors(q, period);
}

// The hardware count only stands in for an unknown affinity, and a quota can only lower a known
// count: 4, 16 and 2 give 2, while three zeros give 1.
unsigned combineProcessorLimits(unsigned affinity, unsigned hardware, unsigned quota) {
  unsigned n = affinity ? affinity : hardware;
  if (quota) n = n ? std::min(n, quota) : quota;
  return std::max(n, 1u);
}

}  // namespace Detail

namespace {

std::string firstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// The process's group path in the hierarchy that holds `controller`
// ("" for the unified hierarchy of version 2), from /proc/self/cgroup.
bool groupPath(const std::string& controller, std::string& path) {
  std::ifstream in("/proc/self/cgroup");
  for (std::string line; std::getline(in, line);) {
    const size_t a = line.find(':');
    // A line has the form "4:cpu,cpuacct:/a": the names stand between the first two colons and the
    // path is all that follows, further colons included.
    const size_t b = a == std::string::npos ? a : line.find(':', a + 1);
    if (b == std::string::npos) continue;
    const std::string names = line.substr(a + 1, b - a - 1);
    bool match = controller.empty() ? names.empty() : false;
    // Compares whole names in the comma-separated list, so "cpu" does not match "cpuset".
    for (size_t s = 0; !controller.empty() && s <= names.size();) {
      size_t e = names.find(',', s);
      if (e == std::string::npos) e = names.size();
      if (names.compare(s, e - s, controller) == 0 && e - s == controller.size()) match = true;
      s = e + 1;
    }
    if (match) {
      path = line.substr(b + 1);
      return true;
    }
  }
  return false;
}

// The tightest quota on the group or any group above it, 0 for none: a
// limit on a parent binds every group below it.
unsigned groupQuota() {
  unsigned best = 0;
  auto take = [&best](unsigned n) {
    if (n && (!best || n < best)) best = n;
  };
  std::string path;
  if (groupPath("", path)) {
    for (;;) {
      take(Detail::quotaProcessors(firstLine("/sys/fs/cgroup" + path + "/cpu.max")));
      // Tested after the read, so the root is looked at too: "/a/b" is followed by "/a" and then
      // by the empty path.
      if (path.empty() || path == "/") break;
      path.erase(path.find_last_of('/'));
    }
  }
  if (groupPath("cpu", path)) {
    // The controller may be mounted under either name. Where a directory does not exist, both
    // lines come back empty and are passed over.
    for (const char* root : {"/sys/fs/cgroup/cpu", "/sys/fs/cgroup/cpu,cpuacct"}) {
      std::string p = path;
      for (;;) {
        const std::string dir = root + p;
        const std::string q = firstLine(dir + "/cpu.cfs_quota_us");
        const std::string t = firstLine(dir + "/cpu.cfs_period_us");
        if (!q.empty() && !t.empty()) {
          try {
            take(Detail::quotaProcessors(std::stoll(q), std::stoll(t)));
          } catch (const std::exception&) {
          }
        }
        if (p.empty() || p == "/") break;
        p.erase(p.find_last_of('/'));
      }
    }
  }
  return best;
}

}  // namespace

unsigned usableProcessors() {
  cpu_set_t set;
  unsigned affinity = 0;
  // On failure, for instance when the machine has more processors than the set can hold, affinity
  // stays 0 and the hardware count is used.
  if (sched_getaffinity(0, sizeof set, &set) == 0) affinity = unsigned(CPU_COUNT(&set));
  return Detail::combineProcessorLimits(affinity, std::thread::hardware_concurrency(), groupQuota());
}

}  // namespace Tavro::MT
