#pragma once
// Skin smoothing: the source recombined with three guided blurs under the
// panel's smoothing parameters, mixed in by the tone mask and the opacity,
// with a grain laid over it in overlay mode.
#include "core/ProgressData.h"
#include "retouch/kernels/RetouchTypes.h"
#include "storage/BandFlow.h"

namespace Tavro::Document::Filters {

struct HighpassArgs {
  float detailKeep;
  float smoothFactor;
  float opacity;
  float bigSpot;
  int32_t noiseAmount;
};
HighpassArgs highpassArgsOf(const BriselParams& p);

// One pixel: s the source fraction, m the mask fraction, a, b, c the blurs
// and n the grain. The recombination takes lanes of up to 256 bits as
// DataStorage::Simd::laneBits() allows, each lane this pixel's value.
float highpassPixel(const HighpassArgs& args, float s, float m, float a, float b, float c, float n);

// spentGuide, when given, is the guide itself, which the caller gives up:
// it is emptied as soon as the blurs no longer read it. Without a cache and
// with an empty guide the luminance of src is the guide, made a band of
// rows at a time as the blurs read it. rowsDone, when given, hears of rows
// of dst whose smoothing is final, top to bottom, covering rect by the
// time the stage ends (false from it stops the stage); src is not read
// again in those rows.
bool BriselHighpass(const Rect& rect, int width, int height, const s_briselPrecalc* cache,
                    const DataStorage::PixelPlane& src, const DataStorage::DataChannel& guide,
                    const DataStorage::DataChannel& mask, const BriselParams& params, DataStorage::PixelPlane& dst,
                    DataStorage::ProgressData* progress, QString& error, DataStorage::DataChannel* spentGuide = nullptr,
                    const DataStorage::RowsDone& rowsDone = {});

bool Highpass_PP(int type, const Rect& rect, DataStorage::ProgressData* progress, const HighpassArgs& args,
                 const DataStorage::DataChannel& mask, const DataStorage::DataChannel& src,
                 const DataStorage::DataChannel& A, const DataStorage::DataChannel& B,
                 const DataStorage::DataChannel& C, const DataStorage::DataChannel& D, DataStorage::DataChannel& dst);

}  // namespace Tavro::Document::Filters
