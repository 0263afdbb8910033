#pragma once
// PNG files read through libpng, opened by the name's own bytes (whatever
// they are, UTF-8 or not): every colour type and depth (a palette as RGB,
// grey of fewer than 8 bits scaled to 8, a colour key or a palette's
// alphas as an alpha channel, 16-bit samples as they are), interlaced or
// not, with the embedded profile and the chunks a written PNG keeps. The
// rows are told as they are decoded, and the reading stops between them
// when told to.

#include "master/HostImage.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Tavro::Master {

// Reads the PNG at path: refused, with the decoder's words where it has
// them, when its chunks do not lie within the file, when it has more than
// maxPixels pixels, or when its data is damaged or cut short. shaped hears
// of the image's layout before its samples are decoded; progress (on the
// caller's thread) of the rows decoded of rows in all (interlaced: of all
// passes' rows, pass by pass), from 0 before the first, and answering false
// it stops the reading, which then throws ImageReadStopped. Throws
// std::runtime_error with a text for the user on failure.
HostImage readPngFile(const std::string& path, uint64_t maxPixels,
                      const std::function<void(const HostImage& image)>& shaped = {},
                      const std::function<bool(uint64_t done, uint64_t all)>& progress = {});

// The largest embedded profile read; real profiles stay far below it.
constexpr size_t kMaxPngProfileBytes = size_t(1) << 24;

}  // namespace Tavro::Master
