#pragma once
// The tone (skin) mask: per pixel, how close its colour is to the nearest
// tone colour, softened by the feathering blur and cleared where the image
// is fully transparent.
#include "core/ProgressData.h"
#include "retouch/kernels/RetouchTypes.h"

#include <vector>

namespace Tavro::Document::Filters {

class BriselGPUFilter;

struct MaskShape {
  float fuzziness;  // k
  float latitude;   // L
  float feather;    // f, the blur sigma
  int margin;       // how far outside the rectangle the mask is made
};
MaskShape maskShapeOf(const ToneMaskParams& p);

// Membership of one HSI pixel to the nearest of the tones, 0..1.
float toneMembership(float hue, float saturation, float intensity, const std::vector<ToneColour>& tones, float k,
                     float latitude);

// The same rule for many pixels with one set of tones: a tone too far away
// in saturation and intensity alone to reach 1 - latitude is passed over
// without forming its cosine and exponential (it would add 0).
class ToneMembership {
public:
  ToneMembership(const std::vector<ToneColour>& tones, float k, float latitude);
  float operator()(float hue, float saturation, float intensity) const;
  // Four pixels at once from saturation, intensity and the two parts of
  // their hue (HsiTiles::loadDeferred), before any arc cosine: bit l is
  // clear only where pixel l's membership is surely 0, every tone being
  // too far away by a bound that stays below its spacing.
  int mayCount4(const float* saturation, const float* intensity, const float* cosine, const float* side) const;
  // operator() for the four pixels whose bit is set in lanes (their hues at
  // least 0), the others given 0: the same operations in the same order,
  // four at a time, with the cosine and exponential formed one by one.
  void four(const float* hue, const float* saturation, const float* intensity, int lanes, float* out) const;
  // The tile indices first .. first + n - 1 whose mayCount4 bit is set, in
  // order, into at; returns how many. Reads the arrays no further than
  // mayCount4 run over the same pixels four at a time does. In lanes of up
  // to 256 bits as DataStorage::Simd::laneBits() allows (the same bits).
  int mayCountRow(const float* saturation, const float* intensity, const float* cosine, const float* side, int first,
                  int n, int* at) const;
  // four for count pixels: out[j] from hue[j], saturation[at[j]] and
  // intensity[at[j]], in lanes as mayCountRow (the same bits).
  void many(const float* hue, const float* saturation, const float* intensity, const int* at, int count,
            float* out) const;

private:
  friend struct ToneLanes;
  struct LaneTone {
    float saturation, intensity, cosine, sine;
  };
  const std::vector<ToneColour>& m_tones;
  float m_k, m_latitude;
  bool m_cut = false;
  double m_below = 0.0;  // exponents under this give less than 1 - latitude
  // The float exponents whose double is under m_below are those under this.
  float m_belowF = 0.0f;
  bool m_laneCut = false;
  std::vector<LaneTone> m_lanes;
};
// The HSI of a 0xAARRGGBB colour.
ToneColour toneOfColour(uint32_t argb);
// The HSI, in an RGB image of the given profile, of a 0xAARRGGBB colour as the
// pickers store it: in the built-in RGB profile (sRGB), the space the picked
// colours are shown and kept in. Without a profile, or in the built-in one,
// the colour as it stands.
ToneColour toneOfColour(uint32_t argb, const CMM::ProfilePtr& profile);
// The grey level (0..1), in a grey image of the given profile, of a picked
// 0xAARRGGBB colour: through the profile where the image has a grey profile
// of its own (it is shown through it); otherwise the colour's luma, as the
// image's samples are shown as they stand.
float greyOfColour(uint32_t argb, const CMM::ProfilePtr& profile);

// hsi may be a plane without the HSI channels: the scan and the mask then
// form them from the source tile by tile. With a GPU filter the scan, the mask and its blur run on the device (from
// the RGB source; hsi is not read) and a GPU failure ends the stage as
// cancelled.
bool BriselMasking(BriselGPUFilter* gpu, const Point& topLeft, const Point& bottomRight, const s_briselPrecalc* cache,
                   const DataStorage::PixelPlane& hsi, const DataStorage::PixelPlane& source,
                   const ToneMaskParams& params, DataStorage::DataChannel& mask, DataStorage::ProgressData* progress,
                   QString& error);

}  // namespace Tavro::Document::Filters
