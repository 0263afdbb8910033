#include "resources/PresetsResource.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE declares the generated function at block scope, so it must
// run outside any namespace.
static void registerPresetsResource() {
  Q_INIT_RESOURCE(presets);
}

namespace Tavro {

void initPresetsResource() {
  static const bool registered = (registerPresetsResource(), true);
  (void)registered;
}

}  // namespace Tavro
