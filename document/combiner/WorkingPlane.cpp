/*
 * Finds or creates a named scratch plane in the caller's cache, then brings its size and channels
 * up to the request. The type suffix is part of the key, so one tag used at 8 bits and in float
 * yields two separate planes.
 */
#include "document/combiner/WorkingPlane.h"

#include <algorithm>

namespace Tavro::Document {

using Tavro::DataStorage::PixelPlane;

namespace {

QString suffixOf(int channelType) {
  switch (channelType) {
  case DataStorage::kTypeU8: return QStringLiteral("_8bit");
  case DataStorage::kTypeU16: return QStringLiteral("_16bit");
  case DataStorage::kTypeF32: return QStringLiteral("_Float");
  default: return QString();
  }
}

}  // namespace

PixelPlane* WorkingPlane(WorkingPlaneCache& cache, const QString& tag, int channelType, const QSize& size,
                         Tavro::DataStorage::ChannelSet mask, bool exactSize) {
  const QString name = tag + suffixOf(channelType);
  PixelPlane::ptr_t& slot = cache[name];
  if (!slot) {
    slot = PixelPlane::ptr_t(new PixelPlane(mask, channelType, size.width(), size.height()));
  } else if (exactSize) {
    if (slot->width() != size.width() || slot->height() != size.height())
      slot->resize(size.width(), size.height(), false);
  } else if (size.width() > slot->width() || size.height() > slot->height()) {
    // Each side grows on its own: a 100x50 plane asked for 80x60 becomes 100x60, so callers may
    // get a plane larger than size.
    slot->resize(std::max(size.width(), slot->width()), std::max(size.height(), slot->height()), false);
  }
  // A reused plane may have been created for a smaller mask.
  for (int id = 0; id < Tavro::DataStorage::kPlaneIdEnd; ++id)
    if ((mask >> id & 1u) && !slot->hasChannel(id)) slot->setChannelType(id, channelType);
  return slot.get();
}

}  // namespace Tavro::Document
