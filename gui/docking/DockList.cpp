/*
 * Tracks live docks and the current drop target during a drag. Each updateDockZone call hides the
 * old zone, searches the candidates again and shows the new one; comeToMe then gives the dragged
 * widget to the target and clears it. Both slots learn which dock is dragged from sender(), so
 * they have to be reached through a signal of that dock.
 */
#include "gui/docking/DockList.h"

#include "gui/docking/BaseDock.h"
#include "gui/docking/DockPanelGroup.h"
#include "gui/docking/FloatingDock.h"
#include "gui/docking/LineDock.h"
#include "gui/docking/Overlay.h"
#include "gui/docking/TavroMainWindow.h"

#include <algorithm>

namespace Tavro::GUI {

namespace {
constexpr int kLineRank = 1;
constexpr int kGroupRank = 10;
constexpr int kOtherRank = 100;

QWidget* windowOf(QWidget* w) {
  while (w && !(int(w->windowFlags()) & kWindowLikeFlags) && w->parentWidget()) w = w->parentWidget();
  return w;
}

// Whether the dragged widget is the candidate or one of its ancestors up to
// the candidate's window.
bool containsDragged(QWidget* candidate, QWidget* dragged) {
  for (QWidget* w = candidate; w; w = w->parentWidget()) {
    // The comparison comes before the window test, because the dragged dock is usually itself the
    // window where the walk stops. Walking past that window would also reject docks merely owned
    // by the dragged one.
    if (w == dragged) return true;
    if (int(w->windowFlags()) & kWindowLikeFlags) break;
  }
  return false;
}
}  // namespace

DockList* DockList::instance() {
  // Lives until the process ends; docks may outlive the application object.
  static DockList* list = [] {
    qRegisterMetaType<fDockArea>("Tavro::GUI::fDockArea");
    qRegisterMetaType<fDockType>("Tavro::GUI::fDockType");
    return new DockList;
  }();
  return list;
}

void DockList::add(BaseDock* dock) {
  m_docks.append(dock);
}

void DockList::remove(BaseDock* dock) {
  // The target holds a raw pointer, so it must go before the dock does.
  if (m_target && m_target->dock == dock) clearTarget();
  m_docks.removeAll(dock);
}

void DockList::bringToEnd(BaseDock* dock) {
  if (qobject_cast<TavroMainWindow*>(windowOf(dock))) return;
  m_docks.removeAll(dock);
  m_docks.append(dock);
}

void DockList::clearTarget() {
  if (m_target && m_target->dock) {
    Overlay* overlay = m_target->dock->overlay();
    overlay->hide();
    overlay->setGeometry(QRect());
    overlay->update();
  }
  m_target.reset();
}

void DockList::showTarget() {
  if (!m_target || !m_target->dock || !m_target->options) return;
  Overlay* overlay = m_target->dock->overlay();
  const QRect zone = m_target->options->rect;
  overlay->setGeometry(zone);
  // The overlay's own rect is in its local coordinates: a zone at (20, 10) sized 100 by 50 becomes
  // (0, 0) sized 100 by 50.
  overlay->rect = QRect(0, 0, zone.width(), zone.height());
  if (overlay->rect.isValid()) {
    overlay->show();
    overlay->raise();
    overlay->update();
  }
}

int DockList::dockPriority(const BaseDock* dock) {
  if (qobject_cast<const LineDock*>(dock)) return kLineRank;
  if (qobject_cast<const DockPanelGroup*>(dock)) return kGroupRank;
  return kOtherRank;
}

DockList::PTarget DockList::findTarget(const QPoint& globalPos, QWidget* dragged, fDockType types,
                                       fDockArea areas) const {
  QList<BaseDock*> sorted = m_docks;
  // A stable sort on a copy keeps registry order within a rank: group A, strip B, group C are
  // tried as B, A, C.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const BaseDock* a, const BaseDock* b) { return dockPriority(a) < dockPriority(b); });
  for (BaseDock* candidate : qAsConst(sorted)) {
    // Types are flags, and one shared bit is enough.
    if (!candidate->acceptsArea(areas) || !(candidate->acceptedTypes() & types)) continue;
    if (candidate->window()->windowState() & Qt::WindowMinimized) continue;
    if (dragged && containsDragged(candidate, dragged)) continue;
    if (PDockOptions options = candidate->dockOptionsAt(globalPos, areas, dragged)) {
      auto target = std::make_shared<Target>();
      target->dock = candidate;
      target->options = options;
      return target;
    }
  }
  return nullptr;
}

void DockList::updateDockZone(const QPoint& globalPos, fDockType types, fDockArea areas) {
  auto* dragged = qobject_cast<FloatingDock*>(sender());
  // The new target may lie in another container, whose overlay is a different widget, so the old
  // one is hidden first.
  clearTarget();
  m_target = findTarget(globalPos, dragged, types, areas);
  showTarget();
}

void DockList::comeToMe() {
  if (m_target && m_target->dock) {
    // Taking the dock can destroy containers, and remove() may then reset m_target; the local
    // copies keep the record alive through the call.
    PTarget target = m_target;
    PDockOptions options = target->options;
    target->dock->takeDock(qobject_cast<QWidget*>(sender()), options);
  }
  clearTarget();
}

}  // namespace Tavro::GUI
