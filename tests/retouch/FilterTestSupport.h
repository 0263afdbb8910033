#pragma once
// What the filter's suites share: the lines the filter logs from any thread,
// a wait that keeps the event loop running, and a workspace over one plane.

#include "core/SettingsGroup.h"
#include "core/SettingsMap.h"
#include "document/CreateDocument.h"
#include "document/WorkSpace.h"
#include "storage/PixelPlane.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QString>
#include <QThread>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using Tavro::DataStorage::kTypeU8;

namespace Tavro::Test {

// Every message logged while it lives, in order, from any thread; the
// handler before it comes back when it goes. One at a time.
class FilterLog {
public:
  FilterLog() {
    s_current = this;
    m_previous = qInstallMessageHandler(&FilterLog::handler);
  }
  ~FilterLog() {
    qInstallMessageHandler(m_previous);
    s_current = nullptr;
    // A thread still held goes on instead of waiting out the guard, and has
    // left the hold before the members go.
    std::unique_lock<std::mutex> lock(m_mutex);
    m_holds.clear();
    m_wake.notify_all();
    m_wake.wait(lock, [this] { return m_holding == 0; });
  }
  FilterLog(const FilterLog&) = delete;
  FilterLog& operator=(const FilterLog&) = delete;

  std::vector<std::string> lines() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
  }
  void add(const std::string& line) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.push_back(line);
  }
  void clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
  }
  bool contains(const std::string& line) { return indexOf(line) >= 0; }
  int count(const std::string& line) {
    const std::vector<std::string> v = lines();
    return int(std::count(v.begin(), v.end(), line));
  }
  // Index of the first line equal to line, or -1.
  int indexOf(const std::string& line) {
    const std::vector<std::string> v = lines();
    const auto it = std::find(v.begin(), v.end(), line);
    return it == v.end() ? -1 : int(it - v.begin());
  }
  // A thread that logs line waits there until the line is released: a test
  // can act while a job is surely running. Several lines may be held at
  // once; the time limit only keeps a test that never releases from
  // hanging, and is not meant to run out.
  void holdAt(const std::string& line, int ms = 120000) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_holds.push_back(line);
    m_holdMs = ms;
  }
  // Lets every thread held at line go, and holds it no more.
  void release(const std::string& line) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_holds.erase(std::remove(m_holds.begin(), m_holds.end(), line), m_holds.end());
    }
    m_wake.notify_all();
  }
  // Lets every held thread go, and holds no line any more.
  void release() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_holds.clear();
    }
    m_wake.notify_all();
  }
  // The toolkit's warnings about connections that failed; a test fails on any.
  std::vector<std::string> connectWarnings() {
    std::vector<std::string> out;
    for (const std::string& l : lines())
      if (l.rfind("QObject::connect:", 0) == 0 || l.rfind("QObject::disconnect:", 0) == 0) out.push_back(l);
    return out;
  }

private:
  static void handler(QtMsgType, const QMessageLogContext&, const QString& msg) {
    FilterLog* self = s_current;
    if (!self) return;
    const std::string line = msg.toStdString();
    std::unique_lock<std::mutex> lock(self->m_mutex);
    self->m_lines.push_back(line);
    const auto held = [self, &line] {
      return std::find(self->m_holds.begin(), self->m_holds.end(), line) != self->m_holds.end();
    };
    if (held()) {
      ++self->m_holding;
      self->m_wake.wait_for(lock, std::chrono::milliseconds(self->m_holdMs), [&held] { return !held(); });
      --self->m_holding;
      self->m_wake.notify_all();
    }
  }
  static inline FilterLog* s_current = nullptr;
  QtMessageHandler m_previous = nullptr;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::vector<std::string> m_lines;
  std::vector<std::string> m_holds;
  int m_holdMs = 0;
  int m_holding = 0;
};

// Runs the event loop until done() holds; false after ms milliseconds.
template <class P>
bool waitFor(P done, int ms = 60000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  return true;
}

// A workspace whose document holds the plane as its one raster layer, selected.
inline std::unique_ptr<Document::WorkSpace> openPlaneDocument(const DataStorage::PixelPlane& image,
                                                              const QString& name) {
  auto ws = std::make_unique<Document::WorkSpace>(3, false);
  DataStorage::PixelPlane::ptr_t plane(new DataStorage::PixelPlane(image));
  Document::UndoRedoTree::States states;
  int index = 0;
  SettingsMap store;
  SettingsGroupRO settings(&store, QString());
  Document::CreateDocument(states, index, plane, QImage(), kTypeU8, &settings);
  ws->OpenDocument(states, index, name, 1);
  ws->Selection().layerIds = {1};
  return ws;
}

}  // namespace Tavro::Test
