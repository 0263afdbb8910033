#pragma once
// The processor test of the blur passes.

namespace Tavro::DataStorage::Simd {

// True when the processor reports SSE (identification leaf 1, EDX bit 25).
// Always so on x86-64; the blur drivers still ask, and take the plain pass
// when it is false.
bool hasSSE();

} // namespace Tavro::DataStorage::Simd
