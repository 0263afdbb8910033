#pragma once
// The caller's named working planes, kept between combines so that the
// component modes allocate their float result plane once per size.

#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"

#include <QSize>
#include <QString>

#include <map>

namespace Tavro::Document {

// Not locked: one cache serves one combine at a time.
using WorkingPlaneCache = std::map<QString, Tavro::DataStorage::PixelPlane::ptr_t>;

// The plane named tag + "_8bit" / "_16bit" / "_Float" for types -1 / -2 / -3
// (no suffix for another type), created with every channel of mask when
// absent. exactSize resizes it to size when it differs (content dropped);
// otherwise it only grows. Missing channels of mask are added; channels
// already there keep their content. Owned by the cache, never null.
Tavro::DataStorage::PixelPlane* WorkingPlane(WorkingPlaneCache& cache, const QString& tag, int channelType,
                                             const QSize& size, Tavro::DataStorage::ChannelSet mask, bool exactSize);

}  // namespace Tavro::Document
