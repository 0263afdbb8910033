#pragma once
// Renders layer, mask, channel and document thumbnails on a work thread of
// its own and hands each finished job to the workspace (tag 0). Stand-in:
// a plane thumbnail of the job's pixels; the scene graph brings its
// pyramids.

#include "document/Scriptable.h"
#include "document/WorkJobContext.h"
#include "storage/Geometry.h"
#include "storage/PixelPlane.h"

#include <QImage>
#include <QPointer>
#include <QString>

#include <memory>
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
};

class ThumbnailThread : public WorkJobContext {
public:
  static constexpr int kSide = 256;
  ~ThumbnailThread() override;

protected:
  // Takes over a heap job; the workspace frees it after its slot.
  void PrepareJob(const void* job) override;
  bool HasJob() override;
  void DoJob() override;

private:
  std::vector<ThumbnailJob*> m_posted;  // under the thread mutex
  std::vector<ThumbnailJob*> m_taken;
};

}  // namespace Detail
}  // namespace Tavro::Document
