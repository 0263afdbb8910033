/*
 * Tries each program from the cache on the caller's thread and builds the rest in order on the
 * worker, stopping at the first failure or cancellation and then emptying the queue.
 */
#include "GPGPU/CompileThread.h"

namespace Tavro::GPGPU {

CompileThread::~CompileThread() {
  wait();
}

void CompileThread::enqueue(const ProgramRecord& record) {
  ProgramRecord copy(record);
  if (copy.build(true)) return;
  // Must not happen while run is walking the vector, because growth moves the jobs.
  m_jobs.push_back(std::move(copy));
  ++m_jobCount;
}

void CompileThread::clearJobs() {
  m_jobs.clear();
  m_jobCount = 0;
}

void CompileThread::run() {
  progress.reset();
  progress.beginSteps(m_jobCount);
  for (ProgramRecord& job : m_jobs) {
    if (!job.build(false)) break;
    if (progress.isCancelled()) break;
    progress.step();
    emit updateProgress();
  }
  clearJobs();
}

}  // namespace Tavro::GPGPU
