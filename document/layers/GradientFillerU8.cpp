#include "document/layers/GradientFillerImpl.h"

namespace Tavro::Document::Private {

template class GradientFiller<-1, -1>;
template class GradientFiller<-2, -1>;
template class GradientFiller<-3, -1>;
template class GradientFiller<-4, -1>;

}  // namespace Tavro::Document::Private
