#include "document/SignalRelay.h"

namespace Tavro::Document {

SignalRelay::SignalRelay(QObject* receiver, const QMetaMethod& slot) : m_receiver(receiver), m_slot(slot) {
  moveToThread(receiver->thread());
}

void SignalRelay::Deliver(int tag, const void* userData) {
  if (!m_receiver) {
    done.fetch_add(1, std::memory_order_release);
    return;
  }
  ++m_delivering;
  sent.load(std::memory_order_acquire);
  m_slot.invoke(m_receiver.data(), Qt::DirectConnection, Q_ARG(int, tag), Q_ARG(const void*, userData));
  done.fetch_add(1, std::memory_order_release);
  --m_delivering;
}

}  // namespace Tavro::Document
