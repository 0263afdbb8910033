#pragma once
// The three edge-preserving blurs the skin smoothing recombines (guided
// filters over box means, ε = 0.01) and the grain beside them.
#include "core/ProgressData.h"
#include "retouch/kernels/RetouchTypes.h"
#include "storage/BandFlow.h"
#include "storage/Region.h"

namespace Tavro::Document::Filters {

struct GuidedRadii {
  int r, s, M;
};
// From the smaller side of the whole image.
GuidedRadii guidedRadii(int width, int height);

bool MakeBlurViaGuided(const Rect& rect, int width, int height, bool gpuForbidden, const DataStorage::PixelPlane& src,
                       const DataStorage::DataChannel& guide, DataStorage::PixelPlane& A, DataStorage::PixelPlane& B,
                       DataStorage::PixelPlane& C, DataStorage::DataChannel& D, DataStorage::ProgressData* progress);
// The same, calling coarseDone(id) for each channel once every blur and
// the grain are complete; the callee may then drop that channel of A, B
// and C, and C's channel is only defined inside rect. Before it,
// coarseBand(ids, rows), when given, hears of bands of rows of rect, top to
// bottom, whose three blurs of the channels ids are final: the callee may
// use those rows of A, B and C, also after it returns, until it hears of
// the next band or coarseDone, and drop those of C. With coarseBand on the
// processor the blurs go band by band, A, B and the guide then hold only
// the rows still to be read, and D is made on a thread of its own a few
// bands ahead of them (its rows of a band are there when the band is heard
// of). False from either stops the run. The guide is emptied once the
// blurs no longer read it (the caller gives it up). guideTo(y, x0, x1),
// when given, makes the guide's rows above y readable in columns x0..x1
// (whole tile columns) before they are read (false stops the run); without
// it the guide is whole.
bool MakeBlurViaGuided(const Rect& rect, int width, int height, bool gpuForbidden, const DataStorage::PixelPlane& src,
                       DataStorage::DataChannel& guide, DataStorage::PixelPlane& A, DataStorage::PixelPlane& B,
                       DataStorage::PixelPlane& C, DataStorage::DataChannel& D, DataStorage::ProgressData* progress,
                       const DataStorage::ChannelDone& coarseDone, const DataStorage::ChannelRowsDone& coarseBand = {},
                       const DataStorage::RowsWanted& guideTo = {});

namespace Detail {
// Whether the three blurs of a caller that takes the coarse blur band by
// band are made band by band behind it (on by default; the same values as
// one blur after the other over whole planes, which tests compare).
void setBlurChain(bool on);
}  // namespace Detail

bool guidedFilter(const DataStorage::PixelPlane& input, DataStorage::PixelPlane& output,
                  const DataStorage::DataChannel& guide, int radius, const Rect& rect,
                  DataStorage::ProgressData* progress);

// Mean of src over the (2rx + 1) x (2ry + 1) window cut to the channel, into
// every pixel of the region of dst (float channels of one size).
void boxMean(DataStorage::DataChannel& dst, const DataStorage::DataChannel& src, int rx, int ry,
             const Tavro::Detail::Region& region, DataStorage::ProgressData* progress);

// 0.299 R + 0.587 G + 0.114 B of the plane's fractions, as float.
bool MakeLum_PP(int type, const Rect& rect, DataStorage::ProgressData* progress, const DataStorage::PixelPlane& src,
                DataStorage::DataChannel& dst);

constexpr float kGuidedEpsilon = 0.0100000007f;

}  // namespace Tavro::Document::Filters
