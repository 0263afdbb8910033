/*
 * Builds the multiply blend by giving createCombiner its class template and the five runtime
 * channel types.
 */
#include "processing/blend/Multiply.h"

#include "processing/blend/CombinerFactory.h"

namespace Tavro::DataStorage {

BaseDataProcessing::ptr_t createMultiply(int dst, int x1, int a1, int x2, int a2) {
  return createCombiner<DataProcessing_multiply>(dst, x1, a1, x2, a2);
}

}  // namespace Tavro::DataStorage
