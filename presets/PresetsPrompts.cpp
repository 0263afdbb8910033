/*
 * Sends each prompt to an installed hook if there is one, else to a real dialog. The three hooks
 * are process-wide, so setting one changes the answers of later calls until another function, or
 * an empty one, replaces it. warning and critical share showBox and the two file prompts share
 * showFileDialog, while the others test their hook themselves.
 */
#include "presets/PresetsPrompts.h"

#include "gui/FileDialog.h"
#include "gui/WarningDlg.h"

#include <QDialog>
#include <QDialogButtonBox>

#include <utility>

namespace Tavro::XmlTools {

namespace {

// Built on first use, so a hook can be set even while other static objects are still being
// constructed.
PresetsPrompts::MessageFn& messageHook() {
  static PresetsPrompts::MessageFn hook;
  return hook;
}

PresetsPrompts::DialogFn& dialogHook() {
  static PresetsPrompts::DialogFn hook;
  return hook;
}

PresetsPrompts::FileFn& fileHook() {
  static PresetsPrompts::FileFn hook;
  return hook;
}

QMessageBox::StandardButton showBox(PresetsPrompts::Kind kind, QWidget* parent, const QString& title,
                                    const QString& text) {
  if (messageHook()) return messageHook()(kind, parent, title, text);
  const QMessageBox::Icon icon = kind == PresetsPrompts::Kind::Question  ? QMessageBox::Question
                                 : kind == PresetsPrompts::Kind::Warning ? QMessageBox::Warning
                                                                         : QMessageBox::Critical;
  const QMessageBox::StandardButtons buttons =
      kind == PresetsPrompts::Kind::Question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok;
  // The box lives on the stack, and exec() holds the caller until it is answered.
  QMessageBox box(icon, title, text, buttons, parent);
  // File names and parser messages must never be read as markup.
  box.setTextFormat(Qt::PlainText);
  const int answer = box.exec();
  return QMessageBox::StandardButton(answer);
}

QString showFileDialog(bool save, QWidget* parent, const QString& title, const QString& directory,
                       const QString& filter) {
  if (fileHook()) return fileHook()(save, parent, title, directory, filter);
  return save ? Tavro::GUI::askSaveFileName(parent, title, directory, filter)
              : Tavro::GUI::askOpenFileName(parent, title, directory, filter);
}

}  // namespace

QMessageBox::StandardButton PresetsPrompts::question(QWidget* parent, const QString& title, const QString& text) {
  if (messageHook()) {
    const QMessageBox::StandardButton answer = messageHook()(Kind::Question, parent, title, text);
    // Only an explicit Yes counts; a hook that returns Ok, Cancel or NoButton is read as No.
    return answer == QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::No;
  }
  // The product's own message box, without a parent, like every question
  // of the presets.
  return WarningDlg::question(nullptr, text, title) == QDialogButtonBox::Yes ? QMessageBox::Yes : QMessageBox::No;
}

void PresetsPrompts::warning(QWidget* parent, const QString& title, const QString& text) {
  showBox(Kind::Warning, parent, title, text);
}

void PresetsPrompts::critical(QWidget* parent, const QString& title, const QString& text) {
  showBox(Kind::Critical, parent, title, text);
}

void PresetsPrompts::inform(QWidget* parent, const QString& title, const QString& text) {
  if (messageHook()) {
    messageHook()(Kind::Information, parent, title, text);
    return;
  }
  // On the heap, since the function returns while the box is still open; WA_DeleteOnClose then
  // frees it.
  auto* box =
      new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok, parent ? parent->window() : nullptr);
  box->setTextFormat(Qt::PlainText);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(false);
  box->show();
}

QString PresetsPrompts::openFileName(QWidget* parent, const QString& title, const QString& directory,
                                     const QString& filter) {
  return showFileDialog(false, parent, title, directory, filter);
}

QString PresetsPrompts::saveFileName(QWidget* parent, const QString& title, const QString& directory,
                                     const QString& filter) {
  return showFileDialog(true, parent, title, directory, filter);
}

// A hook gets the dialog unshown, so work tied to its show event, such as filling the preset rows,
// does not happen unless the hook shows the dialog or starts that work itself.
int PresetsPrompts::runDialog(QDialog& dialog) {
  if (dialogHook()) return dialogHook()(dialog);
  return dialog.exec();
}

void PresetsPrompts::setDialogHook(DialogFn hook) {
  dialogHook() = std::move(hook);
}

void PresetsPrompts::setMessageHook(MessageFn hook) {
  messageHook() = std::move(hook);
}

void PresetsPrompts::setFileHook(FileFn hook) {
  fileHook() = std::move(hook);
}

}  // namespace Tavro::XmlTools
