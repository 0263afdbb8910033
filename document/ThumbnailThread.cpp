#include "document/ThumbnailThread.h"

#include "storage/QImageConversion.h"

namespace Tavro::Document::Detail {

ThumbnailThread::~ThumbnailThread() {
  StopThread();
  for (ThumbnailJob* j : m_posted) delete j;
  for (ThumbnailJob* j : m_taken) delete j;
}

void ThumbnailThread::PrepareJob(const void* job) {
  m_posted.push_back(const_cast<ThumbnailJob*>(static_cast<const ThumbnailJob*>(job)));
}

bool ThumbnailThread::HasJob() {
  if (m_posted.empty()) return false;
  m_taken.insert(m_taken.end(), m_posted.begin(), m_posted.end());
  m_posted.clear();
  return true;
}

void ThumbnailThread::DoJob() {
  std::vector<ThumbnailJob*> jobs;
  jobs.swap(m_taken);
  for (ThumbnailJob* job : jobs) {
    if (job->source) Tavro::DataStorage::planeThumbnail(job->image, *job->source, kSide);
    SignalToGUI(0, job);
    delete job;
  }
}

}  // namespace Tavro::Document::Detail
