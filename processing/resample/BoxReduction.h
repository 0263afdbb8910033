#pragma once
// Shrinking one channel into another by whole factors: every destination
// sample is the mean of its factorX x factorY box of source samples, the
// boxes at the right and bottom edges holding what is left. Destination
// tiles run on the job pool; the result does not depend on the worker count.

#include "storage/DataChannel.h"

namespace Tavro::DataStorage {

class ProgressData;

// T is uint8_t, uint16_t or float, the type of both channels. The
// destination must be no larger than ceil(source / factor) on either side.
// Sums are 64-bit (double for floats) and the source is read through a
// scratch of bounded size, so any factor works. A set cancel flag stops
// each chunk after its current tile; the caller tests the flag.
template <class T>
void reduceBoxed(const DataChannel* source, DataChannel* destination, int factorX, int factorY, ProgressData* progress);

}  // namespace Tavro::DataStorage
