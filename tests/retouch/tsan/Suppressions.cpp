// Qt is not built for the race checker: a finished QThread wakes its own
// wait condition under locks the checker cannot see, so destroying the
// thread object afterwards looks like a race inside Qt. Only that one.
extern "C" const char* __tsan_default_suppressions() {
  return "race:QWaitCondition::~QWaitCondition\n";
}
