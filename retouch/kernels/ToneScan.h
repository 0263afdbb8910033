#pragma once
// The automatic skin tone: the mean of the pixels whose hue lies between -5°
// and 30° and whose intensity is above 0.35.
#include "core/ProgressData.h"
#include "retouch/kernels/RetouchTypes.h"

namespace Tavro::Document::Filters {

// The sums of one scan. They are kept in double precision, so the tone of a
// large image is not pulled by rounding as the sums grow.
struct ToneScanSums {
  double sumSin = 0.0;
  double sumCos = 0.0;
  double sumI = 0.0;
  int32_t count = 0;
};

// hsi is an HSI plane, or a working RGB plane whose HSI is formed tile by
// tile as the scan goes (the same values).
// Adds the counted pixels of the rectangle of the HSI plane to the sums, in
// the order of a walk over its tiles row by row; false, with the sums left
// as they were, when the cancel flag stopped the walk.
bool scanToneSums(const DataStorage::PixelPlane& hsi, const Rect& rect, DataStorage::ProgressData* progress,
                  ToneScanSums& sums);
ToneColour finishToneScan(const ToneScanSums& sums);
// Whether one HSI pixel enters the tone sums.
bool isToneCandidate(float hue, float intensity);

namespace Detail {
// Whether a pixel formed from RGB may count, from its intensity and the two
// parts of its hue (HsiTiles::loadDeferred) before the arc cosine: false only
// where isToneCandidate is surely false. The scan tests four pixels at a time
// by the same rule.
bool mayBeToneCandidate(float cosine, float side, float intensity);
// The tile indices first .. first + n - 1 that mayBeToneCandidate lets
// through, in order, into at; returns how many. Reads the arrays up to
// three floats past the last index, eight pixels at a time where the
// processor has AVX2, else four.
int mayBeToneCandidates(const float* cosine, const float* side, const float* intensity, int first, int n, int* at);
}  // namespace Detail

ToneColour ScanAuto_PP(const DataStorage::PixelPlane& hsi, const Rect& rect, DataStorage::ProgressData* progress);

}  // namespace Tavro::Document::Filters
