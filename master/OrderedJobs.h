#pragma once
// Jobs made on the job pool a few ahead of a caller that takes their
// results one after the other, in order: the parallel coders of a file,
// whose pieces must reach the file in order while only a few wait in
// memory.

#include <cstdint>
#include <functional>

namespace Tavro::Master {

// make(k) for each k below count on the pool's threads, at most lead jobs
// ahead of take(k), which runs on the calling thread once make(k) has
// ended, k after k; take returns false to stop, and the jobs not made by
// then make nothing. Where pooled is false or the pool has no group free,
// the caller makes each job itself just before it takes it. make must not
// throw; an exception from take ends the run and leaves this after every
// job queued has ended.
void makeAndTakeInOrder(uint32_t count, uint32_t lead, bool pooled, const std::function<void(uint32_t)>& make,
                        const std::function<bool(uint32_t)>& take);

}  // namespace Tavro::Master
