#pragma once
// Delivers a work thread's SignalToGUI to its owner's slot on the owner's
// thread and records while the slot runs, so the owner can tell that a wait
// for the job would wait on itself.

#include <QMetaMethod>
#include <QObject>
#include <QPointer>

#include <atomic>

namespace Tavro::Document {

class SignalRelay : public QObject {
  Q_OBJECT
public:
  SignalRelay(QObject* receiver, const QMetaMethod& slot);

  bool Delivering() const { return m_delivering.load() > 0; }

  // The job's data crosses threads through Qt's queued call, whose waits the
  // race checker cannot see; these counters state the same order in atomics
  // it does see: everything before the emit happens before the slot, and
  // the slot happens before the emit returns.
  std::atomic<uint64_t> sent{0};
  std::atomic<uint64_t> done{0};

public slots:
  void Deliver(int tag, const void* userData);

private:
  QPointer<QObject> m_receiver;
  QMetaMethod m_slot;
  std::atomic<int> m_delivering{0};
};

}  // namespace Tavro::Document
