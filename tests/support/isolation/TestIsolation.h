#pragma once
// Every test program links tests/support/isolation/TestIsolation.cpp, which
// registers a GoogleTest listener before main runs. It keeps the cases of one
// process from seeing each other's leftovers, whatever order they run in:
//
// - The process, each suite and each case get a home of their own in a
//   temporary folder: HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME
//   and XDG_STATE_HOME point into it, the toolkit's settings stores (user
//   and system scope) are rooted there, and the product's directory lookup
//   is run again. A suite's folder lives from before SetUpTestSuite until
//   after TearDownTestSuite, a case's from before its fixture is made until
//   after it is destroyed; each is removed when it ends.
// - A case that starts without application services gets services of its
//   own, whose settings store (of the product's organisation) lies in the
//   case's folder; they go with the case.
// - A request to quit the application that no running loop took (a product
//   window that closed) is taken after the case, so that later modal loops
//   run.
// - The environment is put back after each case and each suite as it was
//   before it, and so are the application's organisation and name.
//
// A child that a test starts (the same program run again on one case)
// inherits its parent's case folder through the environment and changes
// nothing itself: the parent set its environment on purpose.

#include <string>

namespace Tavro::Test {

// The running case's folder (the suite's between cases, the process's
// outside suites); in a child, its parent's case folder.
std::string isolatedRoot();

}  // namespace Tavro::Test
