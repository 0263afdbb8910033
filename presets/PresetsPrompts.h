#pragma once
// Every question, message box and file dialog of the presets interface goes
// through here, so that a test (or another front end) answers without a
// modal loop. Without an installed answer the toolkit's own boxes and its
// non-native file dialogs are shown. Message texts are plain text: they
// carry file names and parser messages.

#include <QMessageBox>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace Tavro::XmlTools {

class PresetsPrompts {
public:
  enum class Kind { Question, Warning, Critical, Information };
  using MessageFn =
      std::function<QMessageBox::StandardButton(Kind, QWidget* parent, const QString& title, const QString& text)>;
  // save is false for the open dialog; the answer is the chosen path or empty.
  using FileFn = std::function<QString(bool save, QWidget* parent, const QString& title, const QString& directory,
                                       const QString& filter)>;

  // Yes or No (a dismissed box counts as No).
  static QMessageBox::StandardButton question(QWidget* parent, const QString& title, const QString& text);
  static void warning(QWidget* parent, const QString& title, const QString& text);
  static void critical(QWidget* parent, const QString& title, const QString& text);
  // A note that asks nothing: shown beside the window without holding it
  // (no modal loop), and closed with it.
  static void inform(QWidget* parent, const QString& title, const QString& text);
  static QString openFileName(QWidget* parent, const QString& title, const QString& directory, const QString& filter);
  static QString saveFileName(QWidget* parent, const QString& title, const QString& directory, const QString& filter);

  // Runs a modal dialog of the presets interface; the answer is its result
  // code (QDialog::Accepted or Rejected).
  using DialogFn = std::function<int(QDialog&)>;
  static int runDialog(QDialog& dialog);

  // An empty function restores the interactive default.
  static void setMessageHook(MessageFn hook);
  static void setFileHook(FileFn hook);
  static void setDialogHook(DialogFn hook);
};

}  // namespace Tavro::XmlTools
