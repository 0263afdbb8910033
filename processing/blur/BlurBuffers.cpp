#include "processing/blur/BlurBuffers.h"

#include <algorithm>

namespace Tavro::DataStorage::Detail {

void sBlurBuffers::resize(int length) {
  length = std::max(length, 0);
  const std::size_t count = static_cast<std::size_t>(kColumns) *
                            static_cast<std::size_t>(paddedLength(std::max(length, 1)));
  // The old memory goes back first, so the cache may hand it out again.
  m_memory.reset();
  first = second = nullptr;
  m_length = 0;
  m_capacity = 0;
  // A tile's columns of floats keep the second buffer on a 256-byte boundary.
  m_memory = MT::ScratchBuffer(2 * count * sizeof(float), MT::ScratchBuffer::Contents::Zeroed);
  first = m_memory.as<float>();
  second = first + count;
  m_length = length;
  m_capacity = count;
}

}  // namespace Tavro::DataStorage::Detail
