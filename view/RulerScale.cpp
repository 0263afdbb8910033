/*
 * Chooses a label step from a ladder of round steps for the unit, then turns it into tick
 * positions. The constructor settles step, multiplier and divisions once; Layout can then run for
 * different bands without changing the object. If the constructor gives up early, the scale stays
 * invalid and Layout adds nothing.
 */
#include "view/RulerScale.h"

#include "view/MeasureUnit.h"

#include <cmath>
#include <iterator>

namespace Tavro::DataView {

namespace {

// A label step in units, the parts d1 that mid ticks cut it into, and the parts d2 that small
// ticks cut each of those into.
struct Row {
  int step, d1, d2;
};

constexpr Row kPointRows[] = {{1, 1, 1},  {3, 3, 1},   {6, 2, 3},   {12, 2, 2},  {36, 3, 4},
                              {72, 2, 3}, {144, 2, 2}, {360, 5, 2}, {720, 2, 5}, {1440, 2, 5}};
constexpr Row kPicaRows[] = {{1, 4, 3}, {3, 3, 4}, {6, 2, 3}, {12, 2, 2}, {30, 5, 2}, {60, 2, 5}, {120, 2, 5}};
constexpr Row kCommonRows[] = {{1, 1, 1}, {2, 2, 1}, {5, 5, 1}, {10, 2, 5}, {20, 2, 5}, {50, 5, 2}};

}  // namespace

RulerScale::RulerScale(int unit, double P, double s) : m_P(P) {
  const double perInterface = P / s;
  // Written as a negated test so that NaN is refused along with zero and negative values.
  if (!(perInterface > 0) || !std::isfinite(perInterface)) return;
  const Row* rows;
  size_t count;
  if (unit == kUnitPoints)
    rows = kPointRows, count = std::size(kPointRows);
  else if (unit == kUnitPicas)
    rows = kPicaRows, count = std::size(kPicaRows);
  else
    rows = kCommonRows, count = std::size(kCommonRows);
  // Whole units that fit in the label spacing, reduced by tens past the
  // ladder's reach; kept in double so a tiny P cannot overflow an int.
  double n = std::trunc(kLabelSpacing / perInterface);
  if (!std::isfinite(n)) return;
  // The third row from the end bounds the reduction. Common units have the limit 100: at 0.1
  // pixels per unit n is 700, which becomes 70 with multiplier 10, so step 50 labels every 500
  // units, 50 pixels apart.
  const double limit = 10.0 * rows[count - 3].step;
  double mult = 1;
  while (n > limit) {
    n = std::floor(n / 10);
    mult *= 10;
  }
  m_mult = mult;
  m_step = 1, m_d1 = 1, m_d2 = 1;
  // The rows ascend, so the last match is the largest step that fits. When n is 0, a single unit
  // being wider than the spacing, none matches and the step stays 1.
  for (size_t i = 0; i < count; ++i)
    if (rows[i].step <= n) m_step = rows[i].step, m_d1 = rows[i].d1, m_d2 = rows[i].d2;
  if (m_step == 1) {
    if (unit == kUnitInches)
      m_d1 = 4, m_d2 = 4;
    else if (unit == kUnitMillimetres || unit == kUnitCentimetres)
      m_d1 = 2, m_d2 = 5;
    else if (unit == kUnitPicas)
      m_d1 = 4, m_d2 = 3;
  }
  m_valid = PixelsPerLabel() > 0 && std::isfinite(PixelsPerLabel());
}

void RulerScale::Layout(double g, int length, int offset, std::vector<Label>* labels, std::vector<int>* mid,
                        std::vector<int>* small) const {
  if (!m_valid) return;
  const double S = UnitsPerLabel(), M = PixelsPerLabel();
  const bool withSmall = SmallTicks();
  // Starts at least one label before the band, so that the ticks of a partly visible first
  // interval appear. With g = 250, P = 2 and S = 20, k is 6 and the first label, -140, falls at
  // -29.
  const double k = std::trunc(g / m_P / S);
  double label = (-k - 1) * S;
  double pos = label * m_P + g + 1.0;
  while (pos < length + 1) {
    const int t = int(pos + offset);
    if (labels) labels->push_back({int(t + 0.5), std::abs(label)});
    for (int j = 0; j < m_d1; ++j) {
      // Counted from the label's whole pixel t, while pos goes on in double so that rounding does
      // not build up from label to label.
      const double b = t + j * M / m_d1;
      if (j >= 1 && mid) mid->push_back(int(b + 0.5));
      if (withSmall && small)
        for (int m = 1; m < m_d2; ++m) small->push_back(int(b + m * M / m_d1 / m_d2 + 0.5));
    }
    pos += M;
    label += S;
  }
}

}  // namespace Tavro::DataView
