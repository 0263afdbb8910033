// Work threads report to the interface thread, which needs an application.
#include <QCoreApplication>

#include <gtest/gtest.h>

// Qt is not built for the race checker: a finished QThread wakes its own
// wait condition under locks the checker cannot see, so destroying the
// thread object afterwards looks like a race inside Qt. Only that one.
// The same holds for Qt's queue of posted events, whose entries one thread
// writes and another reads and frees under Qt's own mutex.
extern "C" const char* __tsan_default_suppressions() {
  return "race:QWaitCondition::~QWaitCondition\n"
         "race:QCoreApplicationPrivate::sendPostedEvents\n";
}

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
