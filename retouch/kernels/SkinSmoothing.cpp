#include "retouch/kernels/SkinSmoothing.h"

#include "core/JobsPool.h"
#include "retouch/kernels/ColorConversions.h"
#include "retouch/kernels/GuidedBlur.h"
#include "retouch/kernels/LaneSamples.h"
#include "retouch/kernels/TileJob.h"
#include "storage/PlaneCopy.h"
#include "storage/RowHandOff.h"
#include "storage/TileGrid.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tavro::Document::Filters {

using DataStorage::TileGrid::elementInTile;

using DataStorage::DataChannel;
using DataStorage::kTypeF32;
using DataStorage::kTypeF64;
using DataStorage::kTypeU16;
using DataStorage::kTypeU8;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;
using namespace Detail;

namespace {

// Columns per job of a band's recombination.
constexpr int kBandColumns = 256;

namespace Simd = DataStorage::Simd;

const Simd::LaneKernelOf<256> kHighpass("skin smoothing: recombination");

// highpassPixel over the lanes, each step in its order; min and max pick as
// std::min and std::max do.
template <int N>
TAVRO_LANES inline Simd::Floats<N> highpassLanes(const HighpassArgs& g, Simd::Floats<N> s, Simd::Floats<N> m,
                                                 Simd::Floats<N> a, Simd::Floats<N> b, Simd::Floats<N> c,
                                                 Simd::Floats<N> n) {
  using F = Simd::Floats<N>;
  const F zero = F::zero(), one = F::splat(1.0f), two = F::splat(2.0f);
  const F bm = F::splat(g.bigSpot) * m;
  F v = (s - a) * F::splat(g.detailKeep) + (a - b) * F::splat(g.smoothFactor);
  v = v + bm * c;
  v = v + (one - bm) * b;
  v = min(max(v, zero), one);
  const F om = F::splat(g.opacity) * m;
  F r = v * om + (one - om) * s;
  if (g.noiseAmount > 0) {
    const F depth = F::splat(2.0f * float(g.noiseAmount));
    F t = (depth * n + F::splat(128.0f)) / F::splat(255.0f);
    t = min(max(t, zero), one);
    const F dark = two * r * t;
    const F light = one - two * (one - r) * (one - t);
    r = select(r <= F::splat(0.5f), dark, light) * m + (one - m) * r;
  }
  return r;
}

// The first count / (2 N) * 2 N pixels of a run of one tile row, two
// vectors a step; returns how many. Pixels outside the mask keep their
// sample.
template <class T, int N>
TAVRO_LANES inline int highpassRun(const HighpassArgs& g, const uint8_t* m8, const T* s, const float* a, const float* b,
                                   const float* c, const float* n, T* o, int count, bool everyPixel) {
  using F = Simd::Floats<N>;
  using I = Simd::Ints<N>;
  constexpr int kAll = (1 << N) - 1;
  int k = 0;
  for (; k + 2 * N <= count; k += 2 * N) {
    I maskLo, maskHi;
    loadU8(m8 + k, maskLo, maskHi);
    const auto outLo = maskLo == I::zero(), outHi = maskHi == I::zero();
    const int outsideLo = outLo.bits(), outsideHi = outHi.bits();
    if (!everyPixel && outsideLo == kAll && outsideHi == kAll) continue;
    const F full8 = F::splat(255.0f);
    F sLo, sHi;
    loadFractions<T, N>(s + k, sLo, sHi);
    auto lanes = [=, &g](int at, F sv, I mask) TAVRO_LANES {
      return highpassLanes(g, sv, toFloats(mask) / full8, F::load(a + at), F::load(b + at), F::load(c + at),
                           F::load(n + at));
    };
    const F rLo = lanes(k, sLo, maskLo), rHi = lanes(k + N, sHi, maskHi);
    const bool keepAll = everyPixel || (outsideLo | outsideHi) == 0;
    if constexpr (std::is_same_v<T, float>) {
      (keepAll ? rLo : select(outLo, F::load(o + k), rLo)).store(o + k);
      (keepAll ? rHi : select(outHi, F::load(o + k + N), rHi)).store(o + k + N);
    } else {
      const F full = F::splat(std::is_same_v<T, uint8_t> ? 255.0f : 65535.0f);
      I qLo = roundedLanes(rLo * full, full), qHi = roundedLanes(rHi * full, full);
      if (!keepAll) {
        I oldLo, oldHi;
        if constexpr (std::is_same_v<T, uint8_t>)
          loadU8(o + k, oldLo, oldHi);
        else
          loadU16(o + k, oldLo, oldHi);
        qLo = select(outLo, oldLo, qLo), qHi = select(outHi, oldHi, qHi);
      }
      if constexpr (std::is_same_v<T, uint8_t>)
        storeU8(o + k, qLo, qHi);
      else
        storeU16(o + k, qLo, qHi);
    }
  }
  return k;
}

template <class T>
bool highpassTiles(const Rect& rect, ProgressData* progress, const HighpassArgs& args, const DataChannel& mask,
                   const DataChannel& src, const DataChannel& A, const DataChannel& B, const DataChannel& C,
                   const DataChannel& D, DataChannel& dst) {
  return forEachTileParallel(rect, progress, [&]() {
    return [&, rm = DataChannel::TileReadOnly(&mask), rs = DataChannel::TileReadOnly(&src),
            ra = DataChannel::TileReadOnly(&A), rb = DataChannel::TileReadOnly(&B), rc = DataChannel::TileReadOnly(&C),
            rd = DataChannel::TileReadOnly(&D),
            w = DataChannel::TileReadWrite(dst)](int tx, int ty, const Rect& part) mutable {
      if (part.isEmpty()) return;
      const uint32_t t = tileNumber(dst, tx, ty);
      bool everyPixel = false;
      if (mask.isTileUniform(t)) {
        uint8_t v = 0;
        mask.tileValue(t, &v);
        if (v == 0) return;
        everyPixel = true;
      }
      rm.switchTo(t), rs.switchTo(t), ra.switchTo(t), rb.switchTo(t), rc.switchTo(t), rd.switchTo(t);
      w.switchTo(t);
      const uint8_t* m8 = rm.as<uint8_t>();
      const T* s = rs.as<T>();
      const float* a = ra.as<float>();
      const float* b = rb.as<float>();
      const float* c = rc.as<float>();
      const float* n = rd.as<float>();
      T* o = w.as<T>();
      for (int y = part.top; y < part.bottom; ++y) {
        int x = part.left;
        if constexpr (!std::is_same_v<T, double>) {
          const int i = elementInTile(x, y), count = part.right - x;
          x += Simd::runLanes(
              kHighpass,
              [=, &args](auto w) TAVRO_LANES {
                return highpassRun<T, w.kCount>(args, m8 + i, s + i, a + i, b + i, c + i, n + i, o + i, count,
                                                everyPixel);
              },
              [] { return 0; });
        }
        for (; x < part.right; ++x) {
          const int i = elementInTile(x, y);
          if (!everyPixel && m8[i] == 0) continue;
          const float m = float(m8[i]) / 255.0f;
          o[i] = fromFraction<T>(highpassPixel(args, float(fraction<T>(s[i])), m, a[i], b[i], c[i], n[i]));
        }
      }
      w.release();
    };
  });
}

}  // namespace

HighpassArgs highpassArgsOf(const BriselParams& p) {
  HighpassArgs a;
  a.detailKeep = 1.0f - float(p.detailBlur) / 100.0f;
  a.smoothFactor = 1.0f - float(p.baseBlur) / 10.0f;
  a.opacity = p.smoothFade;
  a.bigSpot = float(p.bigSpotBlur) / 100.0f;
  a.noiseAmount = p.noiseAmount;
  return a;
}

float highpassPixel(const HighpassArgs& g, float s, float m, float a, float b, float c, float n) {
  const float bm = g.bigSpot * m;
  float v = (s - a) * g.detailKeep + (a - b) * g.smoothFactor + bm * c + (1.0f - bm) * b;
  v = std::min(std::max(v, 0.0f), 1.0f);
  const float om = g.opacity * m;
  float r = v * om + (1.0f - om) * s;
  if (g.noiseAmount > 0) {
    float t = (2.0f * float(g.noiseAmount) * n + 128.0f) / 255.0f;
    t = std::min(std::max(t, 0.0f), 1.0f);
    const float o = r <= 0.5f ? 2.0f * r * t : 1.0f - 2.0f * (1.0f - r) * (1.0f - t);
    r = o * m + (1.0f - m) * r;
  }
  return r;
}

bool Highpass_PP(int type, const Rect& rect, ProgressData* progress, const HighpassArgs& args, const DataChannel& mask,
                 const DataChannel& src, const DataChannel& A, const DataChannel& B, const DataChannel& C,
                 const DataChannel& D, DataChannel& dst) {
  switch (type) {
  case kTypeU8: return highpassTiles<uint8_t>(rect, progress, args, mask, src, A, B, C, D, dst);
  case kTypeU16: return highpassTiles<uint16_t>(rect, progress, args, mask, src, A, B, C, D, dst);
  case kTypeF32: return highpassTiles<float>(rect, progress, args, mask, src, A, B, C, D, dst);
  case kTypeF64: return highpassTiles<double>(rect, progress, args, mask, src, A, B, C, D, dst);
  default: return true;
  }
}

namespace {

// The rows of the result handed on as they become final.
class HighpassHandOff {
public:
  HighpassHandOff(const Rect& rect, const PixelPlane& image, const DataStorage::RowsDone& rowsDone)
      : m_rect(rect), m_rowsDone(rowsDone), m_rows(image.width(), image.height(), rect) {}

  bool wanted() const { return bool(m_rowsDone); }
  // Rows of the result above this are final and handed on, in every column.
  int handedTo() const { return m_rows.finalTo(); }
  // Hands on rows, final in every channel.
  bool hand(const Rect& rows) {
    m_rows.markFinal(rows.bottom, rows.left, rows.right);
    return m_rowsDone(rows);
  }
  // Hands on the rows not handed on yet.
  bool rest() {
    const int from = handedTo();
    if (!m_rowsDone || from >= m_rect.bottom) return true;
    return hand(Rect(m_rect.left, from, m_rect.right, m_rect.bottom));
  }

private:
  const Rect& m_rect;
  const DataStorage::RowsDone& m_rowsDone;
  DataStorage::RowHandOff m_rows;
};

// The recombination of rows of one channel from the source and its blurs.
struct HighpassRecombine {
  int type;
  const HighpassArgs& args;
  const DataChannel& mask;
  const PixelPlane& src;
  PixelPlane& dst;
  const PixelPlane *A, *B, *C;
  const DataChannel* D;
  ProgressData* progress;

  // dst may be src itself: the source channel is read from what src held
  // before, shared tiles keep the unchanged values for the reads.
  bool operator()(int id, const Rect& rows, ProgressData* steps) const {
    const DataChannel source(*src.channel(id));
    return Highpass_PP(type, rows, steps, args, mask, source, *A->channel(id), *B->channel(id), *C->channel(id), *D,
                       *dst.writableChannel(id)) &&
           !isCancelled(progress);
  }
};

// A band, or in the chain a strip's part of one, is recombined on the pool
// while the blurs go on (they keep its rows of A and B until then); its
// rows of C, the grain and the sources go once it is done: when the next
// part over its columns comes, or before a channel's end.
struct HighpassChannel {
  int id;
  const DataChannel* source;
  const DataChannel *a, *b, *c;
  DataChannel* out;
};
struct HighpassPart {
  std::vector<HighpassChannel> channels;
  uint32_t ids = 0;
  Rect rows;
  int32_t group = -1;  // its jobs on the pool, while they may run
};

// The smoothing without a cache: the blurs made band by band over the
// whole image, each band recombined as soon as the blurs of its channels
// are done, and its rows of the blurs and the grain let go then. Besides
// the recombination only the fine blur reads src, from its own copy of the
// channels: the rows written meanwhile do not reach it.
class BandedHighpass {
public:
  BandedHighpass(const Rect& rect, const PixelPlane& src, const DataChannel& guide, DataChannel* spentGuide,
                 uint32_t ids, PixelPlane& ownA, PixelPlane& ownB, PixelPlane& ownC, DataChannel& ownD,
                 const HighpassRecombine& recombine, HighpassHandOff& handOff, ProgressData* progress)
      : rect(rect),
        src(src),
        ids(ids),
        ownA(ownA),
        ownB(ownB),
        ownC(ownC),
        ownD(ownD),
        recombine(recombine),
        handOff(handOff),
        progress(progress),
        madeGuide(guide.width() == 0),
        guideRows(src.width(), src.height(), rect) {
    // A copy shares the guide's tiles; the caller's own guide is emptied
    // only when it gives it up. Without a guide the luminance of src is
    // made as the blurs come to read it.
    if (madeGuide) ownGuide = DataChannel(src.width(), src.height(), kTypeF32);
    spent = spentGuide && !madeGuide ? spentGuide : (madeGuide ? &ownGuide : &(ownGuide = guide));
    std::fill(std::begin(recombinedTo), std::end(recombinedTo), rect.top);
    // The sources as they were before any band was recombined (dst may be
    // src), taken once: a copy per band would touch every tile of the
    // channel each time. The rows of each band go from them once it is
    // recombined.
    for (int id = 1; id < DataStorage::kPlaneIdEnd; ++id)
      if (ids & (1u << id)) sources[id] = *src.channel(id);
  }

  // Whatever stops the run, no job outlives the planes it reads.
  ~BandedHighpass() {
    for (const auto& part : open) {
      if (part->group < 0) continue;
      try {
        pool.wait(part->group);
      } catch (...) {
        // The run is over; what a job of it threw no longer matters.
      }
    }
  }

  BandedHighpass(const BandedHighpass&) = delete;
  BandedHighpass& operator=(const BandedHighpass&) = delete;

  bool run(int width, int height, PixelPlane& dst, int type, const HighpassArgs& args, const DataChannel& mask) {
    DataStorage::RowsWanted guideTo;
    if (madeGuide) guideTo = [this](int y, int x0, int x1) { return makeGuideTo(y, x0, x1); };
    return MakeBlurViaGuided(
               rect, width, height, true, src, *spent, ownA, ownB, ownC, ownD, progress,
               [this](int id) { return channelDone(id); },
               [&](uint32_t bandIds, const Rect& rows) { return coarseBand(bandIds, rows, dst, type, args, mask); },
               guideTo) &&
           !isCancelled(progress);
  }

private:
  // The luminance of the sources, whole tiles at a time as the blurs ask
  // for its columns: the rows they read lie below every part recombined
  // so far. Each piece is converted in a plane of its own tile rows and
  // columns, sharing the sources' tiles, so that no whole plane (nor a
  // whole row of tiles of a wide image) is set up per piece.
  bool makeGuideTo(int y, int x0, int x1) {
    namespace TileGrid = DataStorage::TileGrid;
    const int to = std::min(src.height(), TileGrid::roundUp(y));
    const bool made = guideRows.makeReady(to, x0, x1, [&](const Rect& rows) {
      const int tc = TileGrid::tileOf(rows.left), end = TileGrid::tilesFor(rows.right);
      const int row0 = TileGrid::tileOf(rows.top), tileRows = TileGrid::tilesFor(rows.bottom) - row0;
      const int top = TileGrid::tileStart(row0),
                height = std::min(src.height(), TileGrid::tileStart(row0 + tileRows)) - top;
      const int width = rows.width();
      PixelPlane band(src.pixelFormat(ids), width, height);
      PixelPlane luminance(1u << kChannelY, kTypeF32, width, height);
      const uint32_t across = uint32_t(guideRows.columns()), pieceAcross = uint32_t(end - tc);
      for (int id = 1; id < DataStorage::kPlaneIdEnd; ++id) {
        if (!(ids & (1u << id))) continue;
        DataChannel& piece = *band.writableChannel(id);
        for (int r = 0; r < tileRows; ++r)
          for (int k = tc; k < end; ++k)
            piece.shareTile(uint32_t(r) * pieceAcross + uint32_t(k - tc), sources[id],
                            uint32_t(row0 + r) * across + uint32_t(k));
      }
      const Rect cols(0, rows.top - top, width, rows.bottom - top);
      if (!convertRGBtoYUV(band, luminance, cols, nullptr)) return false;
      const DataChannel& lum = *luminance.channel(kChannelY);
      for (int r = 0; r < tileRows; ++r)
        for (int k = tc; k < end; ++k)
          ownGuide.shareTile(uint32_t(row0 + r) * across + uint32_t(k), lum,
                             uint32_t(r) * pieceAcross + uint32_t(k - tc));
      return true;
    });
    return made && !isCancelled(progress);
  }

  // Waits for a part and lets its rows go. Whole tiles only: a tile a
  // later part shares must stay. The blurs drop the rows of A and B; the
  // grain's go once every channel is done with them.
  bool settlePart(HighpassPart& part) {
    if (part.group >= 0) pool.wait(std::exchange(part.group, -1));
    const Rect spentRows = wholeTiles(part.rows, src.width(), src.height());
    for (const HighpassChannel& ch : part.channels) {
      if (part.rows.left == rect.left && part.rows.right == rect.right) recombinedTo[ch.id] = part.rows.bottom;
      if (!spentRows.isEmpty()) {
        ownC.writableChannel(ch.id)->fill(spentRows, &zero);
        sources[ch.id].fill(spentRows, &none);
      }
    }
    if (!spentRows.isEmpty() && part.ids == ids) ownD.fill(spentRows, &zero);
    // A part of every channel is final; the caller may take it.
    if (handOff.wanted() && part.ids == ids && (inParts || part.rows.top == handOff.handedTo()) &&
        !handOff.hand(part.rows))
      return false;
    return true;
  }

  // The parts over any of the columns of cols (every part when cols is
  // empty), in the order they came.
  bool settle(const Rect& cols) {
    bool ok = true;
    for (auto it = open.begin(); it != open.end();) {
      HighpassPart& part = **it;
      if (!cols.isEmpty() && (part.rows.right <= cols.left || part.rows.left >= cols.right)) {
        ++it;
        continue;
      }
      ok = settlePart(part) && ok;
      it = open.erase(it);
    }
    return ok && !isCancelled(progress);
  }

  // Parts of the last band that lie left of cols: no later part comes
  // over their columns, so across a wide band of few rows they would
  // otherwise stay, with their rows of C, the grain and the sources, until
  // the band's end. The latest part stays open, recombining while the
  // blurs go on.
  bool settleLeftOf(const Rect& cols) {
    bool ok = true;
    for (auto it = open.begin(); it != open.end();) {
      HighpassPart& part = **it;
      if (it + 1 == open.end() || part.rows.bottom < rect.bottom || part.rows.right > cols.left) {
        ++it;
        continue;
      }
      ok = settlePart(part) && ok;
      it = open.erase(it);
    }
    return ok && !isCancelled(progress);
  }

  bool coarseBand(uint32_t bandIds, const Rect& rows, PixelPlane& dst, int type, const HighpassArgs& args,
                  const DataChannel& mask) {
    if (!settle(rows) || !settleLeftOf(rows)) return false;
    if (rows.left != rect.left || rows.right != rect.right) inParts = true;
    // A part is a tile row of each channel: its pieces of columns of all
    // the channels go to the pool at once. The channels' outputs are taken
    // here, before any job writes.
    open.push_back(std::make_unique<HighpassPart>());
    HighpassPart& part = *open.back();
    for (int id = 1; id < DataStorage::kPlaneIdEnd; ++id)
      if (bandIds & (1u << id))
        part.channels.push_back(HighpassChannel{id, &sources[id], recombine.A->channel(id), recombine.B->channel(id),
                                                recombine.C->channel(id), dst.writableChannel(id)});
    part.ids = bandIds;
    part.rows = rows;
    const int first = rows.left / kBandColumns, pieces = (rows.right + kBandColumns - 1) / kBandColumns - first;
    const std::vector<HighpassChannel>* channels = &part.channels;
    const DataChannel* D = recombine.D;
    const auto jobs = [channels, first, pieces, rows, type, &args, &mask, D](uint32_t p0, uint32_t p1) {
      for (uint32_t k = p0; k < p1; ++k) {
        const HighpassChannel& ch = (*channels)[k / uint32_t(pieces)];
        const int piece = first + int(k % uint32_t(pieces));
        const int x0 = std::max(rows.left, piece * kBandColumns);
        const int x1 = std::min(rows.right, (piece + 1) * kBandColumns);
        Highpass_PP(type, Rect(x0, rows.top, x1, rows.bottom), nullptr, args, mask, *ch.source, *ch.a, *ch.b, *ch.c, *D,
                    *ch.out);
      }
    };
    const uint32_t count = uint32_t(pieces) * uint32_t(part.channels.size());
    part.group = pool.enqueueRange(jobs, 0, count, 1);
    // Every group in use: this part is recombined before the blurs go on.
    if (part.group < 0) runTileRows(0, int(count), jobs);
    return true;
  }

  // A channel's blurs and grain are complete: the rows no part recombined
  // are, and its blurs go.
  bool channelDone(int id) {
    if (!settle(Rect())) return false;
    // The chain's parts covered every row.
    if (inParts) recombinedTo[id] = rect.bottom;
    const Rect rest(rect.left, recombinedTo[id], rect.right, rect.bottom);
    if (!rest.isEmpty() && !recombine(id, rest, nullptr)) return false;
    ownA.removeChannel(id);
    ownB.removeChannel(id);
    ownC.removeChannel(id);
    return true;
  }

  const Rect& rect;
  const PixelPlane& src;
  const uint32_t ids;
  PixelPlane &ownA, &ownB, &ownC;
  DataChannel& ownD;
  const HighpassRecombine& recombine;
  HighpassHandOff& handOff;
  ProgressData* const progress;
  const bool madeGuide;
  DataChannel ownGuide;
  DataChannel* spent = nullptr;
  int recombinedTo[DataStorage::kPlaneIdEnd];
  const float zero = 0.0f;
  DataChannel sources[DataStorage::kPlaneIdEnd];
  const uint64_t none = 0;
  // The rows of the luminance made, per tile column, when it is made here.
  DataStorage::RowHandOff guideRows;
  std::vector<std::unique_ptr<HighpassPart>> open;
  MT::JobsPool& pool = MT::JobsPool::instance();
  // Parts narrower than rect come only from the chain, and cover rect by
  // its end.
  bool inParts = false;
};

}  // namespace

bool BriselHighpass(const Rect& rect, int width, int height, const s_briselPrecalc* cache, const PixelPlane& src,
                    const DataChannel& guide, const DataChannel& mask, const BriselParams& params, PixelPlane& dst,
                    ProgressData* progress, QString& /*error*/, DataChannel* spentGuide,
                    const DataStorage::RowsDone& rowsDone) {
  if (&src != &dst) DataStorage::copy(dst, src, dst.channelMask(), rect, rect.topLeft());
  HighpassHandOff handOff(rect, src, rowsDone);
  if (!smoothingOn(params)) return handOff.rest();
  uint8_t maskValue = 0;
  if (mask.isUniform(rect, &maskValue) && maskValue == 0) return handOff.rest();

  qWarning("BriselHighpass() started");
  ProgressData::RangeScope scope(progress);
  const HighpassArgs args = highpassArgsOf(params);
  const uint32_t ids = src.channelMask() & ~(1u << kChannelAlpha);
  int n = 0;
  for (int id = 1; id < DataStorage::kPlaneIdEnd; ++id)
    if (ids & (1u << id)) ++n;

  PixelPlane ownA, ownB, ownC;
  DataChannel ownD;
  HighpassRecombine recombine{dst.channelType(0), args, mask, src, dst, &ownA, &ownB, &ownC, &ownD, progress};
  bool ok = true;
  if (cache) {
    recombine.A = &cache->blurFine;
    recombine.B = &cache->blurMedium;
    recombine.C = &cache->blurCoarse;
    recombine.D = &cache->grain;
  }
  const double w = cache ? 1.0 : 0.2;
  if (!cache) {
    ownA = PixelPlane(ids, kTypeF32, src.width(), src.height());
    ownB = PixelPlane(ids, kTypeF32, src.width(), src.height());
    ownC = PixelPlane(ids, kTypeF32, src.width(), src.height());
    ownD = DataChannel(src.width(), src.height(), kTypeF32);
    if (progress) progress->setProgress(0.8);
    BandedHighpass banded(rect, src, guide, spentGuide, ids, ownA, ownB, ownC, ownD, recombine, handOff, progress);
    ok = banded.run(width, height, dst, recombine.type, args, mask);
  }
  for (int id = 1; id < DataStorage::kPlaneIdEnd && ok; ++id) {
    if (!(ids & (1u << id))) continue;
    if (progress) progress->setProgress(w / double(n));
    if (cache) {
      ok = recombine(id, rect, progress);
    } else {
      // Recombined already; its share of the bar passes at once.
      passShare(progress);
    }
  }
  ok = ok && handOff.rest();
  if (ok)
    qWarning("BriselHighpass() finished");
  else
    qWarning("BriselHighpass() canceled");
  return ok;
}

}  // namespace Tavro::Document::Filters
