#pragma once
// The blend-mode table: ids, names (also the translation source of the
// titles), hint keys, and the combine function of every id 1 to 54.

#include "document/combiner/CombineFn.h"

#include <cstdint>

namespace Tavro::Document {

struct CombinerModeInfo {
  int32_t id;
  const char* name;
  const char* hint;
};

constexpr int kCombinerModeCount = 28;
constexpr int kCombinerMaxId = 54;
// Bit (id - 1) for every id of the table.
constexpr uint64_t kCombinerValidIds = 0x3C078FE0F83E07ull;

extern const CombinerModeInfo CombinerModes[kCombinerModeCount];
// Indexed by id - 1; ids outside the table point at the first row, so test
// isValidCombinerMode before reading one.
extern const CombinerModeInfo* const CombinerModeById[kCombinerMaxId];
// Indexed by id - 1: null for Pass Through, CombineNormal for the ids that
// are not in the table.
extern const CombineFn CombineFunctions[kCombinerMaxId];

inline bool isValidCombinerMode(int id) {
  return id >= 1 && id <= kCombinerMaxId && (kCombinerValidIds >> (id - 1) & 1u);
}

}  // namespace Tavro::Document
