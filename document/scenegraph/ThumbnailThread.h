#pragma once
// Renders layer, mask, channel and document thumbnails on a work thread of
// its own, newest request first, and hands each finished job to the
// workspace (tag 0). A burst of requests is spread out by a short pause
// after each job while others wait.

#include "document/Scriptable.h"
#include "document/WorkJobContext.h"
#include "storage/Geometry.h"
#include "storage/PixelPlane.h"

#include <QImage>
#include <QPointer>
#include <QSize>
#include <QString>

#include <atomic>
#include <vector>

namespace Tavro::Document {

class DocumentData;

namespace Detail {

struct ThumbnailJob {
  int type = 0;  // 0 image, 1 mask, 2 channel
  uint32_t id = 0;
  QPointer<const DocumentData> document;
  QPointer<Scriptable> object;
  Tavro::DataStorage::PixelPlane::ptr_t source;
  Tavro::Detail::PointT<int> origin;
  QString key;
  QImage image;
  // The document's size, copied while the document is known to live.
  QSize documentSize;
};

class ThumbnailThread : public WorkJobContext {
public:
  static constexpr int kSide = 256;
  static constexpr int kPauseMs = 100;
  ~ThumbnailThread() override;

  // Queued jobs, oldest first (for tests; read under the thread mutex).
  std::size_t QueuedJobs();
  std::atomic<int> pauses{0};

protected:
  // Takes over a heap job.
  void PrepareJob(const void* job) override;
  bool HasJob() override;
  void DoJob() override;

private:
  static bool live(const ThumbnailJob& j) { return j.document && j.object; }

  int m_current = -1;
  std::vector<ThumbnailJob*> m_jobs;  // under the thread mutex
  ThumbnailJob* m_running = nullptr;
};

}  // namespace Detail
}  // namespace Tavro::Document
