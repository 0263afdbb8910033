/*
 * Sets ResourcePath and the object name, which modernArrowPath() and modernArrowFactor() compare
 * or build on.
 */
#include "style/ModernGray.h"

#include <QVariant>

namespace Tavro::Style {

ModernGray::ModernGray() {
  setObjectName(QStringLiteral("ModernGray"));
  setProperty("ResourcePath", QStringLiteral(":/Styles/ModernGray/"));
}

}  // namespace Tavro::Style
