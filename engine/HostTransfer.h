#pragma once
// The interactive mode's load from and save to the master: short sequences
// of weighted stages over the channel exchange that report to a progress
// object and stop at its cancel flag. A load may convert the image to a
// requested colour model and channel type and gives a reduced preview of a
// large image; a save brings the image back to the host's format, profile
// and size. Conversion always comes before any change of size.

#include "core/ProgressData.h"
#include "storage/PixelPlane.h"

#include <QList>

namespace Tavro {

struct HostTransferOptions {
  // The largest image, in units of 2^20 pixels, loaded without reduction;
  // 0 or less: no limit.
  double maxMegapixels = 0.0;
  // Colour model (1 grey, 2 RGB, 3 CMYK, 4 Lab, 5 indexed) a loaded image is
  // converted to; 0 keeps its model.
  int colorModel = 0;
  // Channel type (-1, -2, -3) a loaded image is converted to; 0 keeps it.
  int channelType = 0;
  // Models and types kept even when a conversion is asked for.
  QList<int> acceptedModels;
  QList<int> acceptedTypes;
};

// full receives the host's whole image with alpha (opaque when the host has
// none), its samples that are not finite given stand-ins from their
// neighbours (noted for the master), converted as the options ask; preview
// the same image, or its copy reduced to maxMegapixels. False when the link
// fails, the rescale fails or the progress object is cancelled.
bool hostLoad(DataStorage::PixelPlane& full, DataStorage::PixelPlane& preview, const HostTransferOptions& options,
              DataStorage::ProgressData* progress);

// The pixels the load found samples that are not finite in go back as they
// came with every save of the run; a new request forgets them.
void forgetLoadedSamples();

// Sends plane to the master in the host's format and profile (converted when
// they differ, by profile identity) and at the host's size (rescaled when it
// differs). The options only decide whether to convert, never to what.
bool hostSave(const DataStorage::PixelPlane& plane, const HostTransferOptions& options,
              DataStorage::ProgressData* progress);

// The colour model of a set of ChannelIds, from its colour part (ids 1 to
// 12): {1} grey, {2, 3, 4} RGB, {5..8} CMYK, {9, 10, 11} Lab, {12} indexed;
// anything else 0.
int colorModelOfChannels(DataStorage::ChannelSet mask);

// The size a w x h image is reduced to for a limit of maxMegapixels (units
// of 2^20 pixels): scaled by the square root of limit / size, in single
// precision, each side rounded half away from zero. The size itself when
// no reduction applies.
QSize reducedSize(int width, int height, double maxMegapixels);

}  // namespace Tavro
