/*
 * Helpers that size, convert and clean the plane behind rendered content. A render can pick a size
 * with keptPlaneSize, make the plane with emptyLike or documentPlane, and afterwards wipe
 * leftovers with clearUndrawn, or with clearWhole when nothing was drawn. They hold no state
 * between calls, and clearing touches the alpha through clearAlpha.
 */
#include "document/layers/RenderedPlane.h"

#include "document/DocumentData.h"
#include "document/layers/LayerRects.h"
#include "storage/ColorManagedCopy.h"
#include "storage/TileGrid.h"

#include <cmath>

namespace Tavro::Document::Detail {

namespace DS = Tavro::DataStorage;
using Rect = Layer::Rect;

namespace {
constexpr double kCentimetresPerInch = 2.54;
constexpr double kCentimetresPerMetre = 100.0;

}  // namespace

int roundHalfAway(double v) {
  return int(v < 0.0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

const DS::DataChannel* boundsChannel(const DS::PixelPlane& plane) {
  if (plane.width() < 1 || plane.height() < 1 || !plane.hasChannel(DS::kAlphaId)) return nullptr;
  return plane.channel(DS::kAlphaId);
}

DS::PixelPlane emptyLike(const DS::PixelPlane& plane, int w, int h) {
  uint32_t ids = plane.channelMask(DS::kPlaneIdBits);
  int type = plane.channelType(0);
  if (!ids) {
    ids = kDefaultPlaneChannels;
    type = DS::kTypeU8;
  }
  if (!DS::isNumericType(type)) type = DS::kTypeU8;
  return DS::PixelPlane(ids, type, w, h, plane.profile());
}

QSize keptPlaneSize(const DS::PixelPlane& plane, int fw, int fh) {
  const int pw = plane.width(), ph = plane.height();
  int w = fw, h = fh;
  // Avoids a new size for each small shrink. For a 400 x 400 plane, content of 320 x 320 gives
  // 160000 / 102400 = 1.56 and keeps the size; 300 x 300 gives 1.78 and shrinks it. Both sides
  // must be smaller than the plane's, so growth on either side takes the content's size.
  if (pw > 0 && ph > 0 && fw < pw && fh < ph && (double(pw) * ph) / (double(fw) * fh) < kKeepPlaneRatio) {
    w = pw;
    h = ph;
  }
  return QSize(DS::TileGrid::roundUp(w), DS::TileGrid::roundUp(h));
}

CMM::cProcessing::ptr_t scratchConversion(const DS::PixelPlane& plane, uint32_t ids) {
  CMM::cProcessing::ptr_t conversion;
  CMM::ProfilePtr srcProfile;
  CMM::ProfilePtr dstProfile = plane.profile();
  DS::convertPixels(conversion, DS::PixelFormat::qimageFormat(), srcProfile, plane.pixelFormat(ids), dstProfile, -1, -1,
                    -1);
  return conversion;
}

bool suitsDocument(const DS::PixelPlane& plane, const DocumentData& document) {
  return plane.channelType(0) == document.ChannelType() &&
         plane.channelMask(DS::kIdBits) == (document.Channels() & DS::kIdBits) && plane.profile() == document.Profile();
}

DS::PixelPlane documentPlane(const DS::PixelPlane& plane, const DocumentData& document, bool copy) {
  DS::PixelPlane fresh(document.Channels() & DS::kIdBits, document.ChannelType(), plane.width(), plane.height(),
                       document.Profile());
  if (copy && plane.width() > 0 && plane.height() > 0)
    DS::copy(fresh, plane, Rect(0, 0, plane.width(), plane.height()), Layer::Point());
  return fresh;
}

void clearUndrawn(DS::PixelPlane& plane, const std::vector<Rect>& clearList, const std::vector<Rect>& drawn,
                  Tavro::Detail::Region* changed) {
  const Rect planeRect(0, 0, plane.width(), plane.height());
  Tavro::Detail::Region result;
  for (const Rect& r : drawn) result.add(r);
  for (const Rect& r : clearList) {
    // Starts with the part inside the plane and cuts each drawn rectangle out of all pieces left
    // so far. Clearing (0, 0, 100, 50) with (0, 0, 60, 50) drawn leaves (60, 0, 100, 50).
    std::vector<Rect> rest{intersect(r, planeRect)};
    for (const Rect& d : drawn) {
      std::vector<Rect> next;
      for (const Rect& piece : rest) subtract(piece, d, next);
      rest.swap(next);
    }
    for (const Rect& piece : rest) {
      if (!hasArea(piece)) continue;
      clearAlpha(plane, piece);
      result.add(piece);
    }
  }
  if (changed) changed->swap(result);
}

void clearWhole(DS::PixelPlane& plane, Tavro::Detail::Region* changed) {
  if (plane.width() > 0 && plane.height() > 0) {
    const Rect all(0, 0, plane.width(), plane.height());
    clearAlpha(plane, all);
    if (changed) *changed = all;
  } else if (changed) {
    changed->clear();
  }
}

int dotsPerMetre(double dpi) {
  // Inches to metres: 72 dpi is 72 * 100 / 2.54 = 2834.6, rounded to 2835.
  return roundHalfAway(dpi * kCentimetresPerMetre / kCentimetresPerInch);
}

}  // namespace Tavro::Document::Detail
