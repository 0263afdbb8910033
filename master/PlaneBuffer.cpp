#include "master/PlaneBuffer.h"

#include "core/PageMemory.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace Tavro::Master {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// Below this a plane is an ordinary allocation: huge pages would only waste
// memory.
constexpr size_t kMappedFrom = kHugePage;
constexpr size_t kSmallPage = 4096;

}  // namespace

PlaneBuffer::PlaneBuffer(size_t size) : m_size(size) {
  if (size < kMappedFrom) {
    m_data = static_cast<uint8_t*>(std::calloc(size ? size : 1, 1));
    if (!m_data) throw std::bad_alloc();
    return;
  }
  // Whole huge pages, aligned: map one more and trim the ends.
  const size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
  const size_t mapped = rounded + kHugePage;
  void* p = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  const uintptr_t start = reinterpret_cast<uintptr_t>(p);
  const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
  if (aligned > start) ::munmap(p, aligned - start);
  const size_t tail = mapped - (aligned - start) - rounded;
  if (tail) ::munmap(reinterpret_cast<void*>(aligned + rounded), tail);
  m_mapping = reinterpret_cast<void*>(aligned);
  m_mappingSize = rounded;
  // Only advice: where huge pages are off, ordinary pages serve.
  ::madvise(m_mapping, m_mappingSize, MADV_HUGEPAGE);
  m_data = static_cast<uint8_t*>(m_mapping);
}

PlaneBuffer::PlaneBuffer(const PlaneBuffer& other) : PlaneBuffer(other.m_size) {
  std::memcpy(m_data, other.m_data, m_size);
}

PlaneBuffer::~PlaneBuffer() {
  release();
}

void PlaneBuffer::touch() {
  if (m_mapping && MT::populatePagesForWriting(m_mapping, m_mappingSize)) return;
  volatile uint8_t* p = m_data;
  for (size_t i = 0; i < m_size; i += kSmallPage) p[i] = 0;
}

void PlaneBuffer::release() {
  if (m_mapping)
    ::munmap(m_mapping, m_mappingSize);
  else
    std::free(m_data);
  m_data = nullptr;
  m_mapping = nullptr;
}

}  // namespace Tavro::Master
