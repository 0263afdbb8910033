#pragma once
// Nested progress reporting with a cancel flag, shared between one worker
// (and the pool threads it feeds) and the interface that shows the position.

#include <mutex>

#include <atomic>
#include <cstdint>
#include <vector>

namespace Tavro::DataStorage {

class BaseProgressData {
public:
  BaseProgressData() = default;
  BaseProgressData(const BaseProgressData&) = delete;
  BaseProgressData& operator=(const BaseProgressData&) = delete;

  // Count steps of the current segment; no lock, so pool threads may call
  // them per row or per tile.
  virtual void step();
  virtual void step(int n);
  virtual ~BaseProgressData();

  // Starts a counted segment of n steps (total = n, done = 0).
  void beginSteps(int32_t n);
  // Asks the worker to stop; stays set until the next reset.
  void cancel() { cancelled.exchange(1); }
  bool isCancelled() const { return cancelled.load() & 1; }

  // Steps of the current segment; owners change it under the mutex. Atomic
  // because steps on other threads read it without the lock.
  std::atomic<int32_t> total{0};
  std::atomic<int32_t> done{0};
  // A standard lock, so ThreadSanitizer sees it (Qt's bypass pthreads).
  std::recursive_mutex mutex;
  std::atomic<uint8_t> cancelled{0};
  std::atomic<uint8_t> auxFlag{0};
  // Set while the amount of work cannot be told; displays show a busy
  // indicator instead of a position.
  std::atomic<uint8_t> busy{0};

protected:
  // Odd while a change of the segment state (total, done and the range
  // fields below) is being written under the mutex, bumped again after it;
  // lock-free readers use it to tell a consistent snapshot from a torn one.
  std::atomic<uint32_t> m_segmentVersion{0};
  // Bracket such a change; the mutex must be held.
  void openSegmentWrite() { m_segmentVersion.fetch_add(1); }
  void closeSegmentWrite() { m_segmentVersion.fetch_add(1); }
};

class ProgressData : public BaseProgressData {
public:
  struct Frame {
    int32_t total;
    double rangeStart;
    double segmentStart;
    double segmentWidth;
    double rangeWidth;
    uint8_t frameFlag;
  };

  // Pushes a range on construction and pops it on every exit; null allowed.
  class RangeScope {
  public:
    explicit RangeScope(ProgressData* progress);
    ~RangeScope();
    RangeScope(const RangeScope&) = delete;
    RangeScope& operator=(const RangeScope&) = delete;

  private:
    ProgressData* m_progress;
  };

  ProgressData() = default;

  void step() override;
  void step(int n) override;

  // Starts the next segment of the current range, w wide (of the range).
  void setProgress(double w);
  // Makes the current segment the new range.
  void pushRange();
  // Returns to the enclosing range.
  void popRange();
  // Back to the initial position, cancel flag cleared.
  void reset();

  double position() const { return m_position.load(); }
  // displayMinimum + position × displayRange, rounded half away from zero.
  int32_t displayValue() const;
  void setDisplayRange(int32_t minimum, int32_t range);
  int32_t displayMinimum() const { return m_displayMinimum; }
  int32_t displayRange() const { return m_displayRange; }

  // Flat: ranges and weights are ignored and the position is done / total.
  void setFlat(bool flat);
  bool isFlat() const { return m_flat.load() != 0; }

  double rangeStart() const { return m_rangeStart.load(); }
  double rangeWidth() const { return m_rangeWidth.load(); }
  double segmentStart() const { return m_segmentStart.load(); }
  double segmentWidth() const { return m_segmentWidth.load(); }
  size_t depth() const { return m_frames.size(); }

private:
  void updatePosition();

  std::atomic<double> m_position{0.0};
  // Written under the mutex; atomic because every step reads them without it
  // (several pool threads step while another worker may push or pop a range).
  std::atomic<double> m_rangeStart{0.0};
  std::atomic<double> m_segmentStart{0.0};
  std::atomic<double> m_segmentWidth{1.0};
  std::atomic<double> m_rangeWidth{1.0};
  std::vector<Frame> m_frames;
  std::atomic<int32_t> m_displayMinimum{0};
  std::atomic<int32_t> m_displayRange{100};
  std::atomic<uint8_t> m_flat{0};
  uint8_t m_frameFlag = 0;
};

namespace Detail {
// Called by a step between reading the state its position comes from and
// storing that position; none in a run. Tests set one to order two steps.
void setPositionStoreHook(void (*hook)());
}  // namespace Detail

}  // namespace Tavro::DataStorage
