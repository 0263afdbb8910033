/*
 * Finds red pupils near a click and repaints them on a Lab copy of a square around it. The reddest
 * pixels in the brush circle start a region growing, the grown mark is smoothed and its holes are
 * filled, and each connected component is then tested as a pupil before it is painted. The steps
 * share one Arrays object, in which M is the current mask and D records what a spread has visited,
 * so D is cleared between phases. The image is written only at the end, once a pupil has been
 * repainted.
 */
#include "retouch/brushes/RedEye.h"

#include "retouch/brushes/BoxSum.h"

#include "storage/ChannelCopy.h"
#include "storage/ColorManagedCopy.h"

#include <algorithm>
#include <cmath>

namespace Tavro::Document::Filters {

using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using Rect = Tavro::Detail::RectT<int>;

namespace {

constexpr int kL = 9, kA = 10, kB = 11;
// Compared with a squared Lab distance, so it admits colours within about 11.6 of the seed mean.
constexpr float kGrowthLimit = 135.0f;
constexpr int kMinimumPupil = 10;
constexpr double kPi = 3.141592653589793;

// All vectors but E are indexed by y * w + x. M holds 0 or 1; D holds 0 for unvisited, otherwise a
// mark or a fill label; E lists the pixels of the latest fill.
struct Arrays {
  int w = 0, h = 0;
  std::vector<float> Ln, an, bn;  // the normalised values written back
  std::vector<float> L, a, b;     // scaled, read only
  std::vector<int> M, D, E;
  int at(int x, int y) const { return y * w + x; }
};

// Grows the mark in D: pixels set in M always join, others only when their colour is near the seed
// mean.
class eEye14 : public WaveEye14 {
public:
  eEye14(Arrays& s, float mL, float ma, float mb) : WaveEye14(s.w, s.h), m_s(s), m_L(mL), m_a(ma), m_b(mb) {}
  void mark(int x, int y) override { m_s.D[size_t(m_s.at(x, y))] = 1; }
  bool isFree(int x, int y) override { return m_s.D[size_t(m_s.at(x, y))] == 0; }
  bool accepts(int x, int y) override {
    const size_t i = size_t(m_s.at(x, y));
    if (m_s.M[i] == 1) return true;
    const float dL = m_s.L[i] - m_L, da = m_s.a[i] - m_a, db = m_s.b[i] - m_b;
    return dL * dL + da * da + db * db <= kGrowthLimit;
  }

private:
  Arrays& m_s;
  float m_L, m_a, m_b;
};

// Floods background, where M is 0. E is cleared on construction, so after one spread it holds
// exactly that fill's pixels. The label must not be 0, which stands for unvisited.
class iEye14 : public WaveEye14 {
public:
  iEye14(Arrays& s, int label) : WaveEye14(s.w, s.h), m_s(s), m_label(label) { m_s.E.clear(); }
  void mark(int x, int y) override {
    const int i = m_s.at(x, y);
    m_s.D[size_t(i)] = m_label;
    m_s.E.push_back(i);
  }
  bool isFree(int x, int y) override { return m_s.D[size_t(m_s.at(x, y))] != m_label; }
  bool accepts(int x, int y) override { return m_s.M[size_t(m_s.at(x, y))] == 0; }

private:
  Arrays& m_s;
  int m_label;
};

// Walks one connected piece of the mask and gathers the count and sums behind its area and
// centroid.
class sEye14 : public WaveEye14 {
public:
  explicit sEye14(Arrays& s) : WaveEye14(s.w, s.h), m_s(s) {}
  void mark(int x, int y) override {
    ++count;
    sumX += x;
    sumY += y;
    m_s.D[size_t(m_s.at(x, y))] = 1;
  }
  bool isFree(int x, int y) override { return m_s.D[size_t(m_s.at(x, y))] == 0; }
  bool accepts(int x, int y) override { return m_s.M[size_t(m_s.at(x, y))] == 1; }
  int count = 0;
  double sumX = 0, sumY = 0;

private:
  Arrays& m_s;
};

int roundHalfAway(double v) {
  return int(v < 0 ? v - 0.5 : v + 0.5);
}

// Distance of (a, b) from the segment (10, 6.5)..(31, 26) of skin tones.
double skinDistance(double a, double b) {
  // p and q project the point onto the segment's direction (21, 19.5) from either end: p < 0 lies
  // before the first end, q > 0 beyond the second. 821.25 is the squared length, 441 + 380.25. The
  // point (0, 6.5) gives p = -210 and a distance of 10.
  const double p = 21 * (a - 10) + 19.5 * (b - 6.5);
  const double q = 21 * (a - 31) + 19.5 * (b - 26);
  if (p < 0) return std::hypot(a - 10, b - 6.5);
  if (q > 0) return std::hypot(a - 31, b - 26);
  return std::fabs(19.5 * (a - 10) - 21 * (b - 6.5)) / std::sqrt(821.25);
}

struct Span {
  int lo, hi;  // inclusive; empty when lo > hi
};

// The casts truncate, so the low end can hold a pixel out of reach, and callers test the exact
// distance: centre 10.5 with reach 3 gives 7 to 13, though 7 is 3.5 away.
Span span(double centre, double reach, int size) {
  return {std::max(0, int(centre - reach)), std::min(size - 1, int(centre + reach))};
}

}  // namespace

// The seed must lie inside the square, and a visitor's mark must make isFree false for that pixel,
// or the loop would not end.
void WaveEye14::spread(int x, int y) {
  std::vector<std::pair<int, int>> front, next;
  front.reserve(1000);
  next.reserve(1000);
  mark(x, y);
  front.emplace_back(x, y);
  static const int kSteps[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
  while (!front.empty()) {
    next.clear();
    for (const auto& [px, py] : front)
      for (const auto& s : kSteps) {
        const int nx = px + s[0], ny = py + s[1];
        // Bounds are tested first because the visitors index their arrays unchecked.
        if (nx < 0 || ny < 0 || nx >= m_width || ny >= m_height) continue;
        if (isFree(nx, ny) && accepts(nx, ny)) {
          // Marking on discovery keeps a pixel reached from two neighbours from being queued
          // twice.
          mark(nx, ny);
          next.emplace_back(nx, ny);
        }
      }
    front.swap(next);
  }
}

namespace {

float distanceTo(int i, int j, float cx, float cy) {
  return std::hypot(float(i) - cx, float(j) - cy);
}

// The square's Lab values, normalised as stored and scaled for the tests;
// no mark yet.
void loadLab(Arrays& s, const PixelPlane& lab) {
  const int w = s.w, n = s.w * s.h;
  s.Ln.resize(size_t(n));
  s.an.resize(size_t(n));
  s.bn.resize(size_t(n));
  const Rect all(0, 0, s.w, s.h);
  DataStorage::getData(*lab.channel(kL), all, s.Ln.data(), w * 4);
  DataStorage::getData(*lab.channel(kA), all, s.an.data(), w * 4);
  DataStorage::getData(*lab.channel(kB), all, s.bn.data(), w * 4);
  s.L.resize(size_t(n));
  s.a.resize(size_t(n));
  s.b.resize(size_t(n));
  for (int i = 0; i < n; ++i) {
    // Lightness becomes 0 to 100 for stored 0 to 1, while a stored a or b of 0.5 becomes 0 and 1
    // becomes 127.5.
    s.L[size_t(i)] = 100.0f * s.Ln[size_t(i)];
    s.a[size_t(i)] = 255.0f * (s.an[size_t(i)] - 0.5f);
    s.b[size_t(i)] = 255.0f * (s.bn[size_t(i)] - 0.5f);
  }
  s.M.assign(size_t(n), 0);
  s.D.assign(size_t(n), 0);
}

// Candidates inside the brush circle; only the reddest fifth stays.
void markReddest(Arrays& s, float cxClick, float cyClick, float radius) {
  const int w = s.w, h = s.h, n = w * h;
  std::vector<float> deltas;
  std::vector<float> delta(size_t(n), 0.0f);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const float dx = float(i) - cxClick, dy = float(j) - cyClick;
      if (dx * dx + dy * dy < radius * radius) {
        const size_t k = size_t(s.at(i, j));
        s.M[k] = 1;
        // Redness is closeness to a = 80, b = 70, with the difference in b counted at half.
        const float da = s.a[k] - 80.0f, db = s.b[k] - 70.0f;
        delta[k] = float(std::sqrt(double(da * da) + 0.25 * double(db * db)));
        deltas.push_back(delta[k]);
      }
    }
  std::sort(deltas.begin(), deltas.end());
  // Of 100 candidates the threshold is the 21st smallest distance, and the 20 below it stay. Ties
  // with the threshold are dropped, and fewer than five candidates leave none.
  const float threshold = deltas.empty() ? 0.0f : deltas[deltas.size() / 5];
  for (int k = 0; k < n; ++k)
    if (s.M[size_t(k)] && delta[size_t(k)] >= threshold) s.M[size_t(k)] = 0;
}

// Grows the mark from the seed colour near the click; false when no marked
// pixel lies near it.
bool growFromSeed(Arrays& s, float cxClick, float cyClick) {
  const int w = s.w, h = s.h;
  double sumL = 0, sumA = 0, sumB = 0;
  int seeds = 0;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const size_t k = size_t(s.at(i, j));
      // u and v are fractions of the square's sides, so in a square of 41 pixels the seeds lie
      // within about 8 pixels of the click.
      const float u = (float(i) - cxClick) / float(w), v = (float(j) - cyClick) / float(h);
      if (s.M[k] && u * u + v * v < 0.04f) {
        sumL += s.L[k];
        sumA += s.a[k];
        sumB += s.b[k];
        ++seeds;
      }
    }
  if (seeds == 0) return false;
  eEye14 grow(s, float(sumL / seeds), float(sumA / seeds), float(sumB / seeds));
  // Marked pixels too far from the click to be seeds also start a spread, all against the same
  // mean colour.
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      if (s.M[size_t(s.at(i, j))] && s.D[size_t(s.at(i, j))] == 0) grow.spread(i, j);
  return true;
}

// The grown mark smoothed over 3x3 neighbourhoods.
void smoothMark(Arrays& s) {
  const int w = s.w, h = s.h;
  std::vector<uint32_t> marks(s.D.size()), sums(s.D.size());
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) marks[size_t(j) * size_t(w) + size_t(i)] = uint32_t(s.D[size_t(s.at(i, j))]);
  boxSum(w, h, 1, marks.data(), sums.data());
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const int sum = int(sums[size_t(j) * size_t(w) + size_t(i)]);
      const bool marked = s.D[size_t(s.at(i, j))] != 0;
      // The sum includes the pixel itself: an unmarked pixel needs four marked neighbours to join,
      // a marked one needs two to stay.
      s.M[size_t(s.at(i, j))] = sum >= 4 || (sum == 3 && marked) ? 1 : 0;
    }
}

// Holes: background not reachable from a corner and smaller than an
// eighth of the square joins the mask.
void fillHoles(Arrays& s) {
  const int w = s.w, h = s.h, n = w * h;
  int label = 0;
  const int corners[4][2] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
  // Background touching a corner is labelled first, so the scan below skips it however small it
  // is.
  for (const auto& c : corners) {
    const size_t k = size_t(s.at(c[0], c[1]));
    if (s.M[k] == 0 && s.D[k] == 0) {
      iEye14 fill(s, ++label);
      fill.spread(c[0], c[1]);
    }
  }
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const size_t k = size_t(s.at(i, j));
      if (s.M[k] != 0 || s.D[k] != 0) continue;
      iEye14 fill(s, ++label);
      fill.spread(i, j);
      // In a 41 by 41 square n / 8 is 210, so a hole of 209 pixels is filled and one of 210 stays
      // open.
      if (!s.E.empty() && int(s.E.size()) < n / 8)
        for (int e : s.E) s.M[size_t(e)] = 1;
    }
}

// A component of the mark taken for a pupil: its centroid, its radius by
// area, its border's radius and its lightness.
struct Pupil {
  float cx = 0, cy = 0, R = 0;
  float r = 0, Lp = 0;
};

// Whether the component is dark enough inside its radius by area.
bool darkInside(const Arrays& s, const Pupil& p, const Span& rows, const Span& cols) {
  int dark = 0, darkMarked = 0;
  for (int j = rows.lo; j <= rows.hi; ++j)
    for (int i = cols.lo; i <= cols.hi; ++i) {
      const size_t k = size_t(s.at(i, j));
      if (distanceTo(i, j, p.cx, p.cy) < p.R && s.L[k] <= 80.0f) {
        ++dark;
        darkMarked += s.D[k] != 0;
      }
    }
  return !(0.7f * float(dark) > float(darkMarked));
}

// The pupil's border: the first ring clearly lighter than the darkest;
// false, with the reason in failure, when there is none.
bool findBorder(const Arrays& s, Pupil& p, const Span& rows, QString& failure) {
  float r = p.R, runningMin = 10000.0f;
  while (true) {
    const Span rc = span(p.cx, r + 1.0f, s.w);
    double sum = 0;
    int count = 0;
    for (int j = rows.lo; j <= rows.hi; ++j)
      for (int i = rc.lo; i <= rc.hi; ++i) {
        const float d = distanceTo(i, j, p.cx, p.cy);
        if (d >= r && d < r + 1.0f) {
          sum += s.L[size_t(s.at(i, j))];
          ++count;
        }
      }
    // An empty ring has left the scanned part of the square and has no mean to take.
    if (count == 0) {
      failure = QStringLiteral("No find red eye");
      return false;
    }
    const float mu = float(sum / count);
    // With a darkest ring of 25 the border must exceed 32.5. The first ring is its own minimum and
    // cannot pass, so r ends at least one above R.
    if (mu > 28.0f && mu > 1.3f * std::min(mu, runningMin)) break;
    if (r / p.R > 5.0f) {
      failure = QStringLiteral("No find pupil border");
      return false;
    }
    runningMin = std::min(mu, runningMin);
    r += 1.0f;
  }
  p.r = r;
  p.Lp = runningMin;
  return true;
}

// Whether the white of an eye lies around the pupil, and skin beyond it.
bool eyeAround(const Arrays& s, const Pupil& p) {
  const float cx = p.cx, cy = p.cy, r = p.r;
  int taken = 0, white = 0;
  {
    // White is sought outside the pupil's circle in an ellipse reaching 2.5 r sideways and r up
    // and down; at least a fifth of it must qualify.
    const Span wr = span(cy, r, s.h), wc = span(cx, 2.5f * r, s.w);
    for (int j = wr.lo; j <= wr.hi; ++j)
      for (int i = wc.lo; i <= wc.hi; ++i) {
        const float dx = float(i) - cx, dy = float(j) - cy;
        const float ex = dx / (2.5f * r), ey = dy / r;
        if (distanceTo(i, j, cx, cy) >= r && ex * ex + ey * ey <= 1.0f) {
          ++taken;
          const size_t k = size_t(s.at(i, j));
          // Distance from a colourless lightness of 85, with a and b weighing heavily: at
          // lightness 85 and b = 0, a = 24 gives 83.1 and counts as white, a = 25 gives 86.6 and
          // does not.
          const float dL = 85.0f - s.L[k];
          white += std::sqrt(dL * dL + 12.0f * s.a[k] * s.a[k] + 12.0f * s.b[k] * s.b[k]) < 85.0f;
        }
      }
  }
  if (0.2f * float(taken) > float(white)) return false;

  taken = 0;
  int skin = 0;
  const Span sr = span(cy, 3.3f * r, s.h), sc = span(cx, 3.3f * r, s.w);
  for (int j = sr.lo; j <= sr.hi; ++j)
    for (int i = sc.lo; i <= sc.hi; ++i) {
      const float dx = float(i) - cx, dy = float(j) - cy;
      const float ex = dx / (2.5f * r), ey = dy / r;
      // Skin is counted in the circle of 3.3 r with the ellipse cut out, and must fill at least
      // three quarters of it.
      if (distanceTo(i, j, cx, cy) <= 3.3f * r && ex * ex + ey * ey > 1.0f) {
        ++taken;
        const size_t k = size_t(s.at(i, j));
        skin += skinDistance(s.a[k], s.b[k]) < 30.0;
      }
    }
  return !(0.75f * float(taken) > float(skin));
}

// The component from (i0, j0) as a pupil; false, perhaps with a reason in
// failure, when it is none.
bool pupilAt(Arrays& s, int i0, int j0, Pupil& p, QString& failure) {
  sEye14 component(s);
  // The marks stay in D even when the piece is rejected, so the caller's scan does not test it
  // again.
  component.spread(i0, j0);
  const int N = component.count;
  if (N < kMinimumPupil) return false;
  p.cx = float(component.sumX / N);
  p.cy = float(component.sumY / N);
  // Radius of a disc of N pixels, less one: 314 pixels give about 9. The minimum of 10 pixels
  // keeps R above zero, and findBorder divides by it.
  p.R = float(std::sqrt(double(N) / kPi)) - 1.0f;
  const Span rows = span(p.cy, p.R, s.h);
  const Span cols = span(p.cx, p.R, s.w);
  if (rows.lo > rows.hi) {
    failure = QStringLiteral("No find red eye");
    return false;
  }
  if (!darkInside(s, p, rows, cols)) return false;
  // Has to precede eyeAround, which measures with the p.r set here.
  if (!findBorder(s, p, rows, failure)) return false;
  return eyeAround(s, p);
}

// Repaint: black inside the strength's share, the lightness ramping to the
// pupil's own and the iris colour fading in toward the rim.
void repaintPupil(const Arrays& s, const Pupil& p, float sFrac, std::vector<float>& outL, std::vector<float>& outA,
                  std::vector<float>& outB) {
  const int w = s.w, h = s.h;
  const float cx = p.cx, cy = p.cy, Lp = p.Lp;
  const float r1 = p.r + 1.0f;
  // Distance from the centroid at which the iris colour is sampled: with R = 9 and r = 11, r1 is
  // 12 and Rc is 11.55.
  const float Rc = float(0.85 * double(r1) + 0.15 * double(p.R));
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const float d = distanceTo(i, j, cx, cy);
      if (d > r1) continue;
      const size_t k = size_t(s.at(i, j));
      const float L = s.L[k], a = s.a[k], b = s.b[k];
      const float t1 = L / 100.0f, t2 = (a - 50.0f) / 25.0f, t3 = (b - 26.0f) / 26.0f;
      // The share of the old lightness that is kept. It is small for a red pixel (lightness 30, a
      // = 50, b = 26 gives 0.036) and reaches 1 for a white highlight, which so stays bright.
      const float u = std::clamp(0.4f * (t1 * t1 + t2 * t2 + t3 * t3), 0.0f, 1.0f);
      const float rho = d / r1;
      float Lt = 5.0f, at = 0.0f, bt = 0.0f;
      if (rho >= sFrac) {
        // On the centroid itself there is no direction to look along:
        // the centroid is its own sample.
        const float dx = float(i) - cx, dy = float(j) - cy;
        const float sx = d > 0.0f ? cx + dx * Rc / d : cx;
        const float sy = d > 0.0f ? cy + dy * Rc / d : cy;
        const int px = std::clamp(roundHalfAway(sx), 0, w - 1), py = std::clamp(roundHalfAway(sy), 0, h - 1);
        // Samples come from the input arrays, not the output, so pixels already repainted do not
        // affect later ones.
        const float sa = s.a[size_t(s.at(px, py))], sb = s.b[size_t(s.at(px, py))];
        if (rho < 0.6f) {
          // With sFrac 0.5 and rho 0.55, t is 0.5: lightness lies halfway between 5 and Lp, and
          // the iris colour is at half strength.
          const float t = (rho - sFrac) / (0.6f - sFrac);
          Lt = Lp * t + 5.0f * (1.0f - t);
          at = t * sa;
          bt = t * sb;
        } else {
          Lt = Lp;
          at = sa;
          bt = sb;
        }
      }
      outL[k] = std::clamp((u * L + (1.0f - u) * Lt) / 100.0f, 0.0f, 1.0f);
      outA[k] = std::clamp(at / 255.0f + 0.5f, 0.0f, 1.0f);
      outB[k] = std::clamp(bt / 255.0f + 0.5f, 0.0f, 1.0f);
    }
}

}  // namespace

bool correctRedEye(PixelPlane& image, int strength, Tavro::Detail::Region& changed, QString& failure, float x, float y,
                   float radius) {
  const int W = image.width(), H = image.height();
  if (x < 0 || x > float(W - 1) || y < 0 || y > float(H - 1)) {
    failure = QStringLiteral("The center of a brush outside of the image");
    return false;
  }
  const float S = 2.0f * radius;
  // The square reaches two radii each way and is clipped to the image, so the click need not be at
  // its centre. x1 and y1 are inclusive, hence the + 1 in the rectangle.
  const int x0 = std::max(0, int(x - S)), x1 = std::min(W - 1, int(x + S));
  const int y0 = std::max(0, int(y - S)), y1 = std::min(H - 1, int(y + S));
  Arrays s;
  s.w = x1 - x0 + 1;
  s.h = y1 - y0 + 1;
  const int w = s.w, h = s.h;
  const Rect square(x0, y0, x1 + 1, y1 + 1);
  const float cxClick = x - float(x0), cyClick = y - float(y0);

  PixelPlane lab((1u << kL) | (1u << kA) | (1u << kB), -3, w, h);
  DataStorage::copy(lab, image, square, Tavro::Detail::PointT<int>(0, 0));
  loadLab(s, lab);
  markReddest(s, cxClick, cyClick, radius);
  if (!growFromSeed(s, cxClick, cyClick)) {
    failure = QStringLiteral("Center of a brush outside of the mark");
    return false;
  }
  smoothMark(s);
  // M now carries the smoothed mark, and fillHoles needs D free for its labels.
  std::fill(s.D.begin(), s.D.end(), 0);
  fillHoles(s);

  // Each remaining component: test it as a pupil and repaint it.
  std::fill(s.D.begin(), s.D.end(), 0);
  bool repainted = false;
  // Starting from the stored values lets pixels outside the repainted pupils go back as they were
  // read.
  std::vector<float> outL = s.Ln, outA = s.an, outB = s.bn;
  // Strength 0 to 100 becomes 0 to 0.5, which keeps the divisor 0.6 - sFrac in repaintPupil at 0.1
  // or more.
  const float sFrac = float(strength) / 200.0f;
  for (int j0 = 0; j0 < h; ++j0)
    for (int i0 = 0; i0 < w; ++i0) {
      const size_t k0 = size_t(s.at(i0, j0));
      if (s.M[k0] != 1 || s.D[k0] != 0) continue;
      Pupil pupil;
      if (!pupilAt(s, i0, j0, pupil, failure)) continue;
      repaintPupil(s, pupil, sFrac, outL, outA, outB);
      repainted = true;
    }

  if (!repainted) {
    changed.clear();
    return false;
  }
  const Rect all(0, 0, w, h);
  DataStorage::setData(*lab.writableChannel(kL), all, outL.data(), w * 4);
  DataStorage::setData(*lab.writableChannel(kA), all, outA.data(), w * 4);
  DataStorage::setData(*lab.writableChannel(kB), all, outB.data(), w * 4);
  // The first write to the image; the returns above leave it untouched.
  DataStorage::copy(image, lab, all, square.topLeft());
  changed = square;
  return true;
}

}  // namespace Tavro::Document::Filters
