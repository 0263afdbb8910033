#include "document/SignalRelay.h"

#include "document/ReportEvent.h"

namespace Tavro::Document {

SignalRelay::SignalRelay(QObject* receiver, const QMetaMethod& slot) : m_receiver(receiver), m_slot(slot) {
  moveToThread(receiver->thread());
}

bool SignalRelay::event(QEvent* e) {
  m_sent.load(std::memory_order_acquire);
  if (e->type() != ReportEvent::kind()) return QObject::event(e);
  const auto* report = static_cast<const ReportEvent*>(e);
  report->receive();
  Deliver(report->tag(), report->userData());
  return true;
}

void SignalRelay::Deliver(int tag, const void* userData) {
  if (!m_receiver) return;
  ++m_delivering;
  m_slot.invoke(m_receiver.data(), Qt::DirectConnection, Q_ARG(int, tag), Q_ARG(const void*, userData));
  --m_delivering;
}

}  // namespace Tavro::Document
