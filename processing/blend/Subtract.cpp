/*
 * Maps run-time sample types to a Subtract operation through the shared factory.
 */
#include "processing/blend/Subtract.h"

#include "processing/blend/CombinerFactory.h"

namespace Tavro::DataStorage {

BaseDataProcessing::ptr_t createSubtract(int dst, int x1, int a1, int x2, int a2) {
  // Order matters: cb - cs is not symmetric.
  return createCombiner<DataProcessing_subtract>(dst, x1, a1, x2, a2);
}

}  // namespace Tavro::DataStorage
