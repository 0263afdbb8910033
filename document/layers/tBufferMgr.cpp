/*
 * Keeps named scratch blocks that grow on demand and are freed with their sBuffer.
 */
#include "document/layers/tBufferMgr.h"

#include "storage/PixelPlane.h"

#include <cstdlib>
#include <limits>
#include <new>

namespace Tavro::DataStorage {

namespace {
constexpr size_t kElementBytes = 8;
}

template <class Plane>
tBufferMgr<Plane>::sBuffer::~sBuffer() {
  std::free(data);
}

template <class Plane>
void* tBufferMgr<Plane>::Buffer(const QString& name, size_t count, bool create) {
  auto it = m_buffers.find(name);
  if (it == m_buffers.end()) {
    if (!create) return nullptr;
    it = m_buffers.emplace(name, Tavro::Ptr<sBuffer>(new sBuffer)).first;
  }
  sBuffer& b = *it->second;
  // Checked before multiplying, as a wrapped product would pass for a small request.
  if (count > std::numeric_limits<size_t>::max() / kElementBytes) throw std::bad_alloc();
  const size_t bytes = count * kElementBytes;
  // Growing may move the block, so pointers from earlier calls for this name must be fetched
  // again. A new name with count 0 yields null.
  if (bytes > b.capacity) {
    void* grown = std::realloc(b.data, bytes);
    if (!grown) throw std::bad_alloc();
    b.data = grown;
    b.capacity = bytes;
  }
  return b.data;
}

template class tBufferMgr<PixelPlane>;

}  // namespace Tavro::DataStorage
