#include "retouch/WorkingCopyBack.h"

#include "storage/ChannelTraits.h"
#include "storage/ColorManagedCopy.h"
#include "storage/PixelPacking.h"
#include "storage/PlaneCopy.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace Tavro::Document::Filters {

using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;

namespace {

constexpr int kTile = 64;
constexpr ChannelSet kAllIds = 0x7FFFFFFEu;
// Channels the colour-managed copy moves as they are (alpha and extras).
constexpr ChannelSet kExtraIds = 0x7FFFE000u;

// The ChannelIds of a mask in ascending order.
std::vector<int> idsOf(ChannelSet mask) {
  std::vector<int> ids;
  for (int id = 1; id < 31; ++id)
    if (mask & (1u << id)) ids.push_back(id);
  return ids;
}

// The samples per unit of an image's channel type; 0 for float images,
// whose samples hold any working value.
double sampleScale(int type) {
  using DataStorage::ChannelTraits;
  if (type == DataStorage::kTypeU8) return ChannelTraits<DataStorage::kTypeU8>::kFull;
  if (type == DataStorage::kTypeU16) return ChannelTraits<DataStorage::kTypeU16>::kFull;
  return 0.0;
}

// Whether the stages moved a working value far enough for an image of the
// given sample scale to see it. A grey or RGB image of that depth is its own
// working plane, where a move under half a sample step rounds back to the
// sample it started on; a CMYK or Lab pixel whose moves all stay under that
// keeps its bytes the same way. Bit equality alone would count the float
// stages' tiny moves, which a separation then turns into new ink values.
bool moved(const DataChannel& channel, const uint8_t* now, const uint8_t* was, double scale) {
  const size_t e = channel.elementSize();
  if (std::memcmp(now, was, e) == 0) return false;
  if (channel.type() != DataStorage::kTypeF32 || scale == 0.0) return true;
  const float a = DataStorage::loadElement<float>(now), b = DataStorage::loadElement<float>(was);
  // NaN fails the test and counts as moved.
  return !(std::fabs(double(a) - double(b)) * scale < 0.5);
}

// One tile-sized plane that stands for tile t of a whole plane: pixel (x, y)
// of the tile sits at the same in-tile place, so one index serves both.
struct TileScratch {
  PixelPlane plane;
  Point at(const Rect& piece) const { return Point(piece.left & (kTile - 1), piece.top & (kTile - 1)); }
};

// Colour-managed copy of one tile piece, as the whole-plane copy does it:
// colour through the conversion, alpha and extras as they are.
void convertPiece(PixelPlane& dst, const PixelPlane& src, CMM::cProcessing& conversion, const Rect& piece,
                  const Point& to) {
  DataStorage::Detail::copyConverted(dst, src, conversion, piece, to);
  const ChannelSet extras = src.channelMask(kExtraIds) & dst.channelMask(kExtraIds);
  if (extras) DataStorage::copy(dst, src, extras, piece, to);
}

}  // namespace

void copyBackChanged(PixelPlane& image, const PixelPlane& working, const PixelPlane* reference,
                     const PixelPlane& original, const Rect& rect) {
  const uint32_t colours = image.channelMask(kColourChannels);
  CMM::cProcessing::ptr_t back;
  if (colours == kCmykOnly || colours == kLabOnly) back = DataStorage::Detail::makePlaneConversion(working, image);
  const Rect area = rect.intersected(Rect(0, 0, image.width(), image.height()))
                        .intersected(Rect(0, 0, working.width(), working.height()))
                        .intersected(Rect(0, 0, original.width(), original.height()));
  if (!back || area.isEmpty() || (reference && (reference->width() != working.width() ||
                                                reference->height() != working.height()))) {
    DataStorage::copy(image, working, rect, rect.topLeft());
    return;
  }
  const bool inPlace = &image == &original;

  // Without a reference the way in is made again per tile into this scratch.
  TileScratch in{reference ? PixelPlane() : PixelPlane(working.pixelFormat(), kTile, kTile, working.profile())};
  CMM::cProcessing::ptr_t forth;
  if (!reference) {
    forth = DataStorage::Detail::makePlaneConversion(original, in.plane);
    if (!forth) {
      DataStorage::copy(image, working, rect, rect.topLeft());
      return;
    }
  }
  TileScratch out{PixelPlane(image.pixelFormat(), kTile, kTile, image.profile())};
  TileScratch was{PixelPlane(image.pixelFormat(), kTile, kTile, image.profile())};

  const std::vector<int> compared = idsOf(working.channelMask(kAllIds));
  const double scale = sampleScale(image.colorChannelType());
  // The image's channels the way back writes: its colour channels, and the
  // alpha and extras the working plane carries. The others stay as they are.
  const std::vector<int> written = idsOf(image.channelMask(kColourChannels) |
                                         (image.channelMask(kExtraIds) & working.channelMask(kExtraIds)));
  std::vector<uint8_t> changed(size_t(kTile) * kTile);

  const int tx0 = area.left / kTile, tx1 = (area.right + kTile - 1) / kTile;
  const int ty0 = area.top / kTile, ty1 = (area.bottom + kTile - 1) / kTile;
  for (int ty = ty0; ty < ty1; ++ty)
    for (int tx = tx0; tx < tx1; ++tx) {
      const Rect piece = area.intersected(Rect(tx * kTile, ty * kTile, tx * kTile + kTile, ty * kTile + kTile));
      if (piece.isEmpty()) continue;
      const uint32_t tileNo = uint32_t(ty * working.tilesX() + tx);

      // Which pixels the stages changed.
      const PixelPlane* ref = reference;
      uint32_t refTile = tileNo;
      if (!ref) {
        convertPiece(in.plane, original, *forth, piece, in.at(piece));
        ref = &in.plane;
        refTile = 0;
      }
      std::fill(changed.begin(), changed.end(), uint8_t(0));
      int count = 0;
      for (int id : compared) {
        const DataChannel* w = working.channel(id);
        const DataChannel* r = ref->channel(id);
        if (!r || r->type() != w->type()) {
          std::fill(changed.begin(), changed.end(), uint8_t(1));
          count = piece.width() * piece.height();
          break;
        }
        if (reference && w->tileIdentity(tileNo) == r->tileIdentity(tileNo)) continue;
        const DataChannel::TileReadOnly wc(w, tileNo), rc(r, refTile);
        const auto* wp = static_cast<const uint8_t*>(wc.data());
        const auto* rp = static_cast<const uint8_t*>(rc.data());
        const size_t e = w->elementSize();
        for (int y = piece.top; y < piece.bottom; ++y)
          for (int x = piece.left; x < piece.right; ++x) {
            const size_t i = size_t(((y & (kTile - 1)) << 6) + (x & (kTile - 1)));
            if (!changed[i] && moved(*w, wp + i * e, rp + i * e, scale)) {
              changed[i] = 1;
              ++count;
            }
          }
      }

      if (count == 0) {
        if (!inPlace) DataStorage::copy(image, original, image.channelMask(kAllIds), piece, piece.topLeft());
        continue;
      }
      // Convert the changed values and the values the way in gave aside. A
      // change that does not reach the image's own precision (both convert
      // to the same samples) leaves the pixel as it was, as rounding to the
      // samples of a grey or RGB image does.
      const Point at = out.at(piece);
      convertPiece(out.plane, working, *back, piece, at);
      if (reference) convertPiece(was.plane, *reference, *back, piece, at);
      else convertPiece(was.plane, in.plane, *back, Rect(at.x, at.y, at.x + piece.width(), at.y + piece.height()), at);
      for (int id : written) {
        const DataChannel* o = out.plane.channel(id);
        const DataChannel* r = was.plane.channel(id);
        if (!o || !r) continue;
        const DataChannel::TileReadOnly oc(o, 0u), rc(r, 0u);
        const auto* op = static_cast<const uint8_t*>(oc.data());
        const auto* rp = static_cast<const uint8_t*>(rc.data());
        const size_t e = o->elementSize();
        for (int y = piece.top; y < piece.bottom; ++y)
          for (int x = piece.left; x < piece.right; ++x) {
            const size_t i = size_t(((y & (kTile - 1)) << 6) + (x & (kTile - 1)));
            if (changed[i] == 1 && std::memcmp(op + i * e, rp + i * e, e) != 0) changed[i] = 2;
          }
      }
      for (int id : written) {
        DataChannel* d = image.writableChannel(id);
        const DataChannel* o = out.plane.channel(id);
        const DataChannel* s = original.channel(id);
        if (!d || !o || !s || s->type() != d->type() || o->type() != d->type()) continue;
        const DataChannel::TileReadWrite dc(d, tileNo);
        auto* dp = static_cast<uint8_t*>(dc.data());
        const DataChannel::TileReadOnly oc(o, 0u);
        const auto* op = static_cast<const uint8_t*>(oc.data());
        const size_t e = d->elementSize();
        if (inPlace) {
          for (int y = piece.top; y < piece.bottom; ++y)
            for (int x = piece.left; x < piece.right; ++x) {
              const size_t i = size_t(((y & (kTile - 1)) << 6) + (x & (kTile - 1)));
              if (changed[i] == 2) std::memcpy(dp + i * e, op + i * e, e);
            }
          continue;
        }
        const DataChannel::TileReadOnly sc(s, tileNo);
        const auto* sp = static_cast<const uint8_t*>(sc.data());
        for (int y = piece.top; y < piece.bottom; ++y)
          for (int x = piece.left; x < piece.right; ++x) {
            const size_t i = size_t(((y & (kTile - 1)) << 6) + (x & (kTile - 1)));
            std::memcpy(dp + i * e, (changed[i] == 2 ? op : sp) + i * e, e);
          }
      }
    }
}

}  // namespace Tavro::Document::Filters
