// The colour-management stand-in: planes reach the colour conversions
// through the storage library.
#include "tests/storage/CMMTestDouble.cpp"
