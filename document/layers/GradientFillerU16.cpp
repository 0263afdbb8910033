#include "document/layers/GradientFillerImpl.h"

namespace Tavro::Document::Private {

template class GradientFiller<-1, -2>;
template class GradientFiller<-2, -2>;
template class GradientFiller<-3, -2>;
template class GradientFiller<-4, -2>;

}  // namespace Tavro::Document::Private
