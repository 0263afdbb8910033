/*
 * Builds the hard-light operation by passing the five runtime channel types, in operand order, to
 * the shared createCombiner.
 */
#include "processing/blend/HardLightFactory.h"

#include "processing/blend/CombinerFactory.h"
#include "processing/blend/HardLightOp.h"

namespace Tavro::DataStorage {

BaseDataProcessing::ptr_t createHardLight(int dst, int x1, int a1, int x2, int a2) {
  return createCombiner<DataProcessing_hard_light>(dst, x1, a1, x2, a2);
}

}  // namespace Tavro::DataStorage
