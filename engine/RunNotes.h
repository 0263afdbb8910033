#pragma once
// What a run that succeeds has to tell the master beside its result: the
// reply's text, which otherwise carries the reason of a failure. Stages on
// any thread note; the request reads the notes once the run is over.

#include <cstdint>
#include <string>

namespace Tavro {

// Adds a sentence for the master (several are joined with "; ").
void noteForMaster(const std::string& text);
// Notes (and logs) how many samples of the image were not finite.
void noteNonFiniteSamples(uint64_t samples);
// The notes so far, which are forgotten.
std::string takeNotesForMaster();

}  // namespace Tavro
