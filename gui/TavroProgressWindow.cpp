/*
 * Builds a fixed-height modal progress dialog and passes text, range and value on to its widgets.
 * The bar's range and the recorded range (m_minimum, m_maximum) are kept apart: start() changes
 * only the bar, and stop() brings the recorded range back. Values arrive either by setValue() or
 * by updateProgress(), which reads the caller's counter; m_lastValue is shared by both, so an
 * unchanged counter costs no repaint.
 */
#include "gui/TavroProgressWindow.h"

#include "core/AppServices.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kWidth = 350;
constexpr int kHeight = 56;
constexpr int kIconSize = 32;

double interfaceScale() {
  // Without a current AppServices the scale falls back to 1.0, so the window also works before or
  // without the application's services.
  if (const Tavro::AppServices* app = Tavro::AppServices::current()) return app->styleScale();
  return 1.0;
}

QIcon applicationIcon() {
  if (const Tavro::AppServices* app = Tavro::AppServices::current())
    if (!app->applicationIcon().isNull()) return app->applicationIcon();
  return QApplication::windowIcon();
}

}  // namespace

void TavroProgressWindowClass::setupUi(QDialog* window) {
  // A name the caller has already given is kept.
  if (window->objectName().isEmpty()) window->setObjectName(QStringLiteral("TavroProgressWindowClass"));
  window->resize(kWidth, kHeight);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  policy.setHeightForWidth(window->sizePolicy().hasHeightForWidth());
  window->setSizePolicy(policy);
  // Equal minimum and maximum heights fix the height, so only the width can grow.
  window->setMinimumSize(QSize(kWidth, kHeight));
  window->setMaximumSize(QSize(16777215, kHeight));
  window->setModal(true);

  hboxLayout = new QHBoxLayout(window);
  hboxLayout->setSpacing(12);
  hboxLayout->setContentsMargins(7, 7, 7, 7);
  hboxLayout->setObjectName(QStringLiteral("hboxLayout"));

  appIcon = new QLabel(window);
  appIcon->setObjectName(QStringLiteral("appIcon"));
  appIcon->setMinimumSize(QSize(kIconSize, kIconSize));
  appIcon->setMaximumSize(QSize(kIconSize, kIconSize));
  hboxLayout->addWidget(appIcon);

  // Created without a parent, since addLayout() below hands it to hboxLayout.
  vboxLayout = new QVBoxLayout();
  vboxLayout->setSpacing(0);
  vboxLayout->setContentsMargins(0, 0, 0, 0);
  vboxLayout->setObjectName(QStringLiteral("vboxLayout"));

  statusText = new QLabel(window);
  statusText->setObjectName(QStringLiteral("statusText"));
  statusText->setAlignment(Qt::AlignCenter);
  vboxLayout->addWidget(statusText);

  spacerItem = new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
  vboxLayout->addItem(spacerItem);

  progressBar = new QProgressBar(window);
  progressBar->setObjectName(QStringLiteral("progressBar"));
  progressBar->setOrientation(Qt::Horizontal);
  progressBar->setTextVisible(false);
  vboxLayout->addWidget(progressBar);

  hboxLayout->addLayout(vboxLayout);
  // This looks children up by object name, so it has to follow the naming above.
  QMetaObject::connectSlotsByName(window);
}

TavroProgressWindow::TavroProgressWindow(const QString& text, const QString& title, int minimum, int maximum,
                                         QWidget* parent)
    : QDialog(parent, Qt::Tool), m_form(new TavroProgressWindowClass) {
  m_form->setupUi(this);
  setWindowTitle(title);
  m_form->statusText->setText(text);
  m_form->appIcon->setText(QString());
  // At a scale of 1.5 the icon is requested at 48 pixels.
  const int iconWidth = static_cast<int>(std::lround(kIconSize * interfaceScale()));
  const QIcon icon = applicationIcon();
  if (!icon.isNull()) m_form->appIcon->setPixmap(icon.pixmap(iconWidth));
  // The constructor's range goes to the bar only: stop() restores the
  // recorded range, which starts empty.
  m_form->progressBar->setRange(minimum, maximum);
  m_form->progressBar->setValue(0);
  adjustSize();
}

TavroProgressWindow::~TavroProgressWindow() {
  // Only the struct of pointers is freed here; the widgets are children of the dialog and go with
  // it.
  delete m_form;
}

void TavroProgressWindow::start() {
  // QProgressBar shows a busy indicator when minimum and maximum are both 0. The recorded range
  // stays untouched for stop().
  m_form->progressBar->setRange(0, 0);
}

void TavroProgressWindow::stop() {
  // Until a setter has recorded a range this is again 0 to 0, and the bar stays busy.
  m_form->progressBar->setRange(m_minimum, m_maximum);
}

void TavroProgressWindow::setMinimum(int n) {
  m_minimum = n;
  // The recorded range never turns over: with 0 to 10 recorded, setMinimum(20) gives 20 to 20.
  // setMaximum() pulls the minimum down in the same way.
  if (m_maximum < n) m_maximum = n;
  m_form->progressBar->setMinimum(n);
}

void TavroProgressWindow::setMaximum(int n) {
  m_maximum = n;
  if (m_minimum > n) m_minimum = n;
  m_form->progressBar->setMaximum(n);
}

void TavroProgressWindow::setValue(int n) {
  m_form->progressBar->setValue(n);
  // Recorded so that updateProgress() skips a counter that holds the same number.
  m_lastValue = n;
}

void TavroProgressWindow::setText(const QString& text) {
  m_form->statusText->setText(text);
  // Lets the new text be painted while the caller keeps the GUI thread busy. Clicks and keys stay
  // queued, but timers and other slots can run inside this call, so callers must be ready for
  // that.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TavroProgressWindow::SetStatus(const QString& text) {
  setText(text);
}

void TavroProgressWindow::setRange(int s, int e) {
  m_minimum = s;
  m_maximum = e;
  m_form->progressBar->setRange(s, e);
}

void TavroProgressWindow::updateProgress() {
  // With no counter attached the call does nothing; an attached one must outlive its use here.
  if (!progressSource) return;
  const int32_t value = *progressSource;
  // m_lastValue starts at -1, so a first count of 0 still reaches the bar.
  if (value == m_lastValue) return;
  m_form->progressBar->setValue(value);
  m_lastValue = value;
}
