/*
 * Builds a darken operation by handing the five channel types, unchecked here, to createCombiner.
 */
#include "processing/blend/Darken.h"

#include "processing/blend/CombinerFactory.h"

namespace Tavro::DataStorage {

BaseDataProcessing::ptr_t createDarken(int dst, int x1, int a1, int x2, int a2) {
  return createCombiner<DataProcessing_darken>(dst, x1, a1, x2, a2);
}

}  // namespace Tavro::DataStorage
