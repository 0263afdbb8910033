#pragma once
// The image's channels between the master and the engine. During a run the
// engine fetches channels from the master and sends the result back, one
// channel and one band of rows at a time, with S2M_GetChannel and
// S2M_PutChannel requests over the link; the pixels travel as data streams.
//
// Everything here reads the current request's header (hostHeader) and talks
// through currentBroker; only one thread uses the link at a time.

#include "storage/DataChannel.h"
#include "storage/Geometry.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"

#include <QString>

#include <cstdint>

namespace Tavro {

// The payload of S2M_GetChannel and S2M_PutChannel: the band in host image
// coordinates (right and bottom exclusive) and the host channel code; the
// last three bytes are never set.
struct HostChannelRequest {
  uint32_t left;
  uint32_t top;
  uint32_t right;
  uint32_t bottom;
  uint8_t channel;
  uint8_t unset[3];
};
static_assert(sizeof(HostChannelRequest) == 20);

// The master's code of an engine ChannelId: grey 10; red, green, blue 4, 5,
// 6; cyan, magenta, yellow, black 11 to 14; L, a, b 7, 8, 9; alpha 1; the
// extra channels 14 and 15 as 2 and 3. Any other id logs
// "channel_ds2tvb() - unknown channel: %d" and gives 0.
uint8_t channel_ds2tvb(int channelId);

// The engine's colour model of a host colour mode (1 RGB, 2 Lab, 3 grey,
// 4 CMYK give 2, 4, 1, 3); 0 for any other mode.
int colorModelFromHostMode(int hostMode);
// The ChannelIds of a colour model, with alpha (13) when asked; the indexed
// model never has alpha, model 0 has nothing.
DataStorage::ChannelSet channelSetOfModel(int model, bool withAlpha);
// The channel type of a host sample size (1, 2, 4 bytes give -1, -2, -3);
// 0 for any other size.
int channelTypeFromHostBytes(int bytesPerChannel);

// Rows per band for a band width and a sample size: as many rows as one
// message's payload holds, at least 64, rounded up to a multiple of 64 (the
// tile height), never more than the rectangle's height.
int hostStripHeight(int width, int bytesPerChannel, int rectHeight);

// (0, 0, width, height) of the current request's image.
Tavro::Detail::RectT<int> hostImageRect();
// The request's file name as UTF-8; empty when it has none.
QString documentFileName();
// The host's pixel format: the channels of its colour model in ascending
// ChannelId order, with alpha when withAlpha is true or the host has alpha,
// all of the host's channel type.
DataStorage::PixelFormat dsChannelType(bool withAlpha);

// Fetches rect (clipped to the image) of one channel into target, which
// ends with the clipped size and keeps its channel type (samples of another
// type are converted). Alpha (13, 14) from a host without alpha is made
// opaque without asking the master. False for an empty rectangle, an
// unknown sample size or a link failure (target then unchanged).
bool getChannel(DataStorage::DataChannel& target, int channelId, Tavro::Detail::RectT<int> rect);
// Sends rect (clipped to the image and to source's size) of one channel;
// source holds the rectangle's top-left at its (0, 0). Alpha is not sent
// (and the call succeeds) while the host keeps its alpha locked.
bool putChannel(const DataStorage::DataChannel& source, int channelId, Tavro::Detail::RectT<int> rect);

// Replaces plane by the host's image over rect (clipped): the host format
// (with alpha when withAlpha), the document profile.
bool getFromHost(DataStorage::PixelPlane& plane, Tavro::Detail::RectT<int> rect, bool withAlpha);
// Sends every channel of plane (ChannelIds 1 to 30, ascending) over rect.
bool putToHost(const DataStorage::PixelPlane& plane, Tavro::Detail::RectT<int> rect);

}  // namespace Tavro
