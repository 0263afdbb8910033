#pragma once
// The filter window's runs on its work thread: the whole image (or a part)
// over the cached cells, the live preview of a rectangle, and the
// whole-image tone and merged masks. They call the same stages as the batch
// run and take the image-only data from the start-up cache.
#include "core/ProgressData.h"
#include "retouch/pipeline/BriselRunState.h"

namespace Tavro::Document::Filters {

bool RunCore(BriselRunState& F, const Rect& rect, DataStorage::ProgressData* progress);
bool runCell(BriselRunState& F, const Rect& cell, ToneMaskState& maskState, CellState& cellState,
             DataStorage::ProgressData* progress);

// out is replaced by a plane of r's size in the document's format unless it
// already is one.
bool RunPreview(BriselRunState& F, const Rect& r, DataStorage::PixelPlane& out, DataStorage::ProgressData* progress);

bool RunMask(BriselRunState& F, DataStorage::ProgressData* progress);

// Values no parameter takes, so the next preview rebuilds the vignette.
void resetVintageState(VintageState& state);

}  // namespace Tavro::Document::Filters
