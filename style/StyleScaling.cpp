/*
 * Applies one scale factor to the application font, widget size limits and layout spacing, and
 * lists the factors a user can choose. A requested factor passes through resolveScale;
 * setApplicationScale then repolishes the widgets and walks the top-level widget trees through
 * scaleWidget and scaleLayout. Those two keep design values in dynamic properties on the scaled
 * objects, and a stored value is applied again even at scale 1, which brings the design size back.
 * An IgnoreScale mark protects an object's own values, but the walk still goes on to its children.
 */
#include "style/StyleScaling.h"

#include "core/StyleHost.h"
#include "style/TavroStyle.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPixmapCache>
#include <QScreen>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace Tavro::Style {

namespace {

constexpr int kDefaultFontPixels = 12;
constexpr int kWidgetSizeMax = 16777215;  // QWIDGETSIZE_MAX
constexpr double kLimitHeightUnit = 500.0;
constexpr double kLimitWidthUnit = 900.0;
constexpr double kMinScale = 1.0;
constexpr double kMaxScale = 3.0;

// Presence decides, so even a stored false would count as a mark. That is why setIgnoreScale
// removes the property instead of writing false.
bool ignoresScale(const QObject* object) {
  return object->property("IgnoreScale").isValid();
}

int scaledValue(int value, double scale) {
  // The cast drops the fraction: 9 at 1.25 is 11.25 and gives 11. Going on to 1.5 from the design
  // value 9 gives 13, while starting from 11 would give 16.
  return int(value * scale);
}

QSize scaledSize(const QSize& size, double scale) {
  // An unbounded side already holds the largest size Qt allows, so scaling it up must stop there.
  // A maximum of 200 by 16777215 at 1.5 becomes 300 by 16777215.
  return QSize(std::min(scaledValue(size.width(), scale), kWidgetSizeMax),
               std::min(scaledValue(size.height(), scale), kWidgetSizeMax));
}

// One spacing of a layout kept under a property name.
template <class Get, class Set>
void scaleSpacing(QLayout* layout, const char* property, double scale, bool skipZero, Get get, Set set) {
  const QVariant stored = layout->property(property);
  if (stored.isValid()) {
    set(scaledValue(stored.toInt(), scale));
    return;
  }
  const int current = get();
  // At scale 1 nothing is stored, so a spacing changed before the first real scaling still counts
  // as the design value. With skipZero a zero spacing is not recorded and can be picked up by a
  // later call.
  if (scale == 1.0 || (skipZero && current == 0)) return;
  layout->setProperty(property, current);
  set(scaledValue(current, scale));
}

// Row or column minimums of a grid, kept as a comma-separated list.
template <class Get, class Set>
void scaleGridMinimums(QGridLayout* grid, const char* property, int count, double scale, Get get, Set set) {
  const QVariant stored = grid->property(property);
  if (stored.isValid()) {
    const QStringList parts = stored.toString().split(QLatin1Char(','));
    // The stored list fits one row or column count. When the grid has a different count now, its
    // minimums are left as they are.
    if (parts.size() != count) return;
    for (int i = 0; i < count; ++i) set(i, scaledValue(parts[i].toInt(), scale));
    return;
  }
  if (scale == 1.0) return;
  QStringList design;
  for (int i = 0; i < count; ++i) {
    const int value = get(i);
    // The value is recorded before set changes it, so minimums of 0, 20 and 30 are stored as
    // "0,20,30" while the grid gets 0, 30 and 45 at scale 1.5.
    design << QString::number(value);
    set(i, scaledValue(value, scale));
  }
  grid->setProperty(property, design.join(QLatin1Char(',')));
}

TavroStyle* applicationTavroStyle() {
  return qobject_cast<TavroStyle*>(QApplication::style());
}

}  // namespace

double uiScale() {
  const TavroStyle* style = applicationTavroStyle();
  return style ? style->scale() : 1.0;
}

double screenScaleLimit(const QSize& screenSize) {
  // The tighter direction wins. For 1920 by 1080 the ratios are 2.13 for the width and 2.16 for
  // the height, so 2.13 goes on and rounds to 2.0. For 1366 by 768 it is 1.52, which rounds to
  // 1.5.
  double r = std::min(screenSize.height() / kLimitHeightUnit, screenSize.width() / kLimitWidthUnit);
  r = std::clamp(r, kMinScale, kMaxScale);
  if (r > 2.0) return std::round(2.0 * r) / 2.0;
  return std::round(4.0 * r) / 4.0;
}

double screenScaleLimit() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen the default QSize of -1 by -1 is passed, and the clamp turns its negative
  // ratio into 1.
  return screenScaleLimit(screen ? screen->virtualSize() : QSize());
}

double autoScale() {
  // The screen limit is at least 1, so this comes out as 1.0.
  return std::min(screenScaleLimit(), 1.0);
}

double resolveScale(double requested) {
  double scale = requested;
  // NaN and infinity are caught before the minimum is taken, since a comparison with NaN would let
  // it through.
  if (!std::isfinite(scale) || scale <= 0.0) scale = autoScale();
  return std::min(scale, screenScaleLimit());
}

double storedScale() {
  const StyleHost* host = StyleHost::current();
  const double value = host ? host->styleSetting(QStringLiteral("UIScale"), 0.0).toDouble() : 0.0;
  return std::isfinite(value) && value >= 0.0 ? value : 0.0;
}

void scaleApplicationFont(QApplication* application) {
  // The factor comes from the installed application style, so that style must have its scale
  // before this call.
  const double s = uiScale();
  int base = kDefaultFontPixels;
  const QVariant stored = application->property("FontSizeScaled");
  // The base is the stored pixel size or 12, not the size of the current font, so repeated calls
  // do not build on each other. At 1.25 the default gives 15 pixels.
  if (stored.isValid())
    base = stored.toInt();
  else
    application->setProperty("FontSizeScaled", kDefaultFontPixels);
  QFont font = QApplication::font();
  font.setPixelSize(int(s * base));
  QApplication::setFont(font);
}

void scaleWidget(QWidget* widget, bool recursive, double s) {
  if (!widget) return;
  if (!ignoresScale(widget)) {
    const QLayout::SizeConstraint c = widget->layout() ? widget->layout()->sizeConstraint()
                                                       : QLayout::SetDefaultConstraint;
    // With these constraints the layout sets the widget's minimum size itself, so a scaled value
    // would compete with it. The maximum is treated likewise below.
    if (c != QLayout::SetMinimumSize && c != QLayout::SetMinAndMaxSize) {
      const QVariant stored = widget->property("MinSizeScaled");
      if (stored.isValid()) {
        const QSize design = stored.toSize();
        widget->setMinimumSize(scaledValue(design.width(), s), scaledValue(design.height(), s));
      } else if (s != 1.0 && widget->minimumSize() != QSize(0, 0)) {
        const QSize design = widget->minimumSize();
        widget->setProperty("MinSizeScaled", design);
        widget->setMinimumSize(scaledValue(design.width(), s), scaledValue(design.height(), s));
      }
    }
    if (c != QLayout::SetMaximumSize && c != QLayout::SetMinAndMaxSize) {
      const QVariant stored = widget->property("MaxSizeScaled");
      if (stored.isValid()) {
        widget->setMaximumSize(scaledSize(stored.toSize(), s));
      } else if (s != 1.0 && widget->maximumSize() != QSize(kWidgetSizeMax, kWidgetSizeMax)) {
        widget->setProperty("MaxSizeScaled", widget->maximumSize());
        widget->setMaximumSize(scaledSize(widget->maximumSize(), s));
      }
    }
  }
  for (QObject* child : widget->children()) {
    if (child->isWidgetType()) {
      if (recursive) scaleWidget(static_cast<QWidget*>(child), true, s);
    } else if (auto* layout = qobject_cast<QLayout*>(child)) {
      // The widget's own layout is scaled even without recursion; the flag governs child widgets
      // alone.
      scaleLayout(layout, s);
    }
  }
}

void scaleWidget(QWidget* widget, bool recursive) {
  if (const TavroStyle* style = applicationTavroStyle()) scaleWidget(widget, recursive, style->scale());
}

void scaleLayout(QLayout* layout, double s) {
  if (!layout) return;
  if (!ignoresScale(layout)) {
    const QVariant stored = layout->property("MarginsScaled");
    if (stored.isValid()) {
      const QRect m = stored.toRect();
      layout->setContentsMargins(scaledValue(m.x(), s), scaledValue(m.y(), s), scaledValue(m.width(), s),
                                 scaledValue(m.height(), s));
    } else if (s != 1.0 && !layout->contentsMargins().isNull()) {
      const QMargins m = layout->contentsMargins();
      // The QRect is a mere container for four numbers: left, top, right and bottom travel as x,
      // y, width and height, and are read back the same way above.
      layout->setProperty("MarginsScaled", QRect(m.left(), m.top(), m.right(), m.bottom()));
      layout->setContentsMargins(scaledValue(m.left(), s), scaledValue(m.top(), s), scaledValue(m.right(), s),
                                 scaledValue(m.bottom(), s));
    }
    // Grids and forms have separate row and column spacings, so each direction is stored under its
    // own property.
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
      scaleSpacing(
          layout, "VSpacingScaled", s, false, [grid] { return grid->verticalSpacing(); },
          [grid](int v) { grid->setVerticalSpacing(v); });
      scaleSpacing(
          layout, "HSpacingScaled", s, false, [grid] { return grid->horizontalSpacing(); },
          [grid](int v) { grid->setHorizontalSpacing(v); });
      scaleGridMinimums(
          grid, "MinRowScaled", grid->rowCount(), s, [grid](int i) { return grid->rowMinimumHeight(i); },
          [grid](int i, int v) { grid->setRowMinimumHeight(i, v); });
      scaleGridMinimums(
          grid, "MinColumnScaled", grid->columnCount(), s, [grid](int i) { return grid->columnMinimumWidth(i); },
          [grid](int i, int v) { grid->setColumnMinimumWidth(i, v); });
    } else if (auto* form = qobject_cast<QFormLayout*>(layout)) {
      scaleSpacing(
          layout, "VSpacingScaled", s, false, [form] { return form->verticalSpacing(); },
          [form](int v) { form->setVerticalSpacing(v); });
      scaleSpacing(
          layout, "HSpacingScaled", s, false, [form] { return form->horizontalSpacing(); },
          [form](int v) { form->setHorizontalSpacing(v); });
    } else {
      scaleSpacing(
          layout, "SpacingScaled", s, true, [layout] { return layout->spacing(); },
          [layout](int v) { layout->setSpacing(v); });
    }
  }
  // Nested layouts are QObject children of their holder and are visited even when the holder is
  // marked with IgnoreScale.
  for (QObject* child : layout->children())
    if (auto* sub = qobject_cast<QLayout*>(child)) scaleLayout(sub, s);
  layout->invalidate();
}

void setIgnoreScale(QObject* object, bool ignore, bool recursive) {
  if (!object) return;
  // Writing an invalid QVariant removes the dynamic property, which is what ignoresScale tests
  // for.
  object->setProperty("IgnoreScale", ignore ? QVariant(true) : QVariant());
  if (!recursive) return;
  for (QObject* child : object->children())
    if (child->isWidgetType() || qobject_cast<QLayout*>(child)) setIgnoreScale(child, ignore, true);
}

void makeLine(QFrame* frame, bool ignoreScale) {
  frame->setFrameStyle(frame->frameShape() | QFrame::Plain);
  if (frame->frameShape() == QFrame::HLine)
    frame->setFixedHeight(1);
  else if (frame->frameShape() == QFrame::VLine)
    frame->setFixedWidth(1);
  // The mark keeps the line one pixel thick; without it, a scale of 2 would make it two.
  if (ignoreScale) frame->setProperty("IgnoreScale", true);
}

void relayout(QLayout* layout) {
  if (!layout) return;
  // Inner layouts are finished first and the cached hints of the other items dropped, so
  // activating the outer layout measures current sizes.
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (QLayout* sub = item->layout())
      relayout(sub);
    else
      item->invalidate();
  }
  layout->invalidate();
  layout->activate();
}

void relayoutWidgetTree(QWidget* widget) {
  if (!widget) return;
  // Child widgets go first because the parent's layout depends on their size hints.
  for (QObject* child : widget->children())
    if (child->isWidgetType()) relayoutWidgetTree(static_cast<QWidget*>(child));
  relayout(widget->layout());
}

void updateLayouts(QWidget* widget) {
  relayoutWidgetTree(widget);
}

void fillScaleCombo(QComboBox* combo) {
  fillScaleCombo(combo, screenScaleLimit());
}

void fillScaleCombo(QComboBox* combo, double limit) {
  if (!combo) return;
  combo->clear();
  combo->setIconSize(QSize(0, 0));
  const double current = storedScale();
  combo->addItem(QApplication::translate("QApplication", "Auto"), 0.0);
  combo->insertSeparator(1);
  // The steps match the rounding of screenScaleLimit, quarters up to 2 and halves above. A limit
  // of 1.5 offers 100%, 125% and 150%; one of 2.5 offers everything but 300%.
  if (limit >= 1.0) {
    const double first[] = {1.0, 1.25, 1.5, 1.75};
    const double second[] = {2.0, 2.5, 3.0};
    int appended = 0;
    for (double v : first) {
      if (v > limit) break;
      combo->addItem(QString::number(int(v * 100)) + QLatin1Char('%'), v);
      ++appended;
    }
    if (appended == 4 && 2.0 <= limit) {
      for (double v : second) {
        if (v > limit) break;
        combo->addItem(QString::number(int(v * 100)) + QLatin1Char('%'), v);
      }
    }
  }
  int selected = 0;
  for (int i = 0; i < combo->count(); ++i) {
    const QVariant data = combo->itemData(i);
    // The separator has no data and is passed over. Exact comparison works because the offered
    // factors are exact in binary, and a stored 0 matches Auto. A stored scale that is not
    // offered, such as 1.1, also selects Auto.
    if (data.isValid() && data.toDouble() == current) {
      selected = i;
      break;
    }
  }
  combo->setCurrentIndex(selected);
}

void setApplicationScale(double scale) {
  scale = resolveScale(scale);
  if (TavroStyle* style = applicationTavroStyle()) {
    QPixmapCache::clear();
    // The polished widgets are listed up front, so the same set is unpolished before the scale
    // changes and polished after it.
    QList<QWidget*> polished;
    for (QWidget* w : QApplication::allWidgets())
      if (w->windowType() != Qt::Desktop && w->testAttribute(Qt::WA_WState_Polished)) polished << w;
    for (QWidget* w : qAsConst(polished))
      if (w->style() == style) style->unpolish(w);
    // Unpolishing has to finish while the style still has its old scale; the new one is set
    // between the two passes.
    style->unpolish(qApp);
    style->setScale(scale);
    style->polish(qApp);
    for (QWidget* w : qAsConst(polished)) {
      if (w->style() == style)
        style->polish(w);
      else
        w->setStyleSheet(w->styleSheet());
    }
    for (QWidget* w : QApplication::allWidgets()) {
      // Widgets with a style of their own are not affected by the application style, so they get
      // no StyleChange event.
      if (w->windowType() == Qt::Desktop || w->testAttribute(Qt::WA_SetStyle)) continue;
      QEvent change(QEvent::StyleChange);
      QCoreApplication::sendEvent(w, &change);
      w->update();
    }
  }
  // This part runs for a foreign application style too, so sizes and layouts follow the scale even
  // when no style could take it.
  for (QWidget* top : QApplication::topLevelWidgets()) scaleWidget(top, true, scale);
  if (StyleHost* host = StyleHost::current()) host->setStyleScale(scale);
}

}  // namespace Tavro::Style
