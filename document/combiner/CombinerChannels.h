#pragma once
// ChannelIds and colour models as the combine functions read them from a
// plane's channel mask.

#include "storage/ChannelIds.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"

namespace Tavro::Document::Combiner {

namespace DS = Tavro::DataStorage;

constexpr int kGrey = DS::kGreyId;
constexpr int kRed = DS::kRedId, kGreen = DS::kGreenId, kBlue = DS::kBlueId;
constexpr int kCyan = DS::kCyanId, kMagenta = DS::kMagentaId, kYellow = DS::kYellowId, kBlack = DS::kBlackId;
constexpr int kLabL = DS::kLightnessId, kLabA = DS::kLabAId, kLabB = DS::kLabBId;
constexpr int kAlpha = DS::kAlphaId;
constexpr int kFirstColourId = DS::kGreyId;
constexpr int kLastColourId = DS::kIndexId;

constexpr DS::ChannelSet kColourAndIndex = DS::kColourBits;
constexpr DS::ChannelSet kLabChromaBits = DS::channelBit(kLabA) | DS::channelBit(kLabB);

// Colour models by the exact set of ChannelIds 1 to 12.
constexpr DS::ChannelSet kModelGrey = DS::kGreyBits;
constexpr DS::ChannelSet kModelRgb = DS::kRgbBits;
constexpr DS::ChannelSet kModelCmyk = DS::kCmykBits;
constexpr DS::ChannelSet kModelLab = DS::kLabBits;
constexpr DS::ChannelSet kModelIndex = DS::kIndexBits;

// Some ink channel and no grey, RGB, Lab or index channel; alpha and the
// extra channels take no part.
inline bool isCmykBackdrop(const DS::PixelPlane& plane) {
  constexpr DS::ChannelSet kNone = kModelGrey | kModelRgb | kModelLab | kModelIndex;
  const DS::ChannelSet m = plane.channelMask(DS::kPlaneIdBits);
  return !(m & kNone) && (m & kModelCmyk);
}

}  // namespace Tavro::Document::Combiner
