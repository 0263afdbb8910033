#pragma once
// The standard CRC-32 (the checksum of zlib and PNG), over one or more
// pieces of bytes.

#include <cstddef>
#include <cstdint>

namespace Tavro::GPGPU {

class Crc32 {
public:
  Crc32();
  ~Crc32();
  Crc32(const Crc32&) = delete;
  Crc32& operator=(const Crc32&) = delete;

  void add(const void* data, size_t bytes);
  uint32_t value() const;

  static uint32_t of(const void* data, size_t bytes);

private:
  struct State;
  State* m_state;
};

}  // namespace Tavro::GPGPU
