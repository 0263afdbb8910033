/*
 * Derives the five colours from the palette's current colour group, so a disabled option yields
 * disabled colours. The border colour comes first because the corner colour is merged from it.
 * Option must not be null; without a widget, Window serves as background.
 */
#include "style/ClassicColors.h"

#include "style/StyleHelpers.h"

#include <QStyleOption>
#include <QWidget>

namespace Tavro::Style {

ClassicColors::ClassicColors(const QStyleOption* option, const QWidget* widget) {
  const QPalette& p = option->palette;
  borderColor = p.color(QPalette::Window).darker(178);
  const QColor background = widget ? p.color(widget->backgroundRole()) : p.color(QPalette::Window);
  alphaCornerColor = mergedColors(background, borderColor, 50);
  alphaTextColor = mergedColors(p.color(QPalette::Window), p.color(QPalette::Text), 50);
  gradientStartColor = p.color(QPalette::Button).lighter(104);
  gradientStopColor = p.color(QPalette::Button).darker(105);
}

}  // namespace Tavro::Style
