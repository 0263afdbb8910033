/*
 * Reads XML palette documents into Qt palettes or role-to-colour maps. readDocument runs the loop
 * for both kinds and hands each color element to the matching per-element function, which changes
 * a result that began as a copy of base. Those functions read the attributes at the reader's
 * current position, so they must be called while it stands on the start element. Elements with an
 * unknown name or too few numbers leave the palette as it was.
 */
#include "style/StylePalette.h"

#include "style/ExtendedRole.h"

#include <QVector>
#include <QXmlStreamReader>

#include <stdexcept>

namespace Tavro::Style {

namespace {

struct StandardRole {
  const char* name;
  QPalette::ColorRole role;
};

const StandardRole kStandardRoles[] = {
    {"WindowText", QPalette::WindowText},
    {"Button", QPalette::Button},
    {"Light", QPalette::Light},
    {"Midlight", QPalette::Midlight},
    {"Dark", QPalette::Dark},
    {"Mid", QPalette::Mid},
    {"Text", QPalette::Text},
    {"BrightText", QPalette::BrightText},
    {"ButtonText", QPalette::ButtonText},
    {"Base", QPalette::Base},
    {"Window", QPalette::Window},
    {"Shadow", QPalette::Shadow},
    {"Highlight", QPalette::Highlight},
    {"HighlightedText", QPalette::HighlightedText},
    {"Link", QPalette::Link},
    {"LinkVisited", QPalette::LinkVisited},
    {"AlternateBase", QPalette::AlternateBase},
    {"ToolTipBase", QPalette::ToolTipBase},
    {"ToolTipText", QPalette::ToolTipText},
};

// The decimal items of a colour value; empty items are dropped and an item
// that is not a number counts as 0.
QVector<int> colorItems(const QStringRef& text) {
  QVector<int> items;
  // For "10;;x;30" the items are 10, 0 and 30: the gap vanishes while the bad item keeps its
  // place.
  for (const QStringRef& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) items.append(part.toInt(nullptr, 10));
  return items;
}

const char* const kNotPalette = "Type of document is not a palette";

template <class Result, class ReadColor>
Result readDocument(QXmlStreamReader& reader, const Result& base, ReadColor readColor) {
  // Working on a copy lets an error throw away the colours already applied and return base whole.
  Result result = base;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
    case QXmlStreamReader::DTD:
      // Checked only when a DTD is present; a document without one is read as a palette.
      if (reader.dtdName() != QLatin1String("palette")) throw std::runtime_error(kNotPalette);
      break;
    case QXmlStreamReader::StartElement:
      if (reader.name() == QLatin1String("color")) readColor(reader, result);
      break;
    case QXmlStreamReader::Invalid: return base;
    default: break;
    }
  }
  // Also catches a reader that had already failed on entry, for which the loop does not run.
  return reader.hasError() ? base : result;
}

}  // namespace

QPalette readPalette(QXmlStreamReader& reader, const QPalette& base) {
  return readDocument(reader, base, readPaletteColor);
}

void readPaletteColor(QXmlStreamReader& reader, QPalette& palette) {
  const QXmlStreamAttributes attributes = reader.attributes();
  const QString name = attributes.value(QLatin1String("name")).toString().trimmed();
  const StandardRole* found = nullptr;
  for (const StandardRole& r : kStandardRoles)
    if (name == QLatin1String(r.name)) found = &r;
  if (!found) return;
  // The three groups are parsed before the palette is touched, so one short group drops the
  // element without leaving it half applied.
  const QVector<int> groups[3] = {colorItems(attributes.value(QLatin1String("active"))),
                                  colorItems(attributes.value(QLatin1String("inactive"))),
                                  colorItems(attributes.value(QLatin1String("disabled")))};
  // A value of fewer than three items is not a colour: the element is
  // ignored rather than read past its list.
  for (const QVector<int>& items : groups)
    if (items.size() < 3) return;
  const QPalette::ColorGroup order[3] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};
  for (int g = 0; g < 3; ++g) {
    // Alpha is fixed at 255, and items after the third are ignored.
    const QColor color(groups[g][0], groups[g][1], groups[g][2], 255);
    palette.setBrush(order[g], found->role, QBrush(color));
  }
}

ExtendedPalette readExtendedPalette(QXmlStreamReader& reader, const ExtendedPalette& base) {
  return readDocument(reader, base, readExtendedPaletteColor);
}

void readExtendedPaletteColor(QXmlStreamReader& reader, ExtendedPalette& palette) {
  const QXmlStreamAttributes attributes = reader.attributes();
  const QString name = attributes.value(QLatin1String("name")).toString().trimmed();
  const int id = extendedRoleId(name.toLatin1().constData());
  if (id <= 0) return;
  const QVector<int> items = colorItems(attributes.value(QLatin1String("active")));
  // Three items give an opaque colour, four carry their own alpha: "0;0;0;128" is half-transparent
  // black. Another count keeps the entry as it was.
  if (items.size() == 3)
    palette[id] = qRgba(items[0], items[1], items[2], 255);
  else if (items.size() == 4)
    palette[id] = qRgba(items[0], items[1], items[2], items[3]);
}

QColor lookupExtendedColor(const ExtendedPalette* palette, int role, const QColor& fallback) {
  if (palette) {
    const auto it = palette->constFind(role);
    // fromRgba keeps the stored alpha, which the QColor constructor from QRgb would drop.
    if (it != palette->constEnd()) return QColor::fromRgba(it.value());
  }
  return fallback;
}

}  // namespace Tavro::Style
