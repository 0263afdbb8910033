#pragma once
// Where tests write the pictures a person looks at.

#include <QString>

class QImage;
class QPixmap;

namespace Tavro::Test {

// <build>/screenshots/<subject>; the build tree is $BRISEL_BUILD_DIR when set.
QString screenshotDir(const QString& subject);

// Writes a picture for a person to look at as PNG at zlib's fastest level:
// about a seventh larger than at the default level in under half the time,
// which was a third of the time of the suites that shoot most.
bool savePicture(const QImage& image, const QString& path);
bool savePicture(const QPixmap& pixmap, const QString& path);

}  // namespace Tavro::Test
