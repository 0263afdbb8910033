// The 8-bit RGB pictures of the view and texture benchmarks: a pyramid over
// a plane filled from interleaved bytes (three a pixel, rows packed).
// Header-only: include it from the program's one source.
#pragma once

#include "storage/DataPyramid.h"
#include "storage/InterleavedExchange.h"
#include "storage/PixelPlane.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tavro::Bench {

inline std::unique_ptr<DataStorage::DataPyramid> rgb8Pyramid(int width, int height, const std::vector<uint8_t>& bytes,
                                                             const CMM::ProfilePtr& profile = {}) {
  const int ids[] = {2, 3, 4, -1};
  const DataStorage::PixelFormat rgb(ids, DataStorage::kTypeU8);
  DataStorage::PixelPlane plane(rgb, width, height, profile);
  DataStorage::tSetData(plane, Tavro::Detail::RectT<int>(0, 0, width, height), bytes.data(), uint32_t(width * 3), rgb);
  return std::make_unique<DataStorage::DataPyramid>(plane);
}

}  // namespace Tavro::Bench
