/*
 * Lays out a tabbed group and tracks which of its panels have a tab. m_items holds the items of
 * the member panels; m_visibleItems is the subset with a tab, in the same order, and its indexes
 * are the tab indexes that m_current uses. These lists, m_current and the tab bar must change
 * together. The bar's signals are therefore blocked while a tab is inserted or selected, but left
 * on in hidePanel, where the bar picks the next current tab. A switch of panels hides the old
 * widget and invalidates the layout; a later setGeometry pass shows the new widget and then places
 * it.
 */
#include "gui/docking/DockPanelGroupLayout.h"

#include "gui/docking/DockList.h"
#include "gui/docking/DockPanel.h"
#include "gui/docking/DockPanelGroup.h"
#include "gui/docking/DockPanelItem.h"
#include "gui/docking/DockTypes.h"
#include "gui/docking/FloatingDock.h"
#include "gui/docking/LineDock.h"
#include "gui/docking/LineDockLayout.h"
#include "gui/docking/PanelTabBar.h"
#include "style/StyleIcons.h"
#include "style/StyleOptions.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>

namespace Tavro::GUI {

namespace {
constexpr int kButtonGap = 3;
constexpr int kTabBarRightGap = 19;
constexpr int kCloseHiddenWidth = 23;
// Equals kCloseHiddenWidth plus kButtonGap (23 + 3), so a shown close button adds its own width
// and one gap to the strip.
constexpr int kCloseExtra = 26;
constexpr int kTabInsetMetric = 2;
constexpr int kTearOffDistance = 26;
constexpr int kTearOffMarginX = 25;
constexpr int kTearOffMarginY = 15;
constexpr int kBoldWeight = 75;

// Sums are made in 64 bits and cut to the widget limit here, since a panel without a maximum
// already reports 16777215 before the strip is added to it.
int cap(long long v) {
  return int(std::min<long long>(v, kMaxWidgetSize));
}

QToolButton* makeButton(QWidget* parent, const char* icon) {
  auto* button = new QToolButton(parent);
  button->setAutoRaise(true);
  Style::setButtonIcon(button, icon, Style::Shape::None);
  return button;
}
}  // namespace

// The buttons and the tab bar are children of the group, not layout items, so count() and itemAt()
// don't report them. The string-based connects find their slots by name at run time, so a renamed
// slot still compiles but is no longer called.
DockPanelGroupLayout::DockPanelGroupLayout(DockPanelGroup* owner) : QLayout(owner) {
  setSizeConstraint(QLayout::SetMaximumSize);
  m_closeButton = makeButton(owner, "Docking/close");
  // The close and menu buttons start disabled; setGeometry enables them once the current panel
  // calls for them.
  m_closeButton->setEnabled(false);
  connect(m_closeButton, SIGNAL(clicked()), this, SLOT(buttonCloseClick()));
  m_expanderButton = makeButton(owner, "Docking/expander");
  m_expanderButton->setCheckable(true);
  m_expanderButton->setChecked(true);
  connect(m_expanderButton, SIGNAL(toggled(bool)), this, SLOT(buttonMinimizeClick(bool)));
  m_menuButton = makeButton(owner, "Docking/menu_c");
  m_menuButton->setEnabled(false);
  connect(m_menuButton, SIGNAL(clicked()), this, SLOT(buttonMenuClick()));
  m_tabBar = createPanelTabBar(owner);
  m_tabBar->setDrawBase(true);
  m_tabBar->setExpanding(false);
  // Tear-off, the double click on the bar and the status tips are handled in eventFilter, which
  // sees the bar's events first.
  m_tabBar->installEventFilter(this);
  m_tabBar->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
  m_tabBar->setAttribute(Qt::WA_TransparentForMouseEvents);
  m_tabBar->setUsesScrollButtons(false);
  m_tabBar->setElideMode(Qt::ElideRight);
  QFont bold = m_tabBar->font();
  bold.setWeight(kBoldWeight);
  m_tabBar->setFont(bold);
  connect(m_tabBar, SIGNAL(currentChanged(int)), this, SLOT(currentTabChanged(int)));
  connect(m_tabBar, SIGNAL(tabMoved(int, int)), this, SLOT(tabMoved(int, int)));
  connect(m_tabBar, SIGNAL(tabCloseRequested(int)), this, SLOT(onCloseTab(int)));
  m_closeButton->show();
  m_expanderButton->show();
  m_menuButton->show();
  m_tabBar->show();
}

// Deletes the items but not the panels they point to. Both lists are emptied first, so nothing
// that runs during the deletion can reach a deleted item through them.
DockPanelGroupLayout::~DockPanelGroupLayout() {
  m_visibleItems.clear();
  QList<DockPanelItem*> items;
  items.swap(m_items);
  qDeleteAll(items);
}

// The unchecked cast relies on the constructor, which takes nothing but a DockPanelGroup as
// parent.
DockPanelGroup* DockPanelGroupLayout::group() const {
  return static_cast<DockPanelGroup*>(parentWidget());
}

// The index counts all member panels, with or without a tab; tabIndexOf and m_current count tabs
// only.
DockPanel* DockPanelGroupLayout::panelAt(int index) const {
  return index >= 0 && index < m_items.size() ? m_items.at(index)->panel() : nullptr;
}

DockPanel* DockPanelGroupLayout::currentPanel() const {
  return m_current >= 0 && m_current < m_visibleItems.size() ? m_visibleItems.at(m_current)->panel() : nullptr;
}

int DockPanelGroupLayout::tabIndexOf(const DockPanel* panel) const {
  for (int i = 0; i < m_visibleItems.size(); ++i)
    if (m_visibleItems.at(i)->panel() == panel) return i;
  return -1;
}

// A hidden expander counts as expanded, so a group whose panels can't be minimized never stays
// collapsed with no button to open it. isHidden() is used because isVisible() would also be false
// while the group itself isn't on screen.
bool DockPanelGroupLayout::isMinimized() const {
  return !m_expanderButton->isHidden() && !m_expanderButton->isChecked();
}

// Asks the tab bar even while it is hidden for a single panel, so the strip keeps the height of a
// tab.
int DockPanelGroupLayout::titleHeight() const {
  return m_tabBar->sizeHint().height();
}

// An index below 0 or past the end appends. Returns the position in m_items, which can differ from
// the tab index, or -1 for a null panel. A panel without a widget becomes a member but gets no
// tab.
int DockPanelGroupLayout::insertPanel(int index, DockPanel* panel) {
  if (!panel) return -1;
  if (panel->widget) {
    // Hidden before it changes parent, so the widget doesn't appear in the group before
    // setGeometry has its turn.
    panel->widget->hide();
    panel->widget->setParent(group());
  }
  const int at = (index < 0 || index > m_items.size()) ? m_items.size() : index;
  m_items.insert(at, new DockPanelItem(panel));
  panel->group = group();
  if (panel->widget && panel->visible) showPanel(panel);
  return at;
}

// A lone panel needs no tab: the bar is hidden and lets the mouse through to the group until a
// second tab exists.
void DockPanelGroupLayout::updateTabBarState() {
  m_tabBar->setAttribute(Qt::WA_TransparentForMouseEvents, m_visibleItems.size() == 1);
  m_tabBar->setVisible(m_visibleItems.size() >= 2);
}

// Gives a member panel its tab at the place its position in m_items calls for. It doesn't make the
// panel current unless the group had no current tab, and it leaves the widget hidden for
// setGeometry to show. For a panel that already has a tab, the loop rebuilds the same list.
void DockPanelGroupLayout::showPanel(DockPanel* panel) {
  if (!panel || !panel->widget) return;
  QList<DockPanelItem*> visible;
  // Counts the tabs before the new one. With tabs A and C, C current (1), and B lying between
  // them, B goes in at 1 and m_current moves to 2, so C stays current.
  int p = 0;
  for (DockPanelItem* item : qAsConst(m_items)) {
    if (m_visibleItems.contains(item)) {
      visible << item;
      ++p;
    } else if (item->panel() == panel) {
      visible << item;
      panel->visible = true;
      // insertTab can change the bar's current tab and emit currentChanged while m_visibleItems
      // still lacks the new item, so the signal is held back until the lists agree.
      const bool blocked = m_tabBar->blockSignals(true);
      m_tabBar->insertTab(p, panel->icon, panel->toggleAction->text());
      m_tabBar->blockSignals(blocked);
      // A group without a current tab takes its first new tab as current.
      if (m_current < 0 || m_current >= p) ++m_current;
      ++p;
    }
  }
  m_visibleItems = visible;
  updateTabBarState();
  const bool blocked = m_tabBar->blockSignals(true);
  m_tabBar->setCurrentIndex(m_current);
  m_tabBar->blockSignals(blocked);
  DockPanelGroup* g = group();
  auto* strip = qobject_cast<LineDock*>(g->parentWidget());
  const auto* stripLayout = strip ? qobject_cast<LineDockLayout*>(strip->layout()) : nullptr;
  // A group without a container is shown by the container that takes it,
  // never as a window of its own.
  if (g->parentWidget()) g->setVisible(!(stripLayout && stripLayout->isGroupHidden(this)));
  invalidate();
  // A strip that was hidden has to come back when one of its groups gets a tab.
  if (strip) strip->show();
}

// Takes the panel's tab away but keeps it as a member, so showPanel can bring it back at the same
// place. Does nothing for a panel without a tab.
void DockPanelGroupLayout::hidePanel(DockPanel* panel) {
  const int k = tabIndexOf(panel);
  if (k < 0) return;
  if (k == m_current) {
    if (panel->widget) panel->widget->hide();
    // With no current panel set, currentTabChanged accepts the tab that the bar selects during
    // removeTab below.
    m_current = -1;
  } else if (m_current > k) {
    // Shifted before removeTab, so that a currentChanged from the bar with the lowered index finds
    // the same panel already current and changes nothing.
    --m_current;
  }
  // The item must leave the list before the tab goes, because removeTab can call currentTabChanged
  // at once with an index that counts the remaining tabs.
  m_visibleItems.removeAt(k);
  m_tabBar->removeTab(k);
  updateTabBarState();
  if (m_visibleItems.isEmpty()) group()->hide();
}

// Ends the membership and deletes the item, while the panel and its widget live on without a
// parent. A panel that isn't a member is ignored.
void DockPanelGroupLayout::removePanel(DockPanel* panel) {
  int index = -1;
  for (int i = 0; i < m_items.size(); ++i)
    if (m_items.at(i)->panel() == panel) index = i;
  if (index < 0) return;
  // Must come before the delete below, or m_visibleItems would keep a pointer to a deleted item.
  if (tabIndexOf(panel) >= 0) hidePanel(panel);
  delete m_items.takeAt(index);
  panel->group = nullptr;
  if (panel->widget) panel->widget->setParent(nullptr);
}

DockPanel* DockPanelGroupLayout::takePanel(int index) {
  DockPanel* panel = panelAt(index);
  if (panel) removePanel(panel);
  return panel;
}

// Makes a member panel current and gives it a tab first if it has none. If the panel has no
// widget, showPanel does nothing, tabIndexOf stays -1 and currentTabChanged rejects it.
void DockPanelGroupLayout::setCurrentPanel(DockPanel* panel) {
  bool member = false;
  for (DockPanelItem* item : qAsConst(m_items)) member = member || item->panel() == panel;
  if (!member) return;
  if (tabIndexOf(panel) < 0) showPanel(panel);
  currentTabChanged(tabIndexOf(panel));
}

// The layout owns what it is given: a DockPanelItem is kept, another kind of item is deleted.
// Unlike insertPanel, this makes no tab and doesn't set the panel's group.
void DockPanelGroupLayout::addItem(QLayoutItem* item) {
  if (!item) return;
  if (auto* own = dynamic_cast<DockPanelItem*>(item)) {
    if (QWidget* w = own->widget()) w->setParent(group());
    m_items.append(own);
  } else {
    delete item;
  }
}

// Returns null past the end, which is how Qt's loops over a layout find the last item.
QLayoutItem* DockPanelGroupLayout::itemAt(int index) const {
  return m_items.value(index, nullptr);
}

// Does the same as removePanel, except that the item isn't deleted: it passes to the caller, as
// QLayout requires.
QLayoutItem* DockPanelGroupLayout::takeAt(int index) {
  DockPanelItem* item = m_items.value(index, nullptr);
  if (!item) return nullptr;
  DockPanel* panel = item->panel();
  if (tabIndexOf(panel) >= 0) hidePanel(panel);
  m_items.removeAt(index);
  panel->group = nullptr;
  if (panel->widget) panel->widget->setParent(nullptr);
  return item;
}

int DockPanelGroupLayout::count() const {
  return m_items.size();
}

int DockPanelGroupLayout::indexOf(QWidget* widget) const {
  for (int i = 0; i < m_items.size(); ++i)
    if (m_items.at(i)->panel()->widget == widget) return i;
  return -1;
}

Qt::Orientations DockPanelGroupLayout::expandingDirections() const {
  const DockPanel* panel = currentPanel();
  return panel && panel->widget ? panel->widget->sizePolicy().expandingDirections() : Qt::Orientations();
}

// Measures the title strip: buttons, gaps and tab bar. With the close and expander buttons 16 wide
// each, the menu button hidden and a tab bar of 100, the width is 16 + 26 + 16 + 3 + 100 = 161.
QSize DockPanelGroupLayout::buttonStripSize(bool minimum) const {
  auto measure = [minimum](const QWidget* w) { return minimum ? w->minimumSizeHint() : w->sizeHint(); };
  long long w;
  int h;
  if (m_closeButton->isHidden()) {
    w = kCloseHiddenWidth;
    h = 0;
  } else {
    w = measure(m_closeButton).width() + kCloseExtra;
    h = measure(m_closeButton).height();
  }
  for (const QToolButton* b : {m_expanderButton, m_menuButton})
    if (!b->isHidden()) {
      w += measure(b).width() + kButtonGap;
      h = std::max(h, measure(b).height());
    }
  const QSize tab = minimum ? m_tabBar->minimumSizeHint() : m_tabBar->sizeHint();
  w += tab.width();
  // Even the minimum uses the full title height, so the strip can get narrower but not lower.
  h = std::max(h, minimum ? titleHeight() : tab.height());
  return QSize(cap(w), h);
}

// Stacks the strip on the current panel: the wider of the two sets the width, and the heights add
// up. While minimized, or with no current panel, the strip alone counts.
QSize DockPanelGroupLayout::sizeHint() const {
  const QMargins m = contentsMargins();
  QSize s = buttonStripSize(false);
  DockPanelItem* item = currentPanel() ? m_visibleItems.at(m_current) : nullptr;
  if (!isMinimized() && item) {
    const QSize hint = item->sizeHint();
    s = QSize(std::max(s.width(), hint.width()), s.height() + hint.height());
  }
  return QSize(cap(s.width() + m.left() + m.right()), cap(s.height() + m.top() + m.bottom()));
}

QSize DockPanelGroupLayout::minimumSize() const {
  const QMargins m = contentsMargins();
  QSize s = buttonStripSize(true);
  DockPanelItem* item = currentPanel() ? m_visibleItems.at(m_current) : nullptr;
  if (!isMinimized() && item) {
    const QSize mn = item->minimumSize();
    s = QSize(std::max(s.width(), mn.width()), s.height() + mn.height());
  }
  return QSize(cap(s.width() + m.left() + m.right()), cap(s.height() + m.top() + m.bottom()));
}

QSize DockPanelGroupLayout::maximumSize() const {
  const QMargins m = contentsMargins();
  const QSize strip = buttonStripSize(false);
  long long w = strip.width();
  DockPanelItem* item = currentPanel() ? m_visibleItems.at(m_current) : nullptr;
  if (item) w = std::max<long long>(w, item->maximumSize().width());
  w += m.left() + m.right();
  // With the content collapsed, the maximum height is that of the strip; buttonMinimizeClick
  // passes it to the group, which makes the group shrink.
  if (isMinimized() || !item) return QSize(cap(w), strip.height());
  return QSize(cap(w), cap((long long)strip.height() + item->maximumSize().height() + m.top() + m.bottom()));
}

// Besides placing things, each pass decides which buttons are visible, since that depends on the
// current panel and on the group's parent.
void DockPanelGroupLayout::setGeometry(const QRect& r) {
  // An empty rectangle leaves nothing to place, and a pending size request is dropped so that it
  // can't record a useless size.
  if (r.left() > r.right() || r.top() > r.bottom()) {
    resizeRequest = 0;
    return;
  }
  QLayout::setGeometry(r);
  const QMargins m = contentsMargins();
  DockPanelGroup* g = group();
  DockPanel* current = currentPanel();
  // The close button belongs to groups that lie directly in a floating dock.
  const bool closeShown = qobject_cast<FloatingDock*>(g->parentWidget()) && current && current->closable;
  m_closeButton->setVisible(closeShown);
  m_closeButton->setEnabled(closeShown);
  bool minimizable = false;
  for (DockPanelItem* item : qAsConst(m_visibleItems)) minimizable = minimizable || item->panel()->minimizable;
  m_expanderButton->setVisible(minimizable);
  m_menuButton->setVisible(current && current->menuButtonShown && current->menu);
  m_menuButton->setEnabled(current && current->menu);

  int H = m_tabBar->sizeHint().height();
  // x is the column just right of the next button, and buttons are placed from right to left. With
  // r.right() at 199 and no margin, x starts at 196; a button 16 wide fills 180 to 195, and x
  // becomes 177.
  int x = r.right() - m.right() - kButtonGap;
  for (QToolButton* button : {m_closeButton, m_expanderButton, m_menuButton}) {
    if (button->isHidden()) continue;
    const QSize hint = button->sizeHint();
    H = std::max(H, hint.height());
    const int top = r.top() + m.top() + (H - hint.height()) / 2 - 1;
    button->setGeometry(QRect(QPoint(x - hint.width(), top), QPoint(x - 1, top + hint.height() - 1)));
    x -= hint.width() + kButtonGap;
  }
  const int inset = g->style()->pixelMetric(QStyle::PixelMetric(Style::customMetric(kTabInsetMetric)), nullptr, g);
  const int left = r.left() + m.left() + inset;
  const QSize tab = m_tabBar->sizeHint();
  // The bar gets its wished width or what the buttons leave, whichever is less. With x at 177 and
  // left at 2, 156 pixels remain, so a bar that wants 300 is cut to 156 and elides its labels.
  const QRect tabRect(QPoint(left, r.top()), QPoint(left + std::min(x - left - kTabBarRightGap, tab.width()) - 1,
                                                    r.top() + m.top() + tab.height() - 1));
  if (m_tabBar->geometry() != tabRect)
    m_tabBar->setGeometry(tabRect);
  else
    m_tabBar->update();
  H = std::max(H, tab.height());

  DockPanelItem* item = current ? m_visibleItems.at(m_current) : nullptr;
  QWidget* w = item ? item->widget() : nullptr;
  if (!w) {
    resizeRequest = 0;
    return;
  }
  // resizeRequest is kept here, so it still applies to the first full pass after the group is
  // expanded.
  if (isMinimized()) {
    w->hide();
    return;
  }
  // Showing the child makes Qt invalidate this layout, so placing is left to the pass that
  // follows. The pending resizeRequest survives until then.
  if (w->isHidden()) {
    w->show();
    return;
  }
  const QSize mx = item->maximumSize();
  const int cl = r.left() + m.left(), ct = r.top() + m.top() + H;
  const int availW = std::min(r.right() - m.right() - cl + 1, mx.width());
  const int availH = std::min(r.bottom() - ct + 1, mx.height());
  // In a plain pass a visible widget keeps its height and only its width follows the room. It
  // takes the full height when a request is pending or it isn't on screen yet.
  int height = w->height();
  if ((!w->isVisible() || resizeRequest) && availH > 0) height = availH;
  item->setGeometry(QRect(cl, ct, availW, height));
  // A strip request (4) fills the room but has none of these bits, so it doesn't touch the saved
  // size. A height request with 300 available and a hint of 200 by 150 saves 200 by 300: the side
  // not asked for keeps its hint.
  if (resizeRequest & kSizeRequests) {
    const QSize hint = item->sizeHint();
    const int sw = (resizeRequest & kWidthRequest) ? availW : hint.width();
    const int sh = (resizeRequest & kHeightRequest) ? availH : hint.height();
    if (sw >= 0 && sh >= 0)
      current->savedSize = QSize(sw, sh).boundedTo(w->maximumSize());
    else
      current->savedSize.reset();
  }
  resizeRequest = 0;
}

// Switches the current panel, called by the tab bar's signal and by setCurrentPanel. A bad index,
// a panel without a widget or the panel that is already current changes nothing.
void DockPanelGroupLayout::currentTabChanged(int visibleIndex) {
  if (m_visibleItems.isEmpty() || visibleIndex < 0 || visibleIndex >= m_visibleItems.size()) return;
  QWidget* next = m_visibleItems.at(visibleIndex)->panel()->widget;
  DockPanel* old = currentPanel();
  if (!next || (old && old->widget == next)) return;
  if (old && old->widget) {
    old->widget->clearFocus();
    old->widget->hide();
  }
  m_current = visibleIndex;
  const bool blocked = m_tabBar->blockSignals(true);
  // The bar may not have this tab selected when the call comes from setCurrentPanel; blocking its
  // signal keeps this method from being entered again.
  m_tabBar->setCurrentIndex(visibleIndex);
  m_tabBar->blockSignals(blocked);
  // Choosing a tab opens a minimized group. If the state changes, buttonMinimizeClick runs at once
  // and reads maximumSize(), so m_current must already point to the new panel.
  m_expanderButton->setChecked(true);
  invalidate();
  emit currentChanged(visibleIndex);
}

// Carries a dragged tab over into m_items, where panels without a tab may lie between the two.
// With A, hidden H and B, moving tab 0 to 1 gives a = 0 and b = 2, so m_items becomes H, B, A and
// the tabs B, A.
void DockPanelGroupLayout::tabMoved(int from, int to) {
  if (from < 0 || to < 0 || from >= m_visibleItems.size() || to >= m_visibleItems.size()) return;
  const int a = m_items.indexOf(m_visibleItems.at(from));
  const int b = m_items.indexOf(m_visibleItems.at(to));
  m_items.move(a, b);
  QList<DockPanelItem*> visible;
  for (DockPanelItem* item : qAsConst(m_items))
    if (m_visibleItems.contains(item)) visible << item;
  m_visibleItems = visible;
  if (m_current == to) m_current = from;
}

// Hides the panel and then emits hidden_by_close, which lets listeners tell a close by the user
// from other ways of hiding.
void DockPanelGroupLayout::onCloseTab(int visibleIndex) {
  if (visibleIndex < 0 || visibleIndex >= m_visibleItems.size()) return;
  // Fetched first, because the tab index may no longer be valid once the panel is hidden.
  DockPanel* panel = m_visibleItems.at(visibleIndex)->panel();
  panel->setVisible(false);
  emit panel->hidden_by_close();
}

void DockPanelGroupLayout::buttonCloseClick() {
  if (currentPanel()) onCloseTab(m_current);
}

// The argument isn't needed: maximumSize() reads the expander's state itself and returns either
// the strip's height or the full limit.
void DockPanelGroupLayout::buttonMinimizeClick(bool) {
  if (!m_visibleItems.isEmpty()) {
    group()->setMaximumSize(maximumSize());
    invalidate();
  }
}

// Opens the menu under its button and shifts it to stay within the screen's free area. A menu that
// would end at column 1950 on a screen ending at 1919 moves 31 pixels left.
void DockPanelGroupLayout::buttonMenuClick() {
  DockPanel* panel = currentPanel();
  if (!panel || !panel->menu) return;
  QMenu* menu = panel->menu;
  const QSize size = menu->sizeHint();
  const QPoint at = group()->mapToGlobal(QPoint(m_menuButton->x(), m_menuButton->y() + m_menuButton->height()));
  QRect r(at, size);
  QScreen* screen = QGuiApplication::screenAt(at);
  // screenAt() returns null when the point lies between or outside the screens.
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect A = screen->availableGeometry();
  if (r.right() > A.right()) r.moveRight(A.right());
  if (r.bottom() > A.bottom()) r.moveBottom(A.bottom());
  menu->setGeometry(r);
  menu->popup(r.topLeft());
}

void DockPanelGroupLayout::buttonPinnedClick(bool checked) {
  if (DockPanel* panel = currentPanel()) {
    panel->pinned = checked;
    invalidate();
  }
}

// Watches the tab bar. Except for the move that tears a panel off, events are passed on, so the
// bar still switches and drags its tabs.
bool DockPanelGroupLayout::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_tabBar) return QLayout::eventFilter(watched, event);
  const QRect barRect(m_tabBar->mapToGlobal(QPoint(0, 0)), m_tabBar->size());
  switch (event->type()) {
  case QEvent::HoverEnter:
  case QEvent::HoverMove: {
    const int tab = m_tabBar->tabAt(static_cast<QHoverEvent*>(event)->pos());
    if (tab >= 0 && tab < m_visibleItems.size())
      if (QWidget* w = m_visibleItems.at(tab)->panel()->widget; w && !w->statusTip().isEmpty()) {
        QStatusTipEvent tip(w->statusTip());
        QCoreApplication::sendEvent(group(), &tip);
      }
    return false;
  }
  case QEvent::HoverLeave: {
    DockPanel* panel = currentPanel();
    if (panel && panel->widget && !panel->widget->statusTip().isEmpty()) {
      // An empty tip clears the text that hovering over a tab put up.
      QStatusTipEvent tip{QString()};
      QCoreApplication::sendEvent(group(), &tip);
    }
    return false;
  }
  case QEvent::MouseButtonPress: {
    auto* me = static_cast<QMouseEvent*>(event);
    if (me->button() == Qt::LeftButton && isDockingEnabled() && barRect.contains(me->screenPos().toPoint())) {
      pressPos = me->screenPos().toPoint();
      // Kept because the bar can move on screen between the press and the tear-off.
      pressTabBarOrigin = barRect.topLeft();
    }
    return false;
  }
  case QEvent::MouseButtonRelease:
    if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) pressPos.reset();
    return false;
  case QEvent::MouseButtonDblClick: {
    auto* me = static_cast<QMouseEvent*>(event);
    if (me->button() == Qt::LeftButton && barRect.contains(me->screenPos().toPoint())) m_expanderButton->click();
    return false;
  }
  case QEvent::MouseMove: {
    auto* me = static_cast<QMouseEvent*>(event);
    if (!pressPos) return false;
    const QPoint g = me->screenPos().toPoint();
    const QRect grown = barRect.adjusted(-kTearOffMarginX, -kTearOffMarginY, kTearOffMarginX, kTearOffMarginY);
    // A tear-off needs the pointer outside the bar grown by 25 and 15 pixels, and at least 26
    // pixels from the press, so a sideways drag along the bar still reorders tabs.
    if (grown.contains(g) || (g - *pressPos).manhattanLength() < kTearOffDistance) return false;
    // The made-up release ends the bar's own tab drag. The filter is off meanwhile, or its release
    // branch would clear pressPos, which is read below.
    m_tabBar->removeEventFilter(this);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_tabBar, &release);
    m_tabBar->installEventFilter(this);
    // This is the position in m_items, not the tab index, and stays -1 without a current panel.
    int index = -1;
    if (DockPanel* panel = currentPanel())
      for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i)->panel() == panel) index = i;
    // Shifts the press by the distance the bar has moved since: a press at x 500 with the bar's
    // origin gone from 480 to 490 becomes 510.
    const QPoint press = *pressPos + (m_tabBar->mapToGlobal(QPoint(0, 0)) - pressTabBarOrigin);
    // Cleared before the call, so no member is touched after tearOffPanel returns.
    pressPos.reset();
    group()->tearOffPanel(g, press, index);
    return true;
  }
  default: return false;
  }
}

}  // namespace Tavro::GUI
