#pragma once
// The interactive run's load of the master's image, on its own thread so
// that the window stays alive while the pixels arrive. The data port owns
// it and reads its results after it finished.

#include "core/ProgressData.h"
#include "engine/HostTransfer.h"
#include "retouch/HostExchangePort.h"
#include "storage/PixelPlane.h"

#include <QThread>

#include <functional>

namespace Tavro {

class HostLoadThread : public QThread {
  Q_OBJECT
public:
  using Work = std::function<bool(DataStorage::PixelPlane& full, DataStorage::PixelPlane& preview,
                                  const HostTransferOptions& options, DataStorage::ProgressData* progress)>;

  explicit HostLoadThread(QObject* parent = nullptr);
  ~HostLoadThread() override;

  HostTransferOptions options;
  HostDocumentInfo info;
  DataStorage::PixelPlane full;
  DataStorage::PixelPlane preview;
  DataStorage::ProgressData progress;
  bool result = false;
  // hostLoad; tests put a stand-in here.
  Work work;

  // The document's description from the current request.
  static HostDocumentInfo requestInfo();

protected:
  void run() override;
};

}  // namespace Tavro
