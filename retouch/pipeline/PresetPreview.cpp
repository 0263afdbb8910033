/*
 * Runs the retouch stages for one preset over planes prepared earlier, and fills a rectangle of a
 * plane with one opaque colour. The preview loads a stage frame with its switches, planes and
 * output, then hands it to the stage walk, whose result it returns. The fill converts the colour
 * once into the plane's own pixel layout and spreads that single pixel over the clipped area.
 */
#include "retouch/pipeline/PresetPreview.h"

#include "retouch/pipeline/StageTable.h"
#include "retouch/kernels/TileJob.h"
#include "storage/ColorManagedCopy.h"
#include "storage/PlaneCopy.h"

#include <cstring>

namespace Tavro::Document::Filters {

using DataStorage::DataChannel;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;
using Detail::isCancelled;

namespace {
// Room for sixteen channels of the widest sample type, double: 16 * 8 = 128 bytes.
constexpr size_t kMaxPixelBytes = 16 * sizeof(double);
}

bool makePresetPreview(const s_briselPrecalc& P, const BriselParams& params, const PixelPlane& input,
                       PixelPlane& output, ProgressData* progress, QString& error) {
  // Leaving here keeps whatever text error already held, since it is cleared only further down.
  if (isCancelled(progress) || !P.isInit || !P.isReady || input.width() <= 0 || input.height() <= 0) return false;
  ProgressData::RangeScope range(progress);
  error.clear();
  // True only when grey is the sole colour channel present; alpha doesn't count, as the mask drops
  // it.
  const bool grey = (input.channelMask(DataStorage::kColourBits) & DataStorage::kColourBits) == DataStorage::kGreyBits;
  const StageCalls calls = StageCalls::preset(P, input);
  StageFrame frame(Driver::Preset, params, calls);
  frame.on = stageSwitchesOf(params, grey);
  frame.on.fromCache = true;
  frame.rect = frame.kept = Rect(0, 0, input.width(), input.height());
  frame.imageSize = QSize(input.width(), input.height());
  frame.progress = progress;
  frame.error = &error;
  // Writing into the working or YUV plane copies only the written tiles:
  // the record's planes stay as they are.
  frame.working = grey ? input : P.rgb;
  frame.hsi = grey ? input : P.hsi;
  frame.yuv = grey ? input : P.yuv;
  // The output is written only when every stage finished.
  frame.output = &output;
  return walkStages(frame, StageId::Rgb, StageId::Copy);
}

void fillPlaneColour(PixelPlane& plane, const Rect& rect, const DataStorage::ColorExchange& colour) {
  const Rect r = rect.intersected(Rect(0, 0, plane.width(), plane.height()));
  if (r.isEmpty()) return;
  const DataStorage::ChannelSet colours = plane.channelMask(DataStorage::kColourBits);
  const PixelFormat format = plane.pixelFormat(colours);
  alignas(double) unsigned char pixel[kMaxPixelBytes];
  std::memset(pixel, 0, sizeof(pixel));
  colour.convert(format, plane.profile(), pixel);
  DataStorage::fill(plane, r, pixel, format);
  if (!plane.hasChannel(DataStorage::kAlphaId)) return;
  const int type = plane.colorChannelType();
  alignas(double) unsigned char full[sizeof(double)];
  switch (type) {
  case DataStorage::kTypeU8: {
    const uint8_t v = 255;
    std::memcpy(full, &v, sizeof(v));
    break;
  }
  case DataStorage::kTypeU16: {
    const uint16_t v = 65535;
    std::memcpy(full, &v, sizeof(v));
    break;
  }
  case DataStorage::kTypeF32: {
    const float v = 1.0f;
    std::memcpy(full, &v, sizeof(v));
    break;
  }
  case DataStorage::kTypeF64: {
    const double v = 1.0;
    std::memcpy(full, &v, sizeof(v));
    break;
  }
  // The colour channels are already filled by now; alpha just keeps its old values.
  default: return;  // no one common channel type
  }
  DataStorage::fill(plane, r, full, PixelFormat(DataStorage::kAlphaBit, type));
}

}  // namespace Tavro::Document::Filters
