#include "view/AbstractFilter.h"

namespace Tavro::DataView {

AbstractFilter::~AbstractFilter() = default;

}  // namespace Tavro::DataView
