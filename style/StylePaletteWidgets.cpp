// The application style's palettes as widgets get them: its extended
// colours and the fake-disabled look. Apart from the palette files' readers,
// which need no style or widget (the palette fuzzer compiles those alone).
#include "style/StylePalette.h"

#include "style/TavroStyle.h"

#include <QApplication>
#include <QWidget>

namespace Tavro::Style {

// A style derived from TavroStyle passes the cast too; with any other application style the
// caller's fallback comes back unchanged.
QColor extendedColor(int role, const QColor& fallback) {
  const auto* style = qobject_cast<const TavroStyle*>(QApplication::style());
  if (!style) return fallback;
  return lookupExtendedColor(style->extendedPalette(), role, fallback);
}

void setFakeDisabled(QWidget* widget, int state, bool recursive) {
  if (!widget || (state != 1 && state != -1)) return;
  // The state is the property's presence, whatever its value. Asking for the present state returns
  // early, even if the recursive flag differs from the earlier call.
  const int current = widget->property("FakeDisabled").isValid() ? 1 : -1;
  if (state == current) return;
  if (state == 1) {
    // The mark has to be set first, because applyFakePalette gives this palette just to marked
    // widgets.
    widget->setProperty("FakeDisabled", 1);
    QPalette palette = QApplication::style()->standardPalette();
    // Copying every role's active colour into the disabled group makes a disabled widget paint
    // like an enabled one.
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      const auto r = QPalette::ColorRole(role);
      palette.setBrush(QPalette::Disabled, r, QBrush(palette.color(QPalette::Active, r)));
    }
    applyFakePalette(widget, palette, recursive);
  } else {
    widget->setProperty("FakeDisabled", QVariant());
    restoreFakePalette(widget, recursive);
  }
}

void applyFakePalette(QWidget* widget, const QPalette& palette, bool recursive) {
  // A widget with its own palette ends the walk, children included. setPalette sets this
  // attribute, so a widget that already has a fake palette is skipped as well.
  if (widget->testAttribute(Qt::WA_SetPalette)) return;
  if (widget->property("FakeDisabled").isValid()) {
    widget->setPalette(palette);
    widget->setProperty("FakePalette", 1);
  } else if (widget->testAttribute(Qt::WA_ForceDisabled)) {
    // An unmarked but explicitly disabled widget gets the standard palette instead of inheriting
    // the altered one, and its children are not visited.
    widget->setPalette(QApplication::style()->standardPalette());
    widget->setProperty("FakePalette", 1);
    return;
  }
  if (!recursive) return;
  for (QObject* child : widget->children())
    if (child->isWidgetType()) applyFakePalette(static_cast<QWidget*>(child), palette, true);
}

void restoreFakePalette(QWidget* widget, bool recursive) {
  if (widget->property("FakePalette").isValid()) {
    // An empty palette clears WA_SetPalette, so the widget inherits again. The FakePalette test
    // above keeps palettes that were set elsewhere.
    widget->setPalette(QPalette());
    widget->setProperty("FakePalette", QVariant());
  }
  if (!recursive) return;
  for (QObject* child : widget->children())
    if (child->isWidgetType()) restoreFakePalette(static_cast<QWidget*>(child), true);
}

}  // namespace Tavro::Style
