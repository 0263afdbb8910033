// The mapped run's kernel is made, run and destroyed inside the toolkit's
// concurrency library, whose hand-overs between its threads are not built
// with the race checker: it sees the kernel's destructor and a virtual call
// on a worker as unordered, though the library orders them. Likewise a
// finished QThread wakes its own wait condition under locks the checker
// cannot see, so destroying the thread object looks like a race inside Qt,
// and the thread pool frees its task records on its own threads after
// hand-overs the checker does not see.
extern "C" const char* __tsan_default_suppressions() {
  return "race:QWaitCondition::~QWaitCondition\n"
         "race:QtConcurrent::MappedEachKernel\n"
         "race:QtConcurrent::IterateKernel\n"
         "race:QtConcurrent::ThreadEngine\n"
         "race:QThreadPoolPrivate\n"
         "called_from_lib:libQt5Core.so.5\n";
}
