/*
 * Sets the object name and ResourcePath after TavroStyle's constructor, so these values win.
 */
#include "style/DarkStyle.h"

#include <QVariant>

namespace Tavro::Style {

DarkStyle::DarkStyle() {
  setObjectName(QStringLiteral("DarkStyle"));
  setProperty("ResourcePath", QStringLiteral(":/Styles/DarkStyle/"));
}

}  // namespace Tavro::Style
