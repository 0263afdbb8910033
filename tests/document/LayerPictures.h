#pragma once
// A layer's rendered plane as a picture beside the build's other pictures
// (build/layer-rendering and build/layers), wherever the suite runs from.

#include "storage/PixelPlane.h"
#include "storage/QImageConversion.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>

namespace Tavro::Test {

// The plane as an image, saved under the name; a null image (and a failed
// case) where it cannot be made.
inline QImage saveLayerPicture(const DataStorage::PixelPlane& plane, const QString& name) {
  QImage image;
  if (!DataStorage::toQImage(image, plane, true)) {
    ADD_FAILURE() << "the plane does not make an image: " << name.toStdString();
    return QImage();
  }
  for (const char* sub : {"layer-rendering", "layers"}) {
    const QString dir = QString::fromStdString(buildPath(sub));
    QDir().mkpath(dir);
    savePicture(image, dir + QLatin1Char('/') + name);
  }
  return image;
}

}  // namespace Tavro::Test
