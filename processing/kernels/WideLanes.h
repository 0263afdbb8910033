#pragma once
// Whether the kernels may take their 256-bit or 512-bit forms. The wide forms
// compute every lane with the same single-precision operations, in the same
// order, as the SSE2 forms, so the choice changes the speed, never a result.
// The processor is asked once (the run-time library also checks that the
// system saves the wide registers); tests may hold the kernels to narrower
// forms to try them on the same processor.

namespace Tavro::DataStorage::Simd {

// The widest lanes the kernels may use now: 128, 256 or 512 bits.
int laneBits();
// laneBits() of at least 256.
bool wideLanes();

// Test hooks, not for use while kernels run on other threads. limitLaneBits
// caps the lanes at 128, 256 or 512 bits (never above what the processor
// offers); allowWideLanes(false) is a cap of 128, allowWideLanes(true) lifts
// the cap.
void limitLaneBits(int bits);
void allowWideLanes(bool allow);

}  // namespace Tavro::DataStorage::Simd
