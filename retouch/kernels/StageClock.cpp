/*
 * Prints lines to standard error from the system clocks, the process's page counts and running
 * totals. Waits gather in one counter for the process, job time in a total per thread. A Jobs
 * object adds to that total only when destroyed, so a mark made inside an open group still counts
 * the group's time as serial.
 */
#include "retouch/kernels/StageClock.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <unistd.h>

#include "core/ScratchMemory.h"
#include "storage/TileAllocator.h"

namespace Tavro::Document::Filters {

namespace {

double seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::atomic<long> g_waits{0};
thread_local int t_jobsDepth = 0;
thread_local double t_inJobs = 0.0;

}  // namespace

bool StageClock::enabled() {
  // Read once, so the answer cannot change between a Jobs constructor and its destructor, which
  // keeps the depth balanced.
  static const bool on = std::getenv("TAVRO_STAGE_TIMES") != nullptr;
  return on;
}

void StageClock::mark(const char* what) {
  if (!enabled()) return;
  // One write per line, so marks of several threads do not interleave.
  const double thread = seconds(CLOCK_THREAD_CPUTIME_ID);
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  // Tile chunks mapped / kept empty, scratch MB in use / cached: where
  // the resident memory went.
  const auto pool = DataStorage::Detail::tilePoolCounts(1);
  const auto scratch = MT::scratchCounts();
  // Pages become MiB through KiB: 51200 pages of 4096 bytes give 51200 * 4 / 1024 = 200.
  std::fprintf(stderr, "stage %.3f cpu %.3f waits %ld serial %.3f rss %ld tiles %zu/%zu scratch %zu/%zu %s\n",
               seconds(CLOCK_MONOTONIC), seconds(CLOCK_PROCESS_CPUTIME_ID), g_waits.load(std::memory_order_relaxed),
               thread - t_inJobs, resident * (sysconf(_SC_PAGESIZE) / 1024) / 1024, pool.chunksMapped,
               pool.chunksReserved, scratch.inUseBytes >> 20, scratch.cachedBytes >> 20, what);
}

void StageClock::countWait() {
  if (enabled()) g_waits.fetch_add(1, std::memory_order_relaxed);
}

StageClock::Jobs::Jobs() {
  // A nested group keeps m_start at -1, so only the outermost adds its time: 2.0 to 5.0 around 3.0
  // to 4.0 adds 3.0, not 4.0.
  if (!enabled() || t_jobsDepth++ > 0) return;
  m_start = seconds(CLOCK_THREAD_CPUTIME_ID);
}

StageClock::Jobs::~Jobs() {
  if (!enabled()) return;
  --t_jobsDepth;
  if (m_start >= 0.0) t_inJobs += seconds(CLOCK_THREAD_CPUTIME_ID) - m_start;
}

// Only the pointer is kept, so the text must outlive the scope.
StageClock::Scope::Scope(const char* what) : m_what(what) {
  if (!enabled()) return;
  char line[128];
  std::snprintf(line, sizeof line, "%s begin", what);
  mark(line);
}

StageClock::Scope::~Scope() {
  if (!enabled()) return;
  char line[128];
  std::snprintf(line, sizeof line, "%s end", m_what);
  mark(line);
}

}  // namespace Tavro::Document::Filters
