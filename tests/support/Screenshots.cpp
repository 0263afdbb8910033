#include "tests/support/Screenshots.h"

#include "tests/support/TestSupport.h"

#include <cstdlib>

namespace Tavro::Test {

QString screenshotDir(const QString& subject) {
  const char* build = std::getenv("BRISEL_BUILD_DIR");
  const QString root = build ? QString::fromLocal8Bit(build) : QString::fromStdString(buildPath("")).chopped(1);
  return root + QStringLiteral("/screenshots/") + subject;
}

}  // namespace Tavro::Test
