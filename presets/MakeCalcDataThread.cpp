/*
 * Shrinks an image on a worker thread and hands it to a callback. run() takes the target size from
 * reducedSize(), passes on the source at full size when it already fits, and otherwise resamples
 * by channel type. It reads the public fields without a lock, so they must be set before the
 * thread starts.
 */
#include "presets/MakeCalcDataThread.h"

#include "core/ProgressData.h"
#include "presets/PresetsLog.h"
#include "processing/resample/ResizePlane.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Tavro {

MakeCalcDataThread::MakeCalcDataThread(QObject* parent) : QThread(parent) {}

MakeCalcDataThread::~MakeCalcDataThread() {
  if (XmlTools::lcPresets().isDebugEnabled()) qCDebug(XmlTools::lcPresets, "~MakeCalcDataThread() exec\n");
}

QSize MakeCalcDataThread::reducedSize(int width, int height, uint32_t maxSide) {
  // 64-bit: a side of 65536 would overflow the square in 32 bits.
  const uint64_t area = uint64_t(uint32_t(width)) * uint64_t(uint32_t(height));
  const uint64_t limit = uint64_t(maxSide) * uint64_t(maxSide);
  const uint64_t longer = uint64_t(uint32_t(std::max(width, height)));
  const uint64_t longest = uint64_t(maxSide) * kLongestSideFactor;
  if (limit >= area && longer <= longest) return QSize(width, height);
  // With maxSide 1000, 4000 x 3000 gives s of about 0.289, hence 1155 x 866. 20000 x 50 just fits
  // the area, so s starts at 1 and the length limit lowers it to 0.2, hence 4000 x 10.
  float s = limit >= area ? 1.0f : std::sqrt(float(limit) / float(area));
  // A long thin image within the area would keep its length: every preset's
  // start-up planes and thumbnails made over its whole row.
  if (float(longer) * s > float(longest)) s = float(longest) / float(longer);
  const int w = int(float(width) * s + 0.5f), h = int(float(height) * s + 0.5f);
  // A 20000 x 1 strip would otherwise round to height 0.
  return QSize(w < 1 ? 1 : w, h < 1 ? 1 : h);
}

void MakeCalcDataThread::run() {
  DataStorage::PixelPlane result;
  const QSize size = reducedSize(source.width(), source.height(), maxSide);
  if (size == QSize(source.width(), source.height())) {
    result = source;
  } else {
    result = DataStorage::PixelPlane(source.pixelFormat(), size.width(), size.height(), source.profile());
    switch (source.colorChannelType()) {
    case DataStorage::kTypeU8: DataStorage::resizePlane<unsigned char>(source, result, false); break;
    case DataStorage::kTypeU16: DataStorage::resizePlane<unsigned short>(source, result, false); break;
    case DataStorage::kTypeF32: DataStorage::resizePlane<float>(source, result, true); break;
    default: break;
    }
  }
  if (progress && progress->isCancelled()) return;
  if (!onReady) throw std::bad_function_call();
  // result is local to run(), so the callback must copy or move whatever it keeps.
  onReady(result, progress);
}

}  // namespace Tavro
