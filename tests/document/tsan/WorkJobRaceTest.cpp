// The work-job marks and hand-over under the race checker: jobs posted,
// activated, deactivated and stopped from the interface thread while the
// work thread takes and runs them and reports back.
#include "document/WorkJobContext.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

class RaceOwner : public QObject, public Tavro::Document::WorkJobContext {
  Q_OBJECT
public:
  ~RaceOwner() override { StopThread(); }
  std::atomic<int> runs{0};
  std::atomic<int> delivered{0};
  long sum = 0;  // interface thread only

public slots:
  void SignalFromWorkThread(int tag, const void* data) {
    // The job waits in SignalToGUI, so its data may be read in place.
    const std::vector<int>& v = *static_cast<const std::vector<int>*>(data);
    for (int x : v) sum += x;
    sum += tag;
    ++delivered;
  }

protected:
  void PrepareJob(const void* job) override { m_posted.push_back(*static_cast<const int*>(job)); }
  bool HasJob() override {
    if (m_posted.empty()) return false;
    m_taken.swap(m_posted);
    m_posted.clear();
    return true;
  }
  void DoJob() override {
    ++runs;
    std::vector<int> result = m_taken;
    Progress().beginSteps(int(result.size()));
    for (size_t i = 0; i < result.size(); ++i) Progress().step();
    SignalToGUI(0, &result);
  }

private:
  std::vector<int> m_posted;  // under the thread mutex
  std::vector<int> m_taken;   // handed over under the mutex, read by DoJob
};

void pump(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
}

TEST(WorkJobRace, PostActivateStopUnderLoad) {
  RaceOwner o;
  o.StartThread(&o, "1SignalFromWorkThread( int, const void* )", false, QThread::LowPriority);
  long expected = 0;
  for (int round = 0; round < 50; ++round) {
    for (int k = 1; k <= 5; ++k) {
      o.StartJob(&k);
      expected += k;
    }
    o.SetActive(true);
    (void)o.IsWorking();
    (void)o.Progress().position();
    if (round % 10 == 9) {
      o.WaitForIdle(QEventLoop::ExcludeUserInputEvents);
      o.StopThread();
      o.StartThread(&o, "1SignalFromWorkThread( int, const void* )", false, QThread::LowPriority);
      o.SetActive(true);
    }
    o.WaitForIdle(QEventLoop::ExcludeUserInputEvents);
    o.SetActive(false);
  }
  o.SetActive(true);
  o.WaitForIdle(QEventLoop::ExcludeUserInputEvents);
  pump(20);
  EXPECT_EQ(o.sum, expected);
  EXPECT_GT(o.runs.load(), 0);
}

}  // namespace

#include "WorkJobRaceTest.moc"
