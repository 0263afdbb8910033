/*
 * Turns counted steps into one position from 0 to 1 across nested ranges. A position is rangeStart
 * + rangeWidth × (place within the range), and that place comes from the current segment's start,
 * width and share of steps done. Structural changes such as pushing a range hold the mutex and
 * make the version counter odd while they write. Steps take no lock: they read a snapshot between
 * two equal, even versions and store the result by compare-and-exchange. Apart from reset(), only
 * steps move the position.
 */
#include "core/ProgressData.h"

#include <mutex>
#include <thread>

#include <algorithm>
#include <cmath>

namespace Tavro::DataStorage {

// The 4-byte total and the flag byte are each padded to 8 bytes around four doubles: 8 + 32 + 8.
static_assert(sizeof(ProgressData::Frame) == 48, "a frame is 48 bytes");

namespace {
std::atomic<void (*)()> g_positionStoreHook{nullptr};
}  // namespace

void Detail::setPositionStoreHook(void (*hook)()) {
  g_positionStoreHook.store(hook);
}

BaseProgressData::~BaseProgressData() = default;

void BaseProgressData::step() {
  done.fetch_add(1);
}

void BaseProgressData::step(int n) {
  done.fetch_add(n);
}

// Total and done change inside one bracket, so a concurrent step cannot pair the new total with
// the old count.
void BaseProgressData::beginSteps(int32_t n) {
  std::lock_guard<std::recursive_mutex> lock(mutex);
  openSegmentWrite();
  total = n;
  done.store(0);
  closeSegmentWrite();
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
  // Flat mode needs only the two counters, so it skips the snapshot; a total of 0 gives position
  // 0.
  if (m_flat.load()) {
    const int32_t t = total.load();
    m_position.exchange(t >= 1 ? double(done.load()) / double(t) : 0.0);
    return;
  }
  // Read the segment state as one snapshot: while another worker pushes or
  // pops a range the fields change together, and a mix of old and new ones
  // would place the position anywhere. A torn read is read again (writers
  // hold the state only for a few stores).
  for (;;) {
    double p = 0.0;
    int32_t t = 0, d = 0;
    double segmentStart = 0.0, segmentWidth = 0.0, rangeWidth = 0.0, rangeStart = 0.0;
    for (;;) {
      const uint32_t version = m_segmentVersion.load();
      // An odd version means a writer is between its stores, so yield to let it finish.
      if (version & 1u) {
        std::this_thread::yield();
        continue;
      }
      // Read inside the snapshot because it is also the value the exchange below expects to find.
      p = m_position.load();
      t = total.load();
      d = done.load();
      segmentStart = m_segmentStart.load();
      segmentWidth = m_segmentWidth.load();
      rangeWidth = m_rangeWidth.load();
      rangeStart = m_rangeStart.load();
      if (m_segmentVersion.load() == version) break;
    }
    const double f = t >= 1 ? double(d) / double(t) : 0.0;
    const double x = segmentStart + segmentWidth * f;
    // Example: segment start 0.4 and width 0.6 with 5 of 10 steps give x = 0.7; in a range from
    // 0.2 with width 0.5 the position is 0.55. The minimum keeps surplus steps from running past
    // the range's end.
    const double next = std::min(1.0, x) * rangeWidth + rangeStart;
    if (auto hook = g_positionStoreHook.load(std::memory_order_relaxed)) hook();
    // Another step stored first, perhaps from an older count: read again,
    // so that the position last stored is from the newest count (a lost
    // last step would leave the run short of its end).
    if (m_position.compare_exchange_strong(p, next)) return;
  }
}

// Closes the current segment by the share of it that was done. After 10 of 10 steps in a segment
// from 0 with width 0.4, the next one starts at 0.4; after 5 of 10 it starts at 0.2. With no steps
// counted the start stays where it is.
void ProgressData::setProgress(double w) {
  if (m_flat.load()) return;
  std::lock_guard<std::recursive_mutex> lock(mutex);
  openSegmentWrite();
  const int32_t d = done.load();
  const int32_t t = total.load();
  double segmentStart = m_segmentStart.load();
  if (d > 0 && t > 0) {
    segmentStart += std::min(1.0, double(d) / double(t)) * m_segmentWidth.load();
    m_segmentStart = segmentStart;
    done.store(0);
  }
  // Cuts the width at the end of the range: a start of 0.7 and w of 0.5 leave 0.3.
  m_segmentWidth = segmentStart + w > 1.0 ? 1.0 - segmentStart : w;
  closeSegmentWrite();
}

void ProgressData::pushRange() {
  if (m_flat.load()) return;
  std::lock_guard<std::recursive_mutex> lock(mutex);
  openSegmentWrite();
  const int32_t d = done.load();
  const int32_t t = total.load();
  const double segmentWidth = m_segmentWidth.load();
  double segmentStart = m_segmentStart.load();
  if (d > 0 && t > 0) segmentStart += std::min(1.0, double(d) / double(t)) * segmentWidth;
  // Saves the enclosing range's state, with the segment start already moved past the steps done,
  // for popRange() to restore.
  m_frames.push_back({t, m_rangeStart.load(), segmentStart, segmentWidth, m_rangeWidth.load(), m_frameFlag});
  // Widths multiply down the nesting: a segment of 0.5 in a range of width 0.4 makes a new range
  // of 0.2 of the whole.
  m_rangeWidth = segmentWidth * m_rangeWidth.load();
  done.store(0);
  // The new range begins at the position reached so far, so the display does not jump when a range
  // is opened.
  m_rangeStart = m_position.load();
  m_segmentStart = 0.0;
  m_segmentWidth = 1.0;
  closeSegmentWrite();
}

void ProgressData::popRange() {
  if (m_flat.load()) return;
  std::lock_guard<std::recursive_mutex> lock(mutex);
  if (m_frames.empty()) return;  // unbalanced pop: nothing to return to
  const Frame f = m_frames.back();
  openSegmentWrite();
  done.store(0);
  total = f.total;
  m_rangeStart = f.rangeStart;
  // The segment that held the inner range counts as finished, so the next one starts behind it:
  // 0.2 + 0.3 gives 0.5.
  const double segmentStart = f.segmentStart + f.segmentWidth;
  m_segmentWidth = f.segmentWidth;
  m_rangeWidth = f.rangeWidth;
  m_frameFlag = f.frameFlag;
  // A segment that filled its whole range starts again at 0. Left at 1, it would give the next
  // setProgress() a width of 0.
  m_segmentStart = f.segmentWidth == 1.0 && segmentStart == 1.0 ? 0.0 : segmentStart;
  closeSegmentWrite();
  m_frames.pop_back();
}

// Drops open ranges as well, so a popRange() still due afterwards finds no frame and does nothing.
// The display range and the busy flag are kept.
void ProgressData::reset() {
  if (m_flat.load()) return;
  std::lock_guard<std::recursive_mutex> lock(mutex);
  openSegmentWrite();
  total = 0;
  done.store(0);
  cancelled.exchange(0);
  auxFlag.exchange(0);
  m_position.exchange(0.0);
  m_rangeStart = 0.0;
  m_segmentStart = 0.0;
  m_segmentWidth = 1.0;
  m_rangeWidth = 1.0;
  closeSegmentWrite();
  m_frames.clear();
}

// Minimum 10, range 50 and position 0.25 make 22.5, shown as 23.
int32_t ProgressData::displayValue() const {
  return static_cast<int32_t>(
      std::lround(double(m_displayMinimum.load()) + m_position.load() * double(m_displayRange.load())));
}

void ProgressData::setDisplayRange(int32_t minimum, int32_t range) {
  std::lock_guard<std::recursive_mutex> lock(mutex);
  m_displayMinimum = minimum;
  m_displayRange = range;
}

void ProgressData::setFlat(bool flat) {
  std::lock_guard<std::recursive_mutex> lock(mutex);
  // Change the mode only outside any range: popRange() returns at once in flat mode, so a frame
  // pushed before the switch would stay on the stack.
  m_flat = flat ? 1 : 0;
}

}  // namespace Tavro::DataStorage
