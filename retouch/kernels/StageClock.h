#pragma once
// Marks of a run's stages on standard error, for finding where its time
// goes: only when TAVRO_STAGE_TIMES is set in the environment, else one
// relaxed load per mark. Each line holds the monotonic clock (the same in
// every process of a machine, so the launcher's and the engine's marks line
// up), the process's CPU seconds so far, the pool waits so far, the
// marking thread's CPU seconds outside pool jobs, the resident MiB and the
// mark's text.

namespace Tavro::Document::Filters {

class StageClock {
public:
  static bool enabled();
  static void mark(const char* what);
  // Counts a wait of the calling thread for a group of pool jobs; the count
  // goes with each mark.
  static void countWait();
  // Around a group of pool jobs the calling thread hands out and helps
  // with: the thread's CPU time outside such groups is the run's serial
  // work, and goes with each of the thread's marks.
  class Jobs {
  public:
    Jobs();
    ~Jobs();
    Jobs(const Jobs&) = delete;
    Jobs& operator=(const Jobs&) = delete;

  private:
    double m_start = -1.0;
  };
  // Marks "<what> begin" now and "<what> end" when it goes.
  class Scope {
  public:
    explicit Scope(const char* what);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

  private:
    const char* m_what;
  };
};

}  // namespace Tavro::Document::Filters
