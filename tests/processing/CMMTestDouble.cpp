// The colour-management stand-in of the storage tests: planes reach the
// colour conversions through the storage library.
#include "tests/storage/CMMTestDouble.cpp"
