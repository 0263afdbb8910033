#pragma once
// Intrusive, atomically counted base of every object shared across threads,
// and the ptr_t holder that classes expose as their nested type.

#include <atomic>
#include <cstdint>
#include <utility>

namespace Tavro {

struct MultiThreadedLocks {
  using Counter = std::atomic<int32_t>;
};

struct SingleThreadedLocks {
  using Counter = int32_t;
};

template <class Locks>
class RefCounted {
public:
  void addRef() const noexcept { ++m_refs; }
  // Deletes the object on the last release.
  void release() const noexcept {
    if (--m_refs == 0) delete this;
  }
  int32_t refCount() const noexcept { return m_refs; }

protected:
  RefCounted() noexcept = default;
  // A copy is a new object: it starts with no holders.
  RefCounted(const RefCounted&) noexcept {}
  RefCounted& operator=(const RefCounted&) noexcept { return *this; }
  virtual ~RefCounted() = default;

private:
  mutable typename Locks::Counter m_refs{0};
};

// Holder of an intrusively counted object; null is allowed.
template <class T>
class Ptr {
public:
  Ptr() noexcept = default;
  Ptr(std::nullptr_t) noexcept {}
  Ptr(T* p) noexcept : m_p(p) {
    if (m_p) m_p->addRef();
  }
  Ptr(const Ptr& o) noexcept : Ptr(o.m_p) {}
  Ptr(Ptr&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ptr(const Ptr<U>& o) noexcept : Ptr(static_cast<T*>(o.get())) {}
  ~Ptr() {
    if (m_p) m_p->release();
  }

  Ptr& operator=(Ptr o) noexcept {
    std::swap(m_p, o.m_p);
    return *this;
  }

  T* get() const noexcept { return m_p; }
  T* operator->() const noexcept { return m_p; }
  T& operator*() const noexcept { return *m_p; }
  explicit operator bool() const noexcept { return m_p != nullptr; }
  void reset() noexcept { Ptr().swap(*this); }
  // Copy-on-write: a holder of an object that others hold too takes a
  // private Clone() of it, so the change cannot be seen through them.
  void detach() {
    if (m_p && m_p->refCount() >= 2) Ptr(static_cast<T*>(m_p->Clone())).swap(*this);
  }
  void swap(Ptr& o) noexcept { std::swap(m_p, o.m_p); }

  friend bool operator==(const Ptr& a, const Ptr& b) noexcept { return a.m_p == b.m_p; }
  friend bool operator!=(const Ptr& a, const Ptr& b) noexcept { return a.m_p != b.m_p; }
  friend bool operator==(const Ptr& a, std::nullptr_t) noexcept { return !a.m_p; }
  friend bool operator!=(const Ptr& a, std::nullptr_t) noexcept { return a.m_p != nullptr; }

private:
  T* m_p = nullptr;
};

template <class T, class... Args>
Ptr<T> makePtr(Args&&... args) {
  return Ptr<T>(new T(std::forward<Args>(args)...));
}

// Gives each object a unique 32-bit tag from one process-wide counter,
// starting at 1, so caches can recognise an object without holding it.
class Tagged {
public:
  Tagged() noexcept : m_tag(nextTag()) {}
  Tagged(const Tagged&) noexcept : m_tag(nextTag()) {}
  Tagged& operator=(const Tagged&) noexcept { return *this; }
  uint32_t tag() const noexcept { return m_tag; }
  static uint32_t nextTag() noexcept;

private:
  uint32_t m_tag;
};

}  // namespace Tavro
