#pragma once
// Reading and writing the launcher's images: PNG and JPEG through Qt, TIFF
// through libtiff. Failures throw std::runtime_error with a text for the user.

#include "master/HostImage.h"

#include <string>

namespace Tavro::Master {

enum class ImageFileKind { Png, Jpeg, Tiff, Unknown };

// By the name's ending, for output files.
ImageFileKind imageKindForName(const std::string& path);

HostImage readImageFile(const std::string& path);
void writeImageFile(const HostImage& image, const std::string& path);

// Empty when the image can be written as that kind; else why not.
std::string whyNotWritable(const HostImage& image, ImageFileKind kind);

}  // namespace Tavro::Master
