#include "retouch/GuidedBands.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include "core/ScratchMemory.h"
#include "retouch/GuidedBlur.h"
#include "retouch/LaneSamples.h"
#include "retouch/RetouchTypes.h"
#include "retouch/RowSums.h"
#include "retouch/TileJob.h"
#include "storage/ChannelTraits.h"
#include "storage/ConvertMemory.h"

namespace Tavro::Document::Filters {

using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;
using namespace Detail;

namespace {

constexpr int kTile = 64;
// Output rows per band: whole tile rows, the same for any number of
// workers. (Bands of 16 or 32 rows took more CPU, with more waits and
// fewer rows per job, and 128 no less; row jobs that remade their rows'
// column sums from the inputs, so that the band held only every fourth
// row, read the input tiles twice and cost more than the band saved.)
constexpr int kBandRows = 64;
// A band is one tile row, so its row jobs write into one row of tiles.
static_assert(kBandRows == kTile);
// Columns per job of the column sums and of the writing into tiles.
constexpr int kPieceColumns = 256;
// Rows per job of the running sums across: one interleaved group, so a
// band makes sixteen jobs and keeps every worker of a machine busy.
constexpr int kJobRows = kSumRows;
// Columns of the running sums across per step: a group's means of every
// quantity stay in the core's cache until their coefficients or results
// are made.
constexpr int kRowPiece = 512;
constexpr int kMaxChannels = 31;

int groups(int from, int to, int per) { return (to - from + per - 1) / per; }

// Pieces of rows of a channel, as floats converted the way a copy into a
// float channel converts them; the pointer is indexed by image column.
class FloatRows {
public:
  explicit FloatRows(const DataChannel* c = nullptr) : m_cursor(c), m_channel(c) {}
  // Columns x0..x1 of row y, inside one tile column.
  const float* piece(int y, int x0, int x1) {
    const DataChannel& c = *m_channel;
    const int tc = x0 / kTile;
    m_cursor.switchTo(uint32_t(y / kTile) * c.tilesAcross() + uint32_t(tc));
    const std::size_t offset = std::size_t(y % kTile) * kTile;
    if (c.type() == DataStorage::kTypeF32) return m_cursor.as<float>() + offset - std::size_t(tc) * kTile;
    const int from = x0 - tc * kTile;
    DataStorage::convertMemoryStrided(m_scratch + from,
                                      m_cursor.as<uint8_t>() + (offset + std::size_t(from)) * c.elementSize(),
                                      DataStorage::kTypeF32, c.type(), x1 - x0, 1, 4, int32_t(c.elementSize()), 0, 0);
    return m_scratch - std::size_t(tc) * kTile;
  }

private:
  DataChannel::TileReadOnly m_cursor;
  const DataChannel* m_channel;
  float m_scratch[kTile];
};

// Samples as floats, converted the way a copy into a float channel
// converts them (multiplied by the scale, never divided).
void u8ToFloats(float* d, const uint8_t* s, int n) {
  const __m128 k = _mm_set1_ps(DataStorage::kScaleU8ToF32);
  const __m128i z = _mm_setzero_si128();
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i lo = _mm_unpacklo_epi8(v, z), hi = _mm_unpackhi_epi8(v, z);
    _mm_storeu_ps(d + i, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(lo, z)), k));
    _mm_storeu_ps(d + i + 4, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(lo, z)), k));
    _mm_storeu_ps(d + i + 8, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(hi, z)), k));
    _mm_storeu_ps(d + i + 12, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(hi, z)), k));
  }
  for (; i < n; ++i) d[i] = float(s[i]) * DataStorage::kScaleU8ToF32;
}
void u16ToFloats(float* d, const uint16_t* s, int n) {
  const __m128 k = _mm_set1_ps(DataStorage::kScaleU16ToF32);
  const __m128i z = _mm_setzero_si128();
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    _mm_storeu_ps(d + i, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(v, z)), k));
    _mm_storeu_ps(d + i + 4, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(v, z)), k));
  }
  for (; i < n; ++i) d[i] = float(s[i]) * DataStorage::kScaleU16ToF32;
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
    m_row0 = y0 / kTile;
    const int row1 = (y1 + kTile - 1) / kTile;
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
  // Columns x0..x1 of row y, inside one tile column, as floats indexed by
  // image column; scratch holds a tile row when they are converted.
  const float* piece(int y, int x0, int x1, float* scratch) const {
    const int tc = x0 / kTile;
    const uint8_t* row = m_data[std::size_t((y / kTile - m_row0) * m_across + tc - m_tc0)];
    const std::size_t offset = std::size_t(y % kTile) * kTile;
    const int from = x0 - tc * kTile;
    switch (m_channel->type()) {
      case DataStorage::kTypeF32:
        return reinterpret_cast<const float*>(row) + offset - std::size_t(tc) * kTile;
      case DataStorage::kTypeU8:
        u8ToFloats(scratch + from, row + offset + std::size_t(from), x1 - x0);
        break;
      case DataStorage::kTypeU16:
        u16ToFloats(scratch + from, reinterpret_cast<const uint16_t*>(row) + offset + std::size_t(from), x1 - x0);
        break;
      default: {
        const std::size_t es = m_channel->elementSize();
        DataStorage::convertMemoryStrided(scratch + from, row + (offset + std::size_t(from)) * es,
                                          DataStorage::kTypeF32, m_channel->type(), x1 - x0, 1, 4, int32_t(es), 0, 0);
      }
    }
    return scratch - std::size_t(tc) * kTile;
  }

private:
  const DataChannel* m_channel = nullptr;
  int m_tc0 = 0, m_across = 0, m_row0 = 0;
  std::vector<DataChannel::TileReadOnly> m_cursors;
  std::vector<const uint8_t*> m_data;
};

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Whether the product of two channels (or one channel, when b is null) is
// one value over rect, bit for bit; stops at the first pixel that differs.
bool uniformOver(const DataChannel& a, const DataChannel* b, const Rect& rect) {
  FloatRows ra(&a), rb(b);
  bool known = false;
  float ref = 0.0f;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x0 = rect.left; x0 < rect.right; x0 = (x0 / kTile + 1) * kTile) {
      const int x1 = std::min(rect.right, (x0 / kTile + 1) * kTile);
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
    if (rowSumsSse()) {
      // min(max(v, 0), 1) with the constant first picks as std::min and
      // std::max do.
      const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
      auto clamped = [&](int at) {
        const __m128 v = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(meanA + at), _mm_loadu_ps(g + at)), _mm_loadu_ps(meanB + at));
        return _mm_min_ps(one, _mm_max_ps(zero, v));
      };
      for (; x + 8 <= x1; x += 8) storeFractions8(o + x, clamped(x), clamped(x + 4));
    }
  }
  for (; x < x1; ++x) o[x] = fromFraction<T>(std::min(std::max(meanA[x] * g[x] + meanB[x], 0.0f), 1.0f));
}

void resultRowOf(int type, const float* meanA, const float* meanB, const float* g, int x0, int x1, uint8_t* out) {
  switch (type) {
    case -1:
      resultRow<uint8_t>(meanA, meanB, g, x0, x1, out);
      break;
    case -2:
      resultRow<uint16_t>(meanA, meanB, g, x0, x1, out);
      break;
    case -3:
      resultRow<float>(meanA, meanB, g, x0, x1, out);
      break;
    case -4:
      resultRow<double>(meanA, meanB, g, x0, x1, out);
      break;
    default:
      break;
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
  Floats columns1, band1, columns2, band2, ring, guide;
};

GuidedBands::GuidedBands() : m_buffers(std::make_unique<Buffers>()) {}
GuidedBands::~GuidedBands() = default;

// The state of one filter's bands between steps.
struct GuidedBands::Run {
  const PixelPlane& P;
  PixelPlane& O;
  const DataChannel& guide;
  const int r;
  const Rect R;
  ProgressData* const cancel;
  ProgressData* const steps;
  const std::function<bool(int)> inputTo;
  const std::function<bool(const Rect&)> bandDone;
  // Whether the one-valued inputs are found while the rows come.
  const bool lazy;

  int w = 0, h = 0, rx = 0, ry = 0;
  Rect R1, reach1, reach2;
  std::vector<int> channelIds;
  std::vector<DataChannel> inputs;
  std::vector<DataChannel*> outs;
  int nc = 0, q1 = 0, q2 = 0;
  int cl1 = 0, cr1 = 0, first1 = 0, primeEnd1 = 0;
  int cl2 = 0, cr2 = 0, first2 = 0, primeEnd2 = 0;
  int ringRows = 0;
  std::size_t W = 0;
  int band1Rows = kBandRows;
  float* cols1 = nullptr;
  float* band1 = nullptr;
  float* cols2 = nullptr;
  float* band2 = nullptr;
  float* ring = nullptr;
  // The guide's rows of the band being finished, as floats, read once for
  // all the row jobs of stage 2; a float guide is read from its tiles.
  float* guideBand = nullptr;
  bool guideFromTiles = false;
  // The tiles of the band being finished, entered by the column jobs of
  // stage 2 for its row jobs, which write the results straight into them;
  // the next band's column jobs let them go. Tile column tc of channel c
  // is at c * bandTilesAcross + tc - bandTc0.
  int bandTc0 = 0, bandTilesAcross = 0;
  std::vector<DataChannel::TileReadWrite> outTiles;
  std::vector<DataChannel::TileReadOnly> guideTiles;
  // Whether each row of a and b inside the second reach holds one value,
  // and which: the means of a one-valued plane are that value exactly.
  std::vector<uint8_t> rowSame;
  std::vector<float> rowValue;
  bool primed1 = false, primed2 = false;
  int pieceLeft1 = 0, columns1Jobs = 0, pieceLeft2 = 0, columns2Jobs = 0, pieceLeftOut = 0, bandTileJobs = 0;
  // Whether a and b of every channel are known to vary over the second
  // reach, from the rows stage 1 has made: only then are the bands final.
  bool varied = false;
  std::vector<Rect> pending;
  // Stage 1 has made its rows R1.top .. done1, and the column sums of its
  // rows up to columnsDone.
  int done1 = 0, columnsDone = 0;
  // A band's rows are handed on once the next band's column jobs have let
  // go of its tiles: rows writtenTop..writtenBottom wait for that.
  int writtenTop = 0, writtenBottom = 0;
  // The next band's first row; the rows handed on.
  int y0 = 0, finalTo = 0;
  bool started = false, ended = false, fell = false, rangeOpen = false;
  // Rows of P and the guide above readyTo are readable.
  int readyTo = 0;
  // While lazy: whether the guide, its square and each channel's p and
  // I x p are known to vary over the first reach, from the rows scanned.
  struct Scan {
    bool known = false, varies = false;
    float ref = 0.0f;
    void see(float v) {
      if (!known) {
        ref = v;
        known = true;
      } else if (!sameBits(v, ref)) {
        varies = true;
      }
    }
  };
  std::vector<Scan> scans;
  int scannedTo = 0;
  bool allKnown = true;
  int inputsDropped = 0;

  Run(const PixelPlane& P, PixelPlane& O, const DataChannel& guide, int r,
      const Rect& R, ProgressData* cancel, ProgressData* steps, std::function<bool(int)> inputTo,
      std::function<bool(const Rect&)> bandDone, bool lazy)
      : P(P), O(O), guide(guide), r(r), R(R), cancel(cancel), steps(steps), inputTo(std::move(inputTo)),
        bandDone(std::move(bandDone)), lazy(lazy) {
    w = P.width(), h = P.height();
    rx = std::max(r < w / 2 ? r : w / 2 - 1, 0);
    ry = std::max(r < h / 2 ? r : h / 2 - 1, 0);
    R1 = grow(R, r, w, h);
    reach1 = Rect(R1.left - rx, R1.top - ry, R1.right + rx, R1.bottom + ry).intersected(Rect(0, 0, w, h));
    reach2 = Rect(R.left - rx, R.top - ry, R.right + rx, R.bottom + ry).intersected(Rect(0, 0, w, h));
    readyTo = this->inputTo ? 0 : h;
    y0 = R.top;
    finalTo = R.top;
    scannedTo = reach1.top;
  }
  ~Run() { closeRange(); }

  void closeRange() {
    if (rangeOpen && steps) steps->popRange();
    rangeOpen = false;
  }

  // Rows above y of the inputs readable. The copies of P's channels take
  // P's tiles of the rows just made, from the tile row the rows before
  // ended in (P may have replaced that tile since); the rows above are
  // final and their tiles stay.
  bool ensure(int y) {
    if (y <= readyTo) return true;
    if (!inputTo(y)) return false;
    const uint32_t row0 = uint32_t(readyTo / kTile), row1 = uint32_t((std::min(y, h) + kTile - 1) / kTile);
    readyTo = y;
    for (std::size_t c = 0; c < inputs.size(); ++c) {
      const DataChannel& from = *P.channel(channelIds[c]);
      const uint32_t across = from.tilesAcross();
      for (uint32_t i = row0 * across; i < row1 * across; ++i) inputs[c].shareTile(i, from, i);
    }
    return true;
  }

  // Takes the channels (those of ids, every one when lazy) and the buffers.
  // False when there is nothing to filter in bands.
  bool setUp(GuidedBands::Buffers& buffers, uint32_t ids) {
    if (R.isEmpty() || R1.isEmpty() || ids == 0) return false;
    for (int id = 1; id < kMaxChannels; ++id) {
      if (!(ids & (1u << id))) continue;
      channelIds.push_back(id);
      // Sharing tiles with P: O may be P itself.
      inputs.emplace_back(*P.channel(id));
    }
    nc = int(channelIds.size());
    if (nc == 0) return false;
    if (lazy) {
      scans.resize(std::size_t(2 + 2 * nc));
      allKnown = false;
    }
    for (int id : channelIds) outs.push_back(O.detachChannel(0, id));

    // Stage 1: means of I, I x I, and of p and I x p per channel, over R1;
    // their variance, a and b into a ring of rows. Stage 2: means of a and b
    // per channel over R, and the result.
    q1 = 2 + 2 * nc, q2 = 2 * nc;
    cl1 = std::max(R1.left - rx, 0), cr1 = std::min(R1.right + rx, w);
    first1 = std::max(R1.top - ry, 0), primeEnd1 = std::min(R1.top + ry, h);
    cl2 = std::max(R.left - rx, 0), cr2 = std::min(R.right + rx, w);
    first2 = std::max(R.top - ry, 0), primeEnd2 = std::min(R.top + ry, h);
    ringRows = kBandRows + 2 * ry + 2;
    W = std::size_t(w);
    // Stage 1 makes at most a band of rows per step (fewer than the ring holds).
    cols1 = buffers.columns1.get(std::size_t(q1) * W);
    band1 = buffers.band1.get(std::size_t(q1) * std::size_t(band1Rows) * W);
    cols2 = buffers.columns2.get(std::size_t(q2) * W);
    band2 = buffers.band2.get(std::size_t(q2) * std::size_t(kBandRows) * W);
    ring = buffers.ring.get(std::size_t(q2) * std::size_t(ringRows) * W);
    // A float guide is read straight from its tiles, unless it is one of
    // the outputs: its rows then go into the band before they are written.
    guideFromTiles = guide.type() == DataStorage::kTypeF32 &&
                     std::find(outs.begin(), outs.end(), &guide) == outs.end();
    if (!guideFromTiles) guideBand = buffers.guide.get(std::size_t(kBandRows) * W);
    rowSame.assign(std::size_t(q2) * std::size_t(h), 1);
    rowValue.assign(std::size_t(q2) * std::size_t(h), 0.0f);
    pieceLeft1 = cl1 / kTile * kTile;
    columns1Jobs = groups(pieceLeft1, cr1, kPieceColumns);
    pieceLeft2 = cl2 / kTile * kTile;
    columns2Jobs = groups(pieceLeft2, cr2, kPieceColumns);
    pieceLeftOut = R.left / kTile * kTile;
    bandTileJobs = groups(pieceLeftOut, R.right, kPieceColumns);
    bandTc0 = pieceLeftOut / kTile;
    bandTilesAcross = (R.right + kTile - 1) / kTile - bandTc0;
    outTiles.reserve(std::size_t(nc * bandTilesAcross));
    for (DataChannel* o : outs)
      for (int i = 0; i < bandTilesAcross; ++i) outTiles.emplace_back(o);
    if (guideFromTiles) guideTiles.assign(std::size_t(bandTilesAcross), DataChannel::TileReadOnly(&guide));
    done1 = R1.top, columnsDone = R1.top;
    if (steps) {
      int bands = 0;
      for (int y = R.top; y < R.bottom; y = (y / kBandRows + 1) * kBandRows) ++bands;
      steps->pushRange();
      steps->beginSteps(bands);
      rangeOpen = true;
    }
    started = true;
    return true;
  }

  float* col1(int q, int j) { return band1 + (std::size_t(q) * std::size_t(band1Rows) + std::size_t(j)) * W; }
  float* col2(int q, int j) { return band2 + (std::size_t(q) * std::size_t(kBandRows) + std::size_t(j)) * W; }
  float* ringRow(int q, int y) {
    return ring + (std::size_t(q) * std::size_t(ringRows) + std::size_t(y % ringRows)) * W;
  }
  // Row y of the band from ya, inside tile column tc, indexed by image
  // column: the guide as floats, and channel c's result in its own type.
  const float* guideRow(int ya, int y, int tc) const {
    if (!guideFromTiles) return guideBand + std::size_t(y - ya) * W;
    return guideTiles[std::size_t(tc - bandTc0)].as<float>() + (std::ptrdiff_t(y % kTile) - tc) * kTile;
  }
  uint8_t* outRow(int c, int y, int tc) const {
    const DataChannel::TileReadWrite& t = outTiles[std::size_t(c * bandTilesAcross + tc - bandTc0)];
    const std::ptrdiff_t es = std::ptrdiff_t(outs[std::size_t(c)]->elementSize());
    return t.as<uint8_t>() + (std::ptrdiff_t(y % kTile) - tc) * kTile * es;
  }

  // The rows of the first reach read so far, for the one-valued inputs.
  void scan() {
    const int to = std::min(readyTo, reach1.bottom);
    if (allKnown || scannedTo >= to) return;
    FloatRows g(&guide);
    std::vector<FloatRows> p;
    for (const DataChannel& c : inputs) p.emplace_back(&c);
    for (int y = std::max(scannedTo, reach1.top); y < to && !allKnown; ++y) {
      for (int x0 = reach1.left; x0 < reach1.right; x0 = (x0 / kTile + 1) * kTile) {
        const int x1 = std::min(reach1.right, (x0 / kTile + 1) * kTile);
        const float* pg = g.piece(y, x0, x1);
        for (int x = x0; x < x1; ++x) {
          scans[0].see(pg[x]);
          scans[1].see(pg[x] * pg[x]);
        }
        for (int c = 0; c < nc; ++c) {
          Scan& sp = scans[std::size_t(2 + 2 * c)];
          Scan& sgp = scans[std::size_t(3 + 2 * c)];
          if (sp.varies && sgp.varies) continue;
          const float* pp = p[std::size_t(c)].piece(y, x0, x1);
          for (int x = x0; x < x1; ++x) {
            sp.see(pp[x]);
            sgp.see(pg[x] * pp[x]);
          }
        }
      }
      allKnown = std::all_of(scans.begin(), scans.end(), [](const Scan& s) { return s.varies; });
      scannedTo = y + 1;
    }
    if (!allKnown) scannedTo = to;
  }

  // A leaving and an entering row of the guide and of each channel, each
  // indexed by image column, from the tiles of one column job.
  struct Stage1Inputs {
    TileTable tables[1 + kMaxChannels];
    alignas(16) float scratch[2][1 + kMaxChannels][kTile];
    const float* g[2];
    const float* p[2][kMaxChannels];
    void load(int k, int nc, int y, int x0, int x1) {
      g[k] = tables[0].piece(y, x0, x1, scratch[k][0]);
      for (int c = 0; c < nc; ++c) p[k][c] = tables[1 + c].piece(y, x0, x1, scratch[k][1 + c]);
    }
  };
  // The tiles of tile columns tc0..tc1 a column job of stage 1 reads for
  // rows ya..yb (and for the first rows' sums): each job enters its own,
  // so that no thread enters them all while the others wait.
  void takeInputs(Stage1Inputs& s, int ya, int yb, int tc0, int tc1) const {
    const int y0 = std::max(0, std::min(primed1 ? ya : first1, ya - ry - 1));
    const int y1 = std::min(h, yb + ry);
    s.tables[0].take(guide, y0, y1, tc0, tc1);
    for (int c = 0; c < nc; ++c) s.tables[1 + c].take(inputs[std::size_t(c)], y0, y1, tc0, tc1);
  }
  // Row y's step of stage 1's column sums of every quantity over columns
  // x0..x1 (inside one tile column), from prev(q) into out(q).
  template <class Prev, class Out>
  void step1(Stage1Inputs& s, int y, int x0, int x1, Prev prev, Out out) {
    const bool leaving = y - ry - 1 >= first1, entering = y + ry < h;
    if (leaving) s.load(0, nc, y - ry - 1, x0, x1);
    if (entering) s.load(1, nc, y + ry, x0, x1);
    float* o[2 + 2 * kMaxChannels];
    const float* before[2 + 2 * kMaxChannels];
    for (int q = 0; q < q1; ++q) o[q] = out(q), before[q] = prev(q);
    nextGuidedColumnSums(o, before, leaving ? s.g[0] : nullptr, s.p[0], entering ? s.g[1] : nullptr, s.p[1], nc, x0,
                         x1);
  }
  // Column sums of stage 1 for rows ya..yb.
  void columns1(int ya, int yb, uint32_t a, uint32_t b) {
    const int pieceLeft = pieceLeft1;
    auto sums = [&](int q) { return cols1 + std::size_t(q) * W; };
    const int tc0 = pieceLeft / kTile + int(a) * (kPieceColumns / kTile);
    const int tc1 = std::min(pieceLeft / kTile + int(b) * (kPieceColumns / kTile), (cr1 + kTile - 1) / kTile);
    if (tc0 >= tc1) return;
    Stage1Inputs s;
    takeInputs(s, ya, yb, tc0, tc1);
    for (int tc = tc0; tc < tc1; ++tc) {
      const int x0 = std::max(cl1, tc * kTile), x1 = std::min(cr1, tc * kTile + kTile);
      if (!primed1) {
        for (int q = 0; q < q1; ++q) std::fill(sums(q) + x0, sums(q) + x1, 0.0f);
        for (int y = first1; y < primeEnd1; ++y) {
          s.load(1, nc, y, x0, x1);
          float* o[2 + 2 * kMaxChannels];
          for (int q = 0; q < q1; ++q) o[q] = sums(q);
          nextGuidedColumnSums(o, o, nullptr, s.p[0], s.g[1], s.p[1], nc, x0, x1);
        }
      }
      // Each row of sums is written from the one above it, straight into
      // the band.
      for (int y = ya; y < yb; ++y)
        step1(s, y, x0, x1, [&](int q) -> const float* { return y == ya ? sums(q) : col1(q, y - ya - 1); },
              [&](int q) { return col1(q, y - ya); });
      if (yb > ya)
        for (int q = 0; q < q1; ++q) std::copy(col1(q, yb - ya - 1) + x0, col1(q, yb - ya - 1) + x1, sums(q) + x0);
    }
  }
  void stage1Columns(int ya, int yb) {
    runTileRows(0, columns1Jobs, [&](uint32_t a, uint32_t b) { columns1(ya, yb, a, b); });
    primed1 = true;
  }
  // Means of stage 1 for rows ya..yb, then the variance, a and b.
  void stage1Rows(int ya, int yb) {
    runTileRows(0, groups(ya, yb, kJobRows), [&](uint32_t a, uint32_t b) { stage1RowsJob(ya, yb, a, b); });
  }
  // One job of those: its groups of rows across, a piece of columns at a
  // time.
  void stage1RowsJob(int ya, int yb, uint32_t a, uint32_t b) {
    thread_local std::vector<float> t_means;
    const std::size_t piece = kRowPiece;
    if (t_means.size() < std::size_t(q1) * kSumRows * piece) t_means.resize(std::size_t(q1) * kSumRows * piece);
    float* means = t_means.data();
    // Indexed by image column from x0, the piece's first.
    int x0 = 0;
    auto mean = [&](int q, int j) { return means + (std::size_t(q) * kSumRows + std::size_t(j)) * piece - x0; };
    float sums[2 + 2 * kMaxChannels][kSumRows];
    for (int j0 = ya + int(a) * kJobRows; j0 < std::min(yb, ya + int(b) * kJobRows); j0 += kSumRows) {
      const int k = std::min({kSumRows, yb - j0, ya + int(b) * kJobRows - j0});
      for (x0 = R1.left; x0 < R1.right; x0 += kRowPiece) {
        const int x1 = std::min(R1.right, x0 + kRowPiece);
        // Two quantities at a time (there is an even number of them).
        for (int q = 0; q < q1; q += 2)
          runningRowSumsPiecePair(col1(q, j0 - ya), col1(q + 1, j0 - ya), W, mean(q, 0), mean(q + 1, 0), piece, w, k,
                                  j0, R1.left, x0, x1, cl1, cr1, rx, ry, h, sums[q], sums[q + 1]);
        for (int j = 0; j < k; ++j)
          for (int c = 0; c < nc; ++c)
            guidedCoefficients(mean(0, j), mean(1, j), mean(2 + 2 * c, j), mean(3 + 2 * c, j),
                               ringRow(2 * c, j0 + j), ringRow(2 * c + 1, j0 + j), x0, x1, kGuidedEpsilon);
      }
      for (int j = 0; j < k; ++j) {
        const int y = j0 + j;
        if (y < reach2.top || y >= reach2.bottom) continue;
        for (int q = 0; q < q2; ++q) {
          const float* v = ringRow(q, y);
          const std::size_t at = std::size_t(q) * std::size_t(h) + std::size_t(y);
          rowValue[at] = v[reach2.left];
          if (!oneValueAcross(v, reach2.left, reach2.right)) rowSame[at] = 0;
        }
      }
    }
  }
  // Column sums of stage 2 for output rows ya..yb.
  void columns2(int ya, int yb, uint32_t a, uint32_t b) {
    const int pieceLeft = pieceLeft2;
    const int tc0 = pieceLeft / kTile + int(a) * (kPieceColumns / kTile);
    const int tc1 = std::min(pieceLeft / kTile + int(b) * (kPieceColumns / kTile), (cr2 + kTile - 1) / kTile);
    const int x0 = std::max(cl2, tc0 * kTile), x1 = std::min(cr2, tc1 * kTile);
    for (int q = 0; q < q2; ++q) {
      float* c = cols2 + std::size_t(q) * W;
      if (!primed2) {
        std::fill(c + x0, c + x1, 0.0f);
        for (int y = first2; y < primeEnd2; ++y) {
          const float* in = ringRow(q, y);
          nextColumnSums(c, c, nullptr, in, x0, x1);
        }
      }
      for (int y = ya; y < yb; ++y)
        nextColumnSums(col2(q, y - ya), y == ya ? c : col2(q, y - ya - 1),
                       y - ry - 1 >= first2 ? ringRow(q, y - ry - 1) : nullptr,
                       y + ry < h ? ringRow(q, y + ry) : nullptr, x0, x1);
      if (yb > ya) std::copy(col2(q, yb - ya - 1) + x0, col2(q, yb - ya - 1) + x1, c + x0);
    }
  }
  // Means of a and b for output rows ya..yb, and the result rows into the
  // band's tiles.
  void rows2(int ya, int yb, uint32_t a, uint32_t b) {
    thread_local std::vector<float> t_means;
    const std::size_t piece = kRowPiece;
    if (t_means.size() < std::size_t(q2) * kSumRows * piece) t_means.resize(std::size_t(q2) * kSumRows * piece);
    float* means = t_means.data();
    // Indexed by image column from x0, the piece's first.
    int x0 = 0;
    auto mean = [&](int q, int j) { return means + (std::size_t(q) * kSumRows + std::size_t(j)) * piece - x0; };
    float sums[2 * kMaxChannels][kSumRows];
    for (int j0 = ya + int(a) * kJobRows; j0 < std::min(yb, ya + int(b) * kJobRows); j0 += kSumRows) {
      const int k = std::min({kSumRows, yb - j0, ya + int(b) * kJobRows - j0});
      for (x0 = R.left; x0 < R.right; x0 += kRowPiece) {
        const int x1 = std::min(R.right, x0 + kRowPiece);
        for (int q = 0; q < q2; q += 2)
          runningRowSumsPiecePair(col2(q, j0 - ya), col2(q + 1, j0 - ya), W, mean(q, 0), mean(q + 1, 0), piece, w, k,
                                  j0, R.left, x0, x1, cl2, cr2, rx, ry, h, sums[q], sums[q + 1]);
        for (int j = 0; j < k; ++j)
          for (int tc = x0 / kTile; tc * kTile < x1; ++tc) {
            const int s0 = std::max(x0, tc * kTile), s1 = std::min(x1, tc * kTile + kTile);
            const float* g = guideRow(ya, j0 + j, tc);
            for (int c = 0; c < nc; ++c)
              resultRowOf(outs[std::size_t(c)]->type(), mean(2 * c, j), mean(2 * c + 1, j), g, s0, s1,
                          outRow(c, j0 + j, tc));
          }
      }
    }
  }
  // The tiles of rows ya..yb (one band; none when ya == yb) for the row
  // jobs, in place of the band's before, and a guide of another type
  // converted into the band buffer.
  void bandTilesJob(int ya, int yb, uint32_t a, uint32_t b) {
    const int tc0 = bandTc0 + int(a) * (kPieceColumns / kTile);
    const int tc1 = std::min(bandTc0 + int(b) * (kPieceColumns / kTile), bandTc0 + bandTilesAcross);
    const bool any = ya < yb;
    for (int c = 0; c < nc; ++c) {
      const uint32_t across = outs[std::size_t(c)]->tilesAcross();
      for (int tc = tc0; tc < tc1; ++tc) {
        const int x0 = std::max(R.left, tc * kTile), x1 = std::min(R.right, tc * kTile + kTile);
        const bool whole = x1 - x0 == kTile && yb - ya == kTile;
        outTiles[std::size_t(c * bandTilesAcross + tc - bandTc0)].switchTo(
            any ? uint32_t(ya / kTile) * across + uint32_t(tc) : ~0u,
            whole ? DataChannel::TileReadWrite::kOverwrite : 0);
      }
    }
    if (guideFromTiles) {
      for (int tc = tc0; tc < tc1; ++tc)
        guideTiles[std::size_t(tc - bandTc0)].switchTo(any ? uint32_t(ya / kTile) * guide.tilesAcross() + uint32_t(tc)
                                                           : ~0u);
      return;
    }
    if (!any) return;
    TileTable g;
    g.take(guide, ya, yb, tc0, tc1);
    for (int tc = tc0; tc < tc1; ++tc) {
      const int x0 = std::max(R.left, tc * kTile), x1 = std::min(R.right, tc * kTile + kTile);
      for (int y = ya; y < yb; ++y) {
        float* row = guideBand + std::size_t(y - ya) * W;
        // Converted straight into the band.
        const float* p = g.piece(y, x0, x1, row + tc * kTile);
        if (p != row) std::copy(p + x0, p + x1, row + x0);
      }
    }
  }
  // Lets go of the band's tiles.
  void releaseBandTiles() {
    for (DataChannel::TileReadWrite& t : outTiles) t.switchTo(~0u);
    for (DataChannel::TileReadOnly& t : guideTiles) t.switchTo(~0u);
  }
  // Stage 2's column sums of output rows ya..yb, and their tiles and guide
  // rows in place of the band's before, and, at the same time when ca < cb,
  // stage 1's column sums of rows ca..cb for the next band: one wait for
  // all.
  void stage2Columns(int ya, int yb, int ca, int cb) {
    const int more = ca < cb ? columns1Jobs : 0;
    const uint32_t tilesFrom = uint32_t(columns2Jobs + more);
    runTileRows(0, columns2Jobs + more + bandTileJobs, [&](uint32_t a, uint32_t b) {
      for (uint32_t j = a; j < b; ++j) {
        if (j < uint32_t(columns2Jobs))
          columns2(ya, yb, j, j + 1);
        else if (j < tilesFrom)
          columns1(ca, cb, j - uint32_t(columns2Jobs), j - uint32_t(columns2Jobs) + 1);
        else
          bandTilesJob(ya, yb, j - tilesFrom, j - tilesFrom + 1);
      }
    });
    primed2 = true;
    if (more) primed1 = true;
  }
  // Stage 2's rows ya..yb into their tiles and, at the same time when
  // ca < cb, stage 1's rows ca..cb (their column sums are made): one wait
  // for both. Neither reads what the other writes.
  void stage2Rows(int ya, int yb, int ca, int cb) {
    const int rowJobs = groups(ya, yb, kJobRows);
    const int ahead = ca < cb ? groups(ca, cb, kJobRows) : 0;
    runTileRows(0, rowJobs + ahead, [&](uint32_t a, uint32_t b) {
      for (uint32_t j = a; j < b; ++j) {
        if (j < uint32_t(rowJobs))
          rows2(ya, yb, j, j + 1);
        else
          stage1RowsJob(ca, cb, j - uint32_t(rowJobs), j - uint32_t(rowJobs) + 1);
      }
    });
  }
  bool knownToVary(int madeTo) const {
    const int end = std::min(madeTo, reach2.bottom);
    for (int q = 0; q < q2; ++q) {
      const std::size_t base = std::size_t(q) * std::size_t(h);
      const float first = rowValue[base + std::size_t(reach2.top)];
      bool differs = false;
      for (int y = reach2.top; y < end && !differs; ++y)
        differs = !rowSame[base + std::size_t(y)] || !sameBits(rowValue[base + std::size_t(y)], first);
      if (!differs) return false;
    }
    return true;
  }
  // Stage 2 reads a and b up to row y1 - 1 + ry.
  int needed(int y1) const { return std::min(R1.bottom, y1 + ry); }
  // Rows ya..yb are in the tiles; they and those held before are handed on
  // once they are known to be final.
  bool written(int ya, int yb) {
    pending.push_back(Rect(R.left, ya, R.right, yb));
    if (!varied) varied = knownToVary(done1);
    if (!allKnown) scan();
    if (!varied || !allKnown) return true;
    for (const Rect& rows : pending) {
      if (bandDone && !bandDone(rows)) return false;
      finalTo = rows.bottom;
    }
    pending.clear();
    return true;
  }
  // One band; false when stopped. The last band ends the run.
  bool step() {
    const int y1 = std::min(R.bottom, (y0 / kBandRows + 1) * kBandRows);
    const int need = needed(y1);
    while (done1 < need) {
      const int to = std::min(need, done1 + band1Rows);
      if (columnsDone != to) {
        if (!ensure(std::min(h, to + ry))) return false;
        stage1Columns(done1, to);
      }
      columnsDone = to;
      stage1Rows(done1, to);
      done1 = to;
    }
    const int next = std::min(needed(std::min(R.bottom, (y1 / kBandRows + 1) * kBandRows)), done1 + band1Rows);
    const bool ahead = y1 < R.bottom && done1 < next;
    if (ahead && !ensure(std::min(h, next + ry))) return false;
    stage2Columns(y0, y1, ahead ? done1 : 0, ahead ? next : 0);
    if (ahead) columnsDone = next;
    stage2Rows(y0, y1, ahead ? done1 : 0, ahead ? next : 0);
    if (ahead) done1 = next;
    if (writtenTop < writtenBottom && !written(writtenTop, writtenBottom)) return false;
    writtenTop = y0;
    writtenBottom = y1;
    dropInputRows();
    if (steps) steps->step();
    if (isCancelled(cancel)) return false;
    y0 = y1;
    if (y0 < R.bottom) return true;
    if (writtenTop < writtenBottom) {
      releaseBandTiles();
      if (!written(writtenTop, writtenBottom)) return false;
    }
    ended = true;
    if (lazy) {
      scan();
      varied = knownToVary(done1);
      fell = !allKnown || !varied;
      inputs.clear();
    }
    closeRange();
    return true;
  }
  // The inputs are the pass's own copies of P's channels: the rows it will
  // not read again let go of their tiles, so that a caller writing those
  // rows of P meanwhile does not hold them twice.
  void dropInputRows() {
    if (!lazy) return;
    int to = std::min(inputReadFrom(), h);
    if (to < h) to = to / kTile * kTile;
    if (to <= inputsDropped) return;
    const uint64_t zero = 0;
    for (DataChannel& c : inputs) c.fill(Rect(0, inputsDropped, w, to), &zero);
    inputsDropped = to;
  }
  int inputReadFrom() const {
    if (ended || columnsDone >= R1.bottom) return std::numeric_limits<int>::max();
    return std::max(0, allKnown ? columnsDone - ry - 1 : std::min(columnsDone - ry - 1, scannedTo));
  }
  int guideReadFrom() const { return ended ? std::numeric_limits<int>::max() : std::min(inputReadFrom(), y0); }
};

GuidedBands::Outcome GuidedBands::run(const PixelPlane& P, PixelPlane& O, const DataChannel& guide, int r,
                                      const Rect& R, uint32_t ids, ProgressData* progress, uint32_t* planeIds,
                                      const std::function<bool(const Rect& rows)>& bandDone) {
  *planeIds = 0;
  Run run(P, O, guide, r, R, progress, progress, {}, bandDone, false);
  if (R.isEmpty() || run.R1.isEmpty() || ids == 0) return Outcome::Done;
  // Inputs that hold one value over the first reach go to the planes from
  // the start.
  if (uniformOver(guide, nullptr, run.reach1) || uniformOver(guide, &guide, run.reach1)) {
    *planeIds = ids;
    return Outcome::Done;
  }
  uint32_t banded = 0;
  for (int id = 1; id < kMaxChannels; ++id) {
    if (!(ids & (1u << id))) continue;
    const DataChannel& p = *P.channel(id);
    if (uniformOver(p, nullptr, run.reach1) || uniformOver(guide, &p, run.reach1))
      *planeIds |= 1u << id;
    else
      banded |= 1u << id;
  }
  if (!run.setUp(*m_buffers, banded)) return Outcome::Done;
  while (!run.ended)
    if (!run.step()) return Outcome::Cancelled;
  // A one-valued a or b over the second reach: the filter over planes
  // gives its mean exactly.
  for (int c = 0; c < run.nc; ++c) {
    bool one[2] = {true, true};
    for (int k = 0; k < 2; ++k) {
      const std::size_t base = std::size_t(2 * c + k) * std::size_t(run.h);
      for (int y = run.reach2.top; y < run.reach2.bottom && one[k]; ++y)
        one[k] = run.rowSame[base + std::size_t(y)] &&
                 sameBits(run.rowValue[base + std::size_t(y)], run.rowValue[base + std::size_t(run.reach2.top)]);
    }
    if (one[0] || one[1]) *planeIds |= 1u << run.channelIds[std::size_t(c)];
  }
  return Outcome::Done;
}

GuidedBands::Pass::Pass(GuidedBands& buffers, const PixelPlane& P, PixelPlane& O, const DataChannel& guide, int r,
                        const Rect& R, uint32_t ids, ProgressData* cancel, ProgressData* steps,
                        std::function<bool(int y)> inputTo, std::function<bool(const Rect& rows)> bandDone)
    : m_run(std::make_unique<Run>(P, O, guide, r, R, cancel, steps, std::move(inputTo),
                                  std::move(bandDone), true)) {
  // Nothing to filter: nothing is handed on either.
  if (!m_run->setUp(*buffers.m_buffers, ids)) {
    m_run->ended = true;
    m_run->finalTo = R.bottom;
  }
}

GuidedBands::Pass::~Pass() = default;

GuidedBands::Outcome GuidedBands::Pass::advanceTo(int y) {
  while (!m_run->ended && m_run->finalTo < y)
    if (!m_run->step()) return Outcome::Cancelled;
  return Outcome::Done;
}

int GuidedBands::Pass::finalTo() const { return m_run->finalTo; }
bool GuidedBands::Pass::ended() const { return m_run->ended; }
bool GuidedBands::Pass::fellToPlanes() const { return m_run->fell; }
int GuidedBands::Pass::inputReadFrom() const { return m_run->inputReadFrom(); }
int GuidedBands::Pass::guideReadFrom() const { return m_run->guideReadFrom(); }

}  // namespace Tavro::Document::Filters
