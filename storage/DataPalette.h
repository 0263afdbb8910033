#pragma once
// The shared colour table of an index image: up to 256 32-bit colours and
// one attribute byte.

#include "core/RefCounted.h"

#include <cstdint>

namespace Tavro::DataStorage {

class DataPalette : public Tavro::RefCounted<Tavro::MultiThreadedLocks> {
public:
  using ptr_t = Tavro::Ptr<DataPalette>;
  static constexpr int kMaxEntries = 256;

  DataPalette() = default;
  // count is limited to 0..256; entries beyond it are black.
  DataPalette(const uint32_t* colors, int count, uint8_t attribute = 0);

  int count() const { return m_count; }
  uint8_t attribute() const { return m_attribute; }
  const uint32_t* entries() const { return m_entries; }
  // The colour of an index; an index beyond the table reads as black, so a
  // stray sample never reads past the table.
  uint32_t color(unsigned index) const { return index < unsigned(m_count) ? m_entries[index] : kOutside; }
  void setColor(int index, uint32_t color);

  // Equal counts, attribute bytes and first count entries.
  bool operator==(const DataPalette& o) const;
  bool operator!=(const DataPalette& o) const { return !(*this == o); }

  static constexpr uint32_t kOutside = 0xFF000000u;

private:
  int32_t m_count = 0;
  uint8_t m_attribute = 0;
  uint32_t m_entries[kMaxEntries] = {};
};

}  // namespace Tavro::DataStorage
