#pragma once
// The interface scale: one factor for the application font, widget sizes,
// layout margins and spacings, and the pictures of the styles. The first
// scaling by a factor other than 1 stores each design value in a dynamic
// property; every later scaling starts again from it, so scalings never
// compound.

#include <QSize>

class QApplication;
class QComboBox;
class QFrame;
class QLayout;
class QObject;
class QWidget;

namespace Tavro::Style {

// The application style's scale; 1.0 when it is not one of the family's.
double uiScale();
// The automatic scale: the smaller of the screen limit and 1.0.
double autoScale();
// The largest scale the primary screen allows, from its virtual size.
double screenScaleLimit();
// The same for a screen of the given size: min(h / 500, w / 900) in 1 to 3,
// rounded to halves above 2 and to quarters below.
double screenScaleLimit(const QSize& screenSize);
// A requested scale as it is applied: 0 (and a stored value that is not a
// finite non-negative number) is automatic; then at most the screen limit.
double resolveScale(double requested);
// The "UIScale" setting; a value that is NaN, infinite or negative reads as
// automatic (0).
double storedScale();

void scaleApplicationFont(QApplication* application);
void scaleWidget(QWidget* widget, bool recursive, double scale);
// With the application style's scale; nothing for other styles.
void scaleWidget(QWidget* widget, bool recursive);
void scaleLayout(QLayout* layout, double scale);
void setIgnoreScale(QObject* object, bool ignore, bool recursive);
void makeLine(QFrame* frame, bool ignoreScale);
void relayoutWidgetTree(QWidget* widget);
void relayout(QLayout* layout);
// Children's layouts first, nested layouts before their holder, then the
// widget's own.
void updateLayouts(QWidget* widget);
void fillScaleCombo(QComboBox* combo);
// The same for a given screen limit.
void fillScaleCombo(QComboBox* combo, double limit);
// Gives the application style a new scale in place.
void setApplicationScale(double scale);

}  // namespace Tavro::Style
