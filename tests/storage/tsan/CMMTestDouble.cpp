// The colour-management stand-in, linked here as well: the storage library's
// meta-object code reaches the colour conversions.
#include "tests/storage/CMMTestDouble.cpp"
