#pragma once
// The registry of the style names, the rule that picks the style of the
// interactive window, the style list of the options dialog, and installing
// a style with its interface scale.

#include <QString>
#include <QStringList>

class QComboBox;
class QStyle;

namespace Tavro::Style {

// A new style of the name (case-sensitive); any other name gives the
// classic style. The caller owns it.
QStyle* createStyle(const QString& name);
// The names the options dialog offers, in order.
QStringList styleNames();
QString defaultStyleName();
// The setting "Preferences/ShowOldStyle" (false when absent).
bool showOldStyle();
bool restrictToModernStyles();
void fillStyleCombo(QComboBox* combo);

// The style name the interactive window opens in: the stored "Style", or
// "ModernGray" when that is not a modern name and the old styles are hidden.
// Empty when the window keeps the current style.
QString startupStyleName();
// Applies the start-up rule: a name that differs from the application
// style's is created and applied with the stored scale. True when the style
// changed.
bool applyStartupStyle();

// Makes the style the application's (QApplication takes it) with the scale:
// 0 is automatic, and the screen's limit caps it.
void setApplicationStyle(QStyle* style, double scale);
// The same with the stored "UIScale".
void setApplicationStyle(QStyle* style);
// The names the docking and window code use for the two forms above.
void installStyle(QStyle* style);
void installStyleScaled(QStyle* style, double scale);

}  // namespace Tavro::Style
