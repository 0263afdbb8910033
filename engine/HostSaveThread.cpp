/*
 * Runs the save of plane to the master on its own thread; the destructor waits because run() uses
 * the members until it returns.
 */
#include "engine/HostSaveThread.h"

namespace Tavro {

namespace {
constexpr int32_t kDisplayRange = 100;
}

HostSaveThread::HostSaveThread(QObject* parent) : QThread(parent), work(hostSave) {
  progress.setDisplayRange(0, kDisplayRange);
}

HostSaveThread::~HostSaveThread() {
  qWarning("~HostSaveThread() exec\n");
  wait();
}

void HostSaveThread::run() {
  result = work ? work(plane, options, &progress) : false;
}

}  // namespace Tavro
