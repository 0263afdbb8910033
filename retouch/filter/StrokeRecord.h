#pragma once
// One recorded retouching stroke of the filter's stroke history: the tool,
// the option values it was painted with, the area it changed and its own
// coverage mask. Copies share the map and the channel's tiles.

#include "storage/DataChannel.h"
#include "storage/Geometry.h"

#include <QMap>
#include <QVariant>

#include <vector>

namespace Tavro::Document::Filters {

struct StrokeRecord {
  // A dab's centre and radius in layer pixels.
  struct Dab {
    float x = 0.0f, y = 0.0f, r = 0.0f;
  };
  int tool = 0;
  QMap<int, QVariant> options;
  Tavro::Detail::RectT<int> area{0, 0, 0, 0};
  Tavro::DataStorage::DataChannel mask;
  // The dabs in the order they were laid, for a tool whose coverage depends
  // on the image under it (the teeth brush); empty for the others.
  std::vector<Dab> dabs;
};

}  // namespace Tavro::Document::Filters
