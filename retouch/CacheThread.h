#pragma once
// The low-priority thread that fills a cache record with everything derived
// from the image alone, so the interactive runs only redo what depends on
// the panel.
#include "core/ProgressData.h"

#include <QThread>

namespace Tavro::Document::Filters {

struct s_briselCache;

class cacheThread : public QThread {
public:
  explicit cacheThread(s_briselCache* owner);
  ~cacheThread() override;

  s_briselCache* record;
  // Its cancel flag is how the owner stops a start-up; other threads read
  // the published position without its lock.
  DataStorage::ProgressData progress;

protected:
  void run() override;
};

}  // namespace Tavro::Document::Filters
