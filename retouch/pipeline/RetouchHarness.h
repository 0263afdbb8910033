#pragma once
// A test harness (not a user command): runs the retouch stages on an image
// file with parameter text, so their mask and result can be looked at.
#include "retouch/pipeline/StageFrame.h"

#include <QImage>
#include <QString>

namespace Tavro::Document::Filters {

struct HarnessResult {
  QImage mask;    // 8-bit grey
  QImage result;  // the retouched image
};

// The plane of an 8-bit RGB image (with alpha when the image has one).
DataStorage::PixelPlane planeFromImage(const QImage& image);
QImage imageFromPlane(const DataStorage::PixelPlane& plane);
QImage imageFromMask(const DataStorage::DataChannel& mask);

// False with a message in error when the image or the parameter text does
// not read, or the run stops.
bool runHarness(const QImage& image, const std::string& paramText, HarnessResult& out, QString& error);

}  // namespace Tavro::Document::Filters
