#pragma once
// Receives finished thumbnail jobs the way the workspace does.

#include "document/DocumentData.h"
#include "document/scenegraph/ThumbnailThread.h"

#include <QImage>
#include <QObject>

#include <functional>
#include <vector>

namespace Tavro::Test {

class ThumbnailReceiver : public QObject {
  Q_OBJECT
public:
  struct Seen {
    int type;
    uint32_t id;
    QImage image;
  };
  std::vector<Seen> seen;
  // Runs inside the slot, while the thread waits for the report.
  std::function<void()> onJob;

public slots:
  void SignalFromThumbnailThread(int, const void* data) {
    const auto* job = static_cast<const Tavro::Document::Detail::ThumbnailJob*>(data);
    seen.push_back({job->type, job->id, job->image});
    if (onJob) {
      auto f = std::move(onJob);
      onJob = nullptr;
      f();
    }
  }
};

}  // namespace Tavro::Test
