/*
 * Moves presets between the presets member and a file, asking the user for the file and for the
 * rows to take. Import reads the file first and then shows the list; export shows the list first
 * and asks for the file last. Both narrow the member to the ticked presets, so after a true result
 * it holds what was taken. False means a cancelled prompt, which is silent, or a file error, which
 * has already been reported in a box.
 */
#include "presets/PresetsDialog.h"

#include "core/AppServices.h"
#include "core/Product.h"
#include "presets/PresetListReader.h"
#include "presets/PresetListWriter.h"
#include "presets/PresetsDialogUI.h"
#include "presets/PresetsPrompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QFile>
#include <QSaveFile>
#include <QWidget>

#include <exception>

namespace Tavro::XmlTools {

namespace {

const char kPathKey[] = "presetsFilePath";

// Without current AppServices nothing is stored, and the next file dialog starts in the fallback
// folder.
void storePath(const QString& path) {
  if (AppServices* services = AppServices::current())
    services->settings().setValue(QString::fromLatin1(kPathKey), path);
}

}  // namespace

PresetsDialog::PresetsDialog(QWidget* parent) : parentWindow(parent ? parent->window() : nullptr) {}

PresetsDialog::~PresetsDialog() = default;

// The stored value is the full path of the last chosen file, so a file dialog is given a file name
// here, but a folder when nothing is stored.
QString PresetsDialog::lastPresetsPath() {
  QString path;
  if (AppServices* services = AppServices::current())
    path = services->settings().value(QString::fromLatin1(kPathKey), QString()).toString();
  if (!path.isEmpty()) return path;
  // Where a user keeps files, not the program's own presets folder, which
  // lies in a hidden folder of the home that file dialogs do not show.
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QDir(documents).exists()) return documents;
  return QDir::homePath();
}

QString PresetsDialog::importFileName(const PresetsDialog& controller, QWidget* parent) {
  QString name = PresetsPrompts::openFileName(parent,
                                              QCoreApplication::translate("PresetsDialogUIClass", "Import presets"),
                                              lastPresetsPath(), controller.fileFilter());
  if (name.isEmpty()) return name;
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // Stored before the file is read, so even a file that fails to parse becomes the next starting
  // point. A cancelled dialog has already returned and leaves the setting alone.
  storePath(name);
  return name;
}

QString PresetsDialog::exportFileName(const PresetsDialog& controller, QWidget* parent) {
  QString name = PresetsPrompts::saveFileName(parent,
                                              QCoreApplication::translate("PresetsDialogUIClass", "Export presets"),
                                              lastPresetsPath(), controller.fileFilter());
  if (name.isEmpty()) return name;
  // "set.." becomes "set" before the extension is added. A name made of dots only ends up empty
  // and counts as cancelled.
  name = name.trimmed();
  while (name.endsWith(QLatin1Char('.'))) name.chop(1);
  if (name.isEmpty()) return name;
  const QString extension = controller.fileExtension();
  // Only the name is lowered for the test, so fileExtension() must be lower case and include its
  // dot; for ".xyz" the name "A.XYZ" then stays as typed.
  if (!name.toLower().endsWith(extension)) name += extension;
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  storePath(name);
  return name;
}

void PresetsDialog::message(const QString& text) const {
  PresetsPrompts::critical(parentWindow, QString::fromLatin1(productName), text);
}

bool PresetsDialog::loadPresetsFromFile(const QString& fileName) {
  if (fileName.isEmpty()) return false;
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    message(QCoreApplication::translate("PresetsDialogUIClass", "Cannot read file %1:\n%2.")
                .arg(fileName, file.errorString()));
    return false;
  }
  // Parsed into a local list, so a file that breaks off halfway leaves the presets member as it
  // was.
  QList<Preset> read;
  PresetListReader reader(library());
  const bool ok = reader.read(&file, read, mode, acceptUnknownMode, fallbackMode);
  if (!ok) {
    message(QCoreApplication::translate("PresetsDialogUIClass", "Parse error in file %1 at line %2, column %3:\n%4")
                .arg(fileName)
                .arg(reader.lineNumber())
                .arg(reader.columnNumber())
                .arg(reader.errorString()));
    return false;
  }
  presets = read;
  return true;
}

bool PresetsDialog::savePresetsToFile(const QString& fileName) {
  if (fileName.isEmpty()) return false;
  // Written beside the old file and renamed over it on success, so a failed
  // write never leaves a truncated file behind.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
    message(
        QCoreApplication::translate("PresetsDialogUIClass", "Error opening %1:\n%2").arg(fileName, file.errorString()));
    return false;
  }
  PresetListWriter writer(library());
  if (!writer.write(&file, presets, 0, mode) || !file.commit()) {
    file.cancelWriting();
    message(QCoreApplication::translate("PresetsDialogUIClass", "Error writing %1").arg(fileName));
    return false;
  }
  return true;
}

bool PresetsDialog::importPresets() {
  if (!loadPresetsFromFile(importFileName(*this, parentWindow))) return false;
  QList<bool> selection;
  PresetsDialogUI dialog(true, parentWindow, &presets, &selection, modeText);
  // The hook gets the dialog built but not yet shown, with its rows still missing, since they are
  // filled in after the show event.
  if (beforeImportHook) beforeImportHook(mode, dialog);
  if (PresetsPrompts::runDialog(dialog) != QDialog::Accepted) return false;
  deleteAllBeforeImport = dialog.deleteAllChecked();
  renameOnConflict = dialog.renameChecked();
  // The OK button fills selection, one entry per row in the order of presets. Ticks of true,
  // false, true over A, B, C keep A and C; a selection of another length is ignored and everything
  // read stays.
  if (selection.size() == presets.size()) {
    QList<Preset> ticked;
    for (int i = 0; i < presets.size(); ++i)
      if (selection[i]) ticked.append(presets[i]);
    presets = ticked;
  }
  return true;
}

bool PresetsDialog::exportPresets(const QList<Preset>& list) {
  presets = list;
  QList<bool> selection;
  PresetsDialogUI dialog(false, parentWindow, &presets, &selection, modeText);
  if (PresetsPrompts::runDialog(dialog) != QDialog::Accepted) return false;
  if (selection.size() == presets.size()) {
    QList<Preset> ticked;
    for (int i = 0; i < presets.size(); ++i)
      if (selection[i]) ticked.append(presets[i]);
    presets = ticked;
  } else {
    presets = list;
  }
  return savePresetsToFile(exportFileName(*this, parentWindow));
}

}  // namespace Tavro::XmlTools
