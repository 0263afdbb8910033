/*
 * Keeps an image at several scales, with one current level from which the others are derived.
 * Writes reach the current level through writableChannel(), and invalidate() carries the stale
 * area outward from level to level. Reads go through channel(), where update() resamples just the
 * tiles asked for, after bringing the next level towards the current one up to date. Planes and
 * pyramids of matching geometry are taken over by sharing channel objects, which are cloned before
 * a write while someone else holds them. Changes gather in m_changed, in level 0 coordinates,
 * until a signal announces them.
 */
#include "storage/DataPyramid.h"

#include "storage/ChannelCopy.h"
#include "storage/ConvertMemory.h"
#include "storage/FillKernels.h"
#include "storage/PixelPlane.h"
#include "storage/RectList.h"
#include "storage/Reduction.h"
#include "storage/TileGrid.h"

#include <QtGlobal>
#include <algorithm>
#include <cstring>
#include <functional>
#include <thread>

namespace Tavro::DataStorage {

namespace {

using Rect = DataPyramid::Rect;
using Point = DataPyramid::Point;
using Region = DataPyramid::Region;

using TileGrid::clipTo;
using TileGrid::Span;
using TileGrid::tileSpan;

constexpr QSize kSizeWithoutLevels(kSideWithoutLevels, kSideWithoutLevels);

// Level lock then source level lock; released in reverse.
class LevelLock {
public:
  // The level lock is a plain flag, so a thread that locks a level it already holds, or passes one
  // level as both a and b, spins forever.
  explicit LevelLock(const DataPyramid::Level& a, const DataPyramid::Level* b = nullptr) : m_a(a), m_b(b) {
    m_a.lock();
    if (m_b) m_b->lock();
  }
  ~LevelLock() {
    if (m_b) m_b->unlock();
    m_a.unlock();
  }

private:
  const DataPyramid::Level& m_a;
  const DataPyramid::Level* m_b;
};

// Levels of two pyramids, locked in address order so that a = b beside
// b = a cannot deadlock.
class PairLock {
public:
  PairLock(const DataPyramid::Level& a, const DataPyramid::Level& b) : m_first(&a), m_second(&b) {
    // std::less orders pointers to unrelated objects reliably, which a plain < does not promise.
    // The same level given twice is locked once.
    if (std::less<const DataPyramid::Level*>()(m_second, m_first)) std::swap(m_first, m_second);
    m_first->lock();
    if (m_second != m_first) m_second->lock();
  }
  ~PairLock() {
    if (m_second != m_first) m_second->unlock();
    m_first->unlock();
  }

private:
  const DataPyramid::Level* m_first;
  const DataPyramid::Level* m_second;
};

// D placed at the point and clipped to w x h when the source has a size;
// the source rectangle actually used comes back through usedSrc.
Rect place(const Rect& s, const Point& p, int w, int h, Rect& usedSrc) {
  // For s = (0, 0, 100, 100), p = (-20, 10) and a 64 x 64 target, d starts as (-20, 10, 80, 110)
  // and is clipped to (0, 10, 64, 64). Shifting it by (20, -10) gives usedSrc = (20, 0, 84, 54),
  // the same size as d.
  Rect d(p.x, p.y, p.x + s.width(), p.y + s.height());
  if (s.width() > 0 && s.height() > 0) d = clipTo(d, w, h);
  usedSrc = d.translated(s.left - p.x, s.top - p.y);
  return d;
}

// An 8-bit 255 as an element of the given type: a missing alpha reads opaque.
void opaqueValue(int type, void* out) {
  const uint8_t full = 255;
  convertMemory(out, &full, type, kTypeU8, 1);
}

// f(tile number, piece) for every tile of a level tilesX tiles across that
// c touches, row by row, the piece being c within that tile; stops when f
// returns false.
template <class F>
void forEachTilePiece(const Rect& c, int tilesX, F&& f) {
  // A span of x from 50 to 70 is handed out as 50..64 in tile column 0 and 64..70 in column 1, so
  // f never has to cross a tile border.
  const Span cols = tileSpan(c.left, c.right);
  const Span rows = tileSpan(c.top, c.bottom);
  for (int ty = rows.first; ty < rows.last; ++ty)
    for (int tx = cols.first; tx < cols.last; ++tx) {
      const Rect p = c.intersected(TileGrid::tileRect(tx, ty));
      if (p.isEmpty()) continue;
      if (!f(uint32_t(ty * tilesX + tx), p)) return;
    }
}

}  // namespace

// ---------------------------------------------------------------- Level

void DataPyramid::Level::lock() const {
  while (m_lock.exchange(1, std::memory_order_acquire) != 0) std::this_thread::yield();
}

// A level that has no owner yet counts as not current.
bool DataPyramid::Level::isCurrent() const {
  return m_owner && m_owner->m_current == m_index;
}

// The new channels are allocated before the lock is taken and swapped in under it; those they
// displace are released with fresh when the function returns.
void DataPyramid::Level::init(DataPyramid* owner, int index, int width, int height, const PixelFormat& format,
                              bool noChannels) {
  std::vector<ChannelPtr> fresh(kLevelSlots);
  if (!noChannels)
    for (int i = 0; i < format.count; ++i) {
      const int id = format.channels[i].id;
      if (id != 0) fresh[size_t(id)] = ChannelPtr(new DataChannel(width, height, format.channels[i].type));
    }
  {
    LevelLock l(*this);
    m_owner = owner;
    m_index = index;
    m_width = width;
    m_height = height;
    m_tilesX = TileGrid::tilesFor(width);
    m_tilesY = TileGrid::tilesFor(height);
    if (!noChannels)
      for (int id = 0; id < kLevelSlots; ++id)
        if (fresh[size_t(id)]) m_channels[id].swap(fresh[size_t(id)]);
  }
  // isCurrent() relies on the owner and index set above. The current level keeps m_states empty,
  // while the others have one word per tile with one bit per channel id.
  m_stale.add(bounds());
  if (isCurrent())
    m_states.clear();
  else
    staleAllTiles();
  if (index == 0) owner->m_changed = m_stale;
}

// A zero word means that no channel of the tile has been derived, so update() will resample it. A
// level that stops being current gets its table here, as it had none before.
void DataPyramid::Level::staleAllTiles() {
  m_states.assign(size_t(m_tilesX) * size_t(m_tilesY), 0u);
}

// The channel objects are new but share o's tiles, so no samples are copied. The state words come
// along, which spares the copy from deriving again what o had already resampled.
void DataPyramid::Level::copyFrom(const Level& o, DataPyramid* owner) {
  m_owner = owner;
  m_width = o.m_width;
  m_height = o.m_height;
  m_tilesX = o.m_tilesX;
  m_tilesY = o.m_tilesY;
  m_index = o.m_index;
  m_stale = o.m_stale;
  m_states = o.m_states;
  LevelLock l(o);
  for (int id = 0; id < kLevelSlots; ++id)
    if (o.m_channels[id]) m_channels[id] = ChannelPtr(new DataChannel(*o.m_channels[id]));
}

// Id 0 asks for the type of the first channel present, which can stand for the others because
// reset() admits one type per pyramid. The answer 0 means there is no such channel.
int DataPyramid::Level::channelType(int id) const {
  LevelLock l(*this);
  if (id == 0) {
    for (int i = 0; i < kLevelSlots; ++i)
      if (m_channels[i]) return m_channels[i]->type();
    return 0;
  }
  if (id < 0 || id >= kLevelSlots || !m_channels[id]) return 0;
  return m_channels[id]->type();
}

ChannelSet DataPyramid::Level::channelMask(ChannelSet mask) const {
  LevelLock l(*this);
  ChannelSet m = 0;
  for (int i = 0; i < kLevelSlots; ++i)
    if (m_channels[i] && (mask & (1u << i))) m |= 1u << i;
  return m;
}

bool DataPyramid::Level::hasChannel(int id) const {
  if (id < 0 || id >= kLevelSlots) return false;
  LevelLock l(*this);
  return bool(m_channels[id]);
}

int DataPyramid::Level::channelCount() const {
  LevelLock l(*this);
  int n = 0;
  for (int i = 0; i < kLevelSlots; ++i) n += m_channels[i] ? 1 : 0;
  return n;
}

PixelFormat DataPyramid::Level::pixelFormat(ChannelSet mask) const {
  LevelLock l(*this);
  PixelFormat f;
  for (int i = 0; i < kLevelSlots; ++i)
    if (m_channels[i] && (mask & (1u << i))) f.append(i, m_channels[i]->type());
  return f;
}

const DataPalette::ptr_t& DataPyramid::Level::palette() const {
  return m_owner->m_palette;
}

const CMM::ProfilePtr& DataPyramid::Level::profile() const {
  return m_owner->m_profile;
}

// Brings the part of r inside the level up to date before handing out the channel; an empty r
// fetches the pointer with no resampling. The pointer owns nothing, so it lasts only while some
// holder keeps the channel.
DataChannel* DataPyramid::Level::channel(const Rect& r, int id) {
  if (id < 0 || id >= kLevelSlots) return nullptr;
  if (!r.isEmpty()) {
    const Rect c = clipTo(r, m_width, m_height);
    if (!c.isEmpty()) update(c, id);
  }
  LevelLock l(*this);
  return m_channels[id].get();
}

DataChannel* DataPyramid::Level::writableChannel(const Rect& r, int id) {
  if (id < 0 || id >= kLevelSlots) return nullptr;
  if (!r.isEmpty()) {
    const Rect c = clipTo(r, m_width, m_height);
    if (!c.isEmpty()) {
      // The update comes first, because a write may cover only part of a tile and the rest must
      // already be right. The invalidation then makes the levels derived from this area resample
      // it.
      update(c, id);
      invalidate(c);
    }
  }
  LevelLock l(*this);
  ChannelPtr& s = m_channels[id];
  // Another holder, such as a plane or a second pyramid, must not see the coming write, so this
  // level goes on with a clone. The clone shares the tiles, and the write copies only those it
  // touches.
  if (s && s->refCount() >= 2) s = ChannelPtr(new DataChannel(*s));
  return s.get();
}

// Derives the missing tiles of one channel within r from the neighbouring level that is nearer to
// the current one. The current level returns early, as its samples are the source.
void DataPyramid::Level::update(const Rect& r, int id) {
  Detail::clipRects(m_stale, TileGrid::roundOut(r));
  if (isCurrent() || id < 0 || id >= kLevelSlots) return;
  {
    LevelLock l(*this);
    if (!m_channels[id]) return;
  }
  const bool fromCoarser = m_index < m_owner->m_current;
  Level& src = m_owner->level(fromCoarser ? m_index + 1 : m_index - 1);
  // Palette indexes cannot be averaged: halfway between entries 3 and 9 lies entry 6, an unrelated
  // colour.
  const bool pick = m_owner->m_palette || m_owner->m_smoothing == 0;
  const uint32_t bit = 1u << id;
  const Span cols = tileSpan(r.left, r.right);
  const Span rows = tileSpan(r.top, r.bottom);
  for (int ty = rows.first; ty < rows.last; ++ty) {
    for (int tx = cols.first; tx < cols.last; ++tx) {
      // m_states has no word for tiles beyond the level's grid.
      if (tx >= m_tilesX || ty >= m_tilesY) continue;
      uint32_t& state = m_states[size_t(ty) * size_t(m_tilesX) + size_t(tx)];
      if (state & bit) continue;
      const Rect t = TileGrid::clipTo(TileGrid::tileRect(tx, ty), m_width, m_height);
      // A level finer than the current one reads an area half the size from the next coarser
      // level: tile 1, x from 64 to 128, comes from 32..64. A coarser level reads twice the size
      // from the next finer one: its tile 1 comes from 128..256.
      Rect s = fromCoarser ? Rect(32 * tx, 32 * ty, (t.right + 1) / 2, (t.bottom + 1) / 2)
                           : Rect(128 * tx, 128 * ty, 2 * t.right, 2 * t.bottom);
      if (!s.isEmpty()) s = clipTo(s, src.m_width, src.m_height);
      // This recursion ends at the current level, so samples are derived from there outward. It
      // has to run before the lock below, because src.update() takes the lock of src itself.
      if (!s.isEmpty()) src.update(s, id);
      {
        LevelLock l(*this, &src);
        ChannelPtr& d = m_channels[id];
        // A channel object shared with another holder is cloned first, so that resampling here
        // does not alter what that holder sees.
        if (d->refCount() >= 2) d = ChannelPtr(new DataChannel(*d));
        const DataChannel& sc = *src.m_channels[id];
        if (fromCoarser)
          copyScaled(*d, sc, t, s);
        else if (pick)
          Detail::reduceHalfPick(*d, sc, t, s);
        else
          Detail::reduceHalf(*d, sc, t, s);
      }
      // Set only once the samples are in place, and only for this channel; the tile's other
      // channels are derived when they are asked for.
      state |= bit;
    }
  }
}

// Marks an area stale, widened to whole tiles, and passes it on to the levels derived from this
// one. It takes no level lock, so sharePlane() and assignShared() can call it while holding one.
void DataPyramid::Level::invalidate(const Rect& r) {
  if (r.isEmpty()) return;
  Rect w = TileGrid::roundOut(r);
  if (!w.isEmpty()) w = clipTo(w, m_width, m_height);
  const bool grew = m_stale.add(w);
  const bool current = isCurrent();
  // Recorded before the early return below: an area can still be stale here although m_changed has
  // been cleared since. Shifting by the index scales to level 0, so x from 64 to 128 on level 2
  // becomes 256..512.
  if (current && !w.isEmpty())
    m_owner->m_changed.add(Rect(w.left << m_index, w.top << m_index, w.right << m_index, w.bottom << m_index));
  if (!grew) return;
  if (!current) {
    bool any = false;
    const Span cols = tileSpan(w.left, w.right);
    const Span rows = tileSpan(w.top, w.bottom);
    for (int ty = rows.first; ty < rows.last && ty < m_tilesY; ++ty)
      for (int tx = cols.first; tx < cols.last && tx < m_tilesX; ++tx) {
        // Zeroing the word drops the bits of all channels of the tile at once, not just those of
        // the channel being written.
        uint32_t& s = m_states[size_t(ty) * size_t(m_tilesX) + size_t(tx)];
        any = any || s != 0;
        s = 0;
      }
    if (!any) return;
  }
  // From the current level the call spreads both ways, from any other level only further away, so
  // it cannot come back. Halving rounds the right edge up: a level 101 wide passes on (101 + 1) /
  // 2 = 51, which keeps the odd last column.
  const int cur = m_owner->m_current;
  if (m_index + 1 < m_owner->levelCount() && m_index >= cur)
    m_owner->level(m_index + 1).invalidate(Rect(w.left / 2, w.top / 2, (w.right + 1) / 2, (w.bottom + 1) / 2));
  if (m_index != 0 && m_index <= cur)
    m_owner->level(m_index - 1).invalidate(Rect(2 * w.left, 2 * w.top, 2 * w.right, 2 * w.bottom));
}

void DataPyramid::Level::getData(const Rect& r, void* memory, int stride, const PixelFormat& format) {
  readInto(r, memory, stride, format);
}

void DataPyramid::Level::readInto(const Rect& r, void* memory, int stride, const PixelFormat& format) {
  // Stride 0 means packed rows: 100 pixels of 4 bytes give 400.
  if (stride == 0) stride = r.width() * format.pixelSize;
  if (r.isEmpty()) return;
  const Rect c = clipTo(r, m_width, m_height);
  if (c.isEmpty()) return;
  auto* base = static_cast<uint8_t*>(memory);
  DataChannel::TileReadOnly cursor;
  uint8_t value[8], converted[8];
  forEachTilePiece(c, m_tilesX, [&](uint32_t tile, const Rect& p) {
    for (int i = 0; i < format.count; ++i) {
      const int id = format.channels[i].id;
      const int type = format.channels[i].type;
      if (id == 0) continue;
      // Offsets count from r, not from the clipped c, so memory stands for the whole of r. With
      // r.left = -10 the first sample of the level lands 10 pixels into the row, and the pixels
      // before it are left untouched.
      uint8_t* dst = base + ptrdiff_t(p.top - r.top) * stride + ptrdiff_t(p.left - r.left) * format.pixelSize +
                     format.offsets[i];
      const uint32_t esize = elementSizeOf(type);
      // Asks for this piece alone, so a small read on a derived level resamples just the tiles it
      // touches.
      DataChannel* ch = id < kLevelSlots ? channel(p, id) : nullptr;
      if (ch) {
        // A flat tile is converted as one element and then spread over the piece, instead of
        // converting each sample.
        if (ch->isTileUniform(tile)) {
          ch->tileValue(tile, value);
          const void* v = value;
          if (ch->type() != type) {
            convertMemory(converted, value, type, ch->type(), 1);
            v = converted;
          }
          fillPixelsStrided(dst, v, esize, uint32_t(p.width()), uint32_t(p.height()), format.pixelSize, stride);
        } else {
          cursor.reset(ch);
          cursor.switchTo(tile);
          const uint32_t es = ch->elementSize();
          const auto* src = static_cast<const uint8_t*>(cursor.data()) + TileGrid::elementInTile(p.left, p.top) * es;
          convertMemoryStrided(dst, src, type, ch->type(), p.width(), p.height(), format.pixelSize, int32_t(es), stride,
                               int32_t(Detail::kTileSize * es));
        }
      } else if (id == kAlphaId) {
        // Only a missing alpha gets a value. Other missing channels leave their bytes in memory as
        // they were, so a caller that needs a value there must set it beforehand.
        opaqueValue(type, value);
        fillPixelsStrided(dst, value, esize, uint32_t(p.width()), uint32_t(p.height()), format.pixelSize, stride);
      }
    }
    return true;
  });
}

void DataPyramid::Level::getPaletteData(const Rect& r, void* memory, int stride, const DataPalette& palette) {
  if (stride == 0) stride = r.width() * 4;
  if (r.isEmpty()) return;
  const Rect c = clipTo(r, m_width, m_height);
  if (c.isEmpty()) return;
  auto* base = static_cast<uint8_t*>(memory);
  DataChannel::TileReadOnly cursor;
  forEachTilePiece(c, m_tilesX, [&](uint32_t tile, const Rect& p) {
    DataChannel* ch = channel(p, kIndexId);
    // Without an index channel no tile can give a colour, so the walk ends and memory stays as it
    // was.
    if (!ch) return false;
    uint8_t* dst = base + ptrdiff_t(p.top - r.top) * stride + ptrdiff_t(p.left - r.left) * 4;
    if (ch->isTileUniform(tile)) {
      // One byte is enough for the value, because reset() accepts a palette only with 8-bit
      // samples.
      uint8_t index = 0;
      ch->tileValue(tile, &index);
      const uint32_t colour = palette.color(index);
      fillPixels(dst, &colour, 4, uint32_t(p.width()), uint32_t(p.height()), stride);
    } else {
      cursor.reset(ch);
      cursor.switchTo(tile);
      const auto* idx = cursor.as<uint8_t>();
      for (int y = p.top; y < p.bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(dst + ptrdiff_t(y - p.top) * stride);
        const uint8_t* s = idx + TileGrid::elementInTile(p.left, y);
        for (int x = 0; x < p.width(); ++x) {
          const uint32_t colour = palette.color(s[x]);
          std::memcpy(row + x, &colour, 4);
        }
      }
    }
    return true;
  });
}

int DataPyramid::Level::tileCursors(DataChannel::TileReadOnly* cursors, const Rect& r, const PixelFormat& format,
                                    uint32_t tileNumber) {
  int uniform = 0;
  int k = 0;
  for (int i = 0; i < format.count; ++i) {
    const int id = format.channels[i].id;
    if (id == 0) {
      ++uniform;
      continue;
    }
    DataChannel* ch = channel(r, id);
    if (!ch) continue;  // the caller passes the level's own format; nothing to read here
    cursors[k] = DataChannel::TileReadOnly(ch, tileNumber);
    if (cursors[k].uniformState() != 0) ++uniform;
    ++k;
  }
  return uniform;
}

// ---------------------------------------------------------------- DataPyramid

DataPyramid::DataPyramid() : QObject(nullptr) {}

// Passing true leaves level 0 without channels of its own, since the plane's are put there right
// after; the other levels allocate theirs as usual.
DataPyramid::DataPyramid(const PixelPlane& plane) : QObject(nullptr) {
  const PixelFormat format = plane.pixelFormat(kIdBits);
  reset(QSize(plane.width(), plane.height()), format, plane.palette(), plane.profile(), true);
  Level& l0 = level(0);
  // Level 0 shares the plane's channel objects.
  PlaneLock pl(plane);
  LevelLock ll(l0);
  for (int i = 0; i < format.count; ++i) {
    const int id = format.channels[i].id;
    if (id > 0 && id < kLevelSlots) l0.m_channels[id] = plane.slot(id);
  }
}

DataPyramid::DataPyramid(const DataPalette::ptr_t& palette, const QSize& size, const CMM::ProfilePtr& profile)
    : QObject(nullptr) {
  m_smoothing = 0;
  reset(size, PixelFormat(kIndexBits, kTypeU8), palette, profile, false);
}

DataPyramid::DataPyramid(int type, const QSize& size) : QObject(nullptr) {
  reset(size, PixelFormat(kAlphaBit, type), {}, {}, false);
}

DataPyramid::DataPyramid(ChannelSet mask, int type, const QSize& size, const CMM::ProfilePtr& profile)
    : QObject(nullptr) {
  reset(size, PixelFormat(mask, type), {}, profile, false);
}

DataPyramid::DataPyramid(const PixelFormat& format, const QSize& size, const CMM::ProfilePtr& profile)
    : QObject(nullptr) {
  reset(size, format, {}, profile, false);
}

// A QObject cannot be copied, so the base starts afresh, without a parent and without any of o's
// signal connections. The copied levels get this pyramid as their owner, as they must find their
// neighbours here.
DataPyramid::DataPyramid(const DataPyramid& o) : QObject(nullptr) {
  if (o.levelCount() > 0) m_changed = o.level(0).bounds();
  m_current = o.m_current;
  m_smoothing = o.m_smoothing;
  for (int i = 0; i < o.levelCount(); ++i) {
    m_levels.push_back(std::make_unique<Level>());
    m_levels.back()->copyFrom(o.level(i), this);
  }
  m_palette = o.m_palette;
  m_profile = o.m_profile;
}

DataPyramid::~DataPyramid() = default;

// Checks the format before it changes any member: ids in range, negative type codes, one type for
// all channels, and an index channel only together with a palette, which admits no other channel.
// A breach ends the program through qFatal().
void DataPyramid::reset(QSize size, const PixelFormat& format, const DataPalette::ptr_t& palette,
                        const CMM::ProfilePtr& profile, bool levelZeroEmpty) {
  int expected = 0;
  bool first = true;
  for (int i = 0; i < format.count; ++i) {
    const int id = format.channels[i].id;
    const int type = format.channels[i].type;
    if (id == 0) continue;
    if (id < kGreyId || id > kLastExtraId) qFatal("Unsupported ChannelId: %d\n", id);
    if (id == kIndexId && !palette) qFatal("For indexed mode, palette must be defined\n");
    if (id != kIndexId && palette) qFatal("Unsupported ChannelId: %d with palette\n", id);
    if (type >= 0) qFatal("Unsupported ChannelType: %d\n", type);
    if (first) {
      expected = type;
      first = false;
      if (palette && type != kTypeU8) qFatal("Palette supported only 8bit channel type\n");
    } else if (type != expected) {
      qFatal("Expected ChannelType: %d\n", expected);
    }
  }
  m_palette = palette;
  m_profile = profile;
  int count = levelCountFor(size.width(), size.height());
  // A size too small for any level still gets one, of the stand-by size kSizeWithoutLevels, so
  // code that reads level 0 finds it.
  if (count < 1 || size.width() < 1 || size.height() < 1) {
    size = kSizeWithoutLevels;
    count = 1;
  }
  while (int(m_levels.size()) < count) m_levels.push_back(std::make_unique<Level>());
  int w = size.width(), h = size.height();
  for (int k = 0; k < count; ++k) {
    if (k > 0) {
      w = halvedSide(w);
      h = halvedSide(h);
    }
    level(k).init(this, k, w, h, format, k == 0 && levelZeroEmpty);
  }
}

ChannelSet DataPyramid::channelMask(ChannelSet mask) const {
  if (m_levels.empty()) return 0;
  return level(0).channelMask(mask & kIdBits);
}

// Asks for the whole current level, which costs no resampling because update() returns early
// there.
DataChannel* DataPyramid::channel(int id) {
  if (m_levels.empty()) return nullptr;
  Level& l = level(m_current);
  return l.channel(l.bounds(), id);
}

DataChannel* DataPyramid::updateLevel(int id) {
  if (m_levels.empty()) return nullptr;
  Level& l = level(m_current);
  return l.writableChannel(l.bounds(), id);
}

// Draws a transaction number only when there is something to announce. The region is cleared after
// the emit, so directly connected slots run while it is still filled.
void DataPyramid::clearDirty() {
  if (m_changed.isEmpty()) return;
  const uint32_t t = nextTransaction();
  emit Updated(int(t));
  m_changed.clear();
}

// ProfileChanged also covers sample changes still pending: m_changed is cleared here without a
// separate Updated.
void DataPyramid::setProfile(const CMM::ProfilePtr& profile) {
  if (m_profile == profile) return;
  m_profile = profile;
  const uint32_t t = nextTransaction();
  emit ProfileChanged(int(t));
  m_changed.clear();
}

// Levels change hands by pointer in swap(), so each still names its former pyramid, and update()
// would look for neighbours and palette there.
void DataPyramid::repointOwners() {
  for (auto& l : m_levels) l->m_owner = this;
}

void DataPyramid::swap(DataPyramid& o) {
  if (this == &o) return;
  std::swap(m_current, o.m_current);
  m_levels.swap(o.m_levels);
  m_palette.swap(o.m_palette);
  m_profile.swap(o.m_profile);
  std::swap(m_smoothing, o.m_smoothing);
  repointOwners();
  o.repointOwners();
  const uint32_t t = nextTransaction();
  // Both sides announce Recreated under the same transaction number. While its slots run,
  // m_changed covers the whole of level 0, so a listener can treat it like any other change.
  for (DataPyramid* p : {this, &o}) {
    p->m_changed.clear();
    if (!p->m_levels.empty()) p->m_changed = p->level(0).bounds();
    emit p->Recreated(int(t));
    p->m_changed.clear();
  }
}

// Moves only the role of current level; no samples are carried to level 0. The callers therefore
// hang new channels on level 0 right afterwards.
void DataPyramid::moveCurrentToZero() {
  if (m_current == 0) return;
  level(m_current).staleAllTiles();
  m_current = 0;
  level(0).m_states.clear();
}

// With equal geometry only the differing tiles are invalidated, and listeners get a profile,
// palette or update signal. Otherwise the pyramid is rebuilt from a copy and announces Recreated.
DataPyramid& DataPyramid::operator=(const DataPyramid& src) {
  if (this == &src) return *this;
  const QSize srcSize = src.levelCount() ? src.level(0).size() : kSizeWithoutLevels;
  const QSize dstSize = levelCount() ? level(0).size() : kSizeWithoutLevels;
  // A source standing on another level than 0 is taken wholesale: its
  // differences are found at that level and would be announced unscaled.
  const bool sameGeometry = src.m_current == 0 && levelCount() > 0 && srcSize == dstSize &&
                            src.levelCount() == levelCount() &&
                            src.level(0).channelType(0) == level(0).channelType(0) &&
                            src.channelMask() == channelMask() && bool(src.m_palette) == bool(m_palette);
  if (!sameGeometry) {
    DataPyramid tmp(src);
    swap(tmp);
    return *this;
  }
  const int k = src.m_current;
  Region r;
  Level& tl = level(k);
  const Level& sl = src.level(k);
  if (m_profile != src.m_profile || m_smoothing != src.m_smoothing) {
    r = tl.bounds();
  } else {
    // Starts from what is stale already and adds the tiles where the two levels hold different
    // tile objects, so no samples are read to find the differences.
    r = tl.m_stale;
    PairLock lock(tl, sl);
    for (int id = 1; id < kLevelSlots; ++id)
      if (tl.m_channels[id] && sl.m_channels[id]) changedTiles(*tl.m_channels[id], *sl.m_channels[id], r);
  }
  if (k == 0)
    for (const Rect& rc : r) m_changed.add(rc);
  // Comes before assignShared(), which works on whichever level is current.
  moveCurrentToZero();
  m_smoothing = src.m_smoothing;
  assignShared(src, r);
  return *this;
}

// The source is logically unchanged, but bringing its level up to date alters its stale list and
// possibly its channels, hence the cast. Afterwards both pyramids hold the same channel objects
// until one of them writes.
void DataPyramid::assignShared(const DataPyramid& source, const Region& r) {
  auto& src = const_cast<DataPyramid&>(source);
  const int c = m_current;
  Level& tl = level(c);
  Level& sl = src.level(c);
  const ChannelSet mask = channelMask();
  bool first = true;
  for (int id = 1; id < kLevelSlots; ++id) {
    if (!(mask & (1u << id))) continue;
    for (const Rect& rc : r) {
      const Rect cl = clipTo(rc, sl.m_width, sl.m_height);
      if (!cl.isEmpty()) sl.update(cl, id);
    }
    PairLock lock(tl, sl);
    tl.m_channels[id] = sl.m_channels[id];
    // One pass is enough for all channels, because the state words that invalidate() zeroes are
    // shared by them.
    if (first) {
      for (const Rect& rc : r) tl.invalidate(rc);
      first = false;
    }
  }
  announceShared(src.m_profile, src.m_palette);
}

// Sends at most one signal: a new profile wins over a new palette, and Updated goes out only if
// neither was announced and something changed.
void DataPyramid::announceShared(const CMM::ProfilePtr& profile, const DataPalette::ptr_t& palette) {
  if (m_profile != profile) {
    m_profile = profile;
    m_palette = palette;
    const uint32_t t = nextTransaction();
    emit ProfileChanged(int(t));
  } else {
    bool paletteAnnounced = false;
    // Palettes are compared by content too, so another object with the same colours raises no
    // signal and the present one stays.
    if (m_palette && m_palette != palette && !(palette && *palette == *m_palette)) {
      m_palette = palette;
      const uint32_t t = nextTransaction();
      emit PaletteChanged(int(t));
      paletteAnnounced = true;
    }
    if (!paletteAnnounced && !m_changed.isEmpty()) {
      const uint32_t t = nextTransaction();
      emit Updated(int(t));
    }
  }
  m_changed.clear();
}

bool DataPyramid::hasPlaneGeometry(const PixelPlane& plane, bool) const {
  if (m_levels.empty()) return false;
  // Applies the rule of reset(): a plane too small for any level is compared by the size its
  // pyramid would have been given.
  const QSize ps = levelCountFor(plane.width(), plane.height()) < 1 ? kSizeWithoutLevels
                                                                    : QSize(plane.width(), plane.height());
  return ps == level(0).size() && level(0).channelType(0) == plane.channelType(0) &&
         channelMask() == plane.channelMask(kPlaneIdBits) && bool(m_palette) == bool(plane.palette());
}

// Mismatched geometry leads to a rebuilt pyramid and the Recreated signal. Otherwise the changed
// tiles are collected while level and plane are both locked, before the plane's channels replace
// the old ones and leave nothing to compare.
void DataPyramid::setPlane(const PixelPlane& plane) {
  if (!hasPlaneGeometry(plane, true)) {
    DataPyramid tmp(plane);
    swap(tmp);
    return;
  }
  Level& l0 = level(0);
  Region r;
  if (m_profile != plane.profile()) {
    r = l0.bounds();
  } else {
    r = l0.m_stale;
    LevelLock lock(l0);
    PlaneLock pl(plane);
    for (int id = 1; id < kLevelSlots; ++id)
      if (l0.m_channels[id] && plane.slot(id)) changedTiles(*l0.m_channels[id], *plane.slot(id), r);
  }
  for (const Rect& rc : r) m_changed.add(rc);
  moveCurrentToZero();
  sharePlane(plane, r);
}

// The level takes over the plane's channel objects instead of copying samples. r says only which
// area counts as changed, and a later writableChannel() clones whatever the plane still holds.
void DataPyramid::sharePlane(const PixelPlane& plane, const Region& r) {
  Level& lc = level(m_current);
  const ChannelSet mask = channelMask();
  {
    LevelLock lock(lc);
    PlaneLock pl(plane);
    bool first = true;
    for (int id = 1; id < kLevelSlots; ++id) {
      if (!(mask & (1u << id))) continue;
      lc.m_channels[id] = plane.slot(id);
      if (first) {
        for (const Rect& rc : r) lc.invalidate(rc);
        first = false;
      }
    }
  }
  announceShared(plane.profile(), plane.palette());
}

// The new levels start blank; no samples are carried over. An indexed pyramid needs the
// constructor with a palette, as reset() refuses an index channel without one.
void DataPyramid::resize(const QSize& size) {
  if (!m_levels.empty()) {
    if (size == level(0).size()) return;
    if (m_palette) {
      DataPyramid tmp(m_palette, size, m_profile);
      swap(tmp);
    } else {
      DataPyramid tmp(channelMask(), level(0).channelType(0), size, m_profile);
      swap(tmp);
    }
    return;
  }
  DataPyramid tmp(kTypeU8, size);
  if (m_profile) tmp.setProfile(m_profile);
  swap(tmp);
}

void DataPyramid::setCurrentLevel(int n, bool keep) {
  if (n == m_current || n < 0 || n >= levelCount()) return;
  // Has to happen while the old level is still current, because update() derives level n from it.
  if (keep) {
    const ChannelSet mask = channelMask();
    Level& ln = level(n);
    for (int id = 1; id < kLevelSlots; ++id)
      if (mask & (1u << id)) ln.update(ln.bounds(), id);
  }
  // The two levels trade roles: the old one gets a table of zero words so that it can be derived
  // again, and the new one drops its table, as its samples are now the source.
  level(m_current).staleAllTiles();
  m_current = n;
  level(n).m_states.clear();
  // Without keep, level n keeps whatever samples it holds, and the other levels are marked to be
  // derived from them on the next read.
  if (!keep)
    for (int k = 0; k < levelCount(); ++k) {
      level(k).m_stale.add(level(k).bounds());
      if (k != n) level(k).staleAllTiles();
    }
  m_changed = level(0).bounds();
}

// ---------------------------------------------------------------- transfers

bool DataPyramid::planeFastPath(const PixelPlane& plane, ChannelSet mask, const Rect& src, const Point& dst) const {
  // Sharing instead of copying is possible only if the whole plane covers the whole current level
  // at the origin, with the same type and profile, and if mask names exactly the channels that
  // both sides have.
  if (m_levels.empty()) return false;
  const Level& lc = level(m_current);
  return src == Rect(0, 0, plane.width(), plane.height()) && plane.width() == lc.width() &&
         plane.height() == lc.height() && dst == Point(0, 0) && plane.channelType(0) != 0 &&
         plane.channelType(0) == level(0).channelType(0) && plane.profile() == m_profile &&
         bool(plane.palette()) == bool(m_palette) && plane.channelMask(kPlaneIdBits) == mask && channelMask() == mask;
}

bool DataPyramid::channelFastPath(const DataChannel& ch, int id) const {
  if (m_levels.empty()) return false;
  const Level& lc = level(m_current);
  return ch.width() == lc.width() && ch.height() == lc.height() && ch.type() != 0 &&
         ch.type() == level(0).channelType(0) && (channelMask() & (1u << id)) != 0;
}

void DataPyramid::setData(const PixelPlane& plane, ChannelSet mask, const Rect& src, const Point& dst) {
  if (m_levels.empty()) return;
  if (planeFastPath(plane, mask, src, dst)) {
    Region r;
    r = src;
    sharePlane(plane, r);
    return;
  }
  Level& lc = level(m_current);
  Rect used;
  const Rect d = place(src, dst, lc.width(), lc.height(), used);
  if (d.isEmpty()) return;
  // Only channels present on both sides are copied; the pyramid gains no new ones here.
  const ChannelSet have = channelMask(mask);
  for (int id = 1; id < kLevelSlots; ++id) {
    if (!(have & (1u << id)) || !plane.hasChannel(id)) continue;
    DataChannel* w = lc.writableChannel(d, id);
    copy(*w, *plane.channel(id), used, d.topLeft());
  }
}

void DataPyramid::placeAndCopy(const DataChannel& src, int id, const Rect& srcRect, const Point& dst) {
  Level& lc = level(m_current);
  Rect used;
  const Rect d = place(srcRect, dst, lc.width(), lc.height(), used);
  if (d.isEmpty()) return;
  DataChannel* w = lc.writableChannel(d, id);
  copy(*w, src, used, d.topLeft());
}

void DataPyramid::setData(const DataChannel& ch, int id, const Rect& src, const Point& dst) {
  if (m_levels.empty()) return;
  if (channelFastPath(ch, id) && dst == src.topLeft()) {
    Region r;
    r = src;
    replaceChannel(id, ch, r);
    return;
  }
  if (channelMask() & (1u << id)) placeAndCopy(ch, id, src, dst);
}

// The whole channel is replaced by one sharing ch's tiles, while region tells only what to
// invalidate. The old channel leaves with fresh after the lock is released. Pending changes are
// announced at once, unlike those of a copy into the level.
void DataPyramid::replaceChannel(int id, const DataChannel& ch, const Region& region) {
  if (m_levels.empty() || id < 1 || id >= kLevelSlots) return;
  Level& lc = level(m_current);
  ChannelPtr fresh(new DataChannel(ch));
  {
    LevelLock lock(lc);
    lc.m_channels[id].swap(fresh);
  }
  for (const Rect& r : region) lc.invalidate(r);
  if (!m_changed.isEmpty()) {
    const uint32_t t = nextTransaction();
    emit Updated(int(t));
    m_changed.clear();
  }
}

void DataPyramid::setData(const PixelPlane& plane, ChannelSet mask, const Region& region, const Point& offset) {
  if (m_levels.empty()) return;
  if (region.size() == 1 && region.rects()[0] == Rect(0, 0, plane.width(), plane.height()) &&
      planeFastPath(plane, mask, region.rects()[0], offset)) {
    sharePlane(plane, region);
    return;
  }
  Level& lc = level(m_current);
  Region reg = region;
  // Testing the bounding box first settles a region wholly outside the level without looking at
  // its channels.
  const Rect b = clipTo(reg.bounds().translated(offset.x, offset.y), lc.width(), lc.height());
  if (b.isEmpty()) return;
  const ChannelSet have = channelMask(mask);
  for (int id = 1; id < kLevelSlots; ++id) {
    if (!(have & (1u << id)) || !plane.hasChannel(id)) continue;
    for (const Rect& r : region) {
      Rect d = r.translated(offset.x, offset.y);
      if (!r.isEmpty()) d = clipTo(d, lc.width(), lc.height());
      if (d.isEmpty()) continue;
      DataChannel* w = lc.writableChannel(d, id);
      // Shifting the clipped target back gives the matching source: with offset (10, 0), a level
      // 64 wide and r.x from 0 to 100, the target is 10..64 and the source 0..54.
      copy(*w, *plane.channel(id), d.translated(-offset.x, -offset.y), d.topLeft());
    }
  }
}

void DataPyramid::setChannelRegion(const DataChannel& ch, int id, const Region& region, const Point& offset,
                                   bool regionInLevel) {
  if (m_levels.empty()) return;
  if (channelFastPath(ch, id) && offset == Point(0, 0)) {
    replaceChannel(id, ch, region);
    return;
  }
  if (!(channelMask() & (1u << id))) return;
  Level& lc = level(m_current);
  for (const Rect& r : region) {
    Rect d;
    // Decides what the rectangles are measured in and clipped against. In level coordinates with
    // offset (10, 0), x from 0 to 30 becomes -10..20 in the channel, is clipped to 0..20 and lands
    // on 10..30. Otherwise they lie in the channel and are clipped to the level.
    if (regionInLevel) {
      Rect s = r.translated(-offset.x, -offset.y);
      if (!r.isEmpty()) s = clipTo(s, ch.width(), ch.height());
      d = s.translated(offset.x, offset.y);
    } else {
      d = clipTo(r.translated(offset.x, offset.y), lc.width(), lc.height());
    }
    if (d.isEmpty()) continue;
    DataChannel* w = lc.writableChannel(d, id);
    copy(*w, ch, d.translated(-offset.x, -offset.y), d.topLeft());
  }
}

void DataPyramid::setData(const DataChannel& ch, int id, const Region& region, const Point& offset) {
  setChannelRegion(ch, id, region, offset, false);
}

void DataPyramid::setData(const Region& region, const DataChannel& ch, int id, const Point& offset) {
  setChannelRegion(ch, id, region, offset, true);
}

// Entries whose channel the pyramid lacks are ignored. A null pixel is passed on as a null value,
// which DataChannel::fill() takes as zeros.
void DataPyramid::fill(const Region& region, const void* pixel, const PixelFormat& format) {
  if (m_levels.empty()) return;
  Level& lc = level(m_current);
  const ChannelSet have = channelMask();
  uint8_t converted[8];
  for (int i = 0; i < format.count; ++i) {
    const int id = format.channels[i].id;
    if (id == 0 || id >= kLevelSlots || !(have & (1u << id))) continue;
    for (const Rect& r : region) {
      const Rect c = clipTo(r, lc.width(), lc.height());
      if (c.isEmpty()) continue;
      DataChannel* w = lc.writableChannel(c, id);
      const void* v = nullptr;
      if (pixel) {
        v = static_cast<const uint8_t*>(pixel) + format.offsets[i];
        if (format.channels[i].type != w->type()) {
          convertMemory(converted, v, w->type(), format.channels[i].type, 1);
          v = converted;
        }
      }
      w->fill(c, v);
    }
  }
}

void DataPyramid::getData(DataChannel& dst, int id, const Rect& src, const Point& dstPoint) {
  if (m_levels.empty() || !(channelMask() & (1u << id))) return;
  Rect used;
  const Rect d = place(src, dstPoint, dst.width(), dst.height(), used);
  if (d.isEmpty()) return;
  Level& lc = level(m_current);
  const Rect u = clipTo(used, lc.width(), lc.height());
  // used is clipped only against dst and may run past the level, so just the part inside is
  // brought up to date. If nothing lies inside, the empty rectangle fetches the channel without
  // any resampling.
  DataChannel* ch = u.isEmpty() ? lc.channel(Rect(), id) : lc.channel(u, id);
  if (ch) copy(dst, *ch, used, d.topLeft());
}

// Reads the current level, so r is in that level's coordinates, not in those of level 0.
void DataPyramid::getData(const Rect& r, void* memory, int stride, const PixelFormat& format) {
  if (m_levels.empty()) return;
  level(m_current).readInto(r, memory, stride, format);
}

}  // namespace Tavro::DataStorage
