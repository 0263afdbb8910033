#pragma once
// A work thread's report on its way to the owner's relay on the interface
// thread. The sender waits until the event is gone, delivered or dropped
// unread with the relay (the toolkit deletes the posted events of an object
// it deletes), so no report leaves its sender waiting for good.

#include <QEvent>
#include <QSemaphore>

#include <atomic>

namespace Tavro::Document {

class ReportEvent : public QEvent {
public:
  // On the sender's stack while it waits. The race checker cannot see the
  // toolkit's semaphore; back states the same order in an atomic it does
  // see: the slot, and the event's end, happen before the sender goes on.
  struct Return {
    QSemaphore gone;
    std::atomic<bool> back{false};
  };

  static QEvent::Type kind();

  ReportEvent(int tag, const void* userData, Return* ret);
  ~ReportEvent() override;
  ReportEvent(const ReportEvent&) = delete;
  ReportEvent& operator=(const ReportEvent&) = delete;

  // On the receiving thread, before the report is read: what the sender
  // wrote before it built the event happens before.
  void receive() const { m_published.load(std::memory_order_acquire); }
  int tag() const { return m_tag; }
  const void* userData() const { return m_userData; }

private:
  int m_tag;
  const void* m_userData;
  Return* m_return;
  std::atomic<bool> m_published{false};
};

}  // namespace Tavro::Document
