#include "retouch/kernels/GuidedBands.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/ScratchMemory.h"
#include "retouch/kernels/GuidedBandPlan.h"
#include "retouch/kernels/GuidedBlur.h"
#include "retouch/kernels/LaneSamples.h"
#include "retouch/kernels/RetouchTypes.h"
#include "retouch/kernels/RowSums.h"
#include "retouch/kernels/TileJob.h"
#include "storage/BandFlow.h"
#include "storage/ChannelTraits.h"
#include "storage/ConvertMemory.h"
#include "storage/RowHandOff.h"
#include "storage/TileGrid.h"

namespace Tavro::Document::Filters {

using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;
using namespace Detail;

namespace {

using DataStorage::Detail::kTileSize;
constexpr int kBandRows = GuidedBandPlan::kBandRows;
// A band is one tile row, so a strip's job writes into one row of tiles.
static_assert(kBandRows == kTileSize);
constexpr int kChunkRows = GuidedBandPlan::kChunkRows;
// Columns of the running sums across per step: a group's means of every
// quantity stay in the core's cache until their coefficients or results
// are made.
constexpr int kRowPiece = 512;
constexpr int kMaxChannels = DataStorage::kPlaneIdEnd;

// Pieces of rows of a channel, as floats converted the way a copy into a
// float channel converts them; the pointer is indexed by image column.
class FloatRows {
public:
  explicit FloatRows(const DataChannel* c = nullptr) : m_cursor(c), m_channel(c) {}
  // Columns x0..x1 of row y, inside one tile column.
  const float* piece(int y, int x0, int x1) {
    const DataChannel& c = *m_channel;
    const int tc = x0 / kTileSize;
    m_cursor.switchTo(uint32_t(y / kTileSize) * c.tilesAcross() + uint32_t(tc));
    const std::size_t offset = std::size_t(y % kTileSize) * kTileSize;
    if (c.type() == DataStorage::kTypeF32) return m_cursor.as<float>() + offset - std::size_t(tc) * kTileSize;
    const int from = x0 - tc * kTileSize;
    DataStorage::convertMemoryStrided(m_scratch + from,
                                      m_cursor.as<uint8_t>() + (offset + std::size_t(from)) * c.elementSize(),
                                      DataStorage::kTypeF32, c.type(), x1 - x0, 1, 4, int32_t(c.elementSize()), 0, 0);
    return m_scratch - std::size_t(tc) * kTileSize;
  }

private:
  DataChannel::TileReadOnly m_cursor;
  const DataChannel* m_channel;
  float m_scratch[kTileSize];
};

namespace Simd = DataStorage::Simd;

const Simd::LaneKernelOf<128> kSamplesToFloats("guided bands: samples to floats");
const Simd::LaneKernelOf<128> kResultRow("guided bands: result row");

// Samples as floats, converted the way a copy into a float channel
// converts them (multiplied by the scale, never divided).
template <class T>
void samplesToFloats(float* d, const T* s, int n, float scale) {
  const int done = Simd::runLanes(
      kSamplesToFloats,
      [=](auto w) TAVRO_LANES {
        using F = typename decltype(w)::F;
        constexpr int N = w.kCount;
        int i = 0;
        for (; i + 2 * N <= n; i += 2 * N) {
          F lo, hi;
          loadValues<T, N>(s + i, lo, hi);
          (lo * F::splat(scale)).store(d + i);
          (hi * F::splat(scale)).store(d + i + N);
        }
        return i;
      },
      [] { return 0; });
  for (int i = done; i < n; ++i) d[i] = float(s[i]) * scale;
}
void u8ToFloats(float* d, const uint8_t* s, int n) {
  samplesToFloats(d, s, n, DataStorage::kScaleU8ToF32);
}
void u16ToFloats(float* d, const uint16_t* s, int n) {
  samplesToFloats(d, s, n, DataStorage::kScaleU16ToF32);
}

// The tiles of a few tile rows of a channel, entered once by a job for all
// the rows it reads: it then reads them without taking the channel's lock
// or a tile reference each.
class TileTable {
public:
  // Rows y0..y1 of tile columns tc0..tc1 (all of them when tc1 < 0).
  void take(const DataChannel& c, int y0, int y1, int tc0 = 0, int tc1 = -1) {
    release();
    m_channel = &c;
    if (tc1 < 0) tc1 = int(c.tilesAcross());
    m_tc0 = tc0;
    m_across = tc1 - tc0;
    m_row0 = y0 / kTileSize;
    const int row1 = DataStorage::TileGrid::tilesFor(y1);
    m_cursors.reserve(std::size_t(std::max(row1 - m_row0, 0) * m_across));
    for (int tr = m_row0; tr < row1; ++tr)
      for (int tc = tc0; tc < tc1; ++tc) {
        m_cursors.emplace_back(&c, uint32_t(tr) * c.tilesAcross() + uint32_t(tc));
        m_data.push_back(m_cursors.back().as<uint8_t>());
      }
  }
  void release() {
    m_cursors.clear();
    m_data.clear();
  }
  // Asks for the lines of rows y0..y1 of every tile column taken, so that
  // a walk down the tile columns one after the other finds them in the
  // cache (rows of one tile column lie a tile apart from the next one's,
  // a pattern the processor does not foresee). Rows not taken are skipped.
  void prefetchRows(int y0, int y1) const {
    if (!m_channel) return;
    const std::size_t rowBytes = std::size_t(kTileSize) * m_channel->elementSize();
    y0 = std::max(y0, m_row0 * kTileSize);
    y1 = std::min(y1, (m_row0 + int(m_data.size()) / std::max(m_across, 1)) * kTileSize);
    for (int y = y0; y < y1; ++y) {
      const std::size_t first = std::size_t((y / kTileSize - m_row0) * m_across);
      const std::size_t offset = std::size_t(y % kTileSize) * rowBytes;
      for (int i = 0; i < m_across; ++i)
        for (std::size_t b = 0; b < rowBytes; b += 64)
          __builtin_prefetch(m_data[first + std::size_t(i)] + offset + b, 0, 3);
    }
  }
  // Columns x0..x1 of row y, inside one tile column, as floats indexed by
  // image column; scratch holds a tile row when they are converted.
  const float* piece(int y, int x0, int x1, float* scratch) const {
    const int tc = x0 / kTileSize;
    const uint8_t* row = m_data[std::size_t((y / kTileSize - m_row0) * m_across + tc - m_tc0)];
    const std::size_t offset = std::size_t(y % kTileSize) * kTileSize;
    const int from = x0 - tc * kTileSize;
    switch (m_channel->type()) {
    case DataStorage::kTypeF32: return reinterpret_cast<const float*>(row) + offset - std::size_t(tc) * kTileSize;
    case DataStorage::kTypeU8: u8ToFloats(scratch + from, row + offset + std::size_t(from), x1 - x0); break;
    case DataStorage::kTypeU16:
      u16ToFloats(scratch + from, reinterpret_cast<const uint16_t*>(row) + offset + std::size_t(from), x1 - x0);
      break;
    default: {
      const std::size_t es = m_channel->elementSize();
      DataStorage::convertMemoryStrided(scratch + from, row + (offset + std::size_t(from)) * es, DataStorage::kTypeF32,
                                        m_channel->type(), x1 - x0, 1, 4, int32_t(es), 0, 0);
    }
    }
    return scratch - std::size_t(tc) * kTileSize;
  }

private:
  const DataChannel* m_channel = nullptr;
  int m_tc0 = 0, m_across = 0, m_row0 = 0;
  std::vector<DataChannel::TileReadOnly> m_cursors;
  std::vector<const uint8_t*> m_data;
};

// Where the tile column after the one that holds x starts.
int nextTileColumn(int x) {
  return DataStorage::TileGrid::tileStart(DataStorage::TileGrid::tileOf(x) + 1);
}

bool sameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Whether the product of two channels (or one channel, when b is null) is
// one value over rect, bit for bit; stops at the first pixel that differs.
bool uniformOver(const DataChannel& a, const DataChannel* b, const Rect& rect) {
  FloatRows ra(&a), rb(b);
  bool known = false;
  float ref = 0.0f;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x0 = rect.left; x0 < rect.right; x0 = nextTileColumn(x0)) {
      const int x1 = std::min(rect.right, nextTileColumn(x0));
      const float* pa = ra.piece(y, x0, x1);
      const float* pb = b ? rb.piece(y, x0, x1) : nullptr;
      for (int x = x0; x < x1; ++x) {
        const float v = pb ? pa[x] * pb[x] : pa[x];
        if (!known) {
          ref = v;
          known = true;
        } else if (!sameBits(v, ref)) {
          return false;
        }
      }
    }
  return true;
}

template <class T>
void resultRow(const float* meanA, const float* meanB, const float* g, int x0, int x1, uint8_t* out) {
  T* o = reinterpret_cast<T*>(out);
  int x = x0;
  if constexpr (!std::is_same_v<T, double>) {
    x = Simd::runLanes(
        kResultRow,
        [=](auto w) TAVRO_LANES {
          using F = typename decltype(w)::F;
          constexpr int N = w.kCount;
          const F zero = F::zero(), one = F::splat(1.0f);
          auto clamped = [=](int at) TAVRO_LANES {
            return min(max(F::load(meanA + at) * F::load(g + at) + F::load(meanB + at), zero), one);
          };
          int at = x0;
          for (; at + 2 * N <= x1; at += 2 * N) storeFractions<T, N>(o + at, clamped(at), clamped(at + N));
          return at;
        },
        [&] { return x0; });
  }
  for (; x < x1; ++x) o[x] = fromFraction<T>(std::min(std::max(meanA[x] * g[x] + meanB[x], 0.0f), 1.0f));
}

void resultRowOf(int type, const float* meanA, const float* meanB, const float* g, int x0, int x1, uint8_t* out) {
  switch (type) {
  case DataStorage::kTypeU8: resultRow<uint8_t>(meanA, meanB, g, x0, x1, out); break;
  case DataStorage::kTypeU16: resultRow<uint16_t>(meanA, meanB, g, x0, x1, out); break;
  case DataStorage::kTypeF32: resultRow<float>(meanA, meanB, g, x0, x1, out); break;
  case DataStorage::kTypeF64: resultRow<double>(meanA, meanB, g, x0, x1, out); break;
  default: break;
  }
}

// A float array that keeps its memory between filters, unless a filter
// needs at most half of it (the coarse blur's one channel after the three
// of the finer blurs). The memory comes from the scratch cache, where a
// band buffer a filter let go serves the next one without being faulted in
// again.
class Floats {
public:
  float* get(std::size_t n) {
    if (n > m_size || n <= m_size / 2) {
      m_data.reset();
      m_data = MT::ScratchBuffer(n * sizeof(float));
      m_size = n;
    }
    return m_data.as<float>();
  }

private:
  MT::ScratchBuffer m_data;
  std::size_t m_size = 0;
};

}  // namespace

struct GuidedBands::Buffers {
  Floats strips;
};

GuidedBands::GuidedBands() : m_buffers(std::make_unique<Buffers>()) {}
GuidedBands::~GuidedBands() = default;

// One filter's bands, over the geometry of a GuidedBandPlan.
//
// The columns are cut into strips, each with buffers of its own: its
// column sums (over the columns its rows need on either side, which its
// neighbours make again), its ring of a and b and its means. A strip goes
// down the bands one job at a time; a row's running sums across go on
// from where the strip on its left left them, with the a and b of that
// strip's last columns, so strip s does band b in the round after strip
// s - 1 did, while strip s - 1 does band b + 1. What a core writes, that
// core mostly reads again: bands cut one way and read the other made every
// band cross between the cores' caches, which cost as much as the
// arithmetic.
//
// The run owns its parts side by side: the channels it reads and writes,
// the strips and what each has done, the strips' stages, the scan for
// one-valued inputs, and the hand-off of rows with its neighbours.
namespace {

namespace TileGrid = DataStorage::TileGrid;

// What a filter reads and writes: the plane filtered, the guide and the
// output plane, and of them the channels it filters.
struct BandChannels {
  const PixelPlane& input;
  PixelPlane& output;
  const DataChannel& guide;
  std::vector<int> ids;
  // Sharing tiles with the input's channels (the output may be the input
  // itself); the run lets their rows go as it is done with them.
  std::vector<DataChannel> inputs;
  std::vector<DataChannel*> outs;
  // The guide as read: a copy when it is one of the outputs, so that no
  // strip reads a row another has written.
  DataChannel guideCopy;
  const DataChannel* guideIn;

  BandChannels(const PixelPlane& input, PixelPlane& output, const DataChannel& guide)
      : input(input), output(output), guide(guide), guideIn(&guide) {}

  // The channels of ids; false when there are none.
  bool take(uint32_t channels) {
    for (int id = 1; id < kMaxChannels; ++id) {
      if (!(channels & (1u << id))) continue;
      ids.push_back(id);
      inputs.emplace_back(*input.channel(id));
    }
    if (ids.empty()) return false;
    for (int id : ids) outs.push_back(output.detachChannel(0, id));
    if (std::find(outs.begin(), outs.end(), &guide) != outs.end()) {
      guideCopy = guide;
      guideIn = &guideCopy;
    }
    return true;
  }
};

// Whether the guide, its square and each channel's p and I x p are known
// to vary over the first reach, from the rows a lazy pass has read: until
// every one is, a one-valued input may still hold its value over the whole
// reach, and the filter over planes would give its mean exactly.
class OneValueScan {
public:
  // Nothing to scan: every quantity counts as varying.
  OneValueScan() = default;
  // The rows of reach from its top on, for the quantities of a filter of nc
  // channels.
  OneValueScan(const Rect& reach, int nc)
      : m_reach(reach), m_quantities(std::size_t(2 + 2 * nc)), m_scannedTo(reach.top), m_allKnown(false) {}

  bool allKnown() const { return m_allKnown; }
  // The first row of the inputs still read, from the first row the flows
  // still read: the rows the scan has yet to see are read too.
  int stillRead(int from) const { return m_allKnown ? from : std::min(from, m_scannedTo); }

  // The rows of the reach ready in every column.
  void scan(const BandChannels& channels, const DataStorage::RowHandOff& handOff) {
    const int to = std::min(handOff.readyTo(), m_reach.bottom);
    if (m_allKnown || m_scannedTo >= to) return;
    Rows rows(channels);
    for (int y = std::max(m_scannedTo, m_reach.top); y < to && !m_allKnown; ++y) {
      for (int x0 = m_reach.left; x0 < m_reach.right; x0 = nextTileColumn(x0))
        see(rows, y, x0, std::min(m_reach.right, nextTileColumn(x0)));
      m_allKnown = everyVaries();
      m_scannedTo = y + 1;
    }
    if (!m_allKnown) m_scannedTo = to;
  }
  // The rows of the reach below those scanned that are ready in some tile
  // columns only: a strip's columns are ready while those to its right are
  // not, and across a wide band of few rows waiting for whole rows would
  // hold every row of the band until its last strip. Values seen twice
  // change no quantity, so scan() may read these again; each column is
  // read once here.
  void scanReadyColumns(const BandChannels& channels, const DataStorage::RowHandOff& handOff) {
    if (m_allKnown) return;
    if (m_scannedCol.empty()) m_scannedCol.assign(std::size_t(handOff.columns()), 0);
    Rows rows(channels);
    const TileGrid::Span columns = handOff.columnsOf(m_reach.left, m_reach.right);
    for (int tc = columns.first; tc < columns.last && !m_allKnown; ++tc) {
      const int x0 = std::max(m_reach.left, TileGrid::tileStart(tc));
      const int x1 = std::min(m_reach.right, TileGrid::tileStart(tc + 1));
      int& done = m_scannedCol[std::size_t(tc)];
      const int to = std::min(handOff.ready(tc), m_reach.bottom);
      for (int y = std::max({done, m_scannedTo, m_reach.top}); y < to; ++y) see(rows, y, x0, x1);
      done = std::max(done, to);
      m_allKnown = everyVaries();
    }
  }

private:
  struct Quantity {
    bool known = false, varies = false;
    float first = 0.0f;
    void see(float v) {
      if (!known) {
        first = v;
        known = true;
      } else if (!sameBits(v, first)) {
        varies = true;
      }
    }
  };
  // The guide and the inputs, a piece of a row at a time.
  struct Rows {
    explicit Rows(const BandChannels& channels) : guide(&channels.guide) {
      for (const DataChannel& c : channels.inputs) inputs.emplace_back(&c);
    }
    FloatRows guide;
    std::vector<FloatRows> inputs;
  };

  bool everyVaries() const {
    return std::all_of(m_quantities.begin(), m_quantities.end(), [](const Quantity& q) { return q.varies; });
  }
  // Row y of the guide and the inputs over columns x0..x1 (inside one tile
  // column): I, I x I, then p and I x p of each channel.
  void see(Rows& rows, int y, int x0, int x1) {
    const float* pg = rows.guide.piece(y, x0, x1);
    for (int x = x0; x < x1; ++x) {
      m_quantities[0].see(pg[x]);
      m_quantities[1].see(pg[x] * pg[x]);
    }
    for (std::size_t c = 0; c < rows.inputs.size(); ++c) {
      Quantity& p = m_quantities[2 + 2 * c];
      Quantity& gp = m_quantities[3 + 2 * c];
      if (p.varies && gp.varies) continue;
      const float* pp = rows.inputs[c].piece(y, x0, x1);
      for (int x = x0; x < x1; ++x) {
        p.see(pp[x]);
        gp.see(pg[x] * pp[x]);
      }
    }
  }

  Rect m_reach;
  std::vector<Quantity> m_quantities;
  int m_scannedTo = 0;
  std::vector<int> m_scannedCol;
  bool m_allKnown = true;
};

// What a strip has done: its geometry is the plan's.
struct StripState {
  const GuidedBandPlan::Strip* geometry = nullptr;
  // The rows of its box means, stage 1's over the rows of a and b and
  // stage 2's over the output rows.
  DataStorage::BandFlow stage1Rows, stage2Rows;
  // Where the plan's offsets of this strip point from: its slot in the
  // block, less the offset its part of the plan's layout starts at.
  float* base = nullptr;
  // Each quantity's rows of a and b in the ring of stage 2's flow.
  std::vector<DataStorage::RingRows<float>> abRows;
  // The next band it does.
  int nextBand = 0;
  // Over the rows of the second reach it has made: whether each quantity
  // of a and b held one value over the strip's columns tested in every one
  // of them, the same value in all, and that value. Kept per quantity, not
  // per row: across an image of many rows a record per row of every strip
  // would take more than the image.
  std::vector<uint8_t> oneValued;
  std::vector<float> value;
  bool tested = false;

  // The output rows of the bands it has made end here.
  int madeTo(const GuidedBandPlan& plan) const {
    return nextBand > 0 ? plan.bands[std::size_t(nextBand - 1)].bottom : plan.R.top;
  }
};

// The strips' jobs: a strip's part of a band goes down its rows a chunk at
// a time, stage 1's column part (the column sums of I, I x I, p and I x p)
// and row part (their means, the variance, a and b into the ring), then
// stage 2's (the column sums and means of a and b, and the results), each
// on the band flow of its box mean.
class StripStages {
public:
  StripStages(const GuidedBandPlan& plan, const BandChannels& channels, std::vector<StripState>& strips)
      : m_plan(plan), m_channels(channels), m_strips(strips) {}

  // Strip s's part of band b: its a and b for the band and its results,
  // a chunk of rows at a time, so that stage 2 reads the rows of a and b
  // stage 1 has just made.
  void stripJob(int s, int b) {
    StripState& st = m_strips[std::size_t(s)];
    const GuidedBandPlan::Strip& at = *st.geometry;
    const GuidedBandPlan::Band& band = m_plan.bands[std::size_t(b)];
    const int parity = b & 1, ry = m_plan.ry, h = m_plan.h;
    const int ya1 = band.madeFrom, yb1 = band.madeTo;
    Stage1Inputs in;
    if (ya1 < yb1) {
      // The rows stage 1's flow reads for the band: from its leaving row
      // (or the rows it starts with) to the last entering one.
      const int tc0 = TileGrid::tileOf(at.sums1.left), tc1 = TileGrid::tilesFor(at.sums1.right);
      const int y0 = st.stage1Rows.readFrom();
      in.tables[0].take(*m_channels.guideIn, y0, std::min(h, yb1 + ry), tc0, tc1);
      for (int c = 0; c < m_plan.nc; ++c)
        in.tables[1 + c].take(m_channels.inputs[std::size_t(c)], y0, std::min(h, yb1 + ry), tc0, tc1);
    }
    auto stage1To = [&](int to) {
      st.stage1Rows.proceed(
          to, kChunkRows, [&](int ya, int yb) { columns1(st, in, ya, yb); },
          [&](int ya, int yb) { rows1(st, s, ya, yb, ya1, parity); });
    };
    const int tc0 = TileGrid::tileOf(at.out.left), tc1 = TileGrid::tilesFor(at.out.right);
    std::vector<DataChannel::TileReadWrite> tiles;
    tiles.reserve(std::size_t(m_plan.nc * (tc1 - tc0)));
    // Entered as the results first reach them (see outTile), not all at the
    // job's start, where every strip's job would take its tiles at once.
    for (int c = 0; c < m_plan.nc; ++c)
      for (int tc = tc0; tc < tc1; ++tc) tiles.emplace_back(m_channels.outs[std::size_t(c)]);
    TileTable g;
    g.take(*m_channels.guideIn, band.top, band.bottom, tc0, tc1);
    st.stage2Rows.proceed(
        band.bottom, kChunkRows,
        [&](int ya, int yb) {
          // Rows of stage 2 up to yb read a and b up to yb - 1 + ry.
          stage1To(m_plan.madeFor(band, yb));
          columns2(st, ya, yb);
        },
        [&](int ya, int yb) { rows2(st, s, ya, yb, band.top, parity, g, tiles); });
    stage1To(yb1);
    st.nextBand = b + 1;
  }

private:
  // A leaving and an entering row of the guide and of each channel, each
  // indexed by image column, from the tiles of one strip's job.
  struct Stage1Inputs {
    TileTable tables[1 + kMaxChannels];
    alignas(16) float scratch[2][1 + kMaxChannels][kTileSize];
    const float* g[2];
    const float* p[2][kMaxChannels];
    void load(int k, int nc, int y, int x0, int x1) {
      g[k] = tables[0].piece(y, x0, x1, scratch[k][0]);
      for (int c = 0; c < nc; ++c) p[k][c] = tables[1 + c].piece(y, x0, x1, scratch[k][1 + c]);
    }
  };

  // The plan's rows in the block.
  float* col1(const StripState& st, int q, int j) const { return st.base + m_plan.col1(*st.geometry, q, j); }
  float* sums1Row(const StripState& st, int q) const { return st.base + m_plan.sums1Row(*st.geometry, q); }
  float* col2(const StripState& st, int q, int j) const { return st.base + m_plan.col2(*st.geometry, q, j); }
  float* sums2Row(const StripState& st, int q) const { return st.base + m_plan.sums2Row(*st.geometry, q); }
  static float* ringRow(const StripState& st, int q, int y) { return st.abRows[std::size_t(q)].row(y); }
  float* edgeRow(const StripState& st, int parity, int q, int j) const {
    return st.base + m_plan.edgeRow(*st.geometry, parity, q, j);
  }

  // A step of stage 1's column sums of every quantity over columns x0..x1
  // (inside one tile column), from prev(q) into out(q): the leaving row
  // out, the entering one in (-1: none).
  template <class Prev, class Out>
  void step1(Stage1Inputs& s, int leaving, int entering, int x0, int x1, Prev prev, Out out) {
    const int nc = m_plan.nc;
    if (leaving >= 0) s.load(0, nc, leaving, x0, x1);
    if (entering >= 0) s.load(1, nc, entering, x0, x1);
    float* o[2 + 2 * kMaxChannels];
    const float* before[2 + 2 * kMaxChannels];
    for (int q = 0; q < m_plan.q1; ++q) o[q] = out(q), before[q] = prev(q);
    nextGuidedColumnSums(o, before, leaving >= 0 ? s.g[0] : nullptr, s.p[0], entering >= 0 ? s.g[1] : nullptr, s.p[1],
                         nc, x0, x1);
  }
  // A thread's means of a group of rows for a piece across, q quantities.
  static float* meansBuffer(int q) {
    thread_local std::vector<float> t_means;
    const std::size_t n = std::size_t(q) * kSumRows * kRowPiece;
    if (t_means.size() < n) t_means.resize(n);
    return t_means.data();
  }
  // The running sums of k rows of q quantities, quantity i's first at
  // at + i * stride, taken from there (in) or left there for the strip on
  // the right.
  static void handSums(float (*sums)[kSumRows], int q, int k, float* at, std::size_t stride, bool in) {
    for (int i = 0; i < q; ++i)
      for (int j = 0; j < k; ++j) {
        float& there = at[std::size_t(i) * stride + std::size_t(j)];
        if (in)
          sums[i][j] = there;
        else
          there = sums[i][j];
      }
  }
  // Stage 1's column sums of a strip for rows ya..yb, into its chunk.
  void columns1(StripState& st, Stage1Inputs& in, int ya, int yb) {
    const ColumnSpan& cols = st.geometry->sums1;
    const int q1 = m_plan.q1, nc = m_plan.nc;
    // The rows entering the next chunk's sums.
    for (int t = 0; t <= nc; ++t) in.tables[t].prefetchRows(yb + m_plan.ry, yb + m_plan.ry + kChunkRows);
    for (int tc = TileGrid::tileOf(cols.left); TileGrid::tileStart(tc) < cols.right; ++tc) {
      const int x0 = std::max(cols.left, TileGrid::tileStart(tc)),
                x1 = std::min(cols.right, TileGrid::tileStart(tc + 1));
      // The running sums the rows the flow starts with go into.
      float* o[2 + 2 * kMaxChannels];
      if (!st.stage1Rows.started())
        for (int q = 0; q < q1; ++q) {
          o[q] = sums1Row(st, q);
          std::fill(o[q] + x0, o[q] + x1, 0.0f);
        }
      // Each row of sums is written from the one above it, straight into
      // the chunk.
      st.stage1Rows.columnPart(
          yb,
          [&](int y) {
            in.load(1, nc, y, x0, x1);
            nextGuidedColumnSums(o, o, nullptr, in.p[0], in.g[1], in.p[1], nc, x0, x1);
          },
          [&](int y, int leaving, int entering) {
            step1(
                in, leaving, entering, x0, x1,
                [&](int q) -> const float* { return y == ya ? sums1Row(st, q) : col1(st, q, y - ya - 1); },
                [&](int q) { return col1(st, q, y - ya); });
          });
      if (yb > ya)
        for (int q = 0; q < q1; ++q)
          std::copy(col1(st, q, yb - ya - 1) + x0, col1(st, q, yb - ya - 1) + x1, sums1Row(st, q) + x0);
    }
  }
  // Means of stage 1 for the chunk's rows ya..yb across the strip, then the
  // variance, a and b into its ring; the running sums go on from those the
  // strip on the left handed on (rows from y1 of the band's stage 1) and
  // are handed on at own.right.
  void rows1(StripState& st, int s, int ya, int yb, int y1, int parity) {
    const GuidedBandPlan::Strip& at = *st.geometry;
    const int q1 = m_plan.q1, nc = m_plan.nc;
    const std::size_t piece = kRowPiece;
    float* means = meansBuffer(q1);
    int x0 = 0;
    auto mean = [&](int q, int j) { return means + (std::size_t(q) * kSumRows + std::size_t(j)) * piece - x0; };
    float sums[2 + 2 * kMaxChannels][kSumRows];
    const StripState* left = s > 0 ? &m_strips[std::size_t(s) - 1] : nullptr;
    const bool handOn = std::size_t(s) + 1 < m_strips.size();
    const std::size_t stride1 = std::size_t(m_plan.maxRows1);
    for (int j0 = ya; j0 < yb; j0 += kSumRows) {
      const int k = std::min(kSumRows, yb - j0);
      // Rows j0 .. j0 + k - 1 of a and b take their slots in stage 2's ring:
      // the rows there before them are read by no output row to come.
      assert(st.stage2Rows.mayEnter(j0 + k - 1));
      if (left)
        handSums(sums, q1, k, left->base + m_plan.sums1Handed(*left->geometry, parity, 0, j0 - y1), stride1, true);
      auto across = [&](int from, int to) {
        for (x0 = from; x0 < to; x0 += kRowPiece) {
          const int x1 = std::min(to, x0 + kRowPiece);
          // Two quantities at a time (there is an even number of them).
          for (int q = 0; q < q1; q += 2)
            runningRowSumsPiecePair(col1(st, q, j0 - ya), col1(st, q + 1, j0 - ya), std::size_t(at.sums1.width()),
                                    mean(q, 0), mean(q + 1, 0), piece, k, j0, x0, x1, st.stage1Rows,
                                    m_plan.mean1.columns, sums[q], sums[q + 1]);
          for (int j = 0; j < k; ++j)
            for (int c = 0; c < nc; ++c)
              guidedCoefficients(mean(0, j), mean(1, j), mean(2 + 2 * c, j), mean(3 + 2 * c, j),
                                 ringRow(st, 2 * c, j0 + j), ringRow(st, 2 * c + 1, j0 + j), x0, x1, kGuidedEpsilon);
        }
      };
      across(at.own.left, at.own.right);
      if (handOn) handSums(sums, q1, k, st.base + m_plan.sums1Handed(at, parity, 0, j0 - y1), stride1, false);
      across(at.remade.left, at.remade.right);
      for (int j = 0; j < k; ++j) handRow(st, left, handOn, j0 + j, y1, parity);
    }
  }
  // Row y of a and b: its handed columns go to the strip on the right, the
  // strip on the left's to its ring, and the columns tested for one value
  // into its record.
  void handRow(StripState& st, const StripState* left, bool handOn, int y, int y1, int parity) {
    const GuidedBandPlan::Strip& at = *st.geometry;
    const bool tested = y >= m_plan.reach2.top && y < m_plan.reach2.bottom && !at.same.empty();
    for (int q = 0; q < m_plan.q2; ++q) {
      const float* v = ringRow(st, q, y);
      if (handOn) std::copy(v + at.handed.left, v + at.handed.right, edgeRow(st, parity, q, y - y1) + at.handed.left);
      if (left)
        std::copy(edgeRow(*left, parity, q, y - y1) + at.sums2.left, edgeRow(*left, parity, q, y - y1) + at.own.left,
                  ringRow(st, q, y) + at.sums2.left);
      if (!tested || !st.oneValued[std::size_t(q)]) continue;
      if (!oneValueAcross(v, at.same.left, at.same.right))
        st.oneValued[std::size_t(q)] = 0;
      else if (!st.tested)
        st.value[std::size_t(q)] = v[at.same.left];
      else if (!sameBits(v[at.same.left], st.value[std::size_t(q)]))
        st.oneValued[std::size_t(q)] = 0;
    }
    if (tested) st.tested = true;
  }
  // Stage 2's column sums of a strip for output rows ya..yb, into its chunk.
  void columns2(StripState& st, int ya, int yb) {
    const int x0 = st.geometry->sums2.left, x1 = st.geometry->sums2.right;
    for (int q = 0; q < m_plan.q2; ++q) {
      float* c = sums2Row(st, q);
      if (!st.stage2Rows.started()) std::fill(c + x0, c + x1, 0.0f);
      st.stage2Rows.columnPart(
          yb, [&](int y) { nextColumnSums(c, c, nullptr, ringRow(st, q, y), x0, x1); },
          [&](int y, int leaving, int entering) {
            nextColumnSums(col2(st, q, y - ya), y == ya ? c : col2(st, q, y - ya - 1),
                           leaving >= 0 ? ringRow(st, q, leaving) : nullptr,
                           entering >= 0 ? ringRow(st, q, entering) : nullptr, x0, x1);
          });
      if (yb > ya) std::copy(col2(st, q, yb - ya - 1) + x0, col2(st, q, yb - ya - 1) + x1, c + x0);
    }
  }
  // The tile of channel c in tile column tc of the band from y0, entered
  // on first use.
  DataChannel::TileReadWrite& outTile(DataChannel::TileReadWrite& t, int c, int tc, int y0) const {
    if (t.data()) return t;
    const DataChannel& o = *m_channels.outs[std::size_t(c)];
    const Rect& area = m_plan.R;
    const int x0 = std::max(area.left, TileGrid::tileStart(tc)), x1 = std::min(area.right, TileGrid::tileStart(tc + 1));
    const int y1 = std::min(area.bottom, TileGrid::tileStart(TileGrid::tileOf(y0) + 1));
    const bool whole = x1 - x0 == kTileSize && y1 - y0 == kTileSize;
    t.switchTo(uint32_t(TileGrid::tileOf(y0)) * o.tilesAcross() + uint32_t(tc),
               whole ? DataChannel::TileReadWrite::kOverwrite : 0);
    return t;
  }
  // Means of a and b for output rows ya..yb across the strip (from the sums
  // handed on, rows from y0 of the band) and the result rows into the
  // band's tiles.
  void rows2(StripState& st, int s, int ya, int yb, int y0, int parity, const TileTable& g,
             std::vector<DataChannel::TileReadWrite>& tiles) {
    const GuidedBandPlan::Strip& at = *st.geometry;
    const int q2 = m_plan.q2, nc = m_plan.nc;
    const std::size_t piece = kRowPiece;
    float* means = meansBuffer(q2);
    int x0 = 0;
    auto mean = [&](int q, int j) { return means + (std::size_t(q) * kSumRows + std::size_t(j)) * piece - x0; };
    float sums[2 * kMaxChannels][kSumRows];
    alignas(16) float scratch[kTileSize];
    const StripState* left = s > 0 ? &m_strips[std::size_t(s) - 1] : nullptr;
    const bool handOn = std::size_t(s) + 1 < m_strips.size();
    const int tc0 = TileGrid::tileOf(at.out.left), across = TileGrid::tilesFor(at.out.right) - tc0;
    for (int j0 = ya; j0 < yb; j0 += kSumRows) {
      const int k = std::min(kSumRows, yb - j0);
      if (left)
        handSums(sums, q2, k, left->base + m_plan.sums2Handed(*left->geometry, parity, 0, j0 - y0), kBandRows, true);
      for (x0 = at.out.left; x0 < at.out.right; x0 += kRowPiece) {
        const int x1 = std::min(at.out.right, x0 + kRowPiece);
        for (int q = 0; q < q2; q += 2)
          runningRowSumsPiecePair(col2(st, q, j0 - ya), col2(st, q + 1, j0 - ya), std::size_t(at.sums2.width()),
                                  mean(q, 0), mean(q + 1, 0), piece, k, j0, x0, x1, st.stage2Rows, m_plan.mean2.columns,
                                  sums[q], sums[q + 1]);
        for (int j = 0; j < k; ++j)
          for (int tc = TileGrid::tileOf(x0); TileGrid::tileStart(tc) < x1; ++tc) {
            const int s0 = std::max(x0, TileGrid::tileStart(tc)), s1 = std::min(x1, TileGrid::tileStart(tc + 1));
            const float* gr = g.piece(j0 + j, s0, s1, scratch);
            for (int c = 0; c < nc; ++c) {
              const DataChannel::TileReadWrite& t = outTile(tiles[std::size_t(c * across + tc - tc0)], c, tc, y0);
              const DataChannel& out = *m_channels.outs[std::size_t(c)];
              const std::ptrdiff_t es = std::ptrdiff_t(out.elementSize());
              resultRowOf(out.type(), mean(2 * c, j), mean(2 * c + 1, j), gr, s0, s1,
                          t.as<uint8_t>() + (std::ptrdiff_t(TileGrid::inTile(j0 + j)) - tc) * kTileSize * es);
            }
          }
      }
      if (handOn) handSums(sums, q2, k, st.base + m_plan.sums2Handed(at, parity, 0, j0 - y0), kBandRows, false);
    }
  }

  const GuidedBandPlan& m_plan;
  const BandChannels& m_channels;
  std::vector<StripState>& m_strips;
};

}  // namespace

// The steps of one filter in bands: the rounds of strip jobs, the rows
// handed on once final and the rows of the inputs let go.
struct GuidedBands::Run {
  Run(const PixelPlane& input, PixelPlane& output, const DataChannel& guide, int radius, const Rect& area,
      ProgressData* cancel, ProgressData* steps, DataStorage::RowsWanted inputTo, DataStorage::RowsDone bandDone,
      bool lazy)
      : radius(radius),
        area(area),
        cancel(cancel),
        steps(steps),
        inputTo(std::move(inputTo)),
        bandDone(std::move(bandDone)),
        lazy(lazy),
        plan(input.width(), input.height(), radius, area, 0),
        channels(input, output, guide),
        stages(plan, channels, strips),
        handOff(plan.w, plan.h, area) {
    if (!this->inputTo) handOff.markReady(plan.h, 0, plan.w);
  }
  ~Run() { closeRange(); }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // Takes the channels (those of ids, every one when lazy) and the buffers.
  // False when there is nothing to filter in bands.
  bool setUp(Floats& stripBuffers, uint32_t ids);
  // One round: every strip that has a band left and whose left neighbour
  // has done it does its next one. False when stopped. The round in which
  // the last strip does the last band ends the run.
  bool step();

  // Whether a and b of every quantity vary; oneValued, when given, hears of
  // each quantity that holds one value over the rows made.
  bool knownToVary(std::vector<bool>* oneValued = nullptr) const;
  // Whether the bands are known final: the inputs and a and b vary.
  bool knownFinal() const { return varied && scan.allKnown(); }
  // Rows of the area above this are final in the output over columns x0..x1.
  int finalIn(int x0, int x1) const { return ended ? area.bottom : handOff.finalIn(x0, x1); }
  // No row of the input (of the guide) above this is read again, by the
  // strips whose stage 1 reads any of the columns x0..x1, nor by the scan
  // while it goes on; or anywhere.
  int inputReadFromIn(int x0, int x1) const;
  int guideReadFromIn(int x0, int x1) const;
  int inputReadFrom() const;
  int guideReadFrom() const;
  // Nothing to filter: nothing is handed on either.
  void endEmpty() {
    ended = true;
    handOff.markFinal(area.bottom, area.left, area.right);
  }

  const int radius;
  const Rect area;
  ProgressData* const cancel;
  ProgressData* const steps;
  const DataStorage::RowsWanted inputTo;
  const DataStorage::RowsDone bandDone;
  // When given, hears of each strip's part of a band as soon as it is final.
  DataStorage::RowsDone partDone;
  // Whether the one-valued inputs are found while the rows come.
  const bool lazy;

  // The geometry: before setUp, of no channel (the reaches only).
  GuidedBandPlan plan;
  BandChannels channels;
  std::vector<StripState> strips;
  StripStages stages;
  OneValueScan scan;
  // The input rows ready, read and let go, and the output rows final, per
  // tile column.
  DataStorage::RowHandOff handOff;
  bool ended = false, fell = false;

private:
  // Input rows above y readable in the tile columns x0..x1 cover, whole: a
  // strip's columns are ready while the strips to its right are still
  // behind. The copies of the input's channels take its tiles of the rows
  // just made, from the tile row the rows before ended in (the input may
  // have replaced that tile since); the rows above are final and their
  // tiles stay.
  bool ensure(int y, int x0, int x1);
  // Whether quantity q of a and b varies over the rows of the second reach
  // the strips have made so far, each strip its own rows: a difference any
  // strip has seen is one over the whole reach, so the bands are known
  // final before the last strip has done the first.
  bool varies(int q) const;
  // Band b is in the tiles; it and those held before are handed on once
  // they are known to be final.
  bool written(int b);
  // Once the bands are known final, each strip's parts of the bands it has
  // made are final; partDone hears of each.
  bool markPartsFinal();
  // The inputs are the pass's own copies of the input's channels: the rows
  // it will not read again let go of their tiles, so that a caller writing
  // those rows of the input meanwhile does not hold them twice.
  void releaseInputRows();
  // The strips whose span of columns (the plan's sums1 or out; both grow
  // from strip to strip at either end) meets x0..x1: found by halving, so
  // that asking column by column across a wide image of many strips does
  // not walk them all each time.
  template <ColumnSpan GuidedBandPlan::Strip::*span>
  std::pair<std::size_t, std::size_t> stripsOver(int x0, int x1) const {
    const auto first = std::partition_point(strips.begin(), strips.end(),
                                            [&](const StripState& st) { return (st.geometry->*span).right <= x0; });
    const auto last =
        std::partition_point(first, strips.end(), [&](const StripState& st) { return (st.geometry->*span).left < x1; });
    return {std::size_t(first - strips.begin()), std::size_t(last - strips.begin())};
  }
  void closeRange() {
    if (rangeOpen && steps) steps->popRange();
    rangeOpen = false;
  }

  // The strips' buffers, laid out by the plan; strips far enough apart
  // share a slot of the block (see setUp).
  float* block = nullptr;
  int rounds = 0;
  // Whether a and b of every channel are known to vary over the second
  // reach, from the rows stage 1 has made: only then are the bands final.
  bool varied = false;
  // Bands every strip has done, and those of them not handed on yet.
  int bandsDone = 0;
  std::vector<Rect> pending;
  bool rangeOpen = false;
  // The input rows let go at least once; the first strip not yet done with
  // its last band when they were last let go; each tile column's first row
  // still read, worked out once a round.
  bool releasedOnce = false;
  std::size_t releaseFrom = 0;
  std::vector<int> readBelow;
};

bool GuidedBands::Run::setUp(Floats& stripBuffers, uint32_t ids) {
  if (area.isEmpty() || plan.R1.isEmpty() || ids == 0 || !channels.take(ids)) return false;
  const int nc = int(channels.ids.size());
  plan = GuidedBandPlan(plan.w, plan.h, radius, area, nc);
  // Columns no strip reads need never be made.
  for (int tc = 0; tc < handOff.columns(); ++tc)
    if (TileGrid::tileStart(tc + 1) <= plan.mean1.sums.left || TileGrid::tileStart(tc) >= plan.mean1.sums.right)
      handOff.markReady(plan.h, TileGrid::tileStart(tc), TileGrid::tileStart(tc + 1));
  if (lazy) scan = OneValueScan(plan.reach1, nc);
  // Strip s does its bands in rounds s .. s + bands - 1, and its right
  // neighbour reads what it hands on one round later: no more than
  // bands + 1 strips hold their buffers at once. Across a wide band of
  // few rows that is two of many.
  const std::size_t n = plan.strips.size();
  std::size_t slotFloats = 0;
  for (std::size_t s = 0; s < n; ++s)
    slotFloats = std::max(slotFloats, plan.strips[s].end - (s > 0 ? plan.strips[s - 1].end : 0));
  const std::size_t slotCount = std::min(n, plan.bands.size() + 1);
  block = stripBuffers.get(slotCount < n ? slotCount * slotFloats : plan.floats);
  strips.assign(n, StripState());
  for (std::size_t s = 0; s < strips.size(); ++s) {
    StripState& st = strips[s];
    st.geometry = &plan.strips[s];
    st.stage1Rows = plan.mean1.rows;
    st.stage2Rows = plan.mean2.rows;
    const std::size_t start = s > 0 ? plan.strips[s - 1].end : 0;
    st.base = slotCount < n ? block + (s % slotCount) * slotFloats - start : block;
    for (int q = 0; q < plan.q2; ++q)
      st.abRows.push_back(
          st.stage2Rows.rows(st.base + plan.ringOf(*st.geometry, q), GuidedBandPlan::ringStride(*st.geometry)));
    if (!st.geometry->same.empty()) {
      st.oneValued.assign(std::size_t(plan.q2), 1);
      st.value.assign(std::size_t(plan.q2), 0.0f);
    }
  }
  if (steps) {
    steps->pushRange();
    steps->beginSteps(int(plan.bands.size()));
    rangeOpen = true;
  }
  return true;
}

bool GuidedBands::Run::ensure(int y, int x0, int x1) {
  if (handOff.readyIn(x0, x1) >= y) return true;
  const TileGrid::Span cols = handOff.columnsOf(x0, x1);
  if (!inputTo(y, TileGrid::tileStart(cols.first), std::min(plan.w, TileGrid::tileStart(cols.last)))) return false;
  const uint32_t row1 = uint32_t(TileGrid::tilesFor(std::min(y, plan.h)));
  for (std::size_t c = 0; c < channels.inputs.size(); ++c) {
    const DataChannel& from = *channels.input.channel(channels.ids[c]);
    const uint32_t across = from.tilesAcross();
    for (int tc = cols.first; tc < cols.last; ++tc)
      for (uint32_t row = uint32_t(TileGrid::tileOf(handOff.ready(tc))); row < row1; ++row)
        channels.inputs[c].shareTile(row * across + uint32_t(tc), from, row * across + uint32_t(tc));
  }
  handOff.markReady(y, x0, x1);
  return true;
}

bool GuidedBands::Run::varies(int q) const {
  bool known = false;
  float first = 0.0f;
  for (const StripState& st : strips) {
    if (st.geometry->same.empty() || !st.tested) continue;
    if (!st.oneValued[std::size_t(q)]) return true;
    if (!known) {
      first = st.value[std::size_t(q)];
      known = true;
    } else if (!sameBits(st.value[std::size_t(q)], first)) {
      return true;
    }
  }
  return false;
}

bool GuidedBands::Run::knownToVary(std::vector<bool>* oneValued) const {
  bool all = true;
  for (int q = 0; q < plan.q2; ++q) {
    const bool differs = varies(q);
    if (oneValued) oneValued->push_back(!differs);
    all = all && differs;
    if (!differs && !oneValued) return false;
  }
  return all;
}

bool GuidedBands::Run::written(int b) {
  const GuidedBandPlan::Band& band = plan.bands[std::size_t(b)];
  pending.push_back(Rect(area.left, band.top, area.right, band.bottom));
  if (!varied) varied = knownToVary();
  if (!scan.allKnown()) scan.scan(channels, handOff);
  if (!knownFinal()) return true;
  for (const Rect& rows : pending)
    if (bandDone && !bandDone(rows)) return false;
  pending.clear();
  return true;
}

bool GuidedBands::Run::markPartsFinal() {
  if (!knownFinal()) return true;
  for (const StripState& st : strips) {
    const ColumnSpan& out = st.geometry->out;
    for (int y = handOff.finalIn(out.left, out.right); y < st.madeTo(plan); y = handOff.finalIn(out.left, out.right)) {
      const GuidedBandPlan::Band& band = plan.bands[std::size_t(plan.bandAt(y))];
      if (partDone && !partDone(Rect(out.left, band.top, out.right, band.bottom))) return false;
      handOff.markFinal(band.bottom, out.left, out.right);
    }
  }
  return true;
}

bool GuidedBands::Run::step() {
  const int n = int(strips.size()), bands = int(plan.bands.size());
  std::vector<std::pair<int, int>> jobs;
  for (int s = 0; s < n; ++s) {
    const int b = rounds - s;
    if (b >= 0 && b < bands) jobs.emplace_back(s, b);
  }
  // Each strip's stage 1 reads its own columns of the inputs.
  for (const auto& [s, b] : jobs) {
    const ColumnSpan& reads = strips[std::size_t(s)].geometry->sums1;
    if (!ensure(std::min(plan.h, plan.bands[std::size_t(b)].madeTo + plan.ry), reads.left, reads.right)) return false;
  }
  runTileRows(0, int(jobs.size()), [&](uint32_t a, uint32_t e) {
    for (uint32_t j = a; j < e; ++j) stages.stripJob(jobs[j].first, jobs[j].second);
  });
  ++rounds;
  if (lazy && !scan.allKnown()) scan.scanReadyColumns(channels, handOff);
  if (!varied) varied = knownToVary();
  const int done = strips.back().nextBand;
  if (done > bandsDone) {
    bandsDone = done;
    if (!written(done - 1)) return false;
    if (steps) steps->step();
  }
  if (!markPartsFinal()) return false;
  releaseInputRows();
  if (isCancelled(cancel)) return false;
  if (bandsDone < bands) return true;
  ended = true;
  if (lazy) {
    scan.scan(channels, handOff);
    varied = knownToVary();
    fell = !knownFinal();
    channels.inputs.clear();
  }
  closeRange();
  return true;
}

void GuidedBands::Run::releaseInputRows() {
  if (!lazy) return;
  const int across = handOff.columns();
  // The first time and at the end every column; otherwise only those of
  // the strips that were under way in the last round or are now: a column
  // left of them is read by none and was let go whole, and one right of
  // them only by strips yet to start, which read from their first rows.
  // Across a wide image of one band that is a few strips a round, not all
  // of them.
  int c0 = 0, c1 = across;
  if (!releasedOnce) {
    releasedOnce = true;
    readBelow.assign(std::size_t(across), 0);
  } else if (!ended) {
    const std::size_t started = std::size_t(
        std::partition_point(strips.begin(), strips.end(), [](const StripState& st) { return st.nextBand > 0; }) -
        strips.begin());
    if (started <= releaseFrom) return;
    const ColumnSpan& firstReads = strips[releaseFrom].geometry->sums1;
    c0 = std::max(0, TileGrid::tileOf(std::min(firstReads.left, firstReads.right)));
    const ColumnSpan& lastReads = strips[started - 1].geometry->sums1;
    c1 = std::min(across, TileGrid::tileOf(std::max(lastReads.left, lastReads.right)) + 1);
    if (c1 <= c0) return;
  }
  // Each tile column's first row still read, from one walk over the strips,
  // each over the few columns its stage 1 reads: asked column by column,
  // every round would walk every strip for every column, which across a
  // wide image of one band is many strips and rounds.
  std::fill(readBelow.begin() + c0, readBelow.begin() + c1, std::numeric_limits<int>::max());
  if (!ended) {
    const auto finished = [&](const StripState& st) { return st.stage1Rows.next() >= plan.R1.bottom; };
    const auto [s0, s1] = stripsOver<&GuidedBandPlan::Strip::sums1>(TileGrid::tileStart(c0), TileGrid::tileStart(c1));
    for (std::size_t s = s0; s < s1; ++s) {
      const StripState& st = strips[s];
      if (finished(st)) continue;
      const int from = scan.stillRead(st.stage1Rows.readFrom());
      const ColumnSpan& reads = st.geometry->sums1;
      const int tc0 = std::max(c0, TileGrid::tileOf(std::min(reads.left, reads.right)));
      const int tc1 = std::min(c1, TileGrid::tileOf(std::max(reads.left, reads.right)) + 1);
      for (int tc = tc0; tc < tc1; ++tc) {
        const int x0 = TileGrid::tileStart(tc), x1 = std::min(plan.w, TileGrid::tileStart(tc + 1));
        if (reads.right <= x0 || reads.left >= x1) continue;
        readBelow[std::size_t(tc)] = std::min(readBelow[std::size_t(tc)], from);
      }
    }
    while (releaseFrom < strips.size() && finished(strips[releaseFrom])) ++releaseFrom;
  }
  const uint64_t zero = 0;
  for (int tc = c0; tc < c1; ++tc) {
    handOff.markRead(tc, readBelow[std::size_t(tc)]);
    handOff.release(tc, [&](const Rect& rows) {
      for (DataChannel& c : channels.inputs) c.fill(rows, &zero);
    });
  }
}

int GuidedBands::Run::inputReadFromIn(int x0, int x1) const {
  if (ended) return std::numeric_limits<int>::max();
  int from = std::numeric_limits<int>::max();
  const auto [s0, s1] = stripsOver<&GuidedBandPlan::Strip::sums1>(x0, x1);
  for (std::size_t s = s0; s < s1; ++s) {
    const StripState& st = strips[s];
    if (st.geometry->sums1.right <= x0 || st.geometry->sums1.left >= x1) continue;
    if (st.stage1Rows.next() >= plan.R1.bottom) continue;
    from = std::min(from, scan.stillRead(st.stage1Rows.readFrom()));
  }
  return from;
}

int GuidedBands::Run::guideReadFromIn(int x0, int x1) const {
  if (ended) return std::numeric_limits<int>::max();
  int from = inputReadFromIn(x0, x1);
  const int bands = int(plan.bands.size());
  const auto [s0, s1] = stripsOver<&GuidedBandPlan::Strip::out>(x0, x1);
  for (std::size_t s = s0; s < s1; ++s) {
    const StripState& st = strips[s];
    if (st.geometry->out.right > x0 && st.geometry->out.left < x1)
      from = std::min(from, st.nextBand < bands ? plan.bands[std::size_t(st.nextBand)].top : area.bottom);
  }
  return from;
}

// Stage 1's flow of the last strip, the one furthest behind: no strip reads
// a row of the input above its release point.
int GuidedBands::Run::inputReadFrom() const {
  if (ended || strips.empty()) return std::numeric_limits<int>::max();
  const DataStorage::BandFlow& last = strips.back().stage1Rows;
  if (last.next() >= plan.R1.bottom) return std::numeric_limits<int>::max();
  return scan.stillRead(last.readFrom());
}

int GuidedBands::Run::guideReadFrom() const {
  if (ended) return std::numeric_limits<int>::max();
  const int b = strips.empty() ? 0 : strips.back().nextBand;
  const int bands = int(plan.bands.size());
  return std::min(inputReadFrom(), b < bands ? plan.bands[std::size_t(b)].top : area.bottom);
}

GuidedBands::Outcome GuidedBands::run(const PixelPlane& input, PixelPlane& output, const DataChannel& guide, int radius,
                                      const Rect& area, uint32_t ids, ProgressData* progress, uint32_t* planeIds,
                                      const DataStorage::RowsDone& bandDone) {
  *planeIds = 0;
  Run run(input, output, guide, radius, area, progress, progress, {}, bandDone, false);
  if (area.isEmpty() || run.plan.R1.isEmpty() || ids == 0) return Outcome::Done;
  // Inputs that hold one value over the first reach go to the planes from
  // the start.
  const Rect& reach1 = run.plan.reach1;
  if (uniformOver(guide, nullptr, reach1) || uniformOver(guide, &guide, reach1)) {
    *planeIds = ids;
    return Outcome::Done;
  }
  uint32_t banded = 0;
  for (int id = 1; id < kMaxChannels; ++id) {
    if (!(ids & (1u << id))) continue;
    const DataChannel& p = *input.channel(id);
    if (uniformOver(p, nullptr, reach1) || uniformOver(guide, &p, reach1))
      *planeIds |= 1u << id;
    else
      banded |= 1u << id;
  }
  if (!run.setUp(m_buffers->strips, banded)) return Outcome::Done;
  while (!run.ended)
    if (!run.step()) return Outcome::Cancelled;
  // A one-valued a or b over the second reach: the filter over planes
  // gives its mean exactly.
  std::vector<bool> one;
  run.knownToVary(&one);
  for (int c = 0; c < run.plan.nc; ++c)
    if (one[std::size_t(2 * c)] || one[std::size_t(2 * c + 1)]) *planeIds |= 1u << run.channels.ids[std::size_t(c)];
  return Outcome::Done;
}

GuidedBands::Pass::Pass(GuidedBands& buffers, const PixelPlane& input, PixelPlane& output, const DataChannel& guide,
                        int radius, const Rect& area, uint32_t ids, ProgressData* cancel, ProgressData* steps,
                        DataStorage::RowsWanted inputTo, DataStorage::RowsDone bandDone)
    : m_run(std::make_unique<Run>(input, output, guide, radius, area, cancel, steps, std::move(inputTo),
                                  std::move(bandDone), true)) {
  if (!m_run->setUp(buffers.m_buffers->strips, ids)) m_run->endEmpty();
}

GuidedBands::Pass::~Pass() = default;

GuidedBands::Outcome GuidedBands::Pass::advanceTo(int y) {
  while (!m_run->ended && m_run->handOff.finalTo() < y)
    if (!m_run->step()) return Outcome::Cancelled;
  return Outcome::Done;
}

GuidedBands::Outcome GuidedBands::Pass::advanceTo(int y, int x0, int x1) {
  const int a = std::max(x0, m_run->area.left), b = std::min(x1, m_run->area.right);
  while (a < b && !m_run->ended && m_run->finalIn(a, b) < y)
    if (!m_run->step()) return Outcome::Cancelled;
  return Outcome::Done;
}

void GuidedBands::Pass::handParts(DataStorage::RowsDone partDone) {
  m_run->partDone = std::move(partDone);
}

int GuidedBands::Pass::inputReadFrom(int x0, int x1) const {
  return m_run->inputReadFromIn(x0, x1);
}
int GuidedBands::Pass::guideReadFrom(int x0, int x1) const {
  return m_run->guideReadFromIn(x0, x1);
}

int GuidedBands::Pass::finalTo() const {
  return m_run->handOff.finalTo();
}
int GuidedBands::Pass::finalTo(int x0, int x1) const {
  const int a = std::max(x0, m_run->area.left), b = std::min(x1, m_run->area.right);
  return a < b ? m_run->finalIn(a, b) : m_run->area.bottom;
}
bool GuidedBands::Pass::ended() const {
  return m_run->ended;
}
bool GuidedBands::Pass::fellToPlanes() const {
  return m_run->fell;
}
int GuidedBands::Pass::inputReadFrom() const {
  return m_run->inputReadFrom();
}
int GuidedBands::Pass::guideReadFrom() const {
  return m_run->guideReadFrom();
}

}  // namespace Tavro::Document::Filters
