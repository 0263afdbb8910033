/*
 * Ties the presets dialog to the .brisel file type and to mode 1, the same value as
 * BriselOptionLibrary::kModeBrisel.
 */
#include "presets/BriselPresetsDialog.h"

#include <QCoreApplication>

namespace Tavro::XmlTools {

BriselPresetsDialog::BriselPresetsDialog(QWidget* parent) : PresetsDialog(parent) {
  mode = 1;
}

QString BriselPresetsDialog::fileFilter() const {
  return QCoreApplication::translate("Brisel", "Brisel preset") + QStringLiteral(" (*.brisel)");
}

QString BriselPresetsDialog::fileExtension() const {
  return QStringLiteral(".brisel");
}

}  // namespace Tavro::XmlTools
