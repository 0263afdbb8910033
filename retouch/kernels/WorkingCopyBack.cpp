#include "retouch/kernels/WorkingCopyBack.h"

#include "cmm/Cmyk8Processing.h"
#include "cmm/RgbFloatCmyk8Processing.h"
#include "core/JobsPool.h"
#include "storage/ChannelTraits.h"
#include "storage/ColorManagedCopy.h"
#include "storage/PixelPacking.h"
#include "storage/PlaneCopy.h"
#include "storage/TileGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace Tavro::Document::Filters {

using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::kNonColourBits;
using DataStorage::kPlaneIdBits;
using DataStorage::PixelPlane;

namespace {

using DataStorage::Detail::kTileSize;
// Channels the colour-managed copy moves as they are (alpha and extras).
constexpr int kMaxColours = 4;

// The ChannelIds of a mask in ascending order.
std::vector<int> idsOf(ChannelSet mask) {
  std::vector<int> ids;
  for (int id = 1; id < DataStorage::kPlaneIdEnd; ++id)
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
  Point at(const Rect& piece) const {
    return Point(DataStorage::TileGrid::inTile(piece.left), DataStorage::TileGrid::inTile(piece.top));
  }
};

// Colour-managed copy of one tile piece, as the whole-plane copy does it:
// colour through the conversion, alpha and extras as they are.
void convertPiece(PixelPlane& dst, const PixelPlane& src, CMM::cProcessing& conversion, const Rect& piece,
                  const Point& to) {
  DataStorage::Detail::copyConverted(dst, src, conversion, piece, to);
  const ChannelSet extras = src.channelMask(kNonColourBits) & dst.channelMask(kNonColourBits);
  if (extras) DataStorage::copy(dst, src, extras, piece, to);
}

// The colour channels of one tile as the way back writes them: a changed
// pixel takes its original samples moved by what the stages moved its
// separation (the separation of the new working colour less that of the
// old one, both through the one conversion), so the split between the inks
// stays the original's instead of becoming the working profile's; inks stay
// within 0..100 % and the total within the limit (or the original's own
// total, where that was above it).
class InkCursors {
public:
  void add(DataChannel& dst, uint32_t tile, const DataChannel& now, const DataChannel& then, const DataChannel* from) {
    if (m_count == kMaxColours) return;
    Channel& c = m_channels[m_count++];
    c.dst = DataChannel::TileReadWrite(&dst, tile);
    c.now = DataChannel::TileReadOnly(&now, 0u);
    c.then = DataChannel::TileReadOnly(&then, 0u);
    if (from) c.from = DataChannel::TileReadOnly(from, tile);
    c.own = from == nullptr;
    m_type = dst.type();
    m_size = dst.elementSize();
  }

  // Pixel i changed; limit is the total-ink limit in samples, 0 for none.
  void follow(size_t i, double limit) {
    const double full = fullScale(m_type);
    double was[kMaxColours], v[kMaxColours];
    double wasTotal = 0, total = 0;
    for (int k = 0; k < m_count; ++k) {
      const Channel& c = m_channels[k];
      was[k] = load(c.own ? static_cast<const uint8_t*>(c.dst.data()) : c.from.as<uint8_t>(), i);
      v[k] = was[k] + (load(c.now.as<uint8_t>(), i) - load(c.then.as<uint8_t>(), i));
      // Float Lab has no fixed range to keep within.
      if (!(m_lab && m_type == DataStorage::kTypeF32)) v[k] = std::clamp(v[k], 0.0, full);
      wasTotal += was[k];
      total += v[k];
    }
    const double cap = std::max(limit, wasTotal);
    if (limit > 0 && total > cap) {
      // The inks added are cut back together, so the change keeps its way.
      const double share = (cap - wasTotal) / (total - wasTotal);
      for (int k = 0; k < m_count; ++k) v[k] = was[k] + share * (v[k] - was[k]);
    }
    for (int k = 0; k < m_count; ++k) store(static_cast<uint8_t*>(m_channels[k].dst.data()), i, v[k]);
  }

  // Pixel i did not change: the original's samples.
  void keep(size_t i) {
    for (int k = 0; k < m_count; ++k) {
      const Channel& c = m_channels[k];
      if (c.own) continue;
      std::memcpy(static_cast<uint8_t*>(c.dst.data()) + i * m_size, c.from.as<uint8_t>() + i * m_size, m_size);
    }
  }

  void setLab(bool lab) { m_lab = lab; }

private:
  struct Channel {
    DataChannel::TileReadWrite dst;
    DataChannel::TileReadOnly now, then, from;
    bool own = false;
  };

  static double fullScale(int type) {
    using DataStorage::ChannelTraits;
    if (type == DataStorage::kTypeU8) return ChannelTraits<DataStorage::kTypeU8>::kFull;
    if (type == DataStorage::kTypeU16) return ChannelTraits<DataStorage::kTypeU16>::kFull;
    return 1.0;
  }
  double load(const uint8_t* p, size_t i) const {
    p += i * m_size;
    if (m_type == DataStorage::kTypeU8) return *p;
    if (m_type == DataStorage::kTypeU16) return DataStorage::loadElement<uint16_t>(p);
    return DataStorage::loadElement<float>(p);
  }
  void store(uint8_t* p, size_t i, double v) const {
    p += i * m_size;
    if (m_type == DataStorage::kTypeU8)
      *p = uint8_t(std::lround(v));
    else if (m_type == DataStorage::kTypeU16)
      DataStorage::storeElement<uint16_t>(p, uint16_t(std::lround(v)));
    else
      DataStorage::storeElement<float>(p, float(v));
  }

  Channel m_channels[kMaxColours];
  int m_count = 0;
  int m_type = DataStorage::kTypeU8;
  size_t m_size = 1;
  bool m_lab = false;
};

// The total ink of the separation of the darkest working colour: what the
// conversion back lays down at most.
double inkLimitOf(const PixelPlane& working, const PixelPlane& image, CMM::cProcessing& back) {
  const PixelPlane dark(working.pixelFormat(), 1, 1, working.profile());
  PixelPlane inks(image.pixelFormat(), 1, 1, image.profile());
  DataStorage::Detail::copyConverted(inks, dark, back, Rect(0, 0, 1, 1), Point(0, 0));
  double total = 0;
  for (int id : idsOf(image.channelMask(kColourChannels))) {
    const DataChannel::TileReadOnly c(inks.channel(id), 0u);
    const int type = inks.channel(id)->type();
    if (type == DataStorage::kTypeU8)
      total += *c.as<uint8_t>();
    else if (type == DataStorage::kTypeU16)
      total += DataStorage::loadElement<uint16_t>(c.data());
    else
      total += DataStorage::loadElement<float>(c.data());
  }
  return total;
}

// The way back for an 8-bit CMYK image whose working plane is float RGB and
// whose conversions both ways have fast converters: the same bytes as the
// general way back, in one pass over each tile with no scratch planes. Each
// row's way in is made beside the working values it is compared with, only
// the moved pixels go back through the conversion (gathered into rows), and
// the inks of each changed pixel follow its change as InkCursors::follow
// has them, in integers where no cut to the ink limit is needed.
class InkTilesBack {
  static constexpr int kInkCount = 4, kRgbCount = 3;
  static constexpr int kInkIds[kInkCount] = {DataStorage::kCyanId, DataStorage::kMagentaId, DataStorage::kYellowId,
                                             DataStorage::kBlackId};
  static constexpr int kRgbIds[kRgbCount] = {DataStorage::kRedId, DataStorage::kGreenId, DataStorage::kBlueId};
  static constexpr double kScale = DataStorage::ChannelTraits<DataStorage::kTypeU8>::kFull;
  static constexpr int kFull8 = int(DataStorage::ChannelTraits<DataStorage::kTypeU8>::kFull);

public:
  // Null unless the planes and the conversions are of that kind.
  static std::unique_ptr<InkTilesBack> make(PixelPlane& image, const PixelPlane& working, const PixelPlane* reference,
                                            const PixelPlane& original, CMM::cProcessing& back, CMM::cProcessing* forth,
                                            double inkLimit) {
    using namespace DataStorage;
    const auto* toInks = dynamic_cast<const cRgbFloatCmyk8Processing*>(&back);
    const auto* fromInks = forth ? dynamic_cast<const cCmyk8Processing*>(forth) : nullptr;
    if (!toInks || (!reference && !(fromInks && fromInks->toFloat()))) return nullptr;
    if (image.channelMask(kPlaneIdBits) != kCmykBits || working.channelMask(kPlaneIdBits) != kRgbBits ||
        (original.channelMask(kPlaneIdBits) & kCmykBits) != kCmykBits)
      return nullptr;
    for (int k = 0; k < kInkCount; ++k)
      if (image.channel(kInkIds[k])->type() != kTypeU8 || original.channel(kInkIds[k])->type() != kTypeU8)
        return nullptr;
    for (int k = 0; k < kRgbCount; ++k) {
      if (working.channel(kRgbIds[k])->type() != kTypeF32) return nullptr;
      if (reference && (!reference->channel(kRgbIds[k]) || reference->channel(kRgbIds[k])->type() != kTypeF32))
        return nullptr;
    }
    return std::unique_ptr<InkTilesBack>(
        new InkTilesBack(image, working, reference, original, *toInks, fromInks, inkLimit));
  }

  // One tile's piece of the area; scratch is the calling job's own.
  struct Scratch {
    std::vector<float> now[kRgbCount], then[kRgbCount], row[kRgbCount];
    std::vector<int> at;
    std::vector<uint8_t> nowInks, thenInks;
    Scratch() {
      const size_t n = size_t(DataStorage::Detail::kTileElements);
      for (int k = 0; k < kRgbCount; ++k) now[k].resize(n), then[k].resize(n), row[k].resize(size_t(kTileSize));
      at.resize(n);
      nowInks.resize(n * kInkCount), thenInks.resize(n * kInkCount);
    }
  };

  void tile(uint32_t tileNo, const Rect& piece, Scratch& s) const {
    const bool inPlace = &m_image == &m_original;
    int count = 0;
    {
      DataChannel::TileReadOnly w[kRgbCount], r[kRgbCount], ink[kInkCount];
      bool same = m_reference != nullptr;
      for (int k = 0; k < kRgbCount; ++k) {
        const DataChannel* wc = m_working.channel(kRgbIds[k]);
        w[k] = DataChannel::TileReadOnly(wc, tileNo);
        if (m_reference) {
          const DataChannel* rc = m_reference->channel(kRgbIds[k]);
          same = same && wc->tileIdentity(tileNo) == rc->tileIdentity(tileNo);
          r[k] = DataChannel::TileReadOnly(rc, tileNo);
        }
      }
      if (!m_reference)
        for (int k = 0; k < kInkCount; ++k) ink[k] = DataChannel::TileReadOnly(m_original.channel(kInkIds[k]), tileNo);
      const int width = piece.width();
      for (int y = piece.top; !same && y < piece.bottom; ++y) {
        const int i0 = DataStorage::TileGrid::elementInTile(piece.left, y);
        const float* was[kRgbCount];
        if (m_reference) {
          for (int k = 0; k < kRgbCount; ++k) was[k] = r[k].as<float>() + i0;
        } else {
          const uint8_t* const inks[kInkCount] = {ink[0].as<uint8_t>() + i0, ink[1].as<uint8_t>() + i0,
                                                  ink[2].as<uint8_t>() + i0, ink[3].as<uint8_t>() + i0};
          float* const rows[kRgbCount] = {s.row[0].data(), s.row[1].data(), s.row[2].data()};
          m_fromInks->toFloatRows(inks, rows, width);
          for (int k = 0; k < kRgbCount; ++k) was[k] = rows[k];
        }
        const float* now[kRgbCount] = {w[0].as<float>() + i0, w[1].as<float>() + i0, w[2].as<float>() + i0};
        for (int x = 0; x < width; ++x) {
          if (!movedSample(now[0][x], was[0][x]) && !movedSample(now[1][x], was[1][x]) &&
              !movedSample(now[2][x], was[2][x]))
            continue;
          for (int k = 0; k < kRgbCount; ++k) s.now[k][size_t(count)] = now[k][x], s.then[k][size_t(count)] = was[k][x];
          s.at[size_t(count)] = i0 + x;
          ++count;
        }
      }
    }
    if (count == 0) {
      if (!inPlace) DataStorage::copy(m_image, m_original, m_image.channelMask(kPlaneIdBits), piece, piece.topLeft());
      return;
    }
    // The separations of the new working colours and of the old ones.
    m_toInks.convertRows(s.now[0].data(), s.now[1].data(), s.now[2].data(), s.nowInks.data(), count);
    m_toInks.convertRows(s.then[0].data(), s.then[1].data(), s.then[2].data(), s.thenInks.data(), count);

    DataChannel::TileReadWrite d[kInkCount];
    uint8_t* dst[kInkCount];
    for (int k = 0; k < kInkCount; ++k) {
      d[k] = DataChannel::TileReadWrite(m_image.writableChannel(kInkIds[k]), tileNo);
      dst[k] = static_cast<uint8_t*>(d[k].data());
    }
    DataChannel::TileReadOnly from[kInkCount];
    const uint8_t* was[kInkCount] = {dst[0], dst[1], dst[2], dst[3]};
    if (!inPlace) {
      // Every pixel of the piece starts as the original's.
      for (int k = 0; k < kInkCount; ++k) {
        from[k] = DataChannel::TileReadOnly(m_original.channel(kInkIds[k]), tileNo);
        was[k] = from[k].as<uint8_t>();
        for (int y = piece.top; y < piece.bottom; ++y) {
          const int i0 = DataStorage::TileGrid::elementInTile(piece.left, y);
          std::memcpy(dst[k] + i0, was[k] + i0, size_t(piece.width()));
        }
      }
    }
    for (int j = 0; j < count; ++j) {
      const uint8_t* a = &s.nowInks[size_t(j) * kInkCount];
      const uint8_t* b = &s.thenInks[size_t(j) * kInkCount];
      // A change that does not reach the inks' precision leaves the pixel.
      if (std::memcmp(a, b, kInkCount) == 0) continue;
      follow(size_t(s.at[size_t(j)]), a, b, was, dst);
    }
  }

private:
  InkTilesBack(PixelPlane& image, const PixelPlane& working, const PixelPlane* reference, const PixelPlane& original,
               const DataStorage::cRgbFloatCmyk8Processing& toInks, const DataStorage::cCmyk8Processing* fromInks,
               double inkLimit)
      : m_image(image),
        m_working(working),
        m_reference(reference),
        m_original(original),
        m_toInks(toInks),
        m_fromInks(fromInks),
        m_inkLimit(inkLimit) {}

  // moved() of one float sample of an 8-bit image.
  static bool movedSample(float now, float was) {
    if (std::memcmp(&now, &was, sizeof now) == 0) return false;
    return !(std::fabs(double(now) - double(was)) * kScale < 0.5);
  }

  // InkCursors::follow for 8-bit inks: the sums of whole samples are exact
  // in integers; only the cut back to the limit takes its doubles.
  void follow(size_t i, const uint8_t* now, const uint8_t* then, const uint8_t* const was[kInkCount],
              uint8_t* const dst[kInkCount]) const {
    int w[kInkCount], v[kInkCount];
    int wasTotal = 0, total = 0;
    for (int k = 0; k < kInkCount; ++k) {
      w[k] = was[k][i];
      v[k] = std::clamp(w[k] + (int(now[k]) - int(then[k])), 0, kFull8);
      wasTotal += w[k];
      total += v[k];
    }
    const double cap = std::max(m_inkLimit, double(wasTotal));
    if (m_inkLimit > 0 && double(total) > cap) {
      const double share = (cap - double(wasTotal)) / (double(total) - double(wasTotal));
      for (int k = 0; k < kInkCount; ++k)
        dst[k][i] = uint8_t(std::lround(double(w[k]) + share * (double(v[k]) - double(w[k]))));
      return;
    }
    for (int k = 0; k < kInkCount; ++k) dst[k][i] = uint8_t(v[k]);
  }

  PixelPlane& m_image;
  const PixelPlane& m_working;
  const PixelPlane* m_reference;
  const PixelPlane& m_original;
  const DataStorage::cRgbFloatCmyk8Processing& m_toInks;
  const DataStorage::cCmyk8Processing* m_fromInks;
  double m_inkLimit;
};

}  // namespace

void copyBackChanged(PixelPlane& image, const PixelPlane& working, const PixelPlane* reference,
                     const PixelPlane& original, const Rect& rect) {
  const uint32_t colours = image.channelMask(DataStorage::kColourBits);
  CMM::cProcessing::ptr_t back;
  if (colours == DataStorage::kCmykBits || colours == DataStorage::kLabBits)
    back = DataStorage::Detail::makePlaneConversion(working, image);
  const Rect area = rect.intersected(Rect(0, 0, image.width(), image.height()))
                        .intersected(Rect(0, 0, working.width(), working.height()))
                        .intersected(Rect(0, 0, original.width(), original.height()));
  if (!back || area.isEmpty() ||
      (reference && (reference->width() != working.width() || reference->height() != working.height()))) {
    DataStorage::copy(image, working, rect, rect.topLeft());
    return;
  }
  const bool inPlace = &image == &original;

  CMM::cProcessing::ptr_t forth;
  if (!reference) {
    // The way in, made again per tile into scratch (below).
    const PixelPlane probe(working.pixelFormat(), kTileSize, kTileSize, working.profile());
    forth = DataStorage::Detail::makePlaneConversion(original, probe);
    if (!forth) {
      DataStorage::copy(image, working, rect, rect.topLeft());
      return;
    }
  }

  const std::vector<int> compared = idsOf(working.channelMask(kPlaneIdBits));
  const double scale = sampleScale(image.colorChannelType());
  // The image's channels the way back writes: its colour channels, and the
  // alpha and extras the working plane carries. The others stay as they are.
  const std::vector<int> written = idsOf(image.channelMask(DataStorage::kColourBits) |
                                         (image.channelMask(kNonColourBits) & working.channelMask(kNonColourBits)));
  const double inkLimit = colours == kCmykOnly ? inkLimitOf(working, image, *back) : 0.0;
  // A channel the image shares with another plane becomes its own here,
  // before the tiles are written side by side.
  for (int id : idsOf(image.channelMask(kPlaneIdBits))) image.writableChannel(id);

  const int tx0 = area.left / kTileSize, tx1 = (area.right + kTileSize - 1) / kTileSize;
  const int ty0 = area.top / kTileSize, ty1 = (area.bottom + kTileSize - 1) / kTileSize;
  const int across = tx1 - tx0;
  if (const auto inks = InkTilesBack::make(image, working, reference, original, *back, forth.get(), inkLimit)) {
    MT::parallelFor(0, uint32_t(across * (ty1 - ty0)), [&](uint32_t first, uint32_t last) {
      InkTilesBack::Scratch scratch;
      for (uint32_t n = first; n < last; ++n) {
        const int ty = ty0 + int(n) / across, tx = tx0 + int(n) % across;
        const Rect piece = area.intersected(DataStorage::TileGrid::tileRect(tx, ty));
        if (!piece.isEmpty()) inks->tile(uint32_t(ty * working.tilesX() + tx), piece, scratch);
      }
    });
    return;
  }
  // Each tile is its own: its pixels are compared, converted and written
  // from its own samples alone, so the tiles go to the pool in any order
  // and give the bytes a single pass gives.
  MT::parallelFor(0, uint32_t(across * (ty1 - ty0)), [&](uint32_t first, uint32_t last) {
    // Without a reference the way in is made again per tile into `in`.
    TileScratch in{reference ? PixelPlane()
                             : PixelPlane(working.pixelFormat(), kTileSize, kTileSize, working.profile())};
    TileScratch out{PixelPlane(image.pixelFormat(), kTileSize, kTileSize, image.profile())};
    TileScratch was{PixelPlane(image.pixelFormat(), kTileSize, kTileSize, image.profile())};
    std::vector<uint8_t> changed(DataStorage::Detail::kTileElements);
    for (uint32_t n = first; n < last; ++n) {
      const int ty = ty0 + int(n) / across, tx = tx0 + int(n) % across;
      const Rect piece = area.intersected(DataStorage::TileGrid::tileRect(tx, ty));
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
            const size_t i = size_t(DataStorage::TileGrid::elementInTile(x, y));
            if (!changed[i] && moved(*w, wp + i * e, rp + i * e, scale)) {
              changed[i] = 1;
              ++count;
            }
          }
      }

      if (count == 0) {
        if (!inPlace) DataStorage::copy(image, original, image.channelMask(kPlaneIdBits), piece, piece.topLeft());
        continue;
      }
      // Convert the changed values and the values the way in gave aside. A
      // change that does not reach the image's own precision (both convert
      // to the same samples) leaves the pixel as it was, as rounding to the
      // samples of a grey or RGB image does.
      const Point at = out.at(piece);
      convertPiece(out.plane, working, *back, piece, at);
      if (reference)
        convertPiece(was.plane, *reference, *back, piece, at);
      else
        convertPiece(was.plane, in.plane, *back, Rect(at.x, at.y, at.x + piece.width(), at.y + piece.height()), at);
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
            const size_t i = size_t(DataStorage::TileGrid::elementInTile(x, y));
            if (changed[i] == 1 && std::memcmp(op + i * e, rp + i * e, e) != 0) changed[i] = 2;
          }
      }
      // The colour channels take the change of the separation, the others
      // the converted value.
      InkCursors ink;
      ink.setLab(colours == kLabOnly);
      for (int id : written) {
        DataChannel* d = image.writableChannel(id);
        const DataChannel* o = out.plane.channel(id);
        const DataChannel* s = original.channel(id);
        const DataChannel* r = was.plane.channel(id);
        if (!d || !o || !s || !r || s->type() != d->type() || o->type() != d->type() || r->type() != d->type())
          continue;
        if (id < DataStorage::kAlphaId) {
          ink.add(*d, tileNo, *o, *r, inPlace ? nullptr : s);
          continue;
        }
        const DataChannel::TileReadWrite dc(d, tileNo);
        auto* dp = static_cast<uint8_t*>(dc.data());
        const DataChannel::TileReadOnly oc(o, 0u);
        const auto* op = static_cast<const uint8_t*>(oc.data());
        const size_t e = d->elementSize();
        if (inPlace) {
          for (int y = piece.top; y < piece.bottom; ++y)
            for (int x = piece.left; x < piece.right; ++x) {
              const size_t i = size_t(DataStorage::TileGrid::elementInTile(x, y));
              if (changed[i] == 2) std::memcpy(dp + i * e, op + i * e, e);
            }
          continue;
        }
        const DataChannel::TileReadOnly sc(s, tileNo);
        const auto* sp = static_cast<const uint8_t*>(sc.data());
        for (int y = piece.top; y < piece.bottom; ++y)
          for (int x = piece.left; x < piece.right; ++x) {
            const size_t i = size_t(DataStorage::TileGrid::elementInTile(x, y));
            std::memcpy(dp + i * e, (changed[i] == 2 ? op : sp) + i * e, e);
          }
      }
      for (int y = piece.top; y < piece.bottom; ++y)
        for (int x = piece.left; x < piece.right; ++x) {
          const size_t i = size_t(DataStorage::TileGrid::elementInTile(x, y));
          if (changed[i] == 2)
            ink.follow(i, inkLimit);
          else if (!inPlace)
            ink.keep(i);
        }
    }
  });
}

}  // namespace Tavro::Document::Filters
