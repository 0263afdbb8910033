#include "document/layers/GradientFillerImpl.h"

namespace Tavro::Document::Private {

template class GradientFiller<-1, -4>;
template class GradientFiller<-2, -4>;
template class GradientFiller<-3, -4>;
template class GradientFiller<-4, -4>;

}  // namespace Tavro::Document::Private
