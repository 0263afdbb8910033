#pragma once
// The question asked when the product window is about to close with changes
// that were not sent back: apply them, do not apply them, or stay open.

#include <QString>

class QWidget;

namespace Tavro::GUI {

// QMessageBox::Save, Discard or Cancel; any other end of the dialog (Escape,
// its close button) counts as Cancel.
int quitDialog(QWidget* parent, const QString& documentName);

}  // namespace Tavro::GUI
