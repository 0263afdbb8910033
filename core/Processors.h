#pragma once
// How many processors this process may run on: the threads of its affinity
// mask, lowered by a CPU quota of its control group (a container's limit).
// The job pool and the launcher's coders size themselves by it, so that a
// process pinned to four cores starts four workers, not one per core of the
// machine.

#include <string>

namespace Tavro::MT {

// At least 1.
unsigned usableProcessors();

namespace Detail {
// Processors a control group's quota allows, rounded up; 0 for no limit or
// text that does not parse. Version 2 gives "QUOTA PERIOD" (QUOTA "max" for
// none), version 1 the two numbers from their own files (-1 for none).
unsigned quotaProcessors(const std::string& cpuMax);
unsigned quotaProcessors(long long quotaMicroseconds, long long periodMicroseconds);
// The smallest of the affinity count and the quotas that are set (0 = none).
unsigned combineProcessorLimits(unsigned affinity, unsigned hardware, unsigned quota);
}  // namespace Detail

}  // namespace Tavro::MT
