#pragma once
// Whether the kernels may take their 256-bit forms. The wide forms compute
// every lane with the same single-precision operations, in the same order,
// as the SSE2 forms, so the choice changes the speed, never a result. The
// processor is asked once (the run-time library also checks that the system
// saves the 256-bit registers); tests may turn the wide forms off to try the
// SSE2 forms on the same processor.

namespace Tavro::DataStorage::Simd {

bool wideLanes();

// Test hook: false keeps every kernel on its SSE2 form; true returns to
// what the processor offers. Not for use while kernels run on other threads.
void allowWideLanes(bool allow);

}  // namespace Tavro::DataStorage::Simd
