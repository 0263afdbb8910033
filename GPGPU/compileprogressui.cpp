/*
 * Shows the progress of a job that runs elsewhere and lets the user cancel it. The first show
 * event resets the progress object and emits processStarted; updateProgress then redraws the bar,
 * and processFinished closes the dialog with accept or reject. Cancelling only marks the shared
 * progress object, so the dialog stays open until the job reports its end.
 */
#include "GPGPU/compileprogressui.h"

#include "core/ProgressData.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace Tavro::GPGPU {

namespace {
constexpr int kWidth = 450, kHeight = 71;
constexpr int kInnerX = 10, kInnerY = 10, kInnerWidth = 431, kInnerHeight = 51;
constexpr int kRowSpacing = 2, kItemSpacing = 6;
constexpr int kDesignerBarValue = 2400;
const char kContext[] = "compileprogressuiClass";
}  // namespace

compileprogressui::compileprogressui(QWidget* parent) : QDialog(parent, Qt::Dialog) {
  if (objectName().isEmpty()) setObjectName(QStringLiteral("compileprogressuiClass"));
  resize(kWidth, kHeight);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* inner = new QWidget(this);
  inner->setObjectName(QStringLiteral("verticalLayoutWidget"));
  inner->setGeometry(kInnerX, kInnerY, kInnerWidth, kInnerHeight);
  auto* column = new QVBoxLayout(inner);
  column->setObjectName(QStringLiteral("verticalLayout"));
  column->setSpacing(kRowSpacing);
  column->setContentsMargins(0, 0, 0, 0);
  auto* top = new QHBoxLayout();
  top->setObjectName(QStringLiteral("horizontalLayout"));
  top->setSpacing(kItemSpacing);
  {
    // The style's left and right margins are kept; only top and bottom become zero.
    int l, t, r, b;
    top->getContentsMargins(&l, &t, &r, &b);
    top->setContentsMargins(l, 0, r, b);
  }
  m_label = new QLabel(inner);
  m_label->setObjectName(QStringLiteral("label"));
  m_label->setLayoutDirection(Qt::LeftToRight);
  top->addWidget(m_label);
  column->addLayout(top);
  auto* bottom = new QHBoxLayout();
  bottom->setObjectName(QStringLiteral("horizontalLayout_2"));
  bottom->setSpacing(kItemSpacing);
  m_bar = new QProgressBar(inner);
  m_bar->setObjectName(QStringLiteral("progressBar"));
  m_bar->setMaximum(kBarMaximum);
  m_bar->setValue(kDesignerBarValue);
  m_bar->setTextVisible(false);
  bottom->addWidget(m_bar);
  m_cancel = new QPushButton(inner);
  m_cancel->setObjectName(QStringLiteral("btnCancel"));
  bottom->addWidget(m_cancel);
  column->addLayout(bottom);
  retranslateUi();

  // From here the bar starts empty, whatever value the layout code above gave it.
  m_bar->setRange(0, kBarMaximum);
  m_bar->setValue(0);
  connect(m_cancel, &QPushButton::clicked, this, &compileprogressui::setCancel);
}

compileprogressui::~compileprogressui() {
  // The button still exists here, because child widgets are deleted later by the base class
  // destructor.
  disconnect(m_cancel, &QPushButton::clicked, this, &compileprogressui::setCancel);
  m_progress = nullptr;
}

void compileprogressui::retranslateUi() {
  setWindowTitle(QCoreApplication::translate("compileprogressuiClass", "Compilation Progress"));
  m_label->setText(QCoreApplication::translate("compileprogressuiClass", "Preparing for GPU acceleration..."));
  m_cancel->setText(QCoreApplication::translate("compileprogressuiClass", "Cancel"));
}

void compileprogressui::setProgress(DataStorage::ProgressData* progress) {
  m_progress = progress;
  if (!m_progress) {
    m_bar->setValue(0);
    return;
  }
  // Giving the progress object the bar's own range lets displayValue go to the bar without
  // scaling.
  m_progress->setDisplayRange(0, kBarMaximum);
  showBar();
}

void compileprogressui::showBar() {
  m_bar->setValue(m_progress->displayValue());
}

void compileprogressui::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog can be shown more than once, but the job must start once. The flag is set even
  // without a progress object, so setProgress has to come before the first show.
  if (m_started) return;
  m_started = true;
  if (!m_progress) return;
  // Reset comes before the signal, so progress made by a directly connected slot is not wiped.
  m_progress->reset();
  showBar();
  emit processStarted();
}

void compileprogressui::updateProgress() {
  // After a cancel the bar stands still, even if the job goes on reporting.
  if (m_progress && !m_progress->isCancelled()) showBar();
}

void compileprogressui::processFinished() {
  // A missing progress object counts as a cancelled run.
  if (!m_progress || m_progress->isCancelled())
    reject();
  else
    accept();
}

bool compileprogressui::confirmCancel() {
  // No is the default button, so a stray Enter keeps the job running.
  return QMessageBox::question(
             this, QCoreApplication::translate("compileprogressuiClass", "Warning"),
             QCoreApplication::translate("compileprogressuiClass", "Process will be canceled, you are assured ?"),
             QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void compileprogressui::setCancel() {
  if (!m_progress) {
    reject();
    return;
  }
  if (m_progress->isCancelled()) return;
  if (!confirmCancel()) return;
  // Disabling the button prevents a second request; processFinished later sees the cancelled state
  // and rejects.
  m_cancel->setEnabled(false);
  m_progress->cancel();
  m_label->setText(QCoreApplication::translate("compileprogressuiClass", "Process is canceled, wait for end..."));
}

}  // namespace Tavro::GPGPU
