/*
 * Keeps Boost's running CRC-32 behind a private state, so pieces added in order give the checksum
 * of the joined bytes, and reading the value does not end the run.
 */
#include "GPGPU/Crc32.h"

#include <boost/crc.hpp>

namespace Tavro::GPGPU {

struct Crc32::State {
  boost::crc_32_type crc;
};

Crc32::Crc32() : m_state(new State) {}

Crc32::~Crc32() {
  delete m_state;
}

void Crc32::add(const void* data, size_t bytes) {
  if (bytes) m_state->crc.process_bytes(data, bytes);
}

uint32_t Crc32::value() const {
  return m_state->crc.checksum();
}

uint32_t Crc32::of(const void* data, size_t bytes) {
  Crc32 c;
  c.add(data, bytes);
  return c.value();
}

}  // namespace Tavro::GPGPU
