#pragma once
// Scratch buffers and shared caches by name, handed along a run of layer
// operations so layers can keep costly intermediate results between calls.
// Used by one thread at a time.

#include "core/RefCounted.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <map>

namespace Tavro::DataStorage {

template <class Plane>
class tBufferMgr {
public:
  struct sBuffer : Tavro::RefCounted<Tavro::MultiThreadedLocks> {
    ~sBuffer() override;
    uint64_t capacity = 0;
    void* data = nullptr;
  };
  using CacheBase = Tavro::RefCounted<Tavro::MultiThreadedLocks>;

  // At least count 8-byte elements; null for an absent name unless create.
  // Never shrinks. Throws std::bad_alloc when count × 8 overflows or the
  // memory cannot be had; the old block then stays.
  void* Buffer(const QString& name, size_t count, bool create);

  // The object stored under the name, made (default-constructed) on demand
  // when create; every use of one name asks for one type C.
  template <class C>
  Tavro::Ptr<C> Cache(const QString& name, bool create) {
    Tavro::Ptr<CacheBase>& slot = m_caches[name];
    if (!slot) {
      if (!create) return {};
      slot = Tavro::Ptr<CacheBase>(new C());
    }
    return Tavro::Ptr<C>(static_cast<C*>(slot.get()));
  }

private:
  std::map<QString, Tavro::Ptr<sBuffer>> m_buffers;
  std::map<QString, Tavro::Ptr<CacheBase>> m_caches;
};

class PixelPlane;
extern template class tBufferMgr<PixelPlane>;

}  // namespace Tavro::DataStorage
