#include "resources/CommonResources.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE declares the generated functions at block scope, so these
// must stand outside any namespace.
static void registerCommon() {
  Q_INIT_RESOURCE(common);
}
static void unregisterCommon() {
  Q_CLEANUP_RESOURCE(common);
}
static void registerTranslations() {
  Q_INIT_RESOURCE(translations);
}
static void unregisterTranslations() {
  Q_CLEANUP_RESOURCE(translations);
}

namespace Tavro {

int initCommonResources() {
  registerCommon();
  return 1;
}

int cleanupCommonResources() {
  unregisterCommon();
  return 1;
}

int initCommonTranslations() {
  registerTranslations();
  return 1;
}

int cleanupCommonTranslations() {
  unregisterTranslations();
  return 1;
}

}  // namespace Tavro
