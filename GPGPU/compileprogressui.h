#pragma once
// The modal dialog that runs the compile thread: a bar over the queued
// builds and a Cancel button that asks before it stops them.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QShowEvent;

namespace Tavro::DataStorage {
class ProgressData;
}

namespace Tavro::GPGPU {

class compileprogressui : public QDialog {
  Q_OBJECT

public:
  static constexpr int kBarMaximum = 10000;

  explicit compileprogressui(QWidget* parent = nullptr);
  ~compileprogressui() override;

  void setProgress(DataStorage::ProgressData* progress);
  QProgressBar* bar() const { return m_bar; }
  QPushButton* cancelButton() const { return m_cancel; }
  QLabel* label() const { return m_label; }

signals:
  void processStarted();

public slots:
  void processFinished();
  void updateProgress();
  void setCancel();

protected:
  void showEvent(QShowEvent* event) override;
  // The confirmation before cancelling; a test answers it without a box.
  virtual bool confirmCancel();

private:
  void showBar();
  void retranslateUi();

  QLabel* m_label = nullptr;
  QProgressBar* m_bar = nullptr;
  QPushButton* m_cancel = nullptr;
  bool m_started = false;
  DataStorage::ProgressData* m_progress = nullptr;
};

}  // namespace Tavro::GPGPU
