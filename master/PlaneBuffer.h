#pragma once
// The memory of one plane of the launcher's image: zero-filled without a
// pass over it (fresh anonymous pages read as zero), and, for planes of
// megabytes, in 2-MiB-aligned mappings that ask the kernel for huge pages,
// so that first touching a 24-megapixel plane costs a few dozen page faults
// instead of thousands.

#include <cstddef>
#include <cstdint>

namespace Tavro::Master {

class PlaneBuffer {
public:
  // size bytes of zeros; throws std::bad_alloc when the memory is not there.
  explicit PlaneBuffer(size_t size);
  PlaneBuffer(const PlaneBuffer& other);
  PlaneBuffer& operator=(const PlaneBuffer&) = delete;
  ~PlaneBuffer();

  // Has every page of the buffer in memory (the kernel's populate where it
  // has one, else one write of the zero already there per page), so the
  // first real write pays no page faults. Only for a buffer no one else
  // uses yet.
  void touch();

  size_t size() const { return m_size; }
  uint8_t* data() { return m_data; }
  const uint8_t* data() const { return m_data; }

private:
  void release();

  uint8_t* m_data = nullptr;
  size_t m_size = 0;
  void* m_mapping = nullptr;  // null when the bytes came from calloc
  size_t m_mappingSize = 0;
};

}  // namespace Tavro::Master
