/*
 * Folds and unfolds one content widget under a header by changing the box's fixed height. Header
 * clicks and the expander button go through OnExpandToggled to doExpand, which sets the height at
 * once or gives start and end to the animation. The body has no layout: its resize events place
 * the content, and a resize of the content in turn sets the box's height. m_busy breaks that
 * circle, and it keeps childEvent from adopting the box's own parts as content.
 */
#include "gui/RollupBox.h"

#include "gui/RollupHeaderWidget.h"
#include "gui/cAnimationHelper.h"
#include "style/StyleIcons.h"
#include "style/StyleScaling.h"

#include <QCheckBox>
#include <QChildEvent>
#include <QEasingCurve>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace Tavro::GUI {

namespace {
constexpr int kBoldWeight = 75;
constexpr int kHeaderMargin = 10;
constexpr int kHeaderSpacing = 10;
constexpr int kBodyMarginH = 5;
constexpr int kBodyMarginV = 3;
}  // namespace

RollupBox::RollupBox(QWidget* parent) : QWidget(parent) {
  // Must be set before the first child widget is made, or childEvent would take the header for
  // content.
  m_busy = true;
  m_animation = new cAnimationHelper(this);
  m_animation->setEasingCurve(QEasingCurve::InQuint);
  m_header = new RollupHeaderWidget(this);
  m_header->setObjectName(QStringLiteral("__RollupHeader__"));
  m_header->setFixedHeight(kHeaderHeight);
  m_header->setAutoFillBackground(true);
  m_check = new QCheckBox(m_header);
  m_check->setChecked(true);
  m_check->hide();
  m_title = new QLabel(m_header);
  QFont bold = m_title->font();
  bold.setWeight(kBoldWeight);
  m_title->setFont(bold);
  m_menu = new QToolButton(m_header);
  m_menu->setFocusPolicy(Qt::NoFocus);
  m_menu->setPopupMode(QToolButton::InstantPopup);
  m_menu->setIcon(Style::iconByPrefix(QStringLiteral("Docking/menu_c"), QSize(-1, -1)));
  m_menu->hide();
  m_expander = new QToolButton(m_header);
  m_expander->setCheckable(true);
  m_expander->setFocusPolicy(Qt::NoFocus);
  m_expander->setIcon(Style::iconByPrefix(QStringLiteral("Docking/expander"), QSize(-1, -1)));
  auto* headerLayout = new QHBoxLayout(m_header);
  headerLayout->setContentsMargins(kHeaderMargin, 0, kHeaderMargin, 0);
  headerLayout->setSpacing(kHeaderSpacing);
  headerLayout->addWidget(m_check);
  headerLayout->addWidget(m_title);
  headerLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
  headerLayout->addWidget(m_menu);
  headerLayout->addWidget(m_expander);
  Style::scaleLayout(headerLayout, Style::uiScale());
  m_body = new QWidget(this);
  m_body->setContentsMargins(kBodyMarginH, kBodyMarginV, kBodyMarginH, kBodyMarginV);
  m_body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  m_body->setFocusPolicy(Qt::NoFocus);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  line->setFixedHeight(1);
  line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_header);
  layout->addWidget(line);
  layout->addWidget(m_body);
  Style::scaleWidget(m_header, true);
  Style::setIgnoreScale(this, true, false);
  m_header->installEventFilter(this);
  m_body->installEventFilter(this);
  // clicked comes from the user alone, so calling setChecked from code does not emit CheckClicked.
  connect(m_check, &QCheckBox::clicked, this, [this](bool checked) {
    setChecked(checked);
    emit CheckClicked(checked);
  });
  connect(m_expander, &QToolButton::toggled, this, &RollupBox::OnExpandToggled);
  setHeightSafely(headerHeight());
  m_busy = false;
}

RollupBox::~RollupBox() {
  m_busy = true;
  m_animation->stop();
}

QString RollupBox::text() const {
  return m_title->text();
}

void RollupBox::setText(const QString& text) {
  m_title->setText(text);
}

QWidget* RollupBox::header() const {
  return m_header;
}

void RollupBox::setChecked(bool checked) {
  m_check->setChecked(checked);
  m_body->setEnabled(checked);
}

int RollupBox::headerHeight() const {
  return m_header->minimumHeight();
}

int RollupBox::fullHeight() const {
  int h = headerHeight();
  if (m_content) {
    // An explicit minimum height wins over the size hint. Content with a minimum of 100 adds 100 +
    // 3 + 3 = 106 to the header at unscaled margins.
    int content = m_content->minimumHeight();
    if (content <= 0) content = m_content->sizeHint().height();
    const QMargins margins = m_body->contentsMargins();
    h += content + margins.top() + margins.bottom();
  }
  return h;
}

void RollupBox::setHeightSafely(int height) {
  // There is a window handle just when the box is a native window itself. Its minimum is dropped
  // first so that the new maximum cannot fall below it.
  if (QWindow* w = windowHandle()) {
    w->setMinimumHeight(0);
    w->setMaximumHeight(height);
  }
  setFixedHeight(height);
}

void RollupBox::layContent() {
  if (m_content) m_content->setGeometry(m_body->contentsRect());
}

void RollupBox::doExpand(bool val, bool animate) {
  const bool animated = val != m_unfolded && animate;
  m_unfolded = val;
  {
    // Signals are blocked so that syncing the button does not come back into OnExpandToggled.
    const QSignalBlocker blocker(m_expander);
    m_expander->setChecked(val);
  }
  m_animation->stop();
  const int start = val ? headerHeight() : fullHeight();
  const int end = val ? fullHeight() : headerHeight();
  if (animated) {
    m_animation->setStartValue(start);
    m_animation->setEndValue(end);
    m_animation->start();
    // Sent when the animation starts, not when it ends; the second argument tells listeners that
    // the height is still moving.
    emit expandChanged(val, true);
    return;
  }
  setHeightSafely(end);
  emit expandChanged(val, false);
}

void RollupBox::OnExpandToggled(bool val) {
  if (val == m_unfolded) return;
  // Listeners hear expandClicked while the old state still holds, and expandChanged after the
  // switch.
  emit expandClicked(val);
  doExpand(val, m_animate);
}

// With deleteOld false the old widget is left hidden and without a parent, and the caller has to
// take care of it.
void RollupBox::setContent(QWidget* w, bool deleteOld) {
  const bool wasBusy = m_busy;
  m_busy = true;
  if (m_content) {
    m_content->removeEventFilter(this);
    m_content->hide();
    m_content->setParent(nullptr);
    if (deleteOld) m_content->deleteLater();
  }
  m_content = w;
  if (w) {
    w->setParent(m_body);
    w->show();
    w->installEventFilter(this);
  }
  if (m_unfolded) {
    const int h = fullHeight();
    // At an unchanged height the body gets no resize event, so the content has to be placed
    // directly.
    if (minimumHeight() == h && maximumHeight() == h)
      layContent();
    else
      setHeightSafely(h);
  }
  m_busy = wasBusy;
}

// Any widget later created with the box as parent becomes its content, and the previous content is
// deleted.
void RollupBox::childEvent(QChildEvent* e) {
  if (!m_busy && e->type() == QEvent::ChildAdded && e->child()->isWidgetType()) {
    setContent(static_cast<QWidget*>(e->child()), true);
    e->accept();
    return;
  }
  QWidget::childEvent(e);
}

bool RollupBox::eventFilter(QObject* watched, QEvent* e) {
  if (watched == m_header && e->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(e);
    if (mouse->button() == Qt::LeftButton && m_header->isEnabled()) {
      OnExpandToggled(!m_unfolded);
      return true;
    }
  }
  if (e->type() == QEvent::Resize && m_unfolded) {
    const bool animating = m_animation->state() == QAbstractAnimation::Running;
    // In the middle of an animation the content keeps its geometry; it is placed again once the
    // current value reaches the end value.
    if (watched == m_body && m_content && !(animating && m_animation->currentValue() != m_animation->endValue())) {
      const bool wasBusy = m_busy;
      // Placing the content resizes it, which brings its own resize event here; the flag stops
      // that from setting the box's height again.
      m_busy = true;
      layContent();
      m_busy = wasBusy;
      return true;
    }
    if (!m_busy && watched == m_content && !animating) setHeightSafely(fullHeight());
  }
  return QWidget::eventFilter(watched, e);
}

bool RollupBox::event(QEvent* e) {
  if (e->type() == QEvent::StyleChange) {
    Style::updateLayouts(m_body);
    // A new style can change margins and size hints, so the height is worked out again for the
    // current state.
    setHeightSafely(m_unfolded ? fullHeight() : headerHeight());
    if (m_content) m_content->update();
  }
  return QWidget::event(e);
}

}  // namespace Tavro::GUI
