#include "document/layers/GradientFillerImpl.h"

namespace Tavro::Document::Private {

template class GradientFiller<-1, -3>;
template class GradientFiller<-2, -3>;
template class GradientFiller<-3, -3>;
template class GradientFiller<-4, -3>;

}  // namespace Tavro::Document::Private
