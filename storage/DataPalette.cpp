/*
 * Stores, extends and compares palettes, treating only the first count entries as their content.
 */
#include "storage/DataPalette.h"

#include <algorithm>
#include <cstring>

namespace Tavro::DataStorage {

DataPalette::DataPalette(const uint32_t* colors, int count, uint8_t attribute)
    : m_count(std::clamp(count, 0, kMaxEntries)), m_attribute(attribute) {
  if (colors) std::memcpy(m_entries, colors, size_t(m_count) * sizeof(uint32_t));
}

// Setting index 9 in a table of 4 makes the count 10; entries 4 to 8 then count too, with what
// they held.
void DataPalette::setColor(int index, uint32_t color) {
  if (index < 0 || index >= kMaxEntries) return;
  m_entries[index] = color;
  if (index >= m_count) m_count = index + 1;
}

bool DataPalette::operator==(const DataPalette& o) const {
  return m_count == o.m_count && m_attribute == o.m_attribute &&
         std::memcmp(m_entries, o.m_entries, size_t(m_count) * sizeof(uint32_t)) == 0;
}

}  // namespace Tavro::DataStorage
