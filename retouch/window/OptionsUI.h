#pragma once
// The product window's options dialog: language, interface scale and
// theme, initial zoom, preview box size, hints place, the control panel
// lock and the GPU switch, kept in the application's settings. The window
// runs it modally and applies what changed after it closes.

#include "gui/FileOptionsDialog.h"
#include "retouch/window/ui_OptionsUI.h"

#include <QPair>
#include <QString>

#include <functional>

// What the dialog asks of the application it runs in.
struct OptionsHost {
  // The offered interface languages: native name and language code.
  QList<QPair<QString, QString>> languages;
  QString currentLanguage;
  // Switches the interface language (the application announces the change).
  std::function<void(const QString& code)> switchLanguage;
  // Whether the GPU layer is available now.
  std::function<bool()> gpuAvailable;
  // Runs the GPU start-up again (initialisation, kernel registration and
  // compilation); answers whether the compilation succeeded.
  std::function<bool()> restartGpu;
};

class OptionsUI : public Tavro::GUI::FileOptionsDialog, public Ui::OptionsUIClass {
  Q_OBJECT
public:
  // The base dialog's options word for this dialog.
  static constexpr int kDialogOptions = 29;
  static constexpr int kPreviewDefault = 600;

  // A host without hooks asks the process's GPU layer and switches no language.
  explicit OptionsUI(QWidget* parent = nullptr, OptionsHost host = OptionsHost());
  ~OptionsUI() override;

  // The dialog's buttons: OK stores the choices, Cancel leaves them, Reset
  // shows the defaults.
  void okClicked();
  void cancelClicked();
  void resetClicked();

private:
  bool gpuAvailable() const;

  OptionsHost m_host;
  QString m_openedStyle;
  double m_openedScale = 0.0;
};
