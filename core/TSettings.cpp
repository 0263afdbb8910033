#include "core/TSettings.h"

namespace Tavro {

template class TSettings<QSettings>;

}  // namespace Tavro
