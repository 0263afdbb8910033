#pragma once
// A smaller copy of an image, for the thumbnails and previews a file holds
// beside its picture: each pixel the mean of the area of the image it
// covers, every channel (the alpha too) on its own.

#include "master/HostImage.h"

namespace Tavro::Master {

// The image at width x height (each at least 1): pixel (x, y) is the mean
// of the image over the rectangle [x W / width, (x + 1) W / width) x
// [y H / height, (y + 1) H / height), parts of pixels weighed by the share
// they cover, rounded to the nearest level (halves up) for 8 and 16 bits.
// Colour mode, depth and alpha as the image's; no kept channels, and its
// stored form a new file's.
HostImage shrunkImage(const HostImage& image, int width, int height);

}  // namespace Tavro::Master
