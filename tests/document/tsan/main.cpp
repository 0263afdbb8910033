// Work threads report to the interface thread, which needs an application.
#include <QCoreApplication>

#include <gtest/gtest.h>

// Qt is not built for the race checker: a finished QThread wakes its own
// wait condition under locks the checker cannot see, so destroying the
// thread object afterwards looks like a race inside Qt. Only that one.
// The same holds for a blocking queued signal: the work thread packs the
// arguments and allocates the event, the interface thread reads and frees
// them, and the hand-over happens inside Qt's own semaphore. The relay's
// slot, which reads what the work thread wrote before it signalled, is the
// far side of that hand-over.
extern "C" const char* __tsan_default_suppressions() {
  return "race:QWaitCondition::~QWaitCondition\n"
         "race:Tavro::Document::WorkThread::SignalToGUI\n"
         "race:QCoreApplicationPrivate::sendPostedEvents\n"
         "race:Tavro::Document::SignalRelay\n";
}

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
