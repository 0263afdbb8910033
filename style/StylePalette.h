#pragma once
// The palette files of the styles ("Standard.palette" with Qt's colour roles,
// "Extended.palette" with the family's own) and the fake-disabled look, in
// which a disabled widget keeps the colours of an enabled one.

#include <QColor>
#include <QMap>
#include <QPalette>

class QWidget;
class QXmlStreamReader;

namespace Tavro::Style {

// Extended role id to colour; a role the file does not define is absent.
using ExtendedPalette = QMap<int, QRgb>;

// The palette document on the reader applied over base. A document type
// other than "palette" throws std::runtime_error("Type of document is not a
// palette"); an XML error gives base back unchanged.
QPalette readPalette(QXmlStreamReader& reader, const QPalette& base);
// One "color" element of a standard palette.
void readPaletteColor(QXmlStreamReader& reader, QPalette& palette);
ExtendedPalette readExtendedPalette(QXmlStreamReader& reader, const ExtendedPalette& base);
void readExtendedPaletteColor(QXmlStreamReader& reader, ExtendedPalette& palette);

// The colour of the role in the map, or fallback.
QColor lookupExtendedColor(const ExtendedPalette* palette, int role, const QColor& fallback);
// The same in the application style's map; fallback when the application
// style is not one of the family's.
QColor extendedColor(int role, const QColor& fallback);

// State 1 gives the widget the fake-disabled look, −1 takes it away; other
// values do nothing, and so does the state the widget already has.
void setFakeDisabled(QWidget* widget, int state, bool recursive);
void applyFakePalette(QWidget* widget, const QPalette& palette, bool recursive);
void restoreFakePalette(QWidget* widget, bool recursive);

}  // namespace Tavro::Style
