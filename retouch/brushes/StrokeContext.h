#pragma once
// What a brush stroke works on: the filter's planes and channels, its
// bookkeeping regions, the per-stroke option maps and the scratch kept
// between dabs. The retouch filter owns one; the pixel functions of the
// brushes take it by reference, so they run without the filter.

#include "core/ProgressData.h"
#include "retouch/brushes/BrushDab.h"
#include "retouch/brushes/IncludeMask.h"
#include "storage/DataChannel.h"
#include "storage/Geometry.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <QMap>
#include <QVariant>

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace Tavro::Document::Filters {

// Option map of one stroke: integer key to value.
using StrokeParams = QMap<int32_t, QVariant>;

// Keys of a stroke's option map that the brushes read or write.
enum StrokeKey : int32_t {
  kKeyTool = 1,
  kKeyOpacity = 5,
  kKeyEdgeSmooth = 6,
  kKeyTolerance = 7,
  kKeySpotFrom = 13,
  kKeySpotTo = 14,
  kKeySpotBox = 15,
  kKeyBlurRadius = 16,
  kKeyCloneScale = 21,
  kKeyCloneRestore = 22,
  kKeyCloneFlip = 23,
  kKeyCloneSource = 24,
  kKeyCloneAnchor = 25,
};

// Tool ids of the retouch tool palette that the brushes branch on.
enum BrushTool : int32_t {
  kToolEffectArea = 2,
  kToolNoEffectArea = 3,
  kToolEraser = 4,
  kToolTeeth = 6,
  kToolSpotRemover = 8,
  kToolClone = 10,
  kToolBlur = 11,
  kToolHistory = 12,
};

// Lock flag value under which the output's alpha is kept.
constexpr int32_t kLockAlpha = 4;

struct StrokeContext {
  using Rect = Tavro::Detail::RectT<int>;
  using Region = Tavro::Detail::Region;
  using Channel = Tavro::DataStorage::DataChannel;
  using Plane = Tavro::DataStorage::PixelPlane;

  // Channels and planes of the document's size; any may be null when the
  // operation at hand does not use it.
  Channel* includeMask = nullptr;       // 16-bit
  Channel* coverage = nullptr;          // 16-bit
  Channel* previousCoverage = nullptr;  // 16-bit, blur tool only
  Channel* fullAlpha = nullptr;         // full value of its type
  Plane* output = nullptr;
  Plane* base = nullptr;
  Plane* effect = nullptr;

  Rect imageRect;
  Region updateRegion;
  Region strokeArea;
  Rect strokeRect;

  // Options of every stroke by stroke id, read under the mutex.
  std::map<int32_t, StrokeParams> params;
  std::mutex paramsMutex;

  bool documentHasAlpha = false;
  bool documentAlphaUniform = false;
  int32_t lockFlags = 0;

  // Kernel k (1..255) of the blur tool; index 0 unused.
  std::vector<std::vector<float>> blurKernels;

  Tavro::DataStorage::ProgressData* progress = nullptr;

  BrushDab includeDab;
  BrushDab coverageDab;

  // Clone transfer state of the current stroke: a byte per 64x64 tile.
  bool clonePrepared = false;
  std::vector<uint8_t> cloneDone;

  // Teeth-dab scratch, grown to the largest window seen.
  std::vector<uint32_t> teethLabels;
  std::vector<float> teethDistance;
  std::vector<uint32_t> teethCounts;
  std::vector<uint8_t> teethColours;
  std::vector<uint16_t> teethCoverage;
  std::vector<uint32_t> teethScratch;

  // A copy of a stroke's options (an empty map for an unknown id).
  StrokeParams strokeParams(int32_t strokeId) {
    std::lock_guard<std::mutex> lock(paramsMutex);
    auto it = params.find(strokeId);
    return it == params.end() ? StrokeParams() : it->second;
  }
  // Widens r outward to 64-pixel tiles, clips it to the image and adds it to
  // the update region (and the stroke-area region when asked); the stroke
  // rectangle grows by r itself.
  void recordChange(const Rect& r, bool strokeAreaToo);
};

}  // namespace Tavro::Document::Filters
