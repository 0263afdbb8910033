/*
 * Sets the object name and ResourcePath after TavroStyle's constructor, so these values win.
 */
#include "style/MidStyle.h"

#include <QVariant>

namespace Tavro::Style {

MidStyle::MidStyle() {
  setObjectName(QStringLiteral("MidStyle"));
  setProperty("ResourcePath", QStringLiteral(":/Styles/MidStyle/"));
}

}  // namespace Tavro::Style
