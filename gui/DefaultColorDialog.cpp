/*
 * Passes a chosen colour to a parent known only as a QWidget, by looking its slot up by name at
 * run time. The hook keeps the dialog on the stack and blocks in exec until done has run.
 */
#include "gui/DefaultColorDialog.h"

namespace Tavro::GUI {

DefaultColorDialog::DefaultColorDialog(const QColor& initial, QWidget* parent, const QString& title)
    : QColorDialog(initial, parent) {
  DataStorage::registerColorExchangeMetaType();
  setWindowTitle(title);
  // Both colour controls carry this slot; a parent without it simply gets
  // no answer.
  if (parent && parent->metaObject()->indexOfSlot("onColorSelected(Tavro::DataStorage::ColorExchange)") >= 0)
    connect(this, SIGNAL(colorSelected(Tavro::DataStorage::ColorExchange)), parent,
            SLOT(onColorSelected(Tavro::DataStorage::ColorExchange)));
}

DefaultColorDialog::~DefaultColorDialog() = default;

void DefaultColorDialog::done(int result) {
  if (result == QDialog::Accepted) {
    QColor chosen = currentColor();
    if (!chosen.isValid()) chosen = QColor(Qt::transparent);
    // Emitted before the base class closes the dialog, so a directly connected slot runs while
    // exec is still waiting.
    emit colorSelected(DataStorage::ColorExchange(chosen));
  }
  QColorDialog::done(result);
}

void defaultColorDialogHook(const DataStorage::ColorExchange& color, QWidget* widget, const QString& title) {
  DefaultColorDialog dialog(color.toQColor(), widget, title);
  dialog.exec();
}

}  // namespace Tavro::GUI
