#include "tests/support/Screenshots.h"

#include "tests/support/TestSupport.h"

#include <QImage>
#include <QPixmap>

#include <cstdlib>

namespace Tavro::Test {

QString screenshotDir(const QString& subject) {
  const char* build = std::getenv("BRISEL_BUILD_DIR");
  const QString root = build ? QString::fromLocal8Bit(build) : QString::fromStdString(buildPath("")).chopped(1);
  return root + QStringLiteral("/screenshots/") + subject;
}

bool savePicture(const QImage& image, const QString& path) {
  // The writer's quality 80 is compression level 1 ((100 - 80) * 9 / 91).
  return image.save(path, "png", 80);
}

bool savePicture(const QPixmap& pixmap, const QString& path) {
  return savePicture(pixmap.toImage(), path);
}

}  // namespace Tavro::Test
