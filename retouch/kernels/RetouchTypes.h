#pragma once
// What the retouch stages share: the channel ids of the pipeline's own float
// planes, the tone colour, the parameter snapshots that tell which cached
// results are stale, and what is computed once per image (the interactive
// runs' cache around it is StartupCache.h's).
#include "presets/BriselParams.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace Tavro::Document::Filters {

using Rect = Tavro::Detail::RectT<int>;
using Point = Tavro::Detail::PointT<int>;

// Float planes built by the pipeline: hue, saturation, intensity of the HSI
// plane, or Y, U, V of the YUV plane.
constexpr int kChannelHue = 17;
constexpr int kChannelSaturation = 18;
constexpr int kChannelIntensity = 19;
constexpr int kChannelY = 17;
constexpr int kChannelU = 18;
constexpr int kChannelV = 19;
constexpr uint32_t kHsiChannels = (1u << kChannelHue) | (1u << kChannelSaturation) | (1u << kChannelIntensity);
constexpr uint32_t kYuvChannels = (1u << kChannelY) | (1u << kChannelU) | (1u << kChannelV);
// The stages' names of the image's own channels.
constexpr int kChannelGrey = DataStorage::kGreyId;
constexpr int kChannelRed = DataStorage::kRedId;
constexpr int kChannelGreen = DataStorage::kGreenId;
constexpr int kChannelBlue = DataStorage::kBlueId;
constexpr int kChannelAlpha = DataStorage::kAlphaId;
constexpr uint32_t kColourChannels = DataStorage::kColourBits;
constexpr uint32_t kGreyOnly = DataStorage::kGreyBits;
constexpr uint32_t kRgbOnly = DataStorage::kRgbBits;
constexpr uint32_t kCmykOnly = DataStorage::kCmykBits;
constexpr uint32_t kLabOnly = DataStorage::kLabBits;
// The id a single 8-bit plane is copied or made under when it is only a
// stage's scratch (a mask, a vignette): an extra channel's, which no image
// colour shares.
constexpr int kChannelScratch = DataStorage::kFirstExtraId;

// Hue in radians (negative: undefined), saturation and intensity 0..1.
struct ToneColour {
  float hue = 0.0f;
  float saturation = 0.0f;
  float intensity = 0.0f;
};

struct ToneMaskParams {
  float kMFu = 0.0f;
  float kMLa = 0.0f;
  float kMFe = 0.0f;
  int32_t kMAu = 0;
  uint32_t kMC1 = 0;
  uint32_t kMC2 = 0;
  uint32_t kMC3 = 0;
};

struct ToneMaskState {
  ToneMaskParams params;
  int32_t includeVersion = -1;
};

struct CellState {
  int32_t kSSm = 0, kSDe = 0, kSBi = 0, kSNs = 0;
  uint8_t toneMaskOn = 0;
  float kSMO = 0.0f;
  int32_t kESh = 0, kEBr = 0, kECo = 0, kEHu = 0, kESa = 0;
  ToneMaskParams mask;
  int32_t includeVersion = -1;
};

struct GlowState {
  int32_t kGOp = 0;
  int32_t size = 0;
};

// What is computed once per image.
struct s_briselPrecalc {
  s_briselPrecalc() = default;
  s_briselPrecalc(const s_briselPrecalc&) = delete;
  s_briselPrecalc& operator=(const s_briselPrecalc&) = delete;
  virtual ~s_briselPrecalc();

  bool isInit = false;
  bool isReady = false;
  // Whether the start-up makes and keeps the blurs and the grain. Without
  // them (an image whose tiles hold many times its pixels) every run makes
  // them as the batch does, band by band.
  bool keepLayers = true;
  DataStorage::PixelPlane source;
  CMM::ProfilePtr workProfile;
  DataStorage::PixelPlane rgb;
  // The HSI plane, or the working plane where the HSI is formed as read.
  DataStorage::PixelPlane hsi;
  DataStorage::PixelPlane yuv;
  ToneColour autoTone{-1.0f, -1.0f, -1.0f};
  DataStorage::PixelPlane blurFine, blurMedium, blurCoarse;
  DataStorage::DataChannel grain;
};

ToneMaskParams toneMaskParamsOf(const BriselParams& p);
// Which stages a parameter record switches on.
bool smoothingOn(const BriselParams& p);
// Manual mode whose colour set is empty.
bool isManualWithoutColours(const ToneMaskParams& t);
bool toneMaskOn(const BriselParams& p);
bool correctionOn(const BriselParams& p);
bool glowOn(const BriselParams& p);
bool vignetteOn(const BriselParams& p);

// The snapshot of the parameters a cell is computed with.
CellState cellStateOf(const BriselParams& p, int32_t includeVersion);
// Manual mode without colours equals only itself; otherwise the three
// floats (NaN never equal) and the mode, and for manual mode the colours.
bool toneParamsEqual(const ToneMaskParams& a, const ToneMaskParams& b);
bool smoothingGroupEqual(const CellState& a, const CellState& b);
bool correctionGroupEqual(const CellState& a, const CellState& b);
// Neutral states (nothing on) are all equal; otherwise group by group.
bool operator==(const CellState& a, const CellState& b);
inline bool operator!=(const CellState& a, const CellState& b) {
  return !(a == b);
}

}  // namespace Tavro::Document::Filters
