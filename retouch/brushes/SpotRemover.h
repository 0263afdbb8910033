#pragma once
// One click of the spot remover: picks (or is given) a similar patch near
// the spot and pastes it over the spot by a Poisson solve, in place.

#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <QPoint>

#include <random>

namespace Tavro::Document::Filters {

struct SpotRequest {
  QPoint to;
  QPoint from;  // (0, 0): search for a source and write it back
  int boxSize = 0;
};

// The minimal-standard generator (multiplier 16807, modulus 2^31 - 1).
using SpotRandom = std::minstd_rand0;

// Seeds a generator from the system's random device.
SpotRandom seededSpotRandom();

// False, changing nothing, for an empty plane or a spot outside it.
bool BriselSpot(SpotRequest& request, const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
                Tavro::Detail::Region& changed);
// As above with the caller's generator for the source search.
bool BriselSpot(SpotRequest& request, const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
                Tavro::Detail::Region& changed, SpotRandom& random);

}  // namespace Tavro::Document::Filters
