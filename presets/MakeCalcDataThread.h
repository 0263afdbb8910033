#pragma once
// Makes the small copy of the document image that every preset thumbnail of
// a run is rendered from: its area at most maxSide x maxSide and its longer
// side at most kLongestSideFactor x maxSide, its aspect ratio kept. The copy goes to a callback on this thread unless
// the thumbnail run was cancelled meanwhile.

#include "storage/PixelPlane.h"

#include <QSize>
#include <QThread>

#include <cstdint>
#include <functional>

namespace Tavro::DataStorage {
class ProgressData;
}

namespace Tavro {

class MakeCalcDataThread : public QThread {
public:
  using ReadyFn = std::function<void(DataStorage::PixelPlane&, DataStorage::ProgressData*)>;

  explicit MakeCalcDataThread(QObject* parent = nullptr);
  ~MakeCalcDataThread() override;

  static constexpr uint32_t kLongestSideFactor = 4;

  // The size of the copy: the source's own when its area and its longer side
  // fit, else scaled by sqrt(maxSide^2 / (w * h)), or by
  // kLongestSideFactor maxSide / its longer side where that is less, in
  // single precision, halves away from zero; never below 1.
  static QSize reducedSize(int width, int height, uint32_t maxSide);

  // Set only while the thread is not running.
  DataStorage::PixelPlane source;
  uint32_t maxSide = 0;
  ReadyFn onReady;
  DataStorage::ProgressData* progress = nullptr;

protected:
  void run() override;
};

}  // namespace Tavro
