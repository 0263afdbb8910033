#pragma once
// The start-up cache: the working and YUV planes, the automatic tone,
// the three guided blurs and the grain of one image, made once and reused
// by every interactive run and preset preview.
#include "core/ProgressData.h"
#include "retouch/pipeline/CacheThread.h"
#include "retouch/kernels/RetouchTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tavro::Document::Filters {

// What the interactive runs keep beside it, with the thread that fills the
// precalc part in the background.
struct s_briselCache : s_briselPrecalc {
  s_briselCache();
  // Stops the start-up thread before anything goes.
  ~s_briselCache() override;

  DataStorage::DataChannel toneMask;
  DataStorage::DataChannel mergedMask;
  DataStorage::PixelPlane result;
  ToneMaskState maskState;
  CellState coreState;
  GlowState glowState{0, 15};
  int32_t cellBounds[4] = {0, 0, 0, 0};
  std::vector<Rect> cellRects;
  std::vector<ToneMaskState> cellMaskStates;
  std::vector<CellState> cellStates;
  std::vector<GlowState> cellGlowStates;
  cacheThread thread;
};

// Success shows as isReady; only the cancel flag stops it. The blurs run
// on a thread of their own beside the tone scan. No HSI plane is held (three
// floats a pixel): the record's hsi is the working plane, from which the
// scan and the masks form hue, saturation and intensity as they read. The
// YUV plane of a colour image is left unfilled: the luminance guides the
// blurs and goes with them (a run with the cache reads the blurs, not their
// guide; a preview converts its own window's), and every run converts its
// own pixels before it reads U and V.
// Without record.keepLayers it makes the working plane and the tone only.
void makeStartup(s_briselPrecalc& record, DataStorage::ProgressData* progress);

// The blurs and the grain of a record's working plane over the whole
// image, guided by its luminance (converted here, and let go after) or its
// grey plane, as the start-up makes them; for a run that needs them once
// where the record keeps none. True when they are complete.
bool makeLayers(s_briselPrecalc& record, DataStorage::ProgressData* progress);

// Whether the blurs and the grain of an image of this size are worth
// keeping: not when their whole tiles would hold many times its pixels (a
// long thin image), where a run makes them again in little time.
bool layersWorthKeeping(int width, int height);

bool isCacheValid(const s_briselCache& cache);

// Starts the record's thread when it has nothing yet (or was cancelled),
// waits for it when asked (a cancelled waiter returns at once, the thread
// goes on), and answers isCacheValid.
bool startCache(s_briselCache& cache, bool wait, DataStorage::ProgressData* progress);

// Stops and waits for the thread, then empties everything the record holds
// except the automatic tone.
void clearCache(s_briselCache& cache);

// Empty planes, no profile, flags clear; the automatic tone stays.
void resetPrecalc(s_briselPrecalc& record);

// Tile bytes the start-up cache of an image of this size and these
// channels holds beside the image at the end of its blurs: float planes of
// the luminance (colour images; it goes with the blurs), the three blurs of
// the working channels and the grain, and the float working plane of an
// image that is neither grey nor RGB; of an image whose layers are not
// worth keeping, only that working plane. The run's peak is at least this;
// memory readied ahead of it is sized from it, so it must not be more.
std::size_t startupTileBytes(int width, int height, uint32_t channelMask);

}  // namespace Tavro::Document::Filters
