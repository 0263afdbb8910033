#include "document/layers/GradientFillerImpl.h"

namespace Tavro::Document::Private {

template class GradientFiller<DataStorage::kTypeU8, DataStorage::kTypeU16>;
template class GradientFiller<DataStorage::kTypeU16, DataStorage::kTypeU16>;
template class GradientFiller<DataStorage::kTypeF32, DataStorage::kTypeU16>;
template class GradientFiller<DataStorage::kTypeF64, DataStorage::kTypeU16>;

}  // namespace Tavro::Document::Private
