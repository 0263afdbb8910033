#pragma once
// The small modal window of the batch run: application icon, one status line
// and a bar without text. It has no buttons; closing it (close button or
// Escape) rejects the dialog, and its owner learns that through finished(int).
// The window never looks at the calculation: the owner pushes values in.

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QSpacerItem;
class QVBoxLayout;

// The generated form of the window; the object names are the ones style
// sheets and tests look the parts up by.
class TavroProgressWindowClass {
public:
  QHBoxLayout* hboxLayout = nullptr;
  QLabel* appIcon = nullptr;
  QVBoxLayout* vboxLayout = nullptr;
  QLabel* statusText = nullptr;
  QSpacerItem* spacerItem = nullptr;
  QProgressBar* progressBar = nullptr;

  void setupUi(QDialog* window);
};

class TavroProgressWindow : public QDialog {
  Q_OBJECT
public:
  TavroProgressWindow(const QString& text, const QString& title, int minimum, int maximum, QWidget* parent = nullptr);
  ~TavroProgressWindow() override;

  // A caller-owned counter that updateProgress() reads; never written here.
  const int32_t* progressSource = nullptr;

  int recordedMinimum() const { return m_minimum; }
  int recordedMaximum() const { return m_maximum; }
  int lastShownValue() const { return m_lastValue; }
  const TavroProgressWindowClass& form() const { return *m_form; }

public slots:
  void start();
  void stop();
  void setMinimum(int n);
  void setMaximum(int n);
  void setValue(int n);
  void setText(const QString& text);
  void SetStatus(const QString& text);
  void setRange(int s, int e);
  void updateProgress();

private:
  TavroProgressWindowClass* m_form;
  int32_t m_minimum = 0;
  int32_t m_maximum = 0;
  int32_t m_lastValue = -1;
};
