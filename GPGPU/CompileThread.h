#pragma once
// The worker that builds the queued programs the binary cache could not
// serve, reporting through its progress object after each one.

#include "GPGPU/ProgramRecord.h"
#include "core/ProgressData.h"

#include <QThread>

#include <vector>

namespace Tavro::GPGPU {

class CompileThread : public QThread {
  Q_OBJECT

public:
  CompileThread() = default;
  ~CompileThread() override;

  // Tries the record from the cache at once; queues a copy when that fails.
  void enqueue(const ProgramRecord& record);
  // Drops the queued jobs without building them.
  void clearJobs();
  int jobCount() const { return m_jobCount; }
  const std::vector<ProgramRecord>& jobs() const { return m_jobs; }

  DataStorage::ProgressData progress;

signals:
  void updateProgress();

protected:
  void run() override;

private:
  std::vector<ProgramRecord> m_jobs;
  int32_t m_jobCount = 0;
};

}  // namespace Tavro::GPGPU
