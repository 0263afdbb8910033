/*
 * Copies a square around the clicked spot into an interleaved float buffer, replaces the spot
 * there and writes only the patch back, so all reading is done before the first write. If no
 * source point is given, random centres near the spot are compared with it and the closest match
 * is stored in the request. The paste then repeats relaxation sweeps that carry over the source's
 * local differences while the pixels around the disc stay fixed. Buffer coordinates are plane
 * coordinates less the work square's corner.
 */
#include "retouch/brushes/SpotRemover.h"

#include "retouch/brushes/ColourIds.h"
#include "storage/ChannelCopy.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Tavro::Document::Filters {

namespace {
using Rect = Tavro::Detail::RectT<int>;
using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::PixelPlane;

constexpr int kPasteSweeps = 251;
// The work square reaches 2.54 patch radii from the spot.
constexpr int kWorkRadiusPercent = 254;
constexpr int64_t kSampleSquare = 65025;  // 255^2
// Lifts the search's starting cost far above the worst patch of in-range samples, so that the
// first such candidate wins.
constexpr int64_t kCostScale = 1000;
constexpr uint64_t kModulus = 2147483647u;  // 2^31 - 1
// Draws per candidate before the search gives up on a window too small to
// hold a far enough centre.
constexpr int kMaxDraws = 10000;

// Reads one channel of r, normalised to 0..1, into every n-th float.
void readChannel(const DataChannel& ch, const Rect& r, float* out, int n) {
  const size_t count = size_t(r.width()) * size_t(r.height());
  switch (ch.type()) {
  case Tavro::DataStorage::kTypeU8: {
    std::vector<uint8_t> v(count);
    Tavro::DataStorage::getData(ch, r, v.data(), r.width());
    for (size_t i = 0; i < count; ++i) out[i * size_t(n)] = float(v[i]) / 255.0f;
    break;
  }
  case Tavro::DataStorage::kTypeU16: {
    std::vector<uint16_t> v(count);
    Tavro::DataStorage::getData(ch, r, v.data(), r.width() * 2);
    for (size_t i = 0; i < count; ++i) out[i * size_t(n)] = float(v[i]) / 65535.0f;
    break;
  }
  case Tavro::DataStorage::kTypeF32: {
    std::vector<float> v(count);
    Tavro::DataStorage::getData(ch, r, v.data(), r.width() * 4);
    for (size_t i = 0; i < count; ++i) out[i * size_t(n)] = v[i];
    break;
  }
  default:
    for (size_t i = 0; i < count; ++i) out[i * size_t(n)] = 0.0f;
  }
}

// Writes sub (a part of the buffer rectangle buf) of one channel back.
void writeChannel(DataChannel& ch, const Rect& buf, const Rect& sub, const std::vector<float>& v, int n, int c) {
  const size_t count = size_t(sub.width()) * size_t(sub.height());
  auto src = [&](size_t k) {
    const int x = sub.left + int(k % size_t(sub.width())) - buf.left;
    const int y = sub.top + int(k / size_t(sub.width())) - buf.top;
    return v[(size_t(y) * size_t(buf.width()) + size_t(x)) * size_t(n) + size_t(c)];
  };
  switch (ch.type()) {
  case Tavro::DataStorage::kTypeU8: {
    std::vector<uint8_t> o(count);
    // Adding a half before the floor rounds to nearest: 0.5 gives 128, and a sample the paste did
    // not touch returns to its old value.
    for (size_t k = 0; k < count; ++k) o[k] = uint8_t(std::floor(std::clamp(src(k), 0.0f, 1.0f) * 255.0f + 0.5f));
    Tavro::DataStorage::setData(ch, sub, o.data(), sub.width());
    break;
  }
  case Tavro::DataStorage::kTypeU16: {
    std::vector<uint16_t> o(count);
    for (size_t k = 0; k < count; ++k) o[k] = uint16_t(std::floor(std::clamp(src(k), 0.0f, 1.0f) * 65535.0f + 0.5f));
    Tavro::DataStorage::setData(ch, sub, o.data(), sub.width() * 2);
    break;
  }
  case Tavro::DataStorage::kTypeF32: {
    std::vector<float> o(count);
    for (size_t k = 0; k < count; ++k) o[k] = src(k);
    Tavro::DataStorage::setData(ch, sub, o.data(), sub.width() * 4);
    break;
  }
  default: break;
  }
}

// Index 0..n-1, uniform, from the generator.
int64_t drawIndex(SpotRandom& random, int64_t n) {
  // The generator yields 1 to 2^31 - 2, so u runs from 0 to 2147483645. For n = 10, d is 214748364
  // and the six values from 2147483640 up are drawn again, which leaves each index equally many
  // values. n must lie in 1 to kModulus - 2: 0 would divide by zero, and a larger n would make d 0
  // and the loop endless.
  const int64_t d = int64_t(kModulus - 2) / n;
  for (;;) {
    const int64_t u = int64_t(random()) - 1;
    if (u < n * d) return u / d;
  }
}
}  // namespace

SpotRandom seededSpotRandom() {
  std::random_device device;
  uint64_t seed = uint64_t(device()) % kModulus;
  if (seed == 0) seed = 1;
  return SpotRandom(SpotRandom::result_type(seed));
}

bool BriselSpot(SpotRequest& request, const PixelPlane& source, PixelPlane& destination,
                Tavro::Detail::Region& changed) {
  // A given source needs no draws, so the random device is not opened and a fixed seed will do.
  if (request.from != QPoint(0, 0)) {
    SpotRandom unused(1);
    return BriselSpot(request, source, destination, changed, unused);
  }
  SpotRandom random = seededSpotRandom();
  return BriselSpot(request, source, destination, changed, random);
}

bool BriselSpot(SpotRequest& request, const PixelPlane& source, PixelPlane& destination, Tavro::Detail::Region& changed,
                SpotRandom& random) {
  changed.clear();
  const int width = source.width(), height = source.height();
  if (width < 1 || height < 1) return false;
  const QPoint to = request.to;
  if (to.x() < 0 || to.x() >= width || to.y() < 0 || to.y() >= height) return false;

  qWarning("BriselSpot() start: to = (%d,%d), from = (%d,%d), boxSize = %d\n", to.x(), to.y(), request.from.x(),
           request.from.y(), request.boxSize);

  const int b = request.boxSize;
  // A boxSize of 20 or 21 gives r = 10, R = 25 and even = 20, so the patch is 2r + 1 = 21 wide and
  // centred on the spot before clipping.
  const int r = b / 2;
  const int R = r * kWorkRadiusPercent / 100;
  const int even = b & ~1;
  const Rect plane(0, 0, width, height);
  const Rect A = Rect(to.x() - r, to.y() - r, to.x() - r + even + 1, to.y() - r + even + 1).intersected(plane);
  // The work square holds every candidate's whole patch and the pixels
  // around it: a source pixel off the buffer would leave its part of the
  // spot unpasted, and a candidate would pay for pixels it has.
  const int reach = R + r + 1;
  const Rect B = Rect(to.x() - reach, to.y() - reach, to.x() + reach + 1, to.y() + reach + 1).intersected(plane);
  const int bw = B.width(), bh = B.height();

  const std::vector<int> ids = colourIds(source);
  const int N = int(ids.size());
  std::vector<float> buf(size_t(bw) * size_t(bh) * size_t(std::max(N, 1)));
  for (int c = 0; c < N; ++c) readChannel(*source.channel(ids[size_t(c)]), B, buf.data() + c, N);
  auto at = [&](int x, int y, int c) -> float& {
    return buf[(size_t(y) * size_t(bw) + size_t(x)) * size_t(N) + size_t(c)];
  };
  const QPoint toB(to.x() - B.left, to.y() - B.top);

  QPoint fromB;
  if (request.from == QPoint(0, 0)) {
    const int cl = std::max(0, toB.x() - R), cr = std::min(bw, toB.x() + R);
    const int ct = std::max(0, toB.y() - R), cb = std::min(bh, toB.y() + R);
    const int cw = cr - cl;
    const int64_t n = int64_t(cw) * int64_t(cb - ct);
    double best = double(int64_t(even + 1) * int64_t(even + 1) * N * kSampleSquare * kCostScale);
    // If no candidate wins, the source is the spot itself; the offset is then 0 and the sweeps
    // change nothing.
    QPoint bestCentre = toB;
    // Centres at least 2r apart keep the two discs of radius r from overlapping beyond a rim
    // point: with r = 10, an offset of (14, 14) gives 392 and fails against 400.
    const int64_t minDist2 = int64_t(even) * int64_t(even);
    for (int cand = 0; cand < r && n > 0; ++cand) {
      QPoint centre;
      bool found = false;
      for (int draw = 0; draw < kMaxDraws && !found; ++draw) {
        const int64_t k = drawIndex(random, n);
        centre = QPoint(cl + int(k % cw), ct + int(k / cw));
        const int64_t dx = centre.x() - toB.x(), dy = centre.y() - toB.y();
        found = dx * dx + dy * dy >= minDist2;
      }
      // A window with no far enough centre ends the search with the best so far.
      if (!found) break;
      double cost = 0.0;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          const int px = centre.x() + dx, py = centre.y() + dy, sx = toB.x() + dx, sy = toB.y() + dy;
          if (px >= 0 && px < bw && py >= 0 && py < bh && sx >= 0 && sx < bw && sy >= 0 && sy < bh) {
            float s = 0.0f;
            for (int c = 0; c < N; ++c) {
              const float d = 255.0f * (at(px, py, c) - at(sx, sy, c));
              s += d * d;
            }
            cost += double(s);
          } else {
            // A pixel off the buffer costs as much as 0 against 1 in every channel, so patches cut
            // by the plane's edge tend to lose.
            cost += double(N * kSampleSquare);
          }
        }
      if (cost < best) {
        best = cost;
        bestCentre = centre;
      }
    }
    // Stored in plane coordinates, so a repeat call with the same request pastes from this source
    // without searching, unless it is (0, 0).
    request.from = QPoint(bestCentre.x() + B.left, bestCentre.y() + B.top);
  }
  fromB = QPoint(request.from.x() - B.left, request.from.y() - B.top);

  // The update reads four neighbours, so the buffer's outermost pixels are not pasted; under three
  // pixels wide or high the loops do not run.
  const int xs = std::max(toB.x() - r, 1), xe = std::min(toB.x() + r, bw - 2);
  const int ys = std::max(toB.y() - r, 1), ye = std::min(toB.y() + r, bh - 2);
  const int ox = fromB.x() - toB.x(), oy = fromB.y() - toB.y();
  for (int sweep = 0; sweep < kPasteSweeps; ++sweep)
    for (int y = ys; y <= ye; ++y)
      for (int x = xs; x <= xe; ++x) {
        const int dx = x - toB.x(), dy = y - toB.y();
        if (dx * dx + dy * dy > r * r) continue;
        const int qx = x + ox, qy = y + oy;
        // A pixel whose source lacks a neighbour in the buffer keeps its value and acts as fixed
        // for those beside it.
        if (!(qx > 0 && qx < bw - 1 && qy > 0 && qy < bh - 1)) continue;
        for (int c = 0; c < N; ++c) {
          const float pn = at(x - 1, y, c) + at(x + 1, y, c) + at(x, y - 1, c) + at(x, y + 1, c);
          const float qn = at(qx - 1, qy, c) + at(qx + 1, qy, c) + at(qx, qy - 1, c) + at(qx, qy + 1, c);
          // The update works in place, so later pixels already use this sweep's results. With
          // neighbours at 0.6 and a source of 0.3 among 0.2, the result is 0.3 + 0.25 * (2.4 -
          // 0.8) = 0.7: the detail of 0.1 survives on the new background.
          at(x, y, c) = at(qx, qy, c) + 0.25f * (pn - qn);
        }
      }
  // Clipping waits until the last sweep, so intermediate values may leave 0..1 without disturbing
  // the solution.
  for (int y = ys; y <= ye; ++y)
    for (int x = xs; x <= xe; ++x)
      for (int c = 0; c < N; ++c) at(x, y, c) = std::clamp(at(x, y, c), 0.0f, 1.0f);

  for (int c = 0; c < N; ++c)
    if (DataChannel* ch = destination.writableChannel(ids[size_t(c)])) writeChannel(*ch, B, A, buf, N, c);
  // The whole clipped square is reported, although only the disc is pasted.
  changed.add(A);
  return true;
}

}  // namespace Tavro::Document::Filters
