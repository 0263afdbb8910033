#pragma once
// The plane that the rendered layer kinds (shapes, text, text on a path)
// keep their content in: its alpha for the bounds, a fresh plane of another
// size or in the document's format, the colour conversion of the painted
// scratch image, and the clearing of what a render left.

#include "document/layers/Layer.h"
#include "storage/CMMInterface.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <vector>

namespace Tavro::Document {
class DocumentData;
}

namespace Tavro::Document::Detail {

// Plane channels made when a plane has none yet: RGB and alpha, 8-bit.
constexpr uint32_t kDefaultPlaneChannels = 0x201C;
// A plane keeps its size while the content covers more than 1 / 1.6 of it.
constexpr double kKeepPlaneRatio = 1.6;

// The alpha channel (ChannelId 13) the bounds come from; null when the plane
// has no area or no alpha.
const Tavro::DataStorage::DataChannel* boundsChannel(const Tavro::DataStorage::PixelPlane& plane);
// An empty plane of w x h with the channels, type and profile of plane (RGB
// and alpha, 8-bit, when it has none).
Tavro::DataStorage::PixelPlane emptyLike(const Tavro::DataStorage::PixelPlane& plane, int w, int h);
// The size for content of fw x fh: the plane's own while the content still
// fills enough of it, then both sides up to the tile grid.
QSize keptPlaneSize(const Tavro::DataStorage::PixelPlane& plane, int fw, int fh);
// The conversion from the painted scratch image into the plane's channels
// of ids (null when the plane needs none).
Tavro::CMM::cProcessing::ptr_t scratchConversion(const Tavro::DataStorage::PixelPlane& plane, uint32_t ids);
// True when the plane has the document's channels (1 to 16), type and
// profile.
bool suitsDocument(const Tavro::DataStorage::PixelPlane& plane, const DocumentData& document);
// A plane of the same size in the document's format; with copy the old
// content is carried over.
Tavro::DataStorage::PixelPlane documentPlane(const Tavro::DataStorage::PixelPlane& plane, const DocumentData& document,
                                             bool copy);
// The alpha of every part of clearList that no drawn rectangle covers is
// cleared; changed (when given) gets the drawn rectangles and what was
// cleared.
void clearUndrawn(Tavro::DataStorage::PixelPlane& plane, const std::vector<Layer::Rect>& clearList,
                  const std::vector<Layer::Rect>& drawn, Tavro::Detail::Region* changed);
// Nothing left to show: the alpha of the whole plane cleared; changed
// (when given) gets the plane's area, empty without a plane.
void clearWhole(Tavro::DataStorage::PixelPlane& plane, Tavro::Detail::Region* changed);
// The layout device's resolution for a number of dots per inch.
int dotsPerMetre(double dpi);
// Halves away from zero.
int roundHalfAway(double v);

}  // namespace Tavro::Document::Detail
