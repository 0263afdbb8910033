#pragma once
// One recorded retouching stroke of the filter's stroke history: the tool,
// the option values it was painted with, the area it changed and its own
// coverage mask. Copies share the map and the channel's tiles.

#include "storage/DataChannel.h"
#include "storage/Geometry.h"

#include <QMap>
#include <QVariant>

namespace Tavro::Document::Filters {

struct StrokeRecord {
  int tool = 0;
  QMap<int, QVariant> options;
  Tavro::Detail::RectT<int> area{0, 0, 0, 0};
  Tavro::DataStorage::DataChannel mask;
};

}  // namespace Tavro::Document::Filters
