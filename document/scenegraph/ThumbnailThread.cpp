/*
 * Renders layer and mask thumbnails from a queue that serves the newest request first. PrepareJob
 * adds or merges a request, HasJob picks the one to run and DoJob renders it and signals the
 * result. The job in progress stays in m_jobs and is marked by m_running, which keeps PrepareJob
 * from touching it.
 */
#include "document/scenegraph/ThumbnailThread.h"

#include "document/DocumentData.h"
#include "storage/PlaneCopy.h"
#include "storage/QImageConversion.h"

#include <QThread>

namespace Tavro::Document::Detail {

namespace {
constexpr QRgb kMaskPlaceholder = 0xFF000000;
constexpr QRgb kImagePlaceholder = 0x00FFFFFF;
}  // namespace

ThumbnailThread::~ThumbnailThread() {
  // The thread has to stop before the jobs go, since it may still be rendering one.
  StopThread();
  for (ThumbnailJob* j : m_jobs) delete j;
}

std::size_t ThumbnailThread::QueuedJobs() {
  std::mutex* m = ThreadMutex();
  if (!m) return m_jobs.size();
  std::lock_guard<std::mutex> lock(*m);
  return m_jobs.size();
}

// Takes over the job: it is either queued or deleted here, so the caller must not use it
// afterwards.
void ThumbnailThread::PrepareJob(const void* data) {
  auto* job = const_cast<ThumbnailJob*>(static_cast<const ThumbnailJob*>(data));
  if (!job) return;
  if (job->document) {
    for (ThumbnailJob* q : m_jobs) {
      // The job being rendered is never changed: a request for it becomes a
      // job of its own, served next as the newest.
      if (q == m_running) continue;
      if (q->type == job->type && q->document && q->document == job->document && q->object == job->object) {
        // The waiting job keeps its place and gets the newer pixels.
        q->source = job->source;
        delete job;
        return;
      }
    }
  }
  m_jobs.push_back(job);
}

bool ThumbnailThread::HasJob() {
  m_current = -1;
  m_running = nullptr;
  // Dead jobs above the newest live one are deleted, those below it stay. With five jobs and only
  // 0 and 2 live, k = 2 and jobs 3 and 4 go.
  int k = int(m_jobs.size()) - 1;
  while (k >= 0 && !live(*m_jobs[std::size_t(k)])) --k;
  for (std::size_t i = std::size_t(k + 1); i < m_jobs.size(); ++i) delete m_jobs[i];
  m_jobs.resize(std::size_t(k + 1));
  if (k < 0) return false;
  m_current = k;
  m_running = m_jobs[std::size_t(k)];
  const DocumentData* d = m_running->document.data();
  m_running->documentSize = d ? QSize(d->Width(), d->Height()) : QSize();
  return true;
}

void ThumbnailThread::DoJob() {
  ThumbnailJob* job = m_running;
  if (!job) return;
  bool done = false;
  const Tavro::DataStorage::PixelPlane* plane = job->source.get();
  if (plane && plane->width() >= 1 && plane->height() >= 1) {
    // A plane that starts away from (0, 0) is first copied into one of document size, so the
    // thumbnail shows it in its place.
    if (job->origin != Tavro::Detail::PointT<int>() && job->documentSize.width() > 0 &&
        job->documentSize.height() > 0) {
      Tavro::DataStorage::PixelPlane::ptr_t framed(new Tavro::DataStorage::PixelPlane(
          plane->channelMask(Tavro::DataStorage::kPlaneIdBits), plane->channelType(0), job->documentSize.width(),
          job->documentSize.height(), plane->profile()));
      Tavro::DataStorage::copy(*framed, *plane, plane->channelMask(Tavro::DataStorage::kPlaneIdBits),
                               Tavro::Detail::RectT<int>(0, 0, plane->width(), plane->height()), job->origin);
      job->source = framed;
      // Replacing job->source may free the old plane, so the raw pointer must follow.
      plane = framed.get();
    }
    done = Tavro::DataStorage::planeThumbnail(job->image, *plane, kSide);
  }
  if (!done) {
    job->image = QImage(kSide, kSide, QImage::Format_ARGB32);
    job->image.fill(job->type != 0 ? kMaskPlaceholder : kImagePlaceholder);
  }
  SignalToGUI(0, job);
  std::size_t queued = 0;
  if (std::mutex* m = ThreadMutex()) {
    std::lock_guard<std::mutex> lock(*m);
    // With a null document PrepareJob no longer matches this job, so later requests get their own.
    job->document = nullptr;
    job->object = nullptr;
    m_running = nullptr;
    queued = m_jobs.size();
  }
  // The count includes the finished job, so 2 means another is waiting. The pause comes after the
  // lock is released and doesn't hold others up.
  if (queued >= 2) {
    ++pauses;
    QThread::msleep(kPauseMs);
  }
}

}  // namespace Tavro::Document::Detail
