#pragma once
// The slim progress strip shown while a calculation runs: a bar and two
// buttons. It polls a progress object while visible and reports the user's
// decision (abandon, or stop and keep what is computed); it never touches
// the calculation itself.

#include <QWidget>

#include <cstdint>

class QHBoxLayout;
class QProgressBar;
class QPushButton;

namespace Tavro::DataStorage {
class ProgressData;
}

namespace Tavro::Document {

class EvalProgressBar : public QWidget {
  Q_OBJECT
public:
  // 0 hides the cancel button, 1 cancels, 2 stops.
  enum Mode { kNoCancel = 0, kCancel = 1, kStop = 2 };
  static constexpr int kPollMs = 50;

  explicit EvalProgressBar(Tavro::DataStorage::ProgressData* progress, QWidget* parent = nullptr);
  ~EvalProgressBar() override;

  void SetProgressData(Tavro::DataStorage::ProgressData* progress);
  Tavro::DataStorage::ProgressData* Progress() const { return m_progress; }
  void SetMode(int mode);
  int Mode() const { return m_mode; }
  // Shows or hides the commit button.
  void SetInnerVisible(bool visible);

  QProgressBar* Bar() const;
  QPushButton* CommitButton() const;
  QPushButton* CancelButton() const;

  // The bar value for a position: base + range × position, rounded half
  // away from zero.
  static int BarValue(int32_t base, int32_t range, double position);

signals:
  void Canceled();
  void Commited();

public slots:
  void retranslateUi();
  void buttonClick();

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

private:
  struct Form {
    QHBoxLayout* layout;
    QProgressBar* bar;
    QPushButton* commit;
    QPushButton* cancel;
  };

  void buildForm();
  void poll();

  int m_timerId = -1;
  Tavro::DataStorage::ProgressData* m_progress;
  bool m_busyShown = false;
  int m_barMinimum = 0;
  int m_barMaximum = 0;
  Form* m_form = nullptr;
  int m_mode = kCancel;
};

}  // namespace Tavro::Document
