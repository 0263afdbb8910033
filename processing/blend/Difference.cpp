/*
 * Builds a difference operation by passing its five channel types in operand order to
 * createCombiner.
 */
#include "processing/blend/Difference.h"

#include "processing/blend/CombinerFactory.h"

namespace Tavro::DataStorage {

BaseDataProcessing::ptr_t createDifference(int dst, int x1, int a1, int x2, int a2) {
  return createCombiner<DataProcessing_difference>(dst, x1, a1, x2, a2);
}

}  // namespace Tavro::DataStorage
