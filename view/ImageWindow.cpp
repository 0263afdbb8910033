#include "view/ImageWindow.h"

#include "view/AbstractFilter.h"
#include "view/Navigator.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace Tavro::DataView {

ImageWindow::ImageWindow(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this)) {
  m_layout->setContentsMargins(0, 0, 0, 0);
  m_layout->addStretch(1);
}

ImageWindow::~ImageWindow() = default;

void ImageWindow::SetProgressWidget(QWidget* widget, int delayMs) {
  if (m_progress && m_progress != widget) {
    m_layout->removeWidget(m_progress);
    m_progress->hide();
  }
  m_progress = widget;
  if (!widget) return;
  m_layout->addWidget(widget);
  QPointer<QWidget> guard(widget);
  QTimer::singleShot(delayMs, this, [guard, this] {
    if (guard && guard == m_progress) guard->show();
  });
}

void ImageWindow::SetFilter(AbstractFilter* filter) {
  if (m_filter) {
    if (m_filter->KnownNavigator()) m_filter->NavigatorWithdrawn();
    m_filter->Detach();
  }
  m_filter = filter;
  if (!filter) return;
  filter->Attach(this);
  if (m_navigator && m_navigator->shown) filter->NavigatorKnown(m_navigator);
}

}  // namespace Tavro::DataView
