#include "style/StyleHelpers.h"

#include "style/PainterStateSaver.h"
#include "style/StyleOptions.h"

#include <QApplication>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QVarLengthArray>
#include <QWidget>

#include <algorithm>
#include <cstdint>

namespace Tavro::Style {

bool isAbsoluteResourceName(const QString& name) {
  if (name.isEmpty()) return true;
  const QChar c = name.at(0);
  if (c == QLatin1Char('$') || c == QLatin1Char('/') || c == QLatin1Char(':') || c == QLatin1Char('\\')) return true;
  return name.size() > 1 && name.at(1) == QLatin1Char(':');
}

QString resolveResourcePath(const QString& name) {
  if (isAbsoluteResourceName(name)) return name;
  const QStyle* style = QApplication::style();
  const QString root = style ? style->property("ResourcePath").toString() : QString();
  return root + name;
}

QString pixmapCacheKey(const QString& name, const QStyleOption* option, const QSize& size) {
  int subControls = 0;
  if (option->version >= 1 && option->type >= QStyleOption::SO_Complex)
    subControls = int(static_cast<const QStyleOptionComplex*>(option)->activeSubControls);
  return QString::asprintf("%s-%d-%d-%d-%lld-%dx%d", name.toLatin1().constData(), int(option->state),
                           int(option->direction), subControls, qlonglong(option->palette.cacheKey()), size.width(),
                           size.height());
}

QColor mergedColors(const QColor& a, const QColor& b, int f) {
  QColor result = a;
  result.setRed((a.red() * f + b.red() * (100 - f)) / 100);
  result.setGreen((a.green() * f + b.green() * (100 - f)) / 100);
  result.setBlue((a.blue() * f + b.blue() * (100 - f)) / 100);
  return result;
}

void drawLineTriangle(QPainter* painter, const QPoint& centre, int count, int offset, int direction) {
  if (count <= 0) return;
  QVarLengthArray<QLine, 32> lines;
  const int cx = centre.x();
  const int cy = centre.y();
  for (int i = 0; i < count; ++i) {
    switch (direction) {
    case TriangleLeft: lines.append(QLine(cx - offset + i, cy - i, cx - offset + i, cy + i)); break;
    case TriangleRight: lines.append(QLine(cx + offset - i, cy - i, cx + offset - i, cy + i)); break;
    case TriangleUp: lines.append(QLine(cx - i, cy - offset + i, cx + i, cy - offset + i)); break;
    default: lines.append(QLine(cx - i, cy + offset - i, cx + i, cy + offset - i)); break;
    }
  }
  painter->drawLines(lines.constData(), lines.size());
}

QWindow* windowHandleOf(const QWidget* widget) {
  return widget ? widget->window()->windowHandle() : nullptr;
}

bool isFakeDisabled(const QWidget* widget, bool) {
  bool marked = false;
  for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
    if (w->property("FakeDisabled").isValid())
      marked = true;
    else if (w->testAttribute(Qt::WA_ForceDisabled))
      return false;
  }
  return marked;
}

QString widgetShape(const QWidget* widget) {
  return widget ? widget->property("tavroShape").toString() : QString();
}

const QPalette& widgetPalette(const QWidget* widget, const QStyleOption* option) {
  return widget ? widget->palette() : option->palette;
}

bool flag(const QWidget* widget, const char* name) {
  return widget && widget->property(name).toBool();
}

bool parentFlag(const QWidget* widget, const char* name) {
  return widget && flag(widget->parentWidget(), name);
}

int mnemonicFlags(const QStyle* style, const QStyleOption* option, const QWidget* widget) {
  return style->styleHint(QStyle::SH_UnderlineShortcut, option, widget) ? 0 : int(Qt::TextHideMnemonic);
}

QString skinName(const char* kind, QStyle::State state, bool checkBox) {
  QString name = QStringLiteral("skin/") + QLatin1String(kind) + QLatin1Char('-');
  if (checkBox && (state & QStyle::State_NoChange))
    name += QLatin1String("partial");
  else if (state & QStyle::State_On)
    name += QLatin1String("checked");
  else
    name += QLatin1String("normal");
  if (!(state & QStyle::State_Enabled))
    name += QLatin1String("-disabled");
  else if (state & QStyle::State_Sunken)
    name += QLatin1String("-clicked");
  else if (state & QStyle::State_MouseOver)
    name += QLatin1String("-hovered");
  return name + QLatin1String(".svg");
}

QRect drawPushButtonIcon(QPainter* painter, const QStyleOptionButton* button, const QRect& rect, int* flags,
                         const QPoint& shift, const QWidget* widget) {
  QRect textRect = rect;
  if (!button->icon.isNull()) {
    const QStyle::State state = button->state;
    const QIcon::Mode mode = !(state & QStyle::State_Enabled)   ? QIcon::Disabled
                             : (state & QStyle::State_HasFocus) ? QIcon::Active
                                                                : QIcon::Normal;
    const QIcon::State iconState = (state & QStyle::State_On) ? QIcon::On : QIcon::Off;
    const QPixmap pixmap = button->icon.pixmap(windowHandleOf(widget), button->iconSize, mode, iconState);
    const int pw = int(pixmap.width() / pixmap.devicePixelRatio());
    const int ph = int(pixmap.height() / pixmap.devicePixelRatio());
    int labelWidth = pw;
    if (!button->text.isEmpty())
      labelWidth += button->fontMetrics.boundingRect(button->rect, *flags, button->text).width() + 4;
    QRect icon(rect.x() + (rect.width() - labelWidth) / 2, rect.y() + (rect.height() - ph) / 2, pw, ph);
    icon = QStyle::visualRect(button->direction, rect, icon);
    if (button->direction == Qt::RightToLeft)
      textRect.setRight(icon.left() - 4);
    else
      textRect.setLeft(icon.right() + 5);
    painter->drawPixmap(icon.translated(shift), pixmap);
    *flags |= Qt::AlignLeft;
  } else {
    *flags |= Qt::AlignHCenter;
  }
  return textRect.translated(shift);
}

void drawMenuItemIcon(QPainter* painter, const QStyleOptionMenuItem* item, const QRect& rect, int size,
                      QIcon::State state) {
  const QIcon::Mode mode = !(item->state & QStyle::State_Enabled)   ? QIcon::Disabled
                           : (item->state & QStyle::State_Selected) ? QIcon::Active
                                                                    : QIcon::Normal;
  const QPixmap pixmap = item->icon.pixmap(QSize(size, size), mode, state);
  const int cx = (rect.left() + rect.right()) / 2;
  const int cy = (rect.top() + rect.bottom()) / 2;
  painter->setPen(Qt::NoPen);
  painter->setBrush(Qt::NoBrush);
  painter->drawPixmap(cx - (pixmap.width() - 1) / 2, cy - (pixmap.height() - 1) / 2, pixmap);
}

QRect drawComboBoxIcon(const QStyle* style, const QStyleOptionComboBox* combo, QPainter* painter,
                       const QRect& editField, QPalette::ColorRole editableFill) {
  const QPixmap pixmap = combo->currentIcon.pixmap(
      combo->iconSize, (combo->state & QStyle::State_Enabled) ? QIcon::Normal : QIcon::Disabled, QIcon::Off);
  const QRect icon = QStyle::alignedRect(combo->direction, Qt::AlignLeft | Qt::AlignVCenter,
                                         QSize(combo->iconSize.width() + 4, editField.height()), editField);
  if (combo->editable) painter->fillRect(icon, combo->palette.brush(editableFill));
  style->drawItemPixmap(painter, icon, Qt::AlignCenter, pixmap);
  const int shift = combo->iconSize.width() + 4;
  return editField.translated(combo->direction == Qt::RightToLeft ? -shift : shift, 0);
}

void drawToolButtonFrame(const QStyle* style, const QStyleOption* option, QPainter* painter, const QWidget* widget) {
  const QRect& r = option->rect;
  const int fw = style->pixelMetric(QStyle::PM_DefaultFrameWidth, option, widget);
  QPen pen(option->palette.color((option->state & QStyle::State_Enabled) ? QPalette::Active : QPalette::Disabled,
                                 QPalette::Midlight));
  if (fw >= 2) {
    pen.setWidth(fw / 2);
    pen.setJoinStyle(Qt::MiterJoin);
  }
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  const int q = (fw / 2 + 1) / 2;
  painter->drawRect(corners(r.left() + fw / 4, r.top() + fw / 4, r.right() - q, r.bottom() - q));
}

void drawToolBarSeparatorLines(const QStyleOption* option, QPainter* painter, const QColor& line) {
  PainterStateSaver saver(painter);
  const QRect& r = option->rect;
  const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
  painter->setPen(line);
  if (option->state & QStyle::State_Horizontal) {
    painter->drawLine(x1, y1 + 1, x1, y2 - 2);
    painter->setPen(option->palette.color(QPalette::Base));
    painter->drawLine(x2, y1 + 1, x2, y2 - 2);
  } else {
    painter->drawLine(x1 + 1, y1, x2 - 2, y1);
    painter->setPen(option->palette.color(QPalette::Base));
    painter->drawLine(x1 + 1, y2, x2 - 2, y2);
  }
}

void drawToolPaletteHandle(const QStyle* style, const QStyleOption* option, QPainter* painter, const QWidget* widget) {
  // Only the palette's own option carries the handle flag.
  const auto* palette = customOption<ToolPaletteStyleOption>(option);
  if (!palette || !palette->handle) return;
  const QRect handle = style->subElementRect(QStyle::SE_ToolBarHandle, option, widget);
  if (!handle.isValid()) return;
  ToolPaletteStyleOption copy(*palette);
  copy.rect = handle;
  style->drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &copy, painter, widget);
}

void drawTabScrollBox(QPainter* painter, const QStyleOptionToolButton* button, QColor arrow, QColor fill,
                      Qt::ArrowType arrowType, double scale) {
  PainterStateSaver saver(painter);
  const QRect& r = button->rect;
  const QRect box = r.width() < r.height() ? corners(r.left(), r.top(), r.right() - 1, r.bottom() - 2)
                                           : corners(r.left(), r.top(), r.right() - 2, r.bottom() - 1);
  if (!(button->state & QStyle::State_Enabled)) {
    arrow = mergedColors(arrow, fill, 50);
  } else if (button->state & QStyle::State_MouseOver) {
    const int f = (button->state & (QStyle::State_Sunken | QStyle::State_On)) ? 120 : 110;
    arrow = arrow.lighter(f);
    fill = fill.lighter(f);
  }
  painter->setPen(button->palette.color(QPalette::Active, QPalette::Midlight));
  painter->setBrush(fill);
  painter->drawRect(box);
  int direction = TriangleUp;
  switch (arrowType) {
  case Qt::DownArrow: direction = TriangleDown; break;
  case Qt::LeftArrow: direction = TriangleLeft; break;
  case Qt::RightArrow: direction = TriangleRight; break;
  default: break;
  }
  painter->setPen(arrow);
  drawLineTriangle(painter, QPoint((box.left() + box.right()) / 2, (box.top() + box.bottom()) / 2), int(4.0 * scale),
                   int(2.0 * scale), direction);
}

void drawTabParts(const QStyle* style, const QStyleOptionTab* tab, QPainter* painter, const QWidget* widget) {
  style->drawControl(QStyle::CE_TabBarTabShape, tab, painter, widget);
  style->drawControl(QStyle::CE_TabBarTabLabel, tab, painter, widget);
}

void drawBoldTabParts(const QStyle* style, const QStyleOptionTab* tab, QPainter* painter, const QWidget* widget) {
  QFont bold = painter->font();
  bold.setWeight(QFont::Bold);
  painter->setFont(bold);
  if (const auto* bar = qobject_cast<const QTabBar*>(widget)) {
    QStyleOptionTab copy(*tab);
    const int width = style->subElementRect(QStyle::SE_TabBarTabText, tab, widget).width();
    copy.text =
        QFontMetrics(bold).elidedText(bar->tabText(bar->currentIndex()), bar->elideMode(), width, Qt::TextShowMnemonic);
    drawTabParts(style, &copy, painter, widget);
  } else {
    drawTabParts(style, tab, painter, widget);
  }
}

int scrollBarSliderLength(const QStyleOptionSlider* bar, int length, int minimum) {
  constexpr int64_t kLargestSliderRange = 0x3FFFFFFF;
  const int64_t range = int64_t(bar->maximum) - int64_t(bar->minimum);
  int64_t len;
  if (range == 0) {
    len = length;
  } else {
    // A 64-bit product: the page step times the length overflows 32 bits
    // for large page steps.
    const int64_t denominator = int64_t(bar->pageStep) + range;
    len = denominator > 0 ? int64_t(bar->pageStep) * length / denominator : minimum;
    if (len < minimum || range < 0 || range > kLargestSliderRange) len = minimum;
  }
  return int(std::min<int64_t>(len, length));
}

QSize sliderSizeFromContents(const QStyle* style, const QStyleOptionSlider* slider, const QSize& contentsSize,
                             const QWidget* widget) {
  int v = style->pixelMetric(QStyle::PM_SliderThickness, slider, widget);
  const int offset = style->pixelMetric(QStyle::PM_SliderTickmarkOffset, slider, widget);
  if (slider->tickPosition & QSlider::TicksAbove) v += offset;
  if (slider->tickPosition & QSlider::TicksBelow) v += offset;
  return slider->orientation == Qt::Horizontal ? QSize(contentsSize.width(), v) : QSize(v, contentsSize.height());
}

}  // namespace Tavro::Style
