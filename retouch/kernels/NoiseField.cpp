#include "retouch/kernels/NoiseField.h"

#include "core/ScratchMemory.h"
#include "core/StageWeights.h"
#include "retouch/kernels/PlaneBlur.h"
#include "retouch/kernels/StageClock.h"
#include "retouch/kernels/TileJob.h"
#include "storage/ChannelCopy.h"
#include "storage/TileGrid.h"
#include "core/VectorLanes.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace Tavro::Document::Filters {

using DataStorage::TileGrid::elementInTile;

using DataStorage::DataChannel;
using DataStorage::ProgressData;
using DataStorage::TileGrid::kTileMask;
using DataStorage::TileGrid::kTileSize;
namespace TileGrid = DataStorage::TileGrid;
using namespace Detail;

namespace {
constexpr int32_t kSeed = 11;
constexpr float kDepth = 0.5f;
constexpr float kStretch = 8.0f;
constexpr float kBlurSigma = 0.6f;
constexpr float kWarpFrequency = 0.25f;
constexpr float kWarpDepthX = 0.5f;
constexpr float kWarpDepthY = 1.5f;
constexpr float kWarpAmplitude = 12.0f;

struct Axis {
  int b0, b1;
  float r0, r1, s;
};
Axis lattice(float t) {
  Axis a;
  const int k = int(t);
  a.b0 = k & 255;
  a.b1 = (k + 1) & 255;
  a.r0 = t - float(k);
  a.r1 = a.r0 - 1.0f;
  a.s = a.r0 * a.r0 * (3.0f - 2.0f * a.r0);
  return a;
}
inline float dot(const float* g, float x, float y, float z) {
  return x * g[0] + y * g[1] + z * g[2];
}

// The warp repeats exactly every kWarpPeriod pixels across and down: its
// lattice wraps after 256 cells, and with a power-of-two frequency
// u * kWarpFrequency is exact, so 256 cells on it lands on the same cell
// fraction bit for bit. A large rectangle takes its displacements from one
// period of them.
constexpr int kWarpPeriod = 1024;
static_assert(float(kWarpPeriod) * kWarpFrequency == 256.0f, "one period is the lattice's 256 cells");
// Beyond this the pixel offsets times the frequency are no longer exact.
constexpr int kWarpExactSide = 1 << 22;
// How far up or down the warp samples: its displacement, the second row of
// the bilinear sample and one to spare.
constexpr int kWarpReach = int(kWarpAmplitude) + 2;
static_assert(kWarpReach < kTileSize, "the warp of a tile row reaches no further than the tile rows beside it");
// Tile rows of the warp done at once: enough tile-row jobs to keep the
// workers busy, few enough rows held twice.
constexpr int kWarpBandTileRows = 24;
// The same for a caller that reads each band as it comes, beside its own
// jobs.
constexpr int kWarpHandedBandTileRows = 2;

// The displacement at (u, v) of a rectangle whose warp is limited to
// (limX, limY).
// The displacement of the two warp draws wx, wy.
void warpOf(float wx, float wy, float limX, float limY, float* dx, float* dy) {
  float x = std::min(std::max(kWarpAmplitude * wx, -kWarpAmplitude), kWarpAmplitude);
  float y = std::min(std::max(kWarpAmplitude * wy, -kWarpAmplitude), kWarpAmplitude);
  *dx = std::min(std::max(x, -limX), limX);
  *dy = std::min(std::max(y, -limY), limY);
}
void warpAt(const PerlinNoiseGen& gen, float u, float v, float limX, float limY, float* dx, float* dy) {
  const float wx = gen.noise(u * kWarpFrequency, v * kWarpFrequency, kWarpDepthX);
  const float wy = gen.noise(u * kWarpFrequency, v * kWarpFrequency, kWarpDepthY);
  warpOf(wx, wy, limX, limY, dx, dy);
}
}  // namespace

PerlinNoiseGen::PerlinNoiseGen(int32_t seed) {
  m_state = 1;
  init(seed);
  m_alpha = 2.0f;
  m_beta = 2.0f;
  m_octaves = 1;
}

void PerlinNoiseGen::setSeed(int32_t seed) {
  m_state = uint32_t(seed);
}

int32_t PerlinNoiseGen::random() {
  m_state = m_state * 214013u + 2531011u;
  return int32_t((m_state >> 16) & 0x7FFF);
}

int32_t PerlinNoiseGen::random(int32_t n) {
  return random() % n;
}

void PerlinNoiseGen::init(int32_t seed) {
  setSeed(seed);
  for (int i = 0; i < 256; ++i) {
    m_permutation[i] = i;
    const int gx = random(513) - 256;
    const int gy = random(513) - 256;
    const int gz = random(513) - 256;
    double len = std::sqrt(double(gx) * gx + double(gy) * gy + double(gz) * gz);
    if (len == 0.0) len = 1.0;
    m_gradients[i][0] = float(gx / len);
    m_gradients[i][1] = float(gy / len);
    m_gradients[i][2] = float(gz / len);
  }
  for (int i = 0; i < 256; ++i) {
    const int j = random(256);
    std::swap(m_permutation[i], m_permutation[j]);
  }
  for (int i = 0; i < 256; ++i) m_permutation[256 + i] = m_permutation[i];
}

void PerlinNoiseGen::setParams(float alpha, float beta, int32_t octaves) {
  m_alpha = alpha;
  m_beta = beta;
  m_octaves = octaves;
}

float PerlinNoiseGen::noise3(float x, float y, float z) const {
  const Axis ax = lattice(x), ay = lattice(y), az = lattice(z);
  const int i = m_permutation[ax.b0];
  const int j = m_permutation[ax.b1];
  const int b00 = m_permutation[i + ay.b0];
  const int b10 = m_permutation[j + ay.b0];
  const int b01 = m_permutation[i + ay.b1];
  const int b11 = m_permutation[j + ay.b1];
  auto grad = [&](int bxy, int bz) { return m_gradients[m_permutation[bxy + bz]]; };
  auto layer = [&](int bz, float rz) {
    float u = dot(grad(b00, bz), ax.r0, ay.r0, rz);
    float v = dot(grad(b10, bz), ax.r1, ay.r0, rz);
    const float a = u + ax.s * (v - u);
    u = dot(grad(b01, bz), ax.r0, ay.r1, rz);
    v = dot(grad(b11, bz), ax.r1, ay.r1, rz);
    const float b = u + ax.s * (v - u);
    return a + ay.s * (b - a);
  };
  const float c = layer(az.b0, az.r0);
  const float d = layer(az.b1, az.r1);
  return c + az.s * (d - c);
}

float PerlinNoiseGen::noise(float x, float y, float z) const {
  float sum = noise3(x, y, z);
  float w = m_alpha;
  for (int o = 1; o < m_octaves; ++o) {
    x *= m_beta;
    y *= m_beta;
    z *= m_beta;
    sum += noise3(x, y, z) / w;
    w *= m_alpha;
  }
  return sum;
}

float noiseScale(int width, int height) {
  const float m = float(std::min(width, height));
  return 1.0f / (3.0f * m / std::min(m, 1000.0f));
}

namespace Detail {

namespace {

namespace Simd = DataStorage::Simd;

const Simd::LaneKernelOf<256> kNoiseRow("noise field: rows");
const Simd::LaneKernelOf<256> kWarpRow("noise field: warp");

// noiseRow's one-octave form a lane width at a time. Along a row only x
// varies, and every pixel of one lattice cell takes the same eight
// gradients: per cell the terms that do not depend on x are formed once,
// exactly as noise3 forms them (y * g[1] and z * g[2] are products of their
// own), and the pixels go through the rest of noise3's operations in its
// order. Each group starts at the next pixel not yet made and takes that
// pixel's cell; its lanes in the same cell (a run from the first, as the
// cell grows with x) are kept. The cell of every lane is int(x * scale) as
// noise3 takes it, so no pixel is scanned on its own.
template <int N>
TAVRO_LANES inline void noiseRowLanes(const PerlinNoiseGen& gen, int x0, int n, float scale, const Axis& ay,
                                      const Axis& az, float* out) {
  using F = Simd::Floats<N>;
  using I = Simd::Ints<N>;
  const F one = F::splat(1.0f), two = F::splat(2.0f), three = F::splat(3.0f);
  const F vScale = F::splat(scale);
  const F sy = F::splat(ay.s), sz = F::splat(az.s);
  const int bz[2] = {az.b0, az.b1};
  const float rz[2] = {az.r0, az.r1};
  const float ry[4] = {ay.r0, ay.r0, ay.r1, ay.r1};
  F gx[2][4], py[2][4], pz[2][4], cellF = F::zero();
  // The cell whose terms are held, once any are.
  bool any = false;
  int held = 0;
  int k = 0;
  while (k < n) {
    const F t = toFloats(I::ramp(x0 + k)) * vScale;
    const I cells = toIntsTruncated(t);
    const int cell = cells.firstLane();
    const unsigned same = unsigned((cells == I::splat(cell)).bits());
    // The lanes in the cell are a run from the first.
    const int m = std::min(n - k, __builtin_ctz(~same));
    if (!any || cell != held) {
      any = true;
      // Corners in noise3's order: (b00, r0, ry0), (b10, r1, ry0), (b01, r0, ry1), (b11, r1, ry1).
      const int i = gen.permutation(cell & 255);
      const int j = gen.permutation((cell + 1) & 255);
      const int corner[4] = {gen.permutation(i + ay.b0), gen.permutation(j + ay.b0), gen.permutation(i + ay.b1),
                             gen.permutation(j + ay.b1)};
      for (int l = 0; l < 2; ++l)
        for (int c = 0; c < 4; ++c) {
          const float* g = gen.gradient(gen.permutation(corner[c] + bz[l]));
          gx[l][c] = F::splat(g[0]);
          py[l][c] = F::splat(ry[c] * g[1]);
          pz[l][c] = F::splat(rz[l] * g[2]);
        }
      cellF = F::splat(float(cell));
      held = cell;
    }
    const F r0 = t - cellF;
    const F r1 = r0 - one;
    const F sx = r0 * r0 * (three - two * r0);
    const F rx[4] = {r0, r1, r0, r1};
    F layer[2];
    for (int l = 0; l < 2; ++l) {
      F d[4];
      for (int c = 0; c < 4; ++c) d[c] = rx[c] * gx[l][c] + py[l][c] + pz[l][c];
      const F a = d[0] + sx * (d[1] - d[0]);
      const F b = d[2] + sx * (d[3] - d[2]);
      layer[l] = a + sy * (b - a);
    }
    const F v = layer[0] + sz * (layer[1] - layer[0]);
    // Lanes past the cell that are still in the row are written again by
    // the groups after; only at the row's end are they left out.
    if (k + N <= n)
      v.store(out + k);
    else
      storeFirst(out + k, v, m);
    k += m;
  }
}

}  // namespace

void noiseFieldRow(const PerlinNoiseGen& gen, int x0, int y, int n, float scale, float* out) {
  noiseRow(gen, x0, n, scale, float(y) * scale * kStretch, kDepth, out);
}

void noiseRow(const PerlinNoiseGen& gen, int x0, int n, float scale, float fy, float fz, float* out) {
  const bool lanes = gen.octaves() == 1 &&
                     Simd::runLanes(
                         kNoiseRow,
                         [&gen, x0, n, scale, fy, fz, out](auto w) TAVRO_LANES {
                           noiseRowLanes<w.kCount>(gen, x0, n, scale, lattice(fy), lattice(fz), out);
                           return true;
                         },
                         [] { return false; });
  if (!lanes)
    for (int k = 0; k < n; ++k) out[k] = gen.noise(float(x0 + k) * scale, fy, fz);
}

TileSampler::TileSampler(const DataChannel& channel) : m_channel(channel) {
  for (Slot& s : m_slots) s.cursor.reset(&channel);
}

const float* TileSampler::find(int x, int y) {
  auto holds = [&](const Slot& s) {
    return s.placed && x >= s.x0 && x < s.x0 + kTileSize && y >= s.y0 && y < s.y0 + kTileSize;
  };
  auto place = [&](int k) {
    Slot& s = m_slots[k];
    s.x0 = TileGrid::roundDown(x);
    s.y0 = TileGrid::roundDown(y);
    s.cursor.switchTo(tileNumber(m_channel, TileGrid::tileOf(x), TileGrid::tileOf(y)));
    s.placed = true;
    m_last = k;
    return s.cursor.as<float>() + elementInTile(x, y);
  };
  if (holds(m_slots[m_last])) return m_slots[m_last].cursor.as<float>() + elementInTile(x, y);
  for (int k = 0; k < 6; ++k) {
    if (holds(m_slots[k])) {
      m_last = k;
      return m_slots[k].cursor.as<float>() + elementInTile(x, y);
    }
    if (!m_slots[k].placed) return place(k);
  }
  return place((m_last + 1) % 6);
}

}  // namespace Detail

namespace {

// The blurred grain around one tile of the warp, copied row by row from
// its tiles: the samples of pixel (sx, sy) of the rectangle at
// data[(sy - y0) * stride + sx - x0] for x0 <= sx < x1, y0 <= sy < y1.
struct Neighbourhood {
  std::vector<float> data;
  int stride = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // The rectangle's corner and the largest cell offsets, W - 2 and H - 2.
  int left = 0, top = 0, maxX = 0, maxY = 0;

  void fill(TileSampler& sampler, const Rect& area) {
    x0 = area.left, y0 = area.top, x1 = area.right, y1 = area.bottom;
    stride = x1 - x0;
    data.resize(std::size_t(stride) * std::size_t(y1 - y0));
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1;) {
        const int run = std::min(kTileSize - TileGrid::inTile(x), x1 - x);
        const float* p = sampler.at(x, y);
        std::copy(p, p + run, &data[std::size_t(y - y0) * std::size_t(stride) + std::size_t(x - x0)]);
        x += run;
      }
  }
};

// The periodic warp's pixels [x, right) of one tile row, a lane width at a
// time, every lane through the scalar form's operations in its order;
// returns the first pixel not done. row holds the (dx, dy) of the row's
// period, u0 is x's offset in the rectangle, out the tile row. The samples
// come from nb, or where a cell lies outside it from cornersOf, the four
// samples of a pixel as one vector (s00, s10, s01, s11).
template <int N, class Corners>
TAVRO_LANES inline int warpRow(const float* row, int x, int right, int u0, float v, float limX, float limY,
                               const Neighbourhood& nb, Corners& cornersOf, float* out) {
  using F = Simd::Floats<N>;
  using I = Simd::Ints<N>;
  const I zeroI = I::zero();
  const I maxX = I::splat(nb.maxX), maxY = I::splat(nb.maxY);
  // The cell's first sample in the copy: sx - x0 and sy - y0, each with
  // room for the sample after it.
  const I offX = I::splat(nb.left - nb.x0), offY = I::splat(nb.top - nb.y0);
  const I lastX = I::splat(nb.x1 - nb.x0 - 2), lastY = I::splat(nb.y1 - nb.y0 - 2);
  const I stride = I::splat(nb.stride);
  const float* const data = nb.data.data();
  const std::size_t down = std::size_t(nb.stride);
  const F vv = F::splat(v), one = F::splat(1.0f);
  const F lx = F::splat(limX), ly = F::splat(limY);
  const F lx2 = F::splat(2.0f * limX), ly2 = F::splat(2.0f * limY);
  int32_t at[N], ix[N], iy[N];
  for (; x + N <= right; x += N, u0 += N) {
    F dx, dy;
    const int first = u0 % kWarpPeriod;
    if (first + N <= kWarpPeriod) {
      deinterleave(row + std::size_t(first) * 2, dx, dy);
    } else {
      float tx[N], ty[N];
      for (int l = 0; l < N; ++l) {
        const float* t = row + std::size_t((u0 + l) % kWarpPeriod) * 2;
        tx[l] = t[0], ty[l] = t[1];
      }
      dx = F::load(tx);
      dy = F::load(ty);
    }
    F px = toFloats(I::ramp(u0)) + dx, py = vv + dy;
    px = abs(select(px >= lx, lx2 - px, px));
    py = abs(select(py >= ly, ly2 - py, py));
    const I ix0 = toIntsTruncated(px), iy0 = toIntsTruncated(py);
    const F fx = px - toFloats(ix0), fy = py - toFloats(iy0);
    // The cells clamped as cornersOf clamps them, in the copy's frame.
    const I cx = min(max(ix0, zeroI), maxX) + offX;
    const I cy = min(max(iy0, zeroI), maxY) + offY;
    const auto outside = (zeroI > cx) | (cx > lastX) | (zeroI > cy) | (cy > lastY);
    // Each pixel's four samples as one vector, turned into one vector per
    // sample: kept in registers, as a vector load of single stores would
    // wait for them to reach the cache.
    Simd::Floats<4> quads[N];
    if (outside.bits() == 0) {
      (mullo(cy, stride) + cx).store(at);
      for (int l = 0; l < N; ++l) {
        const float* p = data + at[l];
        quads[l] = Simd::Floats<4>::pairs(p, p + down);
      }
    } else {
      ix0.store(ix);
      iy0.store(iy);
      for (int l = 0; l < N; ++l) quads[l] = cornersOf(ix[l], iy[l]);
    }
    F s00, s10, s01, s11;
    fromQuads(quads, s00, s10, s01, s11);
    const F gx = one - fx, gy = one - fy;
    F r = gx * gy * s00;
    r = r + fx * gy * s10;
    r = r + gx * fy * s01;
    r = r + fx * fy * s11;
    r.store(out + TileGrid::inTile(x));
  }
  return x;
}

}  // namespace

namespace {

// Writes the field into the pieces of the tiles the rectangle cuts. The
// blur makes the field itself in the tiles it reads that lie wholly within
// the rectangle: they are never written.
void makeCutTiles(DataChannel& blurred, const Rect& rect, const Rect& bounds, const PerlinNoiseGen& fieldGen,
                  float scale, ProgressData* progress) {
  auto madeByBlur = [&](int tx, int ty) { return rect.contains(TileGrid::tileRect(tx, ty).intersected(bounds)); };
  forEachTileParallel(rect, progress, [&]() {
    return [&, w = DataChannel::TileReadWrite(blurred)](int tx, int ty, const Rect& part) mutable {
      if (part.isEmpty() || madeByBlur(tx, ty)) return;
      enterToWrite(w, tileNumber(blurred, tx, ty), part);
      float* d = w.as<float>();
      for (int y = part.top; y < part.bottom; ++y)
        noiseFieldRow(fieldGen, part.left, y, part.width(), scale, d + elementInTile(part.left, y));
    };
  });
}

// The blur of a rectangle too thin to warp, straight into grain; false when
// it was cancelled or the caller stopped it.
bool blurThin(DataChannel& grain, const RowMaker& field, const Rect& rect, const Rect& bounds, bool along,
              std::optional<MadeBlurBands>& blur, ProgressData* progress, const DataStorage::RowsDone& bandDone) {
  if (along) return blurChannelMadeAlong(grain, field, kBlurSigma, kBlurSigma, rect, bounds, progress, false, bandDone);
  // A caller that takes each band as it comes gets them as the blur
  // makes them, so that it can let the rows it is done with go.
  if (!bandDone) return blur->advanceTo(rect.bottom, progress);
  bool stopped = false;
  const TileSpan span(rect);
  for (int b0 = span.row0; b0 < span.row1 && !stopped; b0 += kWarpHandedBandTileRows) {
    const int b1 = std::min(span.row1, b0 + kWarpHandedBandTileRows);
    const int bottom = std::min(rect.bottom, TileGrid::tileStart(b1));
    stopped = !blur->advanceTo(bottom, progress) ||
              !bandDone(Rect(rect.left, std::max(rect.top, TileGrid::tileStart(b0)), rect.right, bottom));
  }
  return !stopped;
}

// The warp of the blurred grain (the snapshot) into grain over the
// rectangle, band by band of tile rows behind the blur.
class GrainWarp {
public:
  GrainWarp(DataChannel& grain, DataChannel& snapshot, const Rect& rect)
      : gen(kSeed),
        grain(grain),
        snapshot(snapshot),
        rect(rect),
        W(rect.width()),
        H(rect.height()),
        limX(float(W - 2)),
        limY(float(H - 2)),
        tableW(std::min(W, kWarpPeriod)),
        tableH(std::min(H, kWarpPeriod)),
        periodic((W > kWarpPeriod || H > kWarpPeriod) && W < kWarpExactSide && H < kWarpExactSide),
        tableMemory(periodic ? std::size_t(tableW) * std::size_t(tableH) * 2 * sizeof(float) : 0),
        table(tableMemory.as<float>()),
        lanes(periodic && kWarpRow.bits() > 0) {
    gen.setParams(2.0f, 2.0f, 1);
  }

  // Runs the warp behind the blur; false when it was cancelled or the
  // caller stopped it.
  bool run(MadeBlurBands& blur, ProgressData* progress, const DataStorage::RowsDone& bandDone) {
    if (periodic) makeTable();
    // The warp reads the blurred grain at most kWarpReach rows from the
    // pixel it writes. Bands of tile rows go one after the other and the
    // blurred rows no later band reaches are let go, so the blurred and the
    // warped grain are never both held whole.
    const TileSpan span(rect);
    ProgressData::RangeScope scope(progress);
    if (progress) progress->beginSteps(span.count());
    std::atomic<bool> stop{false};
    int dropped = span.row0;
    // A caller that takes each band as it comes gets smaller ones, so that
    // few rows are held ahead of it.
    const int bandRows = bandDone ? kWarpHandedBandTileRows : kWarpBandTileRows;
    for (int b0 = span.row0; b0 < span.row1 && !stop.load(); b0 += bandRows) {
      const int b1 = std::min(span.row1, b0 + bandRows);
      if (!blur.advanceTo(std::min(rect.bottom, TileGrid::tileStart(b1) + kWarpReach), progress)) {
        stop.store(true);
        break;
      }
      warpBand(span, b0, b1, stop, progress);
      for (const int spent = TileGrid::tileOf(TileGrid::tileStart(b1) - kWarpReach); dropped < spent; ++dropped)
        for (int tx = 0; tx < int(snapshot.tilesAcross()); ++tx)
          snapshot.fillTile(tileNumber(snapshot, tx, dropped), &zero);
      if (!stop.load() && bandDone &&
          !bandDone(Rect(rect.left, std::max(rect.top, TileGrid::tileStart(b0)), rect.right,
                         std::min(rect.bottom, TileGrid::tileStart(b1)))))
        stop.store(true);
    }
    return !stop.load();
  }

private:
  // One period of displacements, (dx, dy) per pixel: warpAt for a row at a
  // time, its two draws as rows of noise.
  void makeTable() {
    runTileRows(0, TileGrid::tilesFor(tableH), [&](uint32_t first, uint32_t last) {
      std::vector<float> wx(static_cast<size_t>(tableW)), wy(static_cast<size_t>(tableW));
      for (int v = TileGrid::tileStart(int(first)); v < std::min(tableH, TileGrid::tileStart(int(last))); ++v) {
        const float fv = float(v) * kWarpFrequency;
        noiseRow(gen, 0, tableW, kWarpFrequency, fv, kWarpDepthX, wx.data());
        noiseRow(gen, 0, tableW, kWarpFrequency, fv, kWarpDepthY, wy.data());
        for (int u = 0; u < tableW; ++u) {
          float* d = &table[(std::size_t(v) * std::size_t(tableW) + std::size_t(u)) * 2];
          warpOf(wx[size_t(u)], wy[size_t(u)], limX, limY, d, d + 1);
        }
      }
    });
  }

  // One tile body per worker: its own sampler, writer and neighbourhood.
  auto makeBody() {
    return [this, sampler = TileSampler(snapshot), w = DataChannel::TileReadWrite(grain), nb = Neighbourhood()](
               int tx, int ty, const Rect& part) mutable {
      if (part.isEmpty()) return;
      enterToWrite(w, tileNumber(grain, tx, ty), part);
      float* d = w.as<float>();
      // The four samples around the point whose cell starts at (ix, iy).
      auto corners = [&](int ix, int iy, float* s00, float* s10, float* s01, float* s11) {
        const int sx = rect.left + std::min(std::max(ix, 0), W - 2);
        const int sy = rect.top + std::min(std::max(iy, 0), H - 2);
        const float* p = sampler.at(sx, sy);
        *s00 = *p;
        if (TileGrid::inTile(sx) != kTileMask && TileGrid::inTile(sy) != kTileMask) {
          // All four in one tile.
          *s10 = p[1];
          *s01 = p[kTileSize];
          *s11 = p[65];
        } else {
          *s10 = *sampler.at(sx + 1, sy);
          *s01 = *sampler.at(sx, sy + 1);
          *s11 = *sampler.at(sx + 1, sy + 1);
        }
      };
      // The same four as one vector (s00, s10, s01, s11).
      auto cornersOf = [&](int ix, int iy) {
        const int sx = rect.left + std::min(std::max(ix, 0), W - 2);
        const int sy = rect.top + std::min(std::max(iy, 0), H - 2);
        const float* p = sampler.at(sx, sy);
        if (TileGrid::inTile(sx) != kTileMask && TileGrid::inTile(sy) != kTileMask)
          return Simd::Floats<4>::pairs(p, p + kTileSize);
        const float s00 = *p, s10 = *sampler.at(sx + 1, sy), s01 = *sampler.at(sx, sy + 1);
        return Simd::Floats<4>::set(s00, s10, s01, *sampler.at(sx + 1, sy + 1));
      };
      if (lanes) {
        // The samples the tile's pixels can reach, copied once: the warp
        // moves a pixel less than kWarpReach across or down. A cell
        // outside the copy still reads through the sampler.
        nb.left = rect.left, nb.top = rect.top, nb.maxX = W - 2, nb.maxY = H - 2;
        nb.fill(sampler,
                Rect(part.left - kWarpReach, part.top - kWarpReach, part.right + kWarpReach, part.bottom + kWarpReach)
                    .intersected(rect));
      }
      for (int y = part.top; y < part.bottom; ++y) {
        const float v = float(y - rect.top);
        int x = part.left;
        if (periodic) {
          const float* row = &table[std::size_t((y - rect.top) % kWarpPeriod) * std::size_t(tableW) * 2];
          x = Simd::runLanes(
              kWarpRow,
              [&](auto w) TAVRO_LANES {
                return warpRow<w.kCount>(row, x, part.right, x - rect.left, v, limX, limY, nb, cornersOf,
                                         d + kTileSize * TileGrid::inTile(y));
              },
              [&] { return x; });
        }
        for (; x < part.right; ++x) {
          const float u = float(x - rect.left);
          float dx, dy;
          if (periodic) {
            const float* d = &table[(std::size_t((y - rect.top) % kWarpPeriod) * std::size_t(tableW) +
                                     std::size_t((x - rect.left) % kWarpPeriod)) *
                                    2];
            dx = d[0];
            dy = d[1];
          } else {
            warpAt(gen, u, v, limX, limY, &dx, &dy);
          }
          float px = u + dx, py = v + dy;
          if (px >= limX) px = 2.0f * limX - px;
          px = std::fabs(px);
          if (py >= limY) py = 2.0f * limY - py;
          py = std::fabs(py);
          const int ix0 = int(px), iy0 = int(py);
          const float fx = px - float(ix0), fy = py - float(iy0);
          float s00, s10, s01, s11;
          corners(ix0, iy0, &s00, &s10, &s01, &s11);
          d[elementInTile(x, y)] = (1.0f - fx) * (1.0f - fy) * s00 + fx * (1.0f - fy) * s10 + (1.0f - fx) * fy * s01 +
                                   fx * fy * s11;
        }
      }
    };
  }

  // The tile rows b0 to b1, one progress step a tile.
  void warpBand(const TileSpan& span, int b0, int b1, std::atomic<bool>& stop, ProgressData* progress) {
    runTileRows(b0, b1, [&](uint32_t first, uint32_t last) {
      for (uint32_t ty = first; ty < last; ++ty) {
        auto f = makeBody();
        for (int tx = span.col0; tx < span.col1; ++tx) {
          if (stop.load(std::memory_order_relaxed)) return;
          if (progress) progress->step();
          f(tx, int(ty), TileGrid::tileRect(tx, int(ty)).intersected(rect));
          if (isCancelled(progress)) stop.store(true, std::memory_order_relaxed);
        }
      }
    });
  }

  PerlinNoiseGen gen;
  DataChannel& grain;
  DataChannel& snapshot;
  const Rect rect;
  const int W, H;
  const float zero = 0.0f;
  const float limX, limY;
  const int tableW, tableH;
  // A table of one period when the rectangle is larger than a period.
  const bool periodic;
  // Every entry is written before any is read.
  const MT::ScratchBuffer tableMemory;
  float* const table;
  // The warp's lanes read the samples from a copy of each tile's
  // surroundings.
  const bool lanes;
};

}  // namespace

bool MakeNoiseData(const Rect& rect, int width, int height, DataChannel& grain, ProgressData* progress,
                   const DataStorage::RowsDone& bandDone) {
  qWarning("MakeNoiseData() started");
  DataStorage::StageWeights weights;
  weights.add(QStringLiteral("makeNoise"), 1.0);
  weights.add(QStringLiteral("blurNoise"), 1.0);
  weights.add(QStringLiteral("distortion"), 1.0);
  ProgressData::RangeScope scope(progress);
  auto share = [&](const char* name) {
    if (progress) progress->setProgress(weights.fraction(QString::fromLatin1(name)));
  };
  auto cancelled = []() {
    qWarning("MakeNoiseData() canceled");
    return false;
  };

  share("makeNoise");
  PerlinNoiseGen fieldGen(kSeed);
  fieldGen.setParams(2.0f, 2.0f, 1);
  const float scale = noiseScale(width, height);
  const Rect bounds = grain.bounds();
  // A rectangle thinner than 2 pixels has no room to warp in; its grain
  // stays as blurred, and the blur goes straight into grain (across an
  // image of one row or column a float plane takes 256 bytes a pixel, so
  // no second plane of it is made). Otherwise the blurred grain goes into a
  // channel of its own, which holds what lies outside the rectangle as
  // grain does: the blur near the edges reads it.
  const bool thin = rect.width() < 2 || rect.height() < 2;
  DataChannel own;
  if (!thin) own = grain;
  DataChannel& blurred = thin ? grain : own;
  makeCutTiles(blurred, rect, bounds, fieldGen, scale, progress);
  if (isCancelled(progress)) return cancelled();

  StageClock::mark("noise field made");
  // The blur goes a band of rows ahead of the warp, which reads it.
  share("blurNoise");
  passShare(progress);
  const RowMaker field = [&](int x, int y, int count, float* out) { noiseFieldRow(fieldGen, x, y, count, scale, out); };
  // Along a band of one tile row the blur goes a few tile columns at a
  // time, and a caller taking the grain as it comes hears of each piece of
  // columns: a band of rows would be the whole image.
  const bool along = thin && bounds.height() <= kTileSize;
  std::optional<MadeBlurBands> blur;
  if (!along) blur.emplace(blurred, field, kBlurSigma, kBlurSigma, rect, bounds, false);

  share("distortion");
  const bool done = thin ? blurThin(grain, field, rect, bounds, along, blur, progress, bandDone)
                         : GrainWarp(grain, blurred, rect).run(*blur, progress, bandDone);
  if (!done || isCancelled(progress)) return cancelled();

  qWarning("MakeNoiseData() finished");
  return true;
}

// The grain's thread hands each band on under the lock and goes on only
// while it is less than kAhead rows past what was asked; waitTo asks and
// waits. Along a band of one tile row, which comes in pieces of columns,
// the same holds for the columns of the band asked for.
struct GrainBands::Shared {
  static constexpr int kAhead = 2 * kWarpHandedBandTileRows * kTileSize;
  static constexpr int kAheadColumns = 32 * kTileSize;
  std::mutex lock;
  std::condition_variable changed;
  int madeTo;
  int asked;
  // The piece of the band below madeTo that is made: rows above pieceTo,
  // columns left of pieceRight.
  int pieceTo = 0, pieceRight = 0;
  int askedRight = 0;
  bool ended = false, stopped = false;
  std::thread thread;
};

GrainBands::GrainBands(const Rect& rect, int width, int height, DataChannel& grain)
    : m_shared(std::make_unique<Shared>()) {
  Shared& s = *m_shared;
  s.madeTo = rect.top;
  s.asked = rect.top;
  s.askedRight = rect.left;
  s.thread = std::thread([&s, rect, width, height, &grain] {
    bool made = false;
    try {
      made = MakeNoiseData(rect, width, height, grain, nullptr, [&s, rect](const Rect& rows) {
        std::unique_lock<std::mutex> hold(s.lock);
        const bool whole = rows.right >= rect.right;
        if (whole) {
          s.madeTo = rows.bottom;
        } else {
          s.pieceTo = rows.bottom;
          s.pieceRight = rows.right;
        }
        s.changed.notify_all();
        s.changed.wait(hold, [&] {
          if (s.stopped) return true;
          if (whole) return s.madeTo < s.asked + Shared::kAhead;
          return s.asked > rows.bottom || rows.right - Shared::kAheadColumns < s.askedRight;
        });
        return !s.stopped;
      });
    } catch (...) {
      // The reader finds the grain stopped where it was.
    }
    const std::lock_guard<std::mutex> hold(s.lock);
    if (made) s.madeTo = rect.bottom;
    s.ended = true;
    s.changed.notify_all();
  });
}

GrainBands::~GrainBands() {
  {
    const std::lock_guard<std::mutex> hold(m_shared->lock);
    m_shared->stopped = true;
    m_shared->changed.notify_all();
  }
  m_shared->thread.join();
}

bool GrainBands::waitTo(int y, int x) {
  Shared& s = *m_shared;
  std::unique_lock<std::mutex> hold(s.lock);
  if (y > s.asked || x > s.askedRight) {
    s.asked = std::max(s.asked, y);
    s.askedRight = std::max(s.askedRight, x);
    s.changed.notify_all();
  }
  auto made = [&] { return s.madeTo >= y || (s.pieceTo >= y && s.pieceRight >= x); };
  s.changed.wait(hold, [&] { return made() || s.ended; });
  return made();
}

}  // namespace Tavro::Document::Filters
