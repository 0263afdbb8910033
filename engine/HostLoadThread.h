#pragma once
// The interactive run's load of the master's image, on its own thread so
// that the window stays alive while the pixels arrive. The data port owns
// it and reads its results after it finished.

#include "core/ProgressData.h"
#include "engine/HostTransfer.h"
#include "retouch/window/HostExchangePort.h"
#include "storage/PixelPlane.h"

#include <QThread>

#include <cstddef>
#include <functional>

namespace Tavro {

struct HostHeader;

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
  // Tile bytes an interactive run of the request takes from its arrival
  // until the start-up cache is made, at least: the image's tiles and the
  // cache's planes.
  static std::size_t startTileBytes(const HostHeader& header);

protected:
  void run() override;
};

// From the request's arrival for as long as it lives, the tile pool readies
// the memory the window's start will take: while the window opens and the
// image comes in, the pages are cleared on a thread of their own instead of
// on the start-up cache's. What has not been taken when it goes is given
// back.
class StartMemoryPreparation {
public:
  explicit StartMemoryPreparation(std::size_t bytes);
  ~StartMemoryPreparation();
  StartMemoryPreparation(const StartMemoryPreparation&) = delete;
  StartMemoryPreparation& operator=(const StartMemoryPreparation&) = delete;
};

}  // namespace Tavro
