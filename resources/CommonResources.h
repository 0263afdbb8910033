#pragma once
// The resource bundles the application object registers at start-up and
// unregisters at its end:
//  - the common resources: the application icons (":/appicon/Resources");
//  - the common translations: the catalogues ":/translate/Translations/
//    tavrolib_<code>.qm" and "<product>_<code>.qm" and the language list
//    ":/translate/Translations/lang.txt".
// Both are registered during static initialisation as well; registering a
// bundle again has no further effect. Each function returns 1.

namespace Tavro {

int initCommonResources();
int cleanupCommonResources();
int initCommonTranslations();
int cleanupCommonTranslations();

}  // namespace Tavro
