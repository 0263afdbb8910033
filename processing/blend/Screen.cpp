/*
 * Builds the Screen operation for sample types known only at run time, through createCombiner.
 */
#include "processing/blend/Screen.h"

#include "processing/blend/CombinerFactory.h"

namespace Tavro::DataStorage {

BaseDataProcessing::ptr_t createScreen(int dst, int x1, int a1, int x2, int a2) {
  return createCombiner<DataProcessing_screen>(dst, x1, a1, x2, a2);
}

}  // namespace Tavro::DataStorage
