#include "retouch/kernels/GuidedBandPlan.h"

#include <algorithm>
#include <optional>
#include <cstdint>

#include "retouch/kernels/TileJob.h"

namespace Tavro::Document::Filters {

namespace {

constexpr int kStripTile = DataStorage::TileGrid::kTileSize;
// Widths of the strips: about an eighth of the columns, so that a machine's
// workers share the rounds, but no narrower than this (the columns its
// neighbours make again cost more than the wider rounds save) and no wider:
// each strip more is a band more that the passes of a chain hold ahead of
// the last one.
constexpr int kMinStrip = 256;
constexpr int kMaxStrip = 1536;

// A box mean over rect, its rows kept in ring when given.
GuidedBandPlan::Mean meanOver(const GuidedBandPlan::Rect& rect, int rx, int ry, int w, int h,
                              std::optional<DataStorage::RowRing> ring = {}) {
  GuidedBandPlan::Mean m;
  m.rows = ring ? DataStorage::BandFlow(rect.top, ry, h, DataStorage::BandBorder::Cut, *ring)
                : DataStorage::BandFlow(rect.top, ry, h);
  m.columns = DataStorage::BandFlow(rect.left, rx, w);
  m.sums = ColumnSpan{m.columns.first(), std::min(rect.right + rx, w)};
  return m;
}

}  // namespace

GuidedBandPlan::GuidedBandPlan(int width, int height, int r, const Rect& out, int channels)
    : w(width), h(height), R(out), nc(channels) {
  rx = std::max(r < w / 2 ? r : w / 2 - 1, 0);
  ry = std::max(r < h / 2 ? r : h / 2 - 1, 0);
  R1 = Detail::grow(R, r, w, h);
  reach1 = Rect(R1.left - rx, R1.top - ry, R1.right + rx, R1.bottom + ry).intersected(Rect(0, 0, w, h));
  reach2 = Rect(R.left - rx, R.top - ry, R.right + rx, R.bottom + ry).intersected(Rect(0, 0, w, h));
  // Stage 1: means of I, I x I, and of p and I x p per channel, over R1;
  // their variance, a and b into a ring of rows. Stage 2: means of a and b
  // per channel over R, and the result.
  q1 = 2 + 2 * nc, q2 = 2 * nc;
  mean1 = meanOver(R1, rx, ry, w, h);
  // Stage 1 makes a band's rows of a and b, and the ry below it, while
  // stage 2 still reads the ry + 1 above it. Rows past the image's last are
  // never made: an image lower than the ring holds all its rows without
  // one coming round again.
  mean2 = meanOver(R, rx, ry, w, h, DataStorage::RowRing(std::min(kBandRows + 2 * ry + 2, h)));
  chunkRows = std::min(kChunkRows, h);
  for (int y = R.top; y < R.bottom; y = (y / kBandRows + 1) * kBandRows) {
    Band b;
    b.top = y;
    b.bottom = std::min(R.bottom, (y / kBandRows + 1) * kBandRows);
    b.madeFrom = bands.empty() ? R1.top : bands.back().madeTo;
    b.madeTo = std::max(b.madeFrom, needed(b.bottom));
    maxRows1 = std::max(maxRows1, b.madeTo - b.madeFrom);
    bands.push_back(b);
  }
  cutStrips();
  layOut();
}

int GuidedBandPlan::needed(int y1) const {
  return std::min(R1.bottom, y1 + ry);
}

int GuidedBandPlan::madeFor(const Band& b, int y1) const {
  return y1 >= b.bottom ? b.madeTo : std::min(b.madeTo, needed(y1));
}

// Output columns cut into strips at tile borders, each wide enough that
// only its neighbours' columns fall inside its reach. The strips change no
// bit: every sum is made in the same order whichever strip makes it.
void GuidedBandPlan::cutStrips() {
  const int across = R.right - R.left;
  // A band of one tile row is the whole image: the passes of a chain hold
  // their strips ahead of the last one across all of it, so its strips are
  // as narrow as they come.
  const int widest = R.bottom - R.top <= kStripTile ? kMinStrip : kMaxStrip;
  const int want = std::clamp((across / 8 + kStripTile - 1) / kStripTile * kStripTile, kMinStrip, widest);
  int n = std::max(1, (across + want - 1) / want);
  while (n > 1 && across / n < 2 * rx + 2 + kStripTile) --n;
  strips.assign(std::size_t(n), Strip());
  int x = R.left;
  for (int s = 0; s < n; ++s) {
    Strip& st = strips[std::size_t(s)];
    st.out.left = x;
    x = s + 1 == n ? R.right
                   : std::max(x + kStripTile, (R.left + int(int64_t(across) * (s + 1) / n)) / kStripTile * kStripTile);
    st.out.right = x;
  }
  for (int s = 0; s < n; ++s) {
    Strip& st = strips[std::size_t(s)];
    const bool first = s == 0, last = s + 1 == n;
    st.own = ColumnSpan{first ? R1.left : st.out.left, last ? R1.right : st.out.right};
    st.remade = ColumnSpan{st.own.right, last ? R1.right : std::min(st.own.right + rx, R1.right)};
    st.sums1 =
        ColumnSpan{std::max(mean1.sums.left, st.own.left - rx - 1), std::min(mean1.sums.right, st.remade.right + rx)};
    st.sums2 =
        ColumnSpan{std::max(mean2.sums.left, st.out.left - rx - 1), std::min(mean2.sums.right, st.out.right + rx)};
    st.ring = ColumnSpan{std::min(st.sums2.left, st.own.left), std::max(st.sums2.right, st.remade.right)};
    st.same = ColumnSpan{std::max(reach2.left, st.own.left), std::min(reach2.right, st.own.right)};
  }
  for (int s = 0; s + 1 < n; ++s)
    strips[std::size_t(s)].handed = ColumnSpan{strips[std::size_t(s) + 1].sums2.left, strips[std::size_t(s)].own.right};
}

// One block for every strip, each part on cache lines of its own.
void GuidedBandPlan::layOut() {
  auto lines = [](std::size_t n) { return (n + 15) / 16 * 16; };
  std::size_t at = 0;
  auto take = [&](std::size_t n) {
    const std::size_t part = at;
    at += lines(n);
    return part;
  };
  for (Strip& st : strips) {
    const std::size_t c1 = std::size_t(st.sums1.width()), rg = std::size_t(st.ring.width()),
                      c2 = std::size_t(st.sums2.width()), edge = std::size_t(st.handed.width());
    st.cols1 = take(std::size_t(q1) * c1);
    st.band1 = take(std::size_t(q1) * std::size_t(chunkRows) * c1);
    st.ring0 = take(std::size_t(q2) * std::size_t(mean2.rows.ring().rows()) * rg);
    st.cols2 = take(std::size_t(q2) * c2);
    st.band2 = take(std::size_t(q2) * std::size_t(chunkRows) * c2);
    for (int p = 0; p < 2; ++p) {
      st.sums1At[p] = take(std::size_t(q1) * std::size_t(maxRows1));
      st.edgeAt[p] = take(std::size_t(q2) * std::size_t(maxRows1) * edge);
      st.sums2At[p] = take(std::size_t(q2) * kBandRows);
    }
    st.end = at;
  }
  floats = at;
}

std::ptrdiff_t GuidedBandPlan::col1(const Strip& s, int q, int j) const {
  const std::size_t c1 = std::size_t(s.sums1.width());
  return std::ptrdiff_t(s.band1 + (std::size_t(q) * std::size_t(chunkRows) + std::size_t(j)) * c1) - s.sums1.left;
}

std::ptrdiff_t GuidedBandPlan::sums1Row(const Strip& s, int q) const {
  return std::ptrdiff_t(s.cols1 + std::size_t(q) * std::size_t(s.sums1.width())) - s.sums1.left;
}

std::ptrdiff_t GuidedBandPlan::col2(const Strip& s, int q, int j) const {
  const std::size_t c2 = std::size_t(s.sums2.width());
  return std::ptrdiff_t(s.band2 + (std::size_t(q) * std::size_t(chunkRows) + std::size_t(j)) * c2) - s.sums2.left;
}

std::ptrdiff_t GuidedBandPlan::sums2Row(const Strip& s, int q) const {
  return std::ptrdiff_t(s.cols2 + std::size_t(q) * std::size_t(s.sums2.width())) - s.sums2.left;
}

std::ptrdiff_t GuidedBandPlan::ringOf(const Strip& s, int q) const {
  const std::size_t rg = std::size_t(s.ring.width());
  return std::ptrdiff_t(s.ring0 + std::size_t(q) * std::size_t(mean2.rows.ring().rows()) * rg) - s.ring.left;
}

std::ptrdiff_t GuidedBandPlan::edgeRow(const Strip& s, int p, int q, int j) const {
  const std::size_t edge = std::size_t(s.handed.width());
  return std::ptrdiff_t(s.edgeAt[p] + (std::size_t(q) * std::size_t(maxRows1) + std::size_t(j)) * edge) - s.handed.left;
}

std::ptrdiff_t GuidedBandPlan::sums1Handed(const Strip& s, int p, int q, int j) const {
  return std::ptrdiff_t(s.sums1At[p] + std::size_t(q) * std::size_t(maxRows1) + std::size_t(j));
}

std::ptrdiff_t GuidedBandPlan::sums2Handed(const Strip& s, int p, int q, int j) const {
  return std::ptrdiff_t(s.sums2At[p] + std::size_t(q) * kBandRows + std::size_t(j));
}

}  // namespace Tavro::Document::Filters
