#pragma once
// The product's file dialogs: the toolkit's own (non-native) open and save
// dialogs, laid out whole once the style has polished them. The list's
// column headers get the width their text takes in the dialog's font and
// language, and the dialog the width its columns take, within its screen:
// the toolkit sizes the columns from sample strings in the font it had
// before the style scaled it, which cut the longer headers short.

#include <QString>

class QFileDialog;
class QWidget;

namespace Tavro::GUI {

// The chosen path, or an empty string when the dialog was cancelled.
QString askOpenFileName(QWidget* parent, const QString& title, const QString& directory, const QString& filter);
QString askSaveFileName(QWidget* parent, const QString& title, const QString& directory, const QString& filter);

// Widens every visible column of the dialog's detail list to its header's
// text and the dialog to its columns. The open and save dialogs call it when
// they are shown; a test calls it on a dialog of its own.
void fitFileDialog(QFileDialog& dialog);

}  // namespace Tavro::GUI
