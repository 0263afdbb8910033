/*
 * Shows part of one pyramid level as a grid of tiles with a texture each, and refreshes stale
 * tiles in batches fitted to a time budget. CacheEntry must first find or make the entry, shared
 * through a registry, that fills the tiles; Prepare then lays out the grid, uploads tiles and
 * returns how many are still pending. Reset, InvalidateRects and ReleaseTextures only mark tiles
 * stale for a later Prepare. The queue holds pointers into nodes, so whatever replaces nodes must
 * also rebuild the queue.
 */
#include "gpu/TextureGrid.h"

#include "gpu/CacheEntry.h"
#include "gpu/ScratchHeap.h"
#include "gpu/TextureFormat.h"
#include "storage/DataPyramid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

namespace Tavro::GPU {

namespace {
constexpr double kAffineEpsilon = 9.999999974752427e-7;

// The list owns a reference to its entries, which ReleaseCacheEntry allows for in its count. It is
// used without a lock, so calls that reach it must not overlap.
std::vector<cTextureGrid::sCacheEntry::ptr_t>& registry() {
  static std::vector<cTextureGrid::sCacheEntry::ptr_t> r;
  return r;
}

}  // namespace

// Counts only the CPU time of the calling thread, so time spent waiting is left out. 2 s and 5999
// ns give 2000005.
int64_t cTextureGrid::ThreadCpuMicroseconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

cTextureGrid::cTextureGrid() = default;

cTextureGrid::~cTextureGrid() {
  ReleaseCacheEntry();
  // sTexture has no destructor, so freeing the struct alone would leave the count of its name
  // holder as it was.
  for (sNodeInfo& n : nodes)
    if (n.texture) DestroyTexture(*n.texture);
}

std::size_t cTextureGrid::RegistrySize() {
  return registry().size();
}

void cTextureGrid::ReleaseCacheEntry() {
  if (!entry) return;
  // Two references are the registry's and this grid's own. A third means that another user still
  // needs the entry, so it stays listed. The count must be read before entry is reset.
  if (entry->refCount() <= 2) {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), entry), r.end());
  }
  entry.reset();
}

bool cTextureGrid::CacheEntry(DataStorage::DataPyramid* source, uint32_t channels, const CMM::ProfilePtr& monitor) {
  // The lookup runs only while recheck is set, as Reset does; other calls just report the present
  // state.
  if (!recheck) return HasEntry();
  recheck = false;
  if (!source || source->levelCount() == 0) {
    ReleaseCacheEntry();
    return false;
  }
  const uint32_t m = source->level(0).channelMask(DataStorage::kColourBits);
  const uint32_t r = channels & DataStorage::kColourBits;
  // If the requested channels belong to the same colour model as the level's, the request itself
  // is the key; otherwise the grid falls back to all colour channels of the level.
  const uint32_t key = DataStorage::colourModelHolding(m) == DataStorage::colourModelHolding(r) ? r : m;
  sCacheEntry::ptr_t found;
  // Keyed by the exact channel mask: two grids showing different single
  // channels of one source must not read each other's channel.
  for (const sCacheEntry::ptr_t& e : registry())
    if (e->source == source && e->channels == key) found = e;
  if (!found) {
    ReleaseCacheEntry();
    entry = makePtr<sCacheEntry>(source, key, monitor);
    registry().push_back(entry);
  } else if (found != entry) {
    ReleaseCacheEntry();
    entry = found;
  }
  // A grid whose transaction equals the entry's setupTransaction skips the setup, so grids sharing
  // an entry need not repeat it. Transaction 0 does not ask for a new setup.
  if ((transaction != 0 && transaction != entry->setupTransaction) || entry->channels != key)
    entry->SetupFormats(transaction, key, monitor);
  return HasEntry();
}

bool cTextureGrid::HasEntry() const {
  return entry && entry->source && entry->source->levelCount() > 0 && entry->textureFormat != kNoTextureFormat;
}

bool cTextureGrid::IsDirect() const {
  return HasEntry() && !entry->converter;
}

uint32_t cTextureGrid::TextureFormat() const {
  return entry ? entry->textureFormat : kNoTextureFormat;
}

bool cTextureGrid::HasTextures() const {
  for (const sNodeInfo& n : nodes)
    if (n.texture && HasTextureName(*n.texture)) return true;
  return false;
}

// Points are row vectors, with the translation in m[6] and m[7]: with m[0] = m[4] = 2, m[6] = 5
// and the other terms of an affine matrix 0, (3, 4) becomes (11, 8). The division by w is left out
// when the last column is that of an affine matrix within kAffineEpsilon.
void cTextureGrid::TransformPoint(const double m[9], double x, double y, double& ox, double& oy) {
  ox = x * m[0] + y * m[3] + m[6];
  oy = x * m[1] + y * m[4] + m[7];
  const bool affine = std::fabs(m[2]) <= kAffineEpsilon && std::fabs(m[5]) <= kAffineEpsilon &&
                      std::fabs(m[8] - 1.0) <= kAffineEpsilon;
  if (!affine) {
    const double w = x * m[2] + y * m[5] + m[8];
    ox /= w;
    oy /= w;
  }
}

// Maps two opposite corners only, so under a rotation the result is no bounding box. Layout uses
// it just to notice a changed mapping; UpdateGeometry maps all four corners.
cTextureGrid::Rect cTextureGrid::TransformRect(const double m[9], const Rect& r) {
  double x0, y0, x1, y1;
  TransformPoint(m, r.left, r.top, x0, y0);
  TransformPoint(m, r.right, r.bottom, x1, y1);
  return Rect(int(x0), int(y0), int(x1), int(y1));
}

void cTextureGrid::SetPixelGrid(double ratio, double phaseX, double phaseY) {
  // Unchanged values must not set gridMoved, or Layout would recompute the geometry at every call.
  if (ratio == pixelRatio && phaseX == pixelPhase[0] && phaseY == pixelPhase[1]) return;
  pixelRatio = ratio;
  pixelPhase[0] = phaseX;
  pixelPhase[1] = phaseY;
  gridMoved = true;
}

float cTextureGrid::WholePixel(double v, int axis) const {
  if (pixelRatio == 1.0 && pixelPhase[axis] == 0.0) return float(std::round(v));
  // Rounds on the device grid and returns to view units. With ratio 2 and phase 0, 10.3 becomes
  // 20.6, then 21, then 10.5.
  return float((std::round(v * pixelRatio + pixelPhase[axis]) - pixelPhase[axis]) / pixelRatio);
}

cTextureGrid::Rect cTextureGrid::tileRect(int c, int r) const {
  return Rect(c * kTileSize, r * kTileSize, c * kTileSize + kTileSize, r * kTileSize + kTileSize);
}

int cTextureGrid::AdaptBudget(int current, int k, int64_t t) {
  // Only a full batch with a measurable time says anything about the budget.
  if (k != current || t <= 0) return current;
  const int r = int(std::clamp<int64_t>(int64_t(k) * kFrameMicroseconds / t, kMinBudget, kMaxBudget));
  // A moderate drop is met halfway and a rise is taken at once; a drop below half leaves the
  // budget alone. With a budget of 20, r = 12 gives 16, r = 30 gives 30 and r = 8 gives 20.
  if (r >= current / 2 && r < current) return (r + current) / 2;
  if (r > current) return r;
  return current;
}

template <class F>
void cTextureGrid::ForEachStaleTile(F f) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      sNodeInfo& n = node(c, r);
      if (n.flags & sNodeInfo::kUpToDate) continue;
      // Edge tiles are cut to the level. Tiles wholly outside it are skipped and stay stale,
      // though pending may count them.
      const Rect tile = tileRect(range.left + c, range.top + r).intersected(levelRect);
      if (tile.isEmpty()) continue;
      f(n, tile, c, r);
    }
}

// Returns 0 when no stale tile is left to wait for, or when there is no entry. A positive result
// means that further calls are needed to finish the grid.
int cTextureGrid::Prepare(const Rect& newRange, int newLevel, const double newScale[2], const double transform[9],
                          uint32_t newMin, uint32_t newMag, bool test) {
  if (!entry) return 0;
  const DataStorage::DataPyramid::Level& l = entry->source->level(newLevel);
  // Must be set before Layout, which clips tiles against it for both geometry and queue.
  levelRect = Rect(0, 0, l.width(), l.height());
  Layout(newRange, newScale, transform, newLevel, newMin, newMag);
  if (pending == 0) return 0;
  const int64_t t0 = clock();
  // An empty queue means that the stale tiles fit the budget or that none was built, and a
  // negative budget means that no limit has been measured yet. Both cases refresh everything in
  // one pass.
  if (queue.empty() || budget < 0) {
    const int before = pending;
    ForEachStaleTile([&](sNodeInfo& n, const Rect& tile, int, int) { UpdateNode(n, tile, test); });
    const int64_t elapsed = clock() - t0;
    // The first pass that overruns the frame time sets the budget from its own speed: 40 tiles in
    // twice the frame time give 20, within the limits.
    if (budget < 0 && elapsed > kFrameMicroseconds)
      budget = int(std::clamp<int64_t>(int64_t(before) * kFrameMicroseconds / elapsed, kMinBudget, kMaxBudget));
    // Set to 0 rather than counted down, because pending can include tiles outside the level that
    // the pass skips.
    pending = 0;
    return 0;
  }
  const int k = std::min<int>(budget, int(queue.size()));
  for (int i = 0; i < k; ++i) UpdateNode(*queue[std::size_t(i)].node, queue[std::size_t(i)].rect, test);
  budget = AdaptBudget(budget, k, clock() - t0);
  queue.erase(queue.begin(), queue.begin() + k);
  pending -= k;
  // InvalidateRects raises pending without queueing anything. When the queue runs low and much
  // more is pending, it is built anew: with a budget of 10, at most 10 queued and more than 15
  // pending.
  if (int(queue.size()) <= budget && pending > budget * 3 / 2) BuildQueue(0, 0);
  return pending;
}

// Callers must move the textures out of nodes first. Queue items point to dead nodes from here
// until BuildQueue runs.
void cTextureGrid::newMatrix(const Rect& r) {
  columns = std::max(0, r.right - r.left);
  rows = std::max(0, r.bottom - r.top);
  nodes.clear();
  nodes.resize(std::size_t(columns) * rows);
}

// Takes the cheapest way to the new view: nothing, geometry alone, new filters, moving the
// overlapping tiles of a scroll, or a full restart that only recycles textures.
void cTextureGrid::Layout(const Rect& newRange, const double newScale[2], const double transform[9], int newLevel,
                          uint32_t newMin, uint32_t newMag) {
  const Rect newMapped = TransformRect(transform, levelRect);
  if (!nodes.empty() && newRange == range && newLevel == level && newMin == minMode && newMag == magMode) {
    if (newMapped == mapped && newScale[0] == scale[0] && newScale[1] == scale[1] && !gridMoved) return;
    mapped = newMapped;
    scale[0] = newScale[0];
    scale[1] = newScale[1];
    UpdateGeometry(transform);
    return;
  }
  mapped = newMapped;
  if (nodes.empty()) {
    range = newRange;
    level = newLevel;
    scale[0] = newScale[0];
    scale[1] = newScale[1];
    minMode = newMin;
    magMode = newMag;
    newMatrix(range);
    for (sNodeInfo& n : nodes) {
      n.texture = std::make_unique<sTexture>();
      InitTexture(*n.texture);
    }
    UpdateGeometry(transform);
    pending = int(nodes.size());
    BuildQueue(0, 0);
    return;
  }
  if (newMin != minMode || newMag != magMode) {
    minMode = newMin;
    magMode = newMag;
    for (sNodeInfo& n : nodes) {
      if (!n.texture || n.texture->minMode == 3) continue;
      SetTextureMinFilter(*n.texture, minMode);
      SetTextureMagFilter(*n.texture, magMode);
    }
    // A change of filter alone leaves the pixels valid, so the up-to-date flags and the queue are
    // kept.
    if (newRange == range && newLevel == level) {
      scale[0] = newScale[0];
      scale[1] = newScale[1];
      UpdateGeometry(transform);
      return;
    }
  }
  std::vector<sNodeInfo> old;
  old.swap(nodes);
  const Rect oldRange = range;
  const int oldColumns = columns;
  const Rect overlap = oldRange.intersected(newRange);
  if (newLevel == level && !overlap.isEmpty()) {
    newMatrix(newRange);
    int moved = 0;
    // Bounds how many textures of departed tiles are kept for reuse; the loop below lowers it for
    // each named texture that moves along with its tile.
    std::size_t spareLimit = std::min({old.size(), nodes.size(), kMaxSpares});
    for (int r = overlap.top; r < overlap.bottom; ++r)
      for (int c = overlap.left; c < overlap.right; ++c) {
        // The old index needs oldColumns, since newMatrix has already changed columns. When the
        // range moves from columns 0..4 to 1..5, tile 1 goes from old column 1 to new column 0.
        sNodeInfo& from = old[std::size_t(r - oldRange.top) * oldColumns + (c - oldRange.left)];
        sNodeInfo& to = node(c - newRange.left, r - newRange.top);
        to.texture = std::move(from.texture);
        // The drawn flag is not carried over, because the tile may now sit elsewhere on screen.
        to.flags = from.flags & sNodeInfo::kUpToDate;
        if (to.flags & sNodeInfo::kUpToDate) ++moved;
        if (to.texture && HasTextureName(*to.texture) && spareLimit > 0) --spareLimit;
      }
    pending = int(nodes.size()) - moved;
    std::vector<std::unique_ptr<sTexture>> spares;
    for (sNodeInfo& n : old) {
      if (!n.texture) continue;
      if (HasTextureName(*n.texture) && spares.size() < spareLimit)
        spares.push_back(std::move(n.texture));
      else
        ReleaseTextureName(*n.texture);
    }
    if (pending != 0) {
      for (sNodeInfo& n : nodes) {
        if (!n.texture) {
          if (!spares.empty()) {
            n.texture = std::move(spares.back());
            spares.pop_back();
          } else {
            n.texture = std::make_unique<sTexture>();
            InitTexture(*n.texture);
          }
        } else if (!HasTextureName(*n.texture) && !spares.empty()) {
          // A moved texture without a GL name gives way to a spare that has one, so an existing
          // name gets used again.
          DestroyTexture(*n.texture);
          n.texture = std::move(spares.back());
          spares.pop_back();
        }
      }
    }
    for (sNodeInfo& n : nodes)
      if (!n.texture) {
        n.texture = std::make_unique<sTexture>();
        InitTexture(*n.texture);
      }
    range = newRange;
    scale[0] = newScale[0];
    scale[1] = newScale[1];
    UpdateGeometry(transform);
    // The differences tell the scroll direction. BuildQueue reads range, so the new one must be in
    // place already.
    BuildQueue(oldRange.left - newRange.left, oldRange.top - newRange.top);
    for (auto& s : spares) DestroyTexture(*s);
    for (sNodeInfo& n : old)
      if (n.texture) DestroyTexture(*n.texture);
    return;
  }
  newMatrix(newRange);
  std::size_t i = 0;
  // The pixels are worthless here, but UpdateNode can overwrite a texture of matching format
  // instead of setting up a new one.
  for (; i < std::min(old.size(), nodes.size()); ++i) {
    nodes[i].texture = std::move(old[i].texture);
    nodes[i].flags = 0;
  }
  for (std::size_t j = i; j < old.size(); ++j)
    if (old[j].texture) DestroyTexture(*old[j].texture);
  for (; i < nodes.size(); ++i) {
    nodes[i].texture = std::make_unique<sTexture>();
    InitTexture(*nodes[i].texture);
  }
  range = newRange;
  level = newLevel;
  scale[0] = newScale[0];
  scale[1] = newScale[1];
  UpdateGeometry(transform);
  pending = int(nodes.size());
  BuildQueue(0, 0);
}

void cTextureGrid::UpdateGeometry(const double transform[9]) {
  gridMoved = false;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      sNodeInfo& n = node(c, r);
      // New geometry means that the tile has to be drawn again.
      n.flags &= ~sNodeInfo::kDrawn;
      const Rect t = tileRect(range.left + c, range.top + r).intersected(levelRect);
      if (t.isEmpty()) {
        // An empty box makes AddUndrawn pass over a tile that lies outside the level.
        std::fill(std::begin(n.box), std::end(n.box), 0);
        continue;
      }
      n.size[0] = t.width();
      n.size[1] = t.height();
      // Corners run top left, top right, bottom right, bottom left. Neighbouring tiles map the
      // corners they share from the same coordinates and round them alike, so no gap opens between
      // them.
      const double xs[4] = {double(t.left), double(t.right), double(t.right), double(t.left)};
      const double ys[4] = {double(t.top), double(t.top), double(t.bottom), double(t.bottom)};
      float minX = 0, minY = 0, maxX = 0, maxY = 0;
      for (int k = 0; k < 4; ++k) {
        double x, y;
        TransformPoint(transform, xs[k], ys[k], x, y);
        n.corners[2 * k] = WholePixel(x, 0);
        n.corners[2 * k + 1] = WholePixel(y, 1);
        if (k == 0 || n.corners[0 + 2 * k] < minX) minX = n.corners[2 * k];
        if (k == 0 || n.corners[0 + 2 * k] > maxX) maxX = n.corners[2 * k];
        if (k == 0 || n.corners[1 + 2 * k] < minY) minY = n.corners[2 * k + 1];
        if (k == 0 || n.corners[1 + 2 * k] > maxY) maxY = n.corners[2 * k + 1];
      }
      // A tile narrower than a pixel on screen would give a quad that covers
      // no pixel centre and draws nothing: it takes the one pixel it starts in.
      const float one = float(1.0 / pixelRatio);
      if (maxX == minX) {
        // Indices 2 and 4 are the x values of the right-hand corners; 5 and 7 below are the y
        // values of the bottom ones. With a pixelRatio of 2 they move by 0.5.
        n.corners[2] += one;
        n.corners[4] += one;
        maxX += one;
      }
      if (maxY == minY) {
        n.corners[5] += one;
        n.corners[7] += one;
        maxY += one;
      }
      // Rounded outwards to whole view units, so that the box covers the quad: 10.5 to 11.5 gives
      // 10 to 12.
      n.box[0] = int(std::floor(minX));
      n.box[1] = int(std::floor(minY));
      n.box[2] = int(std::ceil(maxX));
      n.box[3] = int(std::ceil(maxY));
      if (n.box[2] == n.box[0]) ++n.box[2];
      if (n.box[3] == n.box[1]) ++n.box[3];
    }
}

void cTextureGrid::BuildQueue(int px, int py) {
  queue.clear();
  // Leaves the queue empty when one batch would do, which makes Prepare refresh all stale tiles at
  // once.
  if (budget < 0 || pending <= budget) return;
  // Work starts where new tiles appear: a positive px means that the range moved left, so the left
  // column comes first; a negative one starts at the right, and 0 in the middle. Rows work the
  // same way.
  const int pc = px > 0 ? range.left : px == 0 ? (range.left + range.right) / 2 : range.right - 1;
  const int pr = py > 0 ? range.top : py == 0 ? (range.top + range.bottom) / 2 : range.bottom - 1;
  ForEachStaleTile([&](sNodeInfo& n, const Rect& tile, int c, int r) {
    const int dc = range.left + c - pc, dr = range.top + r - pr;
    sQueueItem item{uint32_t(dc * dc + dr * dr), tile, &n};
    // Keeps the queue sorted by squared distance, then top, then left. A tile 2 columns and 1 row
    // away has distance 5.
    auto at = std::find_if(queue.begin(), queue.end(), [&](const sQueueItem& q) {
      if (q.distance != item.distance) return q.distance > item.distance;
      if (q.rect.top != item.rect.top) return q.rect.top > item.rect.top;
      return q.rect.left >= item.rect.left;
    });
    queue.insert(at, item);
  });
}

void cTextureGrid::UpdateNode(sNodeInfo& n, const Rect& tile, bool test) {
  const uint32_t f = entry->textureFormat == kNoTextureFormat ? 1 : entry->textureFormat;
  sTexture& t = *n.texture;
  sTextureLock lock;
  sTextureRect whole{0, 0, t.width, t.height};
  bool locked;
  // A texture with a uniform code may share its GL name with other tiles, so it must not be
  // overwritten in place; it is set up afresh instead.
  if (HasTextureName(t) && t.format == f && t.uniform == 0) {
    locked = UpdateTexture(t, lock, &whole, test);
  } else {
    SetupTexture(t, kTileSize, kTileSize, f, kWrapClamp, false, minMode, magMode);
    locked = LockTexture(t, lock, test);
  }
  if (!locked) return;
  const Rect local(0, 0, tile.width(), tile.height());
  // A tile that cannot be filled is still committed and marked up to date below, so it is not
  // tried again until something makes it stale.
  if (!entry->UpdateTile(level, tile, lock.buffer, lock.stride)) lock.mode = kNoConversion;
  if (lock.mode > 0) {
    // Edge tiles: the margin takes the first pixel, so one colour stays one.
    const int bpp = TextureFormatBytes(t.format);
    // Rows within the tile are filled from its right edge and rows below it from 0. For a 100 x 60
    // tile, rows 0 to 59 start at x = 100 and later rows at 0. A full tile has no margin.
    for (int y = 0; y < lock.rows; ++y)
      for (int x = (y < local.bottom ? local.right : 0); x < t.width; ++x)
        std::memcpy(lock.buffer + size_t(y) * lock.stride + size_t(x) * bpp, lock.buffer, size_t(bpp));
  }
  CreateTexture(t, lock);
  // A plain assignment also clears the drawn flag, so new pixels lead to a redraw.
  n.flags = sNodeInfo::kUpToDate;
}

// The rectangles are in pixels of level 0 and are scaled down with the far edges rounded up. At
// level 1, x from 200 to 301 becomes 100 to 151, which touches tile columns 0 and 1.
void cTextureGrid::InvalidateRects(const std::vector<Rect>& rects) {
  const int d = 1 << std::max(level, 0);
  for (const Rect& r0 : rects) {
    const Rect r(r0.left / d, r0.top / d, (r0.right + d - 1) / d, (r0.bottom + d - 1) / d);
    // The shift by 7 assumes tiles of 128 pixels and must agree with kTileSize. An empty rectangle
    // still counts as one tile.
    int c0 = r.left >> 7, r0t = r.top >> 7;
    int c1 = std::max((r.right + 127) >> 7, c0 + 1), r1 = std::max((r.bottom + 127) >> 7, r0t + 1);
    const Rect tiles = Rect(c0, r0t, c1, r1).intersected(range);
    for (int y = tiles.top; y < tiles.bottom; ++y)
      for (int x = tiles.left; x < tiles.right; ++x) {
        sNodeInfo& n = node(x - range.left, y - range.top);
        // Tiles already stale are in pending, so counting them again for overlapping rectangles
        // would make it too high.
        if (n.flags & sNodeInfo::kUpToDate) {
          n.flags = 0;
          ++pending;
        }
      }
  }
}

void cTextureGrid::AddUndrawn(Tavro::Detail::Region& region, const Rect& clip) const {
  for (const sNodeInfo& n : nodes) {
    const Rect box(n.box[0], n.box[1], n.box[2], n.box[3]);
    if (box.isEmpty() || (n.flags & sNodeInfo::kDrawn)) continue;
    region.add(box.intersected(clip));
  }
}

// Textures stay in place for reuse. If the layout does not change, the next Prepare finds the
// queue empty and refreshes all stale tiles in one pass, whatever the budget.
void cTextureGrid::Reset(int newTransaction) {
  recheck = true;
  transaction = newTransaction;
  queue.clear();
  pending = int(nodes.size());
  for (sNodeInfo& n : nodes) n.flags = 0;
}

// Gives up the GL names but keeps the nodes and the entry; without a name, UpdateNode sets each
// texture up again.
void cTextureGrid::ReleaseTextures() {
  pending = int(nodes.size());
  queue.clear();
  for (sNodeInfo& n : nodes) {
    n.flags = 0;
    if (n.texture) ReleaseTextureName(*n.texture);
  }
}

}  // namespace Tavro::GPU
