/*
 * Hosts a set of tabbed panels under one title bar and moves them between containers. A left press
 * on the title is remembered, and enough movement turns it into tearOffGroup, which puts this
 * whole group into a new floating dock; tearOffPanel moves a single panel into a fresh group
 * instead. Dropping a floating dock here goes through takeDock to takePanelsFrom, which empties
 * the source group. A group that loses its last panel leaves its strip and deletes itself. Presses
 * on a strip's splitter are passed to the strip's layout before the title is considered.
 */
#include "gui/docking/DockPanelGroup.h"

#include "core/SettingsGroup.h"
#include "core/ToolkitLayer.h"
#include "gui/docking/DockPanel.h"
#include "gui/docking/DockPanelGroupLayout.h"
#include "gui/docking/DockPanelItem.h"
#include "gui/docking/FloatingDock.h"
#include "gui/docking/LineDock.h"
#include "gui/docking/LineDockLayout.h"
#include "style/StyleOptions.h"

#include <QAbstractAnimation>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

namespace Tavro::GUI {

namespace {
constexpr int kDragDistance = 25;
constexpr int kSettleGrowth = 10;
constexpr double kMovingOpacity = 0.75;

QRect corners(int x1, int y1, int x2, int y2) {
  return QRect(QPoint(x1, y1), QPoint(x2, y2));
}
}  // namespace

DockPanelGroup::DockPanelGroup(QWidget* parent) : BaseDock(parent) {
  // An explicitly hidden widget stays hidden when its parent is shown, so the tear-off methods
  // call show() on the group themselves.
  hide();
  setWindowOpacity(0.0);
  setAutoFillBackground(false);
  m_layout = new DockPanelGroupLayout(this);
  connect(m_layout, SIGNAL(currentChanged(int)), this, SIGNAL(currentChanged(int)));
  m_layout->setContentsMargins(0, 1, 0, 1);
  m_layout->invalidate();
}

DockPanelGroup::~DockPanelGroup() {
  if (auto* strip = qobject_cast<LineDock*>(parentWidget())) strip->removeWidget(this);
  m_blinkAnimation.clear();
}

void DockPanelGroup::addPanel(DockPanel* panel) {
  m_layout->insertPanel(-1, panel);
}

void DockPanelGroup::afterEmptied() {
  if (m_layout->panelCount() > 0) return;
  if (auto* strip = qobject_cast<LineDock*>(parentWidget())) strip->removeWidget(this);
  // Deletion is deferred because callers such as tearOffPanel go on using this group after taking
  // its last panel.
  deleteLater();
}

void DockPanelGroup::removePanel(DockPanel* panel) {
  m_layout->removePanel(panel);
  afterEmptied();
}

DockPanel* DockPanelGroup::takePanel(int index) {
  if (index < 0 || index >= m_layout->panelCount()) return nullptr;
  DockPanel* panel = m_layout->takePanel(index);
  afterEmptied();
  return panel;
}

QRect DockPanelGroup::headerRect() const {
  return QRect(0, m_layout->tabBar()->y(), width(), m_layout->titleHeight());
}

fDockArea DockPanelGroup::allowedAreas() const {
  // Only areas that all panels allow survive: A|B and B|C leave B. An empty group allows every
  // area.
  int areas = kAllDockAreas;
  for (int i = 0; i < m_layout->panelCount(); ++i) areas &= int(m_layout->panelAt(i)->allowedAreas);
  return fDockArea(areas);
}

bool DockPanelGroup::acceptsArea(fDockArea areas) const {
  // The answer comes from the container around the group, so a group outside any BaseDock is never
  // a target.
  auto* parent = qobject_cast<BaseDock*>(parentWidget());
  return parent && parent->acceptsArea(areas);
}

fDockType DockPanelGroup::acceptedTypes() const {
  return PanelType;
}

void DockPanelGroup::takeDock(QWidget* dock, const PDockOptions&) {
  auto* floating = qobject_cast<LineDock*>(dock);
  if (!floating) return;
  if (auto* source = qobject_cast<DockPanelGroup*>(floating->takeWidget(0))) takePanelsFrom(source);
}

void DockPanelGroup::takePanelsFrom(DockPanelGroup* source) {
  if (!source || source == this) return;
  // An empty group adopts the source's size first, since size() is recorded in each panel's
  // savedSize below.
  if (m_layout->panelCount() == 0) resize(source->size());
  const int n = source->m_layout->panelCount();
  // Count and current index are read before the loop, as each take shrinks the source. Index 0 is
  // taken every time while k follows the old positions: with A, B, C and current 1, B arrives at k
  // = 1 and becomes current here.
  const int c = source->m_layout->current();
  for (int k = 0; k < n; ++k) {
    DockPanel* panel = source->takePanel(0);
    if (!panel) break;
    panel->savedSize = size();
    m_layout->insertPanel(-1, panel);
    if (k == c) m_layout->setCurrentPanel(panel);
    panel->group = this;
  }
}

QWidget* DockPanelGroup::tearOffOwner() const {
  QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  // A floating dock that the tear-off may empty must not own the new one.
  if (qobject_cast<FloatingDock*>(owner)) owner = owner->parentWidget();
  return owner;
}

void DockPanelGroup::tearOffPanel(const QPoint& globalPos, const QPoint& pressPos, int index) {
  if (!qobject_cast<BaseDock*>(parentWidget())) return;
  // Position, size hint and owner are all read before takePanel, which may empty this group and
  // detach it from its strip.
  const QPoint G = mapToGlobal(QPoint(0, 0));
  const QSize S = sizeHint();
  const QPoint d = globalPos - pressPos;
  QWidget* owner = tearOffOwner();
  auto* fresh = new DockPanelGroup(nullptr);
  DockPanel* panel = takePanel(index);
  if (!panel) {
    delete fresh;
    return;
  }
  fresh->m_layout->insertPanel(-1, panel);
  auto* floating = new FloatingDock(owner);
  floating->addWidget(fresh);
  fresh->show();
  handOverPress(floating);
  const QMargins m = floating->contentsMargins();
  floating->startMoving(globalPos);
  floating->setWindowOpacity(kMovingOpacity);
  // The corners are inclusive, hence the -1. With the group at x 100, a hint width of 200, a drag
  // of 30 and side margins of 5, the window spans 125 to 334, which is 210 wide: the hint plus
  // both margins.
  floating->setGeometry(corners(G.x() + d.x() - m.left(), G.y() + d.y() - m.top(),
                                G.x() + d.x() + S.width() - 1 + m.right(),
                                G.y() + d.y() + S.height() - 1 + m.bottom()));
  floating->raise();
  floating->show();
  // The group may be gone when the event loop runs the timer, so it is held by a guarded pointer.
  QPointer<DockPanelGroup> settled(fresh);
  QTimer::singleShot(0, this, [settled] {
    if (!settled) return;
    const QSize size = settled->size();
    // Resizing to the same size would send no resize event; growing by 10 and shrinking back gives
    // two real changes.
    settled->resize(size + QSize(kSettleGrowth, kSettleGrowth));
    settled->repaint();
    settled->resize(size);
  });
}

void DockPanelGroup::tearOffGroup(const QPoint& globalPos, const QPoint& pressPos) {
  auto* strip = qobject_cast<LineDock*>(parentWidget());
  if (!strip) return;
  const QPoint G = mapToGlobal(QPoint(0, 0));
  const int W = width();
  const QSize S = sizeHint();
  const QPoint d = globalPos - pressPos;
  int x = G.x();
  // A group wider than its hint shrinks when torn off, so the pointer keeps its relative place.
  // With the left edge at 100, width 400, hint 200 and a press at 300, halfway across, x becomes
  // 300 - 100 = 200; keeping 100 would leave the pointer beyond the right edge.
  if (W > S.width()) x = pressPos.x() - int(float(S.width()) * (float(pressPos.x() - G.x()) / float(W)));
  // Found before removeWidget, because it depends on the current parent.
  QWidget* owner = tearOffOwner();
  strip->removeWidget(this);
  auto* floating = new FloatingDock(owner);
  floating->addWidget(this);
  show();
  handOverPress(floating);
  const QMargins m = floating->contentsMargins();
  floating->startMoving(globalPos);
  floating->setWindowOpacity(kMovingOpacity);
  floating->setGeometry(corners(x + d.x() - m.left(), G.y() + d.y() - m.top(), x + d.x() + S.width() - 1 + m.right(),
                                G.y() + d.y() + S.height() - 1 + m.bottom()));
  floating->raise();
  floating->show();
}

void DockPanelGroup::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  if (auto* strip = qobject_cast<LineDock*>(parentWidget())) {
    LineDockLayout* line = strip->lineLayout();
    line->lastDragPos = event->screenPos().toPoint();
    if (line->splitterAt(line->lastDragPos)) {
      line->dragging = true;
      event->accept();
      return;
    }
  }
  const QRect title(m_layout->tabBar()->pos(), QSize(width(), m_layout->titleHeight()));
  if (isDockingEnabled() && title.contains(event->pos())) {
    // The press only marks a possible drag; mouseMoveEvent decides whether it becomes a tear-off.
    m_layout->pressPos = event->screenPos().toPoint();
    event->accept();
    return;
  }
  event->ignore();
}

void DockPanelGroup::mouseMoveEvent(QMouseEvent* event) {
  if (auto* strip = qobject_cast<LineDock*>(parentWidget()); strip && strip->lineLayout()->dragging) {
    event->setAccepted(strip->lineLayout()->dragSplitter(event->screenPos().toPoint()));
    return;
  }
  // The distance is the sum of both axes and must exceed 25: 15 across and 10 down does nothing,
  // 15 and 11 tears off.
  if ((event->buttons() & Qt::LeftButton) && m_layout->pressPos &&
      (event->screenPos().toPoint() - *m_layout->pressPos).manhattanLength() > kDragDistance) {
    const QPoint press = *m_layout->pressPos;
    // Cleared before the tear-off, so that later moves of the same press cannot start another.
    m_layout->pressPos.reset();
    tearOffGroup(event->screenPos().toPoint(), press);
    event->accept();
    return;
  }
  event->ignore();
}

void DockPanelGroup::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    if (auto* strip = qobject_cast<LineDock*>(parentWidget())) strip->lineLayout()->endSplitterDrag();
    m_layout->pressPos.reset();
  }
  event->ignore();
}

void DockPanelGroup::mouseDoubleClickEvent(QMouseEvent* event) {
  const QRect title(m_layout->tabBar()->pos(), QSize(width(), m_layout->titleHeight()));
  if (event->button() == Qt::LeftButton && title.contains(event->pos())) {
    m_layout->expanderButton()->click();
    event->accept();
    return;
  }
  event->ignore();
}

void DockPanelGroup::paintEvent(QPaintEvent*) {
  Style::PanelGroupStyleOption option;
  option.initFrom(this);
  option.rect = contentsRect();
  // These defaults hold outside a floating dock. Inside one, the first group gets the rounded top
  // and the last loses its bottom line; a lone group is both.
  bool first = false, hasNext = true;
  if (auto* floating = qobject_cast<FloatingDock*>(parentWidget())) {
    LineDockLayout* line = floating->lineLayout();
    first = line->count() > 0 && line->itemAt(0)->widget() == this;
    hasNext = !(line->count() > 0 && line->itemAt(line->count() - 1)->widget() == this);
  }
  const int tabs = m_layout->visibleItems().size();
  option.headerHeight = m_layout->titleHeight();
  option.title = tabs >= 1 && m_layout->panelCount() > 0 ? m_layout->tabBar()->tabText(0) : QString();
  option.titleMode = tabs == 1 ? 1 : 0;
  option.noBottomLine = m_layout->isMinimized() || !hasNext;
  option.useOwnColor = m_blinkAnimation && m_blinkColor.isValid();
  option.ownColor = m_blinkColor;
  option.roundedTop = first;
  option.bottomLine = hasNext;
  QPainter painter(this);
  style()->drawComplexControl(QStyle::ComplexControl(Style::CC_PanelGroupHeader), &option, &painter, this);
}

void DockPanelGroup::On_BlickColorChanged(QColor value) {
  if (isHidden()) return;
  m_blinkColor = value;
  // Repaints the title without its one-pixel border: width 200 and title height 24 give x 1 to 198
  // and y 1 to 22.
  update(corners(1, 1, width() - 2, m_layout->titleHeight() - 2));
}

void DockPanelGroup::On_BlickColorFinished() {
  if (!m_blinkAnimation) return;
  QAbstractAnimation* animation = m_blinkAnimation;
  // sender() must be read before the disconnect, which makes its result invalid.
  const bool fromAnimation = sender() == animation;
  disconnect(animation, nullptr, this, nullptr);
  // The call may come from the animation's own signal, so it cannot be deleted on the spot.
  animation->deleteLater();
  m_blinkAnimation.clear();
  // With the pointer cleared, paintEvent drops the blink colour; a direct call repaints at once,
  // so the colour is gone before the caller goes on to hide the panel.
  if (!fromAnimation) repaint();
}

void DockPanelGroup::saveState(SettingsGroupRW& parent) {
  SettingsArrayRW array(parent, QStringLiteral("DockPanelGroup"), -1);
  // The group's own values are written once, before any index is set; the panels follow in layout
  // order, which is the order ActiveTab counts in.
  array.setValue(QStringLiteral("ActiveTab"), m_layout->current());
  array.setValue(QStringLiteral("Minimized"), m_layout->isMinimized());
  for (int i = 0; i < m_layout->panelCount(); ++i) {
    array.setArrayIndex(i);
    m_layout->panelAt(i)->saveState(array);
  }
}

}  // namespace Tavro::GUI
