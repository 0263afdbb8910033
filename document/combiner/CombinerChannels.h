#pragma once
// ChannelIds and colour models as the combine functions read them from a
// plane's channel mask.

#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"

namespace Tavro::Document::Combiner {

constexpr int kGrey = 1;
constexpr int kRed = 2, kGreen = 3, kBlue = 4;
constexpr int kCyan = 5, kMagenta = 6, kYellow = 7, kBlack = 8;
constexpr int kLabL = 9, kLabA = 10, kLabB = 11;
constexpr int kAlpha = 13;
constexpr int kFirstColourId = 1;
constexpr int kLastColourId = 12;

constexpr Tavro::DataStorage::ChannelSet kColourAndIndex = 0x1FFE;
constexpr Tavro::DataStorage::ChannelSet kLabChromaBits = 1u << kLabA | 1u << kLabB;

// Colour models by the exact set of ChannelIds 1 to 12.
constexpr Tavro::DataStorage::ChannelSet kModelGrey = 0x2;
constexpr Tavro::DataStorage::ChannelSet kModelRgb = 0x1C;
constexpr Tavro::DataStorage::ChannelSet kModelCmyk = 0x1E0;
constexpr Tavro::DataStorage::ChannelSet kModelLab = 0xE00;
constexpr Tavro::DataStorage::ChannelSet kModelIndex = 0x1000;

// Some ink channel and no grey, RGB, Lab or index channel; alpha and the
// extra channels take no part.
inline bool isCmykBackdrop(const Tavro::DataStorage::PixelPlane& plane) {
  constexpr Tavro::DataStorage::ChannelSet kNone = 0x1E1E, kSome = 0x1E0, kModelIds = 0x7FFFFFFE;
  const Tavro::DataStorage::ChannelSet m = plane.channelMask(kModelIds);
  return !(m & kNone) && (m & kSome);
}

}  // namespace Tavro::Document::Combiner
