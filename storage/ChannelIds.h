#pragma once
// The ChannelIds of a plane and the channel sets over them: bit n of a
// ChannelSet stands for ChannelId n.

#include <cstdint>

namespace Tavro::DataStorage {

using ChannelSet = uint32_t;

constexpr int kGreyId = 1;
constexpr int kRedId = 2, kGreenId = 3, kBlueId = 4;
constexpr int kCyanId = 5, kMagentaId = 6, kYellowId = 7, kBlackId = 8;
constexpr int kLightnessId = 9, kLabAId = 10, kLabBId = 11;
constexpr int kIndexId = 12;  // needs a palette, 8-bit only
// The colour and index channels run from 1 to this id.
constexpr int kMaxColourId = kIndexId;
constexpr int kAlphaId = 13;
constexpr int kFirstExtraId = 14, kLastExtraId = 16;
// A plane holds channels under ChannelIds 1 to kLastPlaneId: the image's and,
// beyond them, the stages' own; 0 names no channel. kPlaneIdEnd is one past
// the last, the end of a walk over the ids and the size of a table by id.
constexpr int kLastPlaneId = 30;
constexpr int kPlaneIdEnd = kLastPlaneId + 1;

constexpr ChannelSet channelBit(int id) {
  return ChannelSet(1) << id;
}

// The colour and index channels, ChannelIds 1 to 12: they share one dirty
// region and make up a colour model.
constexpr ChannelSet kColourBits = 0x1FFE;
constexpr ChannelSet kAlphaBit = channelBit(kAlphaId);
// The extra channels, ChannelIds 14 to 16, and they with alpha: a region
// each.
constexpr ChannelSet kExtraBits = 0x1C000;
constexpr ChannelSet kAlphaExtraBits = kAlphaBit | kExtraBits;
// Every ChannelId an image holds, 1 to 16.
constexpr ChannelSet kIdBits = kColourBits | kAlphaExtraBits;
// Every id a plane may hold a channel under, 1 to 30: the image's and the
// stages' own planes beyond them.
constexpr ChannelSet kPlaneIdBits = 0x7FFFFFFE;
static_assert(kPlaneIdBits == ((channelBit(kPlaneIdEnd) - 1) & ~channelBit(0)));
// Of those, every one that is not a colour channel: alpha, 13 to 30.
constexpr ChannelSet kNonColourBits = kPlaneIdBits & ~kColourBits;

// The colour channels of each colour model.
constexpr ChannelSet kGreyBits = channelBit(kGreyId);
constexpr ChannelSet kRgbBits = channelBit(kRedId) | channelBit(kGreenId) | channelBit(kBlueId);
constexpr ChannelSet kCmykBits = channelBit(kCyanId) | channelBit(kMagentaId) | channelBit(kYellowId) |
                                 channelBit(kBlackId);
constexpr ChannelSet kLabBits = channelBit(kLightnessId) | channelBit(kLabAId) | channelBit(kLabBId);
constexpr ChannelSet kIndexBits = channelBit(kIndexId);
static_assert(kColourBits == (kGreyBits | kRgbBits | kCmykBits | kLabBits | kIndexBits));

// The colour channels of a colour model (1 grey, 2 RGB, 3 CMYK, 4 Lab, 5
// indexed); none for any other number.
constexpr ChannelSet colourBitsOfModel(int model) {
  switch (model) {
  case 1: return kGreyBits;
  case 2: return kRgbBits;
  case 3: return kCmykBits;
  case 4: return kLabBits;
  case 5: return kIndexBits;
  default: return 0;
  }
}

// The colour model a set's colour channels make up exactly: 1 grey, 2 RGB,
// 3 CMYK, 4 Lab, 5 indexed; 0 for any other colour part or none.
constexpr int colourModelOf(ChannelSet ids) {
  switch (ids & kColourBits) {
  case kGreyBits: return 1;
  case kRgbBits: return 2;
  case kCmykBits: return 3;
  case kLabBits: return 4;
  case kIndexBits: return 5;
  default: return 0;
  }
}

// The colour model whose channels hold all of a set's colour channels, for
// a set that may name only some of them (red alone is RGB): RGB, Lab or
// CMYK, in this order, or grey or indexed for that channel alone; 0 for no
// colour channel or channels of two models.
constexpr int colourModelHolding(ChannelSet ids) {
  const ChannelSet c = ids & kColourBits;
  if (c == 0) return 0;
  if ((c & ~kRgbBits) == 0) return 2;
  if ((c & ~kLabBits) == 0) return 4;
  if ((c & ~kCmykBits) == 0) return 3;
  if (c == kGreyBits) return 1;
  if (c == kIndexBits) return 5;
  return 0;
}

}  // namespace Tavro::DataStorage
