#pragma once
// Delivers a work thread's reports (ReportEvent) to its owner's slot on the
// owner's thread and records while the slot runs, so the owner can tell that
// a wait for the job would wait on itself.

#include <QMetaMethod>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <cstdint>

class QEvent;

namespace Tavro::Document {

class SignalRelay : public QObject {
  Q_OBJECT
public:
  SignalRelay(QObject* receiver, const QMetaMethod& slot);

  bool Delivering() const { return m_delivering.load() > 0; }
  // On the sending thread, between building a report and posting it. The
  // race checker cannot see the toolkit's queue: this states its order in
  // an atomic it does see, read before an event's first field is.
  void Announce() { m_sent.fetch_add(1, std::memory_order_release); }
  bool event(QEvent* e) override;
  // Runs the owner's slot on the calling thread.
  void Deliver(int tag, const void* userData);

private:
  QPointer<QObject> m_receiver;
  QMetaMethod m_slot;
  std::atomic<int> m_delivering{0};
  std::atomic<uint64_t> m_sent{0};
};

}  // namespace Tavro::Document
