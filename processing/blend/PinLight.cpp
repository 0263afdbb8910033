/*
 * Turns five run-time sample types into a Pin Light operation through the shared combiner factory.
 */
#include "processing/blend/PinLight.h"

#include "processing/blend/CombinerFactory.h"

namespace Tavro::DataStorage {

BaseDataProcessing::ptr_t createPinLight(int dst, int x1, int a1, int x2, int a2) {
  return createCombiner<DataProcessing_pin_light>(dst, x1, a1, x2, a2);
}

}  // namespace Tavro::DataStorage
