#include "core/ProgressData.h"

#include <mutex>

#include <algorithm>
#include <cmath>

namespace Tavro::DataStorage {

static_assert(sizeof(ProgressData::Frame) == 48, "a frame is 48 bytes");

BaseProgressData::~BaseProgressData() = default;

void BaseProgressData::step() { done.fetch_add(1); }

void BaseProgressData::step(int n) { done.fetch_add(n); }

void BaseProgressData::beginSteps(int32_t n) {
  std::lock_guard<std::recursive_mutex> lock(mutex);
  total = n;
  done.store(0);
}

ProgressData::RangeScope::RangeScope(ProgressData* progress) : m_progress(progress) {
  if (m_progress) m_progress->pushRange();
}

ProgressData::RangeScope::~RangeScope() {
  if (m_progress) m_progress->popRange();
}

void ProgressData::step() {
  BaseProgressData::step();
  updatePosition();
}

void ProgressData::step(int n) {
  BaseProgressData::step(n);
  updatePosition();
}

void ProgressData::updatePosition() {
  const int32_t t = total;
  if (m_flat) {
    m_position.exchange(t >= 1 ? double(done.load()) / double(t) : 0.0);
    return;
  }
  double p = m_position.load();
  const double f = t >= 1 ? double(done.load()) / double(t) : 0.0;
  const double x = m_segmentStart + m_segmentWidth * f;
  const double next = std::min(1.0, x) * m_rangeWidth + m_rangeStart;
  // No retry: a concurrent writer wins and the next step writes again.
  m_position.compare_exchange_strong(p, next);
}

void ProgressData::setProgress(double w) {
  if (m_flat) return;
  std::lock_guard<std::recursive_mutex> lock(mutex);
  const int32_t d = done.load();
  if (d > 0 && total > 0) {
    m_segmentStart += std::min(1.0, double(d) / double(total)) * m_segmentWidth;
    done.store(0);
  }
  m_segmentWidth = w;
  if (m_segmentStart + w > 1.0) m_segmentWidth = 1.0 - m_segmentStart;
}

void ProgressData::pushRange() {
  if (m_flat) return;
  std::lock_guard<std::recursive_mutex> lock(mutex);
  const int32_t d = done.load();
  if (d > 0 && total > 0) m_segmentStart += std::min(1.0, double(d) / double(total)) * m_segmentWidth;
  m_frames.push_back({total, m_rangeStart, m_segmentStart, m_segmentWidth, m_rangeWidth, m_frameFlag});
  m_rangeWidth = m_segmentWidth * m_rangeWidth;
  done.store(0);
  m_rangeStart = m_position.load();
  m_segmentStart = 0.0;
  m_segmentWidth = 1.0;
}

void ProgressData::popRange() {
  if (m_flat) return;
  std::lock_guard<std::recursive_mutex> lock(mutex);
  if (m_frames.empty()) return;  // unbalanced pop: nothing to return to
  const Frame f = m_frames.back();
  done.store(0);
  total = f.total;
  m_rangeStart = f.rangeStart;
  m_segmentStart = f.segmentStart + f.segmentWidth;
  m_segmentWidth = f.segmentWidth;
  m_rangeWidth = f.rangeWidth;
  m_frameFlag = f.frameFlag;
  if (f.segmentWidth == 1.0 && m_segmentStart == 1.0) m_segmentStart = 0.0;
  m_frames.pop_back();
}

void ProgressData::reset() {
  if (m_flat) return;
  std::lock_guard<std::recursive_mutex> lock(mutex);
  total = 0;
  done.store(0);
  cancelled.exchange(0);
  auxFlag.exchange(0);
  m_position.exchange(0.0);
  m_rangeStart = 0.0;
  m_segmentStart = 0.0;
  m_segmentWidth = 1.0;
  m_rangeWidth = 1.0;
  m_frames.clear();
}

int32_t ProgressData::displayValue() const {
  return static_cast<int32_t>(std::lround(double(m_displayMinimum) + m_position.load() * double(m_displayRange)));
}

void ProgressData::setDisplayRange(int32_t minimum, int32_t range) {
  std::lock_guard<std::recursive_mutex> lock(mutex);
  m_displayMinimum = minimum;
  m_displayRange = range;
}

void ProgressData::setFlat(bool flat) {
  std::lock_guard<std::recursive_mutex> lock(mutex);
  m_flat = flat ? 1 : 0;
}

}  // namespace Tavro::DataStorage
