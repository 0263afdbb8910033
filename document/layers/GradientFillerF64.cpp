/*
 * Generates the gradient fill for planes of double samples, once for each of the four mask sample
 * types.
 */
#include "document/layers/GradientFillerImpl.h"

namespace Tavro::Document::Private {

template class GradientFiller<DataStorage::kTypeU8, DataStorage::kTypeF64>;
template class GradientFiller<DataStorage::kTypeU16, DataStorage::kTypeF64>;
template class GradientFiller<DataStorage::kTypeF32, DataStorage::kTypeF64>;
template class GradientFiller<DataStorage::kTypeF64, DataStorage::kTypeF64>;

}  // namespace Tavro::Document::Private
