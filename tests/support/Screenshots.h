#pragma once
// Where tests write the pictures a person looks at.

#include <QString>

namespace Tavro::Test {

// <build>/screenshots/<subject>; the build tree is $BRISEL_BUILD_DIR when set.
QString screenshotDir(const QString& subject);

}  // namespace Tavro::Test
