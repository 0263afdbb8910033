#pragma once
// The interactive run's save of the result to the master, on its own thread
// so that the window stays alive while the pixels go out.

#include "core/ProgressData.h"
#include "engine/HostTransfer.h"
#include "storage/PixelPlane.h"

#include <QThread>

#include <functional>

namespace Tavro {

class HostSaveThread : public QThread {
  Q_OBJECT
public:
  using Work = std::function<bool(const DataStorage::PixelPlane& plane, const HostTransferOptions& options,
                                  DataStorage::ProgressData* progress)>;

  explicit HostSaveThread(QObject* parent = nullptr);
  ~HostSaveThread() override;

  HostTransferOptions options;
  DataStorage::PixelPlane plane;
  DataStorage::ProgressData progress;
  bool result = false;
  // hostSave; tests put a stand-in here.
  Work work;

protected:
  void run() override;
};

}  // namespace Tavro
