/*
 * Shows the state of a ProgressData object by polling it, so the working code never has to call
 * into the widget. Showing the widget starts a timer and hiding it stops the timer; each tick
 * copies the position and the busy state to the bar. The buttons are forwarded as the signals
 * Canceled and Commited. The progress object is borrowed and may be null.
 */
#include "document/EvalProgressBar.h"

#include "core/ProgressData.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTimerEvent>

namespace Tavro::Document {

namespace {
constexpr int kBarMaximum = 1000;
constexpr int kSpacing = 2;
constexpr int kMargin = 1;
constexpr int kWidth = 395;
constexpr int kHeight = 46;

}  // namespace

EvalProgressBar::EvalProgressBar(Tavro::DataStorage::ProgressData* progress, QWidget* parent)
    : QWidget(parent), m_progress(progress) {
  // Has to run first, since everything after it goes through m_form.
  buildForm();
  m_form->commit->hide();
  retranslateUi();
  hide();
  setCursor(Qt::ArrowCursor);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Window);
  m_form->bar->setValue(0);
  // The range is remembered because poll() overwrites it with 0 to 0 while busy.
  m_barMinimum = m_form->bar->minimum();
  m_barMaximum = m_form->bar->maximum();
  // The second argument is the length of the range, not its upper end.
  if (m_progress) m_progress->setDisplayRange(m_barMinimum, m_barMaximum - m_barMinimum);
  connect(m_form->cancel, &QPushButton::clicked, this, &EvalProgressBar::Canceled);
  connect(m_form->commit, &QPushButton::clicked, this, &EvalProgressBar::Commited);
}

EvalProgressBar::~EvalProgressBar() {
  // Frees only the struct of pointers; the widgets and the layout are children of this widget and
  // are destroyed by Qt.
  delete m_form;
}

void EvalProgressBar::buildForm() {
  if (objectName().isEmpty()) setObjectName(QStringLiteral("EvalProgressBar"));
  resize(kWidth, kHeight);
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Minimum);
  policy.setHeightForWidth(sizePolicy().hasHeightForWidth());
  setSizePolicy(policy);
  m_form = new Form;
  m_form->layout = new QHBoxLayout(this);
  m_form->layout->setObjectName(QStringLiteral("horizontalLayout"));
  m_form->layout->setSpacing(kSpacing);
  m_form->layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  m_form->bar = new QProgressBar(this);
  m_form->bar->setObjectName(QStringLiteral("progressBar"));
  m_form->bar->setMaximum(kBarMaximum);
  m_form->bar->setTextVisible(false);
  // Both button texts are provisional, as the constructor replaces them through retranslateUi().
  m_form->commit = new QPushButton(QStringLiteral("Commit"), this);
  m_form->commit->setObjectName(QStringLiteral("buttonCommit"));
  m_form->cancel = new QPushButton(QStringLiteral("Cancel"), this);
  m_form->cancel->setObjectName(QStringLiteral("buttonCancel"));
  m_form->layout->addWidget(m_form->bar);
  m_form->layout->addWidget(m_form->commit);
  m_form->layout->addWidget(m_form->cancel);
}

QProgressBar* EvalProgressBar::Bar() const {
  return m_form->bar;
}
QPushButton* EvalProgressBar::CommitButton() const {
  return m_form->commit;
}
QPushButton* EvalProgressBar::CancelButton() const {
  return m_form->cancel;
}

void EvalProgressBar::SetProgressData(Tavro::DataStorage::ProgressData* progress) {
  if (progress == m_progress) return;
  m_progress = progress;
  // The new object gets the bar's saved range, so its positions map to the same scale as before.
  if (m_progress) m_progress->setDisplayRange(m_barMinimum, m_barMaximum - m_barMinimum);
  m_form->bar->setValue(0);
}

void EvalProgressBar::SetMode(int mode) {
  if (mode == m_mode) return;
  m_mode = mode;
  m_form->cancel->setVisible(mode != kNoCancel);
  // The same button reads "Cancel" or "Stop" depending on the mode, so its text is refreshed with
  // each change.
  retranslateUi();
}

void EvalProgressBar::SetInnerVisible(bool visible) {
  m_form->commit->setVisible(visible);
}

void EvalProgressBar::retranslateUi() {
  switch (m_mode) {
  case kCancel:
    m_form->cancel->setText(QCoreApplication::translate("EvalProgressBar", "Cancel", "progress bar button"));
    break;
  case kStop:
    m_form->cancel->setText(QCoreApplication::translate("EvalProgressBar", "Stop", "progress bar button"));
    break;
  default: m_form->cancel->setText(QStringLiteral("???")); break;
  }
  m_form->commit->setText(QCoreApplication::translate("EvalProgressBar", "Stop", "progress bar button"));
}

void EvalProgressBar::buttonClick() {
  if (m_mode == kCancel)
    emit Canceled();
  else if (m_mode == kStop)
    emit Commited();
}

// Maps a position to a bar value, rounding halves away from zero. The int conversion truncates,
// hence the 0.5 with the sign of v: base 0, range 5 and position 0.5 give 2.5, then 3; range -5
// gives -3.
int EvalProgressBar::BarValue(int32_t base, int32_t range, double position) {
  const double v = double(range) * position;
  return base + int(v >= 0.0 ? v + 0.5 : v - 0.5);
}

// Needs a non-null m_progress, which timerEvent() checks.
void EvalProgressBar::poll() {
  const bool busy = m_progress->busy.load() != 0;
  if (busy != m_busyShown) {
    m_busyShown = busy;
    // A range of 0 to 0 makes QProgressBar show its indeterminate animation. The range is touched
    // only when the busy state changes, and it is restored before setValue(), which ignores values
    // outside it.
    if (busy)
      m_form->bar->setRange(0, 0);
    else
      m_form->bar->setRange(m_barMinimum, m_barMaximum);
  }
  m_form->bar->setValue(BarValue(m_progress->displayMinimum(), m_progress->displayRange(), m_progress->position()));
}

void EvalProgressBar::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A timer id of -1 means no timer is running, so a repeated show event does not start a second
  // one.
  if (m_timerId != -1 || !m_progress) return;
  // Filled in at once so that the bar does not show an old value until the first tick.
  m_form->bar->setValue(BarValue(m_progress->displayMinimum(), m_progress->displayRange(), m_progress->position()));
  m_timerId = startTimer(kPollMs, Qt::CoarseTimer);
}

void EvalProgressBar::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (m_timerId == -1) return;
  killTimer(m_timerId);
  m_timerId = -1;
}

void EvalProgressBar::timerEvent(QTimerEvent* event) {
  if (event->timerId() != m_timerId || !m_progress) return;
  poll();
}

}  // namespace Tavro::Document
