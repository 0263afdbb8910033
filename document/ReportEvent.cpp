/*
 * Registers the report's event type once and, when the event ends, wakes the sender.
 */
#include "document/ReportEvent.h"

namespace Tavro::Document {

QEvent::Type ReportEvent::kind() {
  static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
  return type;
}

ReportEvent::ReportEvent(int tag, const void* userData, Return* ret)
    : QEvent(kind()), m_tag(tag), m_userData(userData), m_return(ret) {
  m_published.store(true, std::memory_order_release);
}

ReportEvent::~ReportEvent() {
  receive();
  // The flag goes first: once gone is released the sender may return, and the Return on its stack
  // ends with it.
  m_return->back.store(true, std::memory_order_release);
  m_return->gone.release();
}

}  // namespace Tavro::Document
