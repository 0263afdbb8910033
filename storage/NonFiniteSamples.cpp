#include "storage/NonFiniteSamples.h"

#include "core/JobsPool.h"
#include "storage/ChannelTraits.h"
#include "storage/DataChannel.h"
#include "storage/TileGrid.h"

#include <algorithm>
#include <cstring>

namespace Tavro::DataStorage {

namespace {

using Point = Tavro::Detail::PointT<int>;
using Rect = Tavro::Detail::RectT<int>;
using Detail::kTileSize;

// Rings of neighbour means given to an area that is not finite; what is left
// inside takes the mean of the last ring. Scattered samples take one.
constexpr int kMaxPasses = 16;
constexpr uint32_t kExponentBits = 0x7F800000u;

bool finiteBits(uint32_t bits) {
  return (bits & kExponentBits) != kExponentBits;
}

uint32_t tileOf(const DataChannel& c, const Point& p) {
  return uint32_t(p.y / kTileSize) * c.tilesAcross() + uint32_t(p.x / kTileSize);
}

std::size_t inTile(const Point& p) {
  return std::size_t(TileGrid::elementInTile(p.x, p.y));
}

// The order the samples are noted in: tile by tile, each tile's in rows.
uint64_t orderKey(const DataChannel& c, const Point& p) {
  return uint64_t(tileOf(c, p)) << 12 | inTile(p);
}

uint32_t bitsOf(float v) {
  uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

float floatOf(uint32_t b) {
  float v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

// Reads samples of a float channel as bits, the tile of the last read kept.
class Reader {
public:
  explicit Reader(const DataChannel& c) : m_channel(c), m_cursor(c) {}
  uint32_t at(const Point& p) {
    const uint32_t t = tileOf(m_channel, p);
    if (t != m_tile) {
      m_cursor.switchTo(t);
      m_tile = t;
    }
    uint32_t b;
    std::memcpy(&b, m_cursor.as<uint32_t>() + inTile(p), sizeof b);
    return b;
  }

private:
  const DataChannel& m_channel;
  DataChannel::TileReadOnly m_cursor;
  uint32_t m_tile = ~0u;
};

// Writes samples of a float channel as bits, in tile order.
class Writer {
public:
  explicit Writer(DataChannel& c) : m_channel(c), m_cursor(c) {}
  void put(const Point& p, uint32_t bits) {
    const uint32_t t = tileOf(m_channel, p);
    if (t != m_tile) {
      m_cursor.switchTo(t);
      m_tile = t;
    }
    std::memcpy(m_cursor.as<uint32_t>() + inTile(p), &bits, sizeof bits);
  }

private:
  DataChannel& m_channel;
  DataChannel::TileReadWrite m_cursor;
  uint32_t m_tile = ~0u;
};

// The samples of c that are not finite, in tile order.
std::vector<Point> findNonFinite(const DataChannel& c) {
  const uint32_t tiles = c.tileCount();
  std::vector<std::vector<Point>> found(tiles);
  MT::parallelFor(0, tiles, [&](uint32_t begin, uint32_t end) {
    DataChannel::TileReadOnly cursor(c);
    for (uint32_t t = begin; t < end; ++t) {
      cursor.switchTo(t);
      const Rect r = c.tileRect(t);
      std::vector<Point>& out = found[t];
      if (cursor.uniformState() != 0) {
        float v;
        cursor.value(&v);
        if (finiteBits(bitsOf(v))) continue;
        for (int y = r.top; y < r.bottom; ++y)
          for (int x = r.left; x < r.right; ++x) out.emplace_back(x, y);
        continue;
      }
      const auto* data = cursor.as<uint8_t>();
      for (int y = r.top; y < r.bottom; ++y) {
        const uint8_t* row = data + std::size_t(y & (kTileSize - 1)) * kTileSize * sizeof(float);
        const int n = r.right - r.left;
        bool any = false;
        for (int i = 0; i < n; ++i) {
          uint32_t b;
          std::memcpy(&b, row + std::size_t(i) * sizeof b, sizeof b);
          any |= !finiteBits(b);
        }
        if (!any) continue;
        for (int i = 0; i < n; ++i) {
          uint32_t b;
          std::memcpy(&b, row + std::size_t(i) * sizeof b, sizeof b);
          if (!finiteBits(b)) out.emplace_back(r.left + i, y);
        }
      }
    }
  });
  std::vector<Point> all;
  for (const std::vector<Point>& f : found) all.insert(all.end(), f.begin(), f.end());
  return all;
}

// Gives every sample at bad (all not finite in c) a finite value: the mean
// of its finite neighbours, ring by ring.
void fillFromNeighbours(DataChannel& c, std::vector<Point> pending) {
  const Rect bounds = c.bounds();
  struct Given {
    Point at;
    float value;
  };
  std::vector<Given> given;
  std::vector<Point> left;
  float lastMean = 0.0f;
  for (int pass = 0; pass < kMaxPasses && !pending.empty(); ++pass) {
    // Every mean of a pass is made from the samples before it, so the order
    // of the walk changes nothing.
    given.clear();
    left.clear();
    {
      Reader read(c);
      for (const Point& p : pending) {
        double sum = 0.0;
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const Point q(p.x + dx, p.y + dy);
            if ((dx == 0 && dy == 0) || q.x < bounds.left || q.y < bounds.top || q.x >= bounds.right ||
                q.y >= bounds.bottom)
              continue;
            const uint32_t b = read.at(q);
            if (!finiteBits(b)) continue;
            sum += double(floatOf(b));
            ++n;
          }
        if (n > 0)
          given.push_back(Given{p, float(sum / n)});
        else
          left.push_back(p);
      }
    }
    if (given.empty()) break;
    double ring = 0.0;
    Writer write(c);
    for (const Given& g : given) {
      write.put(g.at, bitsOf(g.value));
      ring += double(g.value);
    }
    lastMean = float(ring / double(given.size()));
    pending.swap(left);
  }
  if (pending.empty()) return;
  Writer write(c);
  for (const Point& p : pending) write.put(p, bitsOf(lastMean));
}

}  // namespace

NonFiniteSamples NonFiniteSamples::takeOut(PixelPlane& plane) {
  NonFiniteSamples r;
  r.m_width = plane.width();
  r.m_height = plane.height();
  std::vector<std::vector<Point>> bad;
  for (int id = 1; id <= kLastPlaneId; ++id) {
    const DataChannel* c = plane.channel(id);
    if (!c || c->type() != kTypeF32 || c->width() != r.m_width || c->height() != r.m_height) continue;
    std::vector<Point> found = findNonFinite(*c);
    r.m_ids.push_back(id);
    r.m_samples += found.size();
    bad.push_back(std::move(found));
  }
  if (r.m_samples == 0) {
    r.m_ids.clear();
    return r;
  }

  // The pixels, each once, in tile order; all of a pixel's float samples are
  // noted before any is given a stand-in.
  const DataChannel& first = *plane.channel(r.m_ids.front());
  std::vector<std::pair<uint64_t, Point>> keyed;
  for (const std::vector<Point>& found : bad)
    for (const Point& p : found) keyed.emplace_back(orderKey(first, p), p);
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  keyed.erase(std::unique(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
              keyed.end());
  r.m_pixels.reserve(keyed.size());
  for (const auto& k : keyed) r.m_pixels.push_back(k.second);
  const std::size_t ids = r.m_ids.size();
  r.m_bits.resize(r.m_pixels.size() * ids);
  for (std::size_t c = 0; c < ids; ++c) {
    Reader read(*plane.channel(r.m_ids[c]));
    for (std::size_t i = 0; i < r.m_pixels.size(); ++i) r.m_bits[i * ids + c] = read.at(r.m_pixels[i]);
  }

  for (std::size_t c = 0; c < ids; ++c)
    if (!bad[c].empty()) fillFromNeighbours(*plane.writableChannel(r.m_ids[c]), std::move(bad[c]));
  return r;
}

void NonFiniteSamples::putBack(PixelPlane& plane) const {
  if (m_pixels.empty() || plane.width() != m_width || plane.height() != m_height) return;
  const std::size_t ids = m_ids.size();
  for (std::size_t c = 0; c < ids; ++c) {
    const DataChannel* held = plane.channel(m_ids[c]);
    if (!held || held->type() != kTypeF32 || held->width() != m_width || held->height() != m_height) continue;
    Writer write(*plane.writableChannel(m_ids[c]));
    for (std::size_t i = 0; i < m_pixels.size(); ++i) write.put(m_pixels[i], m_bits[i * ids + c]);
  }
}

}  // namespace Tavro::DataStorage
