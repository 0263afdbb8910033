#pragma once
// The values of the include mask, the 16-bit channel the brushes paint to
// say where the effect goes: exclude, neutral (the tone mask alone decides)
// and include, 65534 so that a full include is told apart from anything a
// 65535 fill could produce.

#include <cstdint>

namespace Tavro::Document::Filters {

constexpr uint16_t kIncludeExclude = 0;
constexpr uint16_t kIncludeNeutral = 32767;
constexpr uint16_t kIncludeFull = 65534;

}  // namespace Tavro::Document::Filters
