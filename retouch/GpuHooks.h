#pragma once
// The questions the stages put to the GPU layer. There is no GPU layer, so
// they answer that it is unavailable and every stage takes its processor path.
namespace Tavro::Document::Filters::Gpu {
inline bool isGPUEnabled() { return false; }
inline bool takeErrorFlag() { return false; }
}  // namespace Tavro::Document::Filters::Gpu
