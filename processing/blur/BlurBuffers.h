#pragma once
// The blur drivers' pair of band buffers.

#include <cstddef>

#include "core/ScratchMemory.h"
#include "storage/TileGrid.h"

namespace Tavro::DataStorage::Detail {

// Two float buffers, first and second, 16-byte aligned, each holding a strip
// of a tile's columns (rows kColumns floats apart) of up to the length given
// to resize, or, as the last pass writes it, as many transposed rows of
// rowStride floats.
// The rows are padded to a multiple of 4 positions because the vector pass
// writes up to three positions past the end of a last band.
struct sBlurBuffers {
  static constexpr int kColumns = kTileSize;

  float* first = nullptr;
  float* second = nullptr;

  sBlurBuffers() = default;
  explicit sBlurBuffers(int length) { resize(length); }

  // Makes both buffers hold a strip of length positions, zeroed; the
  // content is not kept.
  void resize(int length);

  int length() const { return m_length; }
  // Row stride of the transposed output: length rounded up to 4.
  int rowStride() const { return paddedLength(m_length); }
  // Floats in each buffer.
  std::size_t capacity() const { return m_capacity; }

  static int paddedLength(int length) { return (length + 3) / 4 * 4; }

private:
  // Both buffers in one piece of scratch memory: a blur takes a pair per
  // worker per call, and the cache hands back the same pieces each time.
  MT::ScratchBuffer m_memory;
  int m_length = 0;
  std::size_t m_capacity = 0;
};

}  // namespace Tavro::DataStorage::Detail
