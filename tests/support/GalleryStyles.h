#pragma once
// The styles a gallery test draws its widgets in: each installed with its
// own palette at a scale, without the screen's cap, so that every machine
// renders the same sizes; the toolkit's default put back after.

#include "style/StyleRegistry.h"
#include "style/TavroStyle.h"

#include <QApplication>
#include <QString>
#include <QStyle>
#include <QStyleFactory>

namespace Tavro::Test {

inline void installGalleryStyle(const QString& name, double scale) {
  QStyle* style = Style::createStyle(name);
  if (auto* own = qobject_cast<Style::TavroStyle*>(style)) own->setScale(scale);
  QApplication::setPalette(style->standardPalette());
  QApplication::setStyle(style);
}

inline void restoreDefaultStyle() {
  QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
  QApplication::setPalette(fusion->standardPalette());
  QApplication::setStyle(fusion);
}

}  // namespace Tavro::Test
