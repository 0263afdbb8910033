/*
 * Manages what one viewport shows inside a GPU widget: an ordered list of source items and an
 * ordered list of decorations. Connecting either inserts it at its place, hooks its signals up and
 * asks for a repaint; later signals find their item through the sender and mark it changed. At
 * most one item of draw mode 0, the base, is visible at a time, and the methods hand that role on
 * when it is hidden, removed or changes mode. The viewport owns its items but not the sources or
 * decorations, which must be disconnected before they are destroyed.
 */
#include "gpu/FastViewport.h"

#include "cmm/ManagerCMM.h"
#include "gpu/GPULog.h"
#include "gpu/GPUWidget.h"
#include "gpu/SelectionDI.h"
#include "gpu/VirtualImage.h"
#include "storage/DataPyramid.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

namespace Tavro::GPU {

namespace {

// A viewport with this object name delays repaints after source updates by kNavigatorDelayMs
// instead of 1.
const char* const kNavigatorName = "NavigatorViewport";
// The draw mode that is shown by a SelectionDI; every other mode uses a VirtualImage.
constexpr int kSelectionMode = 8;
// Registered by name so that queued signals can carry these types. The constructor mentions both
// constants to keep them from counting as unused.
const int kPointType = qRegisterMetaType<DPoint>("DPoint");
const int kSizeType = qRegisterMetaType<ISize>("ISize");

DataStorage::DataPyramid* pyramidOf(QObject* o) {
  return qobject_cast<DataStorage::DataPyramid*>(o);
}

}  // namespace

FastViewport::FastViewport(QObject* parent) : QObject(parent) {
  (void)kPointType;
  (void)kSizeType;
  setObjectName(QStringLiteral("FastViewport"));
  m_pattern4.a = QColor(255, 255, 255);
  m_pattern4.b = QColor(0, 0, 0);
  m_pattern4.size = 4;
  m_pattern2.a = QColor(240, 240, 200);
  m_pattern2.b = QColor(15, 15, 15);
  m_pattern2.size = 4;
  m_grid.a = QColor(214, 214, 214);
  m_grid.b = QColor(255, 255, 255);
  m_grid.size = 8;
  // Without a profile manager at this moment, the viewport is not told of later profile changes.
  if (CMM::cManagerCMM_Profile* m = CMM::cManagerCMM_Profile::instance())
    connect(m, &CMM::cManagerCMM_Profile::ProfileChanged, this, &FastViewport::MonitorProfileChanged);
}

FastViewport::~FastViewport() {
  // Stopped first, so that no pending repaint reaches a viewport being taken apart.
  m_schedule.Stop();
  // GL names go back while the widget's context can be made current;
  // otherwise the widget's own clean-up frees them with the context.
  const bool current = m_widget && m_widget->HasGLContext() && m_widget->MakeCurrent();
  if (current) OnCleanupGPU(false);
  // The caption decoration is a member and goes after this body: nothing of
  // it may reach the viewport's slots any more.
  Decoration* caption = &m_caption.Shape();
  disconnect(caption, nullptr, this, nullptr);
  if (IsConnected(caption)) {
    m_decorations.erase(std::remove(m_decorations.begin(), m_decorations.end(), caption), m_decorations.end());
    caption->SetConnected(false);
  }
  // Decorations belong to others, so they are only cut off; the items are deleted with the
  // viewport.
  for (Decoration* d : m_decorations) disconnect(d, nullptr, this, nullptr);
  for (DrawItemWO* item : m_items) {
    if (item->Source()) disconnect(item->Source(), nullptr, this, nullptr);
    delete item;
  }
  m_items.clear();
  m_monitor.reset();
  DestroyTexture(m_pattern4.texture);
  DestroyTexture(m_pattern2.texture);
  DestroyTexture(m_grid.texture);
  // Released last, so that the item destructors and the texture clean-up above still run with the
  // context current.
  if (current) m_widget->DoneCurrent();
}

// ---- widget and visibility ----

void FastViewport::SetGPUWidget(GPUWidget* w) {
  if (w == m_widget) return;
  if (m_widget) {
    disconnect(m_widget, nullptr, this, nullptr);
    // GL objects belong to the old widget's context, so they are released before the pointer moves
    // to the new one.
    if (m_widget->HasGLContext() && m_widget->MakeCurrent()) {
      OnCleanupGPU(false);
      m_widget->DoneCurrent();
    }
    // The stored profile belonged to the old widget's screen and is looked up afresh for the new
    // one.
    m_monitor.reset();
  }
  m_widget = w;
  if (!w) return;
  connect(w, &GPUWidget::ScreenChanged, this, &FastViewport::OnScreenChanged);
  connect(w, &GPUWidget::VisibleChanged, this, &FastViewport::OnVisibleChanged);
  connect(w, &GPUWidget::CleanupGPU, this, &FastViewport::OnCleanupGPU);
  connect(w, &GPUWidget::TestPaintGPU, this, &FastViewport::OnTestPaintGPU);
  connect(w, &GPUWidget::PaintGPU, this, &FastViewport::OnPaintGPU);
  m_caption.FitToScreen();
  if (CMM::cManagerCMM_Profile* m = CMM::cManagerCMM_Profile::instance()) {
    const CMM::ProfilePtr p = m->profile(CMM::cManagerCMM_Profile::screenProfileName(w));
    // The stored profile is passed as the old one because MonitorProfileChanged ignores a call
    // whose old profile does not match it.
    if (p != m_monitor) MonitorProfileChanged(p, m_monitor);
  }
  w->RequestUpdate();
}

bool FastViewport::IsVisible() const {
  return m_widget && m_widget->isVisible() && m_visible;
}

void FastViewport::setVisible(bool set) {
  if (set)
    show();
  else
    hide();
}

void FastViewport::show() {
  // Repeated calls end here, so the full repaint is asked for only on a real change.
  if (m_visible) return;
  m_visible = true;
  if (m_widget && m_widget->isVisible()) {
    m_fullRepaint = true;
    // A base image still outstanding is set up before the repaint is requested.
    if (m_readiness == -1) UpdateBaseImage();
    Repaint(1);
  }
}

void FastViewport::hide() {
  if (!m_visible) return;
  m_visible = false;
  // A hidden viewport is skipped by the paint cycle, so nothing would ever
  // stop a pending timer: it would keep asking the shared widget to paint.
  // show() arms it again with a full repaint.
  m_schedule.Stop();
  // The widget is asked directly, since the stopped schedule will not do it.
  if (m_widget) m_widget->RequestUpdate();
}

void FastViewport::SetViewportRect(const IRect& r) {
  if (r == m_rect) return;
  m_rect = r;
  m_fullRepaint = true;
  PlaceCaption();
  if (m_readiness == 1) {
    // Readiness is held at 0 while the stored pivot and scale are applied to the new size, and is
    // back at 1 before the signal, so slots called directly from it find the viewport ready.
    m_readiness = 0;
    ApplyStoredPivotScale();
    m_readiness = 1;
    emit ViewportSized(ViewportSize());
  }
}

// ---- sources ----

int FastViewport::RankOf(int mode) {
  // Items are kept sorted by rank. Modes 3 to 6 share rank 3, so they can be mixed in any order
  // and swapped without moving; every other mode is its own rank.
  return mode >= 3 && mode <= 6 ? 3 : mode;
}

int FastViewport::IndexOf(DataPyramid* source) const {
  for (std::size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i]->Source() == source) return int(i);
  return -1;
}

DrawItemWO* FastViewport::ItemOf(DataPyramid* source) const {
  const int i = IndexOf(source);
  return i < 0 ? nullptr : m_items[std::size_t(i)];
}

bool FastViewport::IsConnected(DataPyramid* source) const {
  if (!source) {
    qCWarning(DataView::logCategory(), "FastViewport::IsConnected(DataPyramid==nullptr)\n");
    return false;
  }
  return IndexOf(source) >= 0;
}

DrawItemWO* FastViewport::BaseItem() const {
  for (DrawItemWO* i : m_items)
    if (i->DrawMode() == 0 && i->IsVisible()) return i;
  return nullptr;
}

// Unlike BaseItem this also finds hidden items: it looks for one that can take over as base.
DrawItemWO* FastViewport::FirstOfMode0(DrawItemWO* except) const {
  for (DrawItemWO* i : m_items)
    if (i != except && i->DrawMode() == 0) return i;
  return nullptr;
}

DrawItemWO* FastViewport::FirstVisibleBase(DrawItemWO* except) const {
  for (DrawItemWO* i : m_items)
    if (i != except && i->DrawMode() == 0 && i->IsVisible()) return i;
  return nullptr;
}

// The caller takes ownership. A mode 0 item always sits at the origin, whatever offset is given.
DrawItemWO* FastViewport::MakeItem(DataPyramid* source, const DPoint& offset, int mode, float opacity) {
  if (mode == kSelectionMode) return new SelectionDI(this, source, offset);
  return new VirtualImage(this, source, mode == 0 ? DPoint{0, 0} : offset, mode, opacity);
}

void FastViewport::ReleaseItemGPU(DrawItemGPU* item) {
  // GL names can be deleted only with their context current, so callers run this before they
  // delete or let go of the item.
  if (item->HasGPUObjects() && m_widget && m_widget->HasGLContext() && m_widget->MakeCurrent()) {
    item->ReleaseGPUObjects(this);
    m_widget->DoneCurrent();
  }
}

void FastViewport::ConnectDataSource(DataPyramid* source, const DPoint& offset, int drawMode, int placement,
                                     DataPyramid* reference, float opacity) {
  if (!source) return;
  if (IndexOf(source) >= 0) {
    qCWarning(DataView::logCategory(), "Attempt connect data source twice\n");
    return;
  }
  // Decided before the insertion, while the new item cannot be taken for the base itself.
  const bool startHidden = drawMode == 0 && BaseItem() != nullptr;
  const int r = RankOf(drawMode);
  std::size_t pos = m_items.size();
  bool placed = false;
  int p = placement;
  const int ref = reference ? IndexOf(reference) : -1;
  if (ref >= 0) {
    const int rr = RankOf(m_items[std::size_t(ref)]->DrawMode());
    if (rr == r) {
      // Next to a reference of equal rank the item goes directly after it for placement 1,
      // otherwise directly before it.
      pos = std::size_t(ref) + (placement == 1 ? 1 : 0);
      placed = true;
    } else {
      // With a reference of another rank, the item goes to the end of its own group that lies
      // nearer to the reference.
      p = r < rr ? 1 : 0;
    }
  }
  if (!placed) {
    // Finds the start of the rank's group, or its end for placement 1. With ranks 0, 3, 3, 8 and a
    // new item of rank 3, placement 1 searches for rank 4 or more and gives index 3; otherwise the
    // index is 1.
    const int limit = r + (p == 1 ? 1 : 0);
    pos = m_items.size();
    for (std::size_t i = 0; i < m_items.size(); ++i)
      if (RankOf(m_items[i]->DrawMode()) >= limit) {
        pos = i;
        break;
      }
  }
  DrawItemWO* item = MakeItem(source, offset, drawMode, opacity);
  if (startHidden) item->SetVisible(false);
  m_items.insert(m_items.begin() + std::ptrdiff_t(pos), item);
  connect(source, &DataPyramid::Updated, this, &FastViewport::SourceUpdated);
  connect(source, &DataPyramid::Recreated, this, &FastViewport::SourceRecreated);
  connect(source, &DataPyramid::PaletteChanged, this, &FastViewport::SourceFullRepaint);
  connect(source, &DataPyramid::ProfileChanged, this, &FastViewport::SourceFullRepaint);
  // Only serves to catch a source destroyed while still connected, which ends the program.
  connect(source, &QObject::destroyed, this, &FastViewport::SourceDestroyed);
  if (drawMode == 0 && item->IsVisible()) UpdateBaseImage();
  if (item->IsVisible()) {
    m_fullRepaint = true;
    Repaint(1);
  }
}

void FastViewport::DisconnectDataSource(DataPyramid* source) {
  const int i = source ? IndexOf(source) : -1;
  if (i < 0) {
    qCWarning(DataView::logCategory(), "Data source not connected to this viewport\n");
    return;
  }
  DrawItemWO* item = m_items[std::size_t(i)];
  // Noted now, because hiding the base below changes the item's visibility.
  const bool wasVisible = item->IsVisible();
  const bool wasBase = wasVisible && item->DrawMode() == 0;
  // Lets another mode 0 item take over while this one is still listed. The base image is updated
  // only after the removal, so that it cannot pick the departing item.
  if (wasBase) SetSourceVisible(source, false, false);
  disconnect(source, nullptr, this, nullptr);
  m_items.erase(std::find(m_items.begin(), m_items.end(), item));
  ReleaseItemGPU(item);
  // A hidden item leaves nothing on screen to repaint.
  if (!wasVisible) {
    delete item;
    return;
  }
  if (wasBase) UpdateBaseImage();
  // Deleted only after the base image has moved on to another item.
  delete item;
  m_fullRepaint = true;
  Repaint(1);
}

void FastViewport::SetSourceVisible(DataPyramid* source, bool visible, bool repaint) {
  DrawItemWO* item = source ? ItemOf(source) : nullptr;
  if (!item) {
    // An unknown or null source still gets the repaint that was asked for.
    if (repaint) Repaint(1);
    return;
  }
  const bool base = item->DrawMode() == 0;
  if (!visible) {
    if (!item->IsVisible()) return;
    m_fullRepaint = true;
    item->SetVisible(false);
    // Hiding the base shows the first other mode 0 item, if there is one.
    if (base)
      if (DrawItemWO* other = FirstOfMode0(item)) other->SetVisible(true);
    // With repaint false, both the base image update and the repaint are left to the caller; only
    // the full repaint flag stays set.
    if (repaint) {
      if (base) UpdateBaseImage();
      Repaint(1);
    }
    return;
  }
  if (item->IsVisible()) {
    if (repaint) Repaint(1);
    return;
  }
  // The present base is hidden first, so that two are never visible together.
  if (base)
    if (DrawItemWO* other = FirstVisibleBase(item)) other->SetVisible(false);
  m_fullRepaint = true;
  item->SetVisible(true);
  if (repaint) {
    if (base) UpdateBaseImage();
    Repaint(1);
  }
}

void FastViewport::SetSourceDrawMode(DataPyramid* source, int mode, bool repaint) {
  const int index = source ? IndexOf(source) : -1;
  if (index < 0) return;
  DrawItemWO* item = m_items[std::size_t(index)];
  const int old = item->DrawMode();
  if (old == mode) return;
  // Within one rank the order stays valid, so the item changes in place.
  if (RankOf(old) == RankOf(mode)) {
    item->SetDrawMode(mode);
  } else {
    const bool wasVisibleBase = old == 0 && item->IsVisible();
    // Taken out of the list first, so that the searches below see only the other items.
    m_items.erase(m_items.begin() + index);
    if (wasVisibleBase)
      if (DrawItemWO* other = FirstOfMode0(nullptr)) other->SetVisible(true);
    const bool otherBase = FirstVisibleBase(nullptr) != nullptr;
    // Selections and images are different classes, so crossing between them needs a new object.
    // Offset, opacity, channels and hidden state are carried over, and GL objects are released
    // before the old item goes.
    if (old == kSelectionMode || mode == kSelectionMode) {
      ReleaseItemGPU(item);
      const bool wasHidden = !item->IsVisible();
      DrawItemWO* next = MakeItem(source, item->Offset(), mode, item->Opacity());
      next->SetChannels(item->Channels());
      delete item;
      item = next;
      if (wasHidden) item->SetVisible(false);
    } else {
      item->SetDrawMode(mode);
    }
    // An item that becomes mode 0 must not compete with a base already visible.
    if (mode == 0 && otherBase) item->SetVisible(false);
    const int r = RankOf(mode);
    std::size_t pos = m_items.size();
    for (std::size_t i = 0; i < m_items.size(); ++i)
      if (RankOf(m_items[i]->DrawMode()) > r) {
        pos = i;
        break;
      }
    m_items.insert(m_items.begin() + std::ptrdiff_t(pos), item);
    // The base has changed if the visible one left mode 0 or this item joined with no other base
    // visible.
    if (wasVisibleBase || (mode == 0 && !otherBase)) UpdateBaseImage();
  }
  if (item->IsVisible()) {
    m_fullRepaint = true;
    if (repaint) Repaint(1);
  }
}

void FastViewport::SetSourceChannels(DataPyramid* source, DataStorage::ChannelSet channels, bool repaint) {
  // A source without levels is left alone.
  if (!source || source->levelCount() == 0) return;
  DrawItemWO* item = ItemOf(source);
  if (!item || item->Channels() == channels) return;
  item->SetChannels(channels);
  // Follows the channel change, so that whatever is rebuilt uses the new set.
  item->Invalidate(0);
  if (item->IsVisible()) {
    m_fullRepaint = true;
    if (repaint) Repaint(1);
  }
}

void FastViewport::SourceDestroyed(QObject* pObject) {
  for (DrawItemWO* i : m_items)
    if (static_cast<QObject*>(i->Source()) == pObject)
      qFatal("Data source destroyed before disconnect from viewport\n");
}

// Relies on sender(), so it works only in a slot that was called by a signal; a direct call yields
// the warning and null.
DrawItemWO* FastViewport::SenderItem(const char* unknownSender, const QLoggingCategory& notConnected) const {
  DataPyramid* source = pyramidOf(sender());
  if (!source) {
    qCWarning(DataView::logCategory(), "%s", unknownSender);
    return nullptr;
  }
  DrawItemWO* item = ItemOf(source);
  if (!item) qCWarning(notConnected, "Data source not connected to this viewport\n");
  return item;
}

void FastViewport::SourceUpdated(int transaction) {
  DrawItemWO* item = SenderItem("Can't determine updated source sender\n", DataView::logCategory());
  if (!item) return;
  // Hidden items are updated too, so that they are up to date when shown. The full repaint flag is
  // left alone, since only the listed rectangles changed.
  item->Update(transaction);
  if (item->IsVisible()) Repaint(objectName() == QLatin1String(kNavigatorName) ? kNavigatorDelayMs : 1);
}

void FastViewport::SourceRecreated(int transaction) {
  DrawItemWO* item = SenderItem("Can't determine recreated source sender\n", DataView::logCategory());
  if (!item) return;
  item->Invalidate(transaction);
  if (item->IsVisible()) {
    m_fullRepaint = true;
    // A recreated base source can differ from the one the base image was set up for, so that is
    // renewed before the repaint.
    if (item->DrawMode() == 0) UpdateBaseImage();
    Repaint(1);
  }
}

void FastViewport::SourceFullRepaint(int transaction) {
  static const QLoggingCategory storageCategory("lib.ds");
  DrawItemWO* item = SenderItem("Can't determine recreated source sender\n", storageCategory);
  if (!item) return;
  item->Invalidate(transaction);
  if (item->IsVisible()) {
    m_fullRepaint = true;
    Repaint(1);
  }
}

// ---- decorations ----

bool FastViewport::IsConnected(Decoration* d) const {
  if (!d) {
    qCWarning(DataView::logCategory(), "FastViewport::IsConnected(Decoration==nullptr)\n");
    return false;
  }
  // The flag alone does not say which viewport holds the decoration, so the list is searched as
  // well.
  return d->IsConnectedFlag() && std::find(m_decorations.begin(), m_decorations.end(), d) != m_decorations.end();
}

void FastViewport::ConnectDecoration(Decoration* d, int placement, Decoration* reference) {
  if (!d) return;
  if (IsConnected(d)) {
    qCWarning(DataView::logCategory(), "Attempt connect decoration twice\n");
    return;
  }
  // Decorations are kept in ascending orderKey. The key is raised by one below to mean the end of
  // the group with that key.
  int k = d->orderKey;
  auto q = m_decorations.end();
  if (reference) {
    auto f = std::find(m_decorations.begin(), m_decorations.end(), reference);
    // For placement 1 this is the position after the reference, which is the end of the list if
    // the reference is last; the placement rule without a reference then applies.
    if (f != m_decorations.end()) q = placement == 1 ? f + 1 : f;
  }
  auto pos = m_decorations.end();
  bool placed = false;
  if (q != m_decorations.end()) {
    if (k == (*q)->orderKey) {
      pos = q;
      placed = true;
    } else if (k < (*q)->orderKey) {
      // A neighbour with a higher key lies behind this group, so the end of the group is the
      // nearest allowed place.
      ++k;
    }
  } else if (placement == 1) {
    ++k;
  }
  if (!placed)
    pos = std::find_if(m_decorations.begin(), m_decorations.end(), [k](Decoration* o) { return o->orderKey >= k; });
  m_decorations.insert(pos, d);
  connect(d, &QObject::destroyed, this, &FastViewport::DecorationDestroyed);
  connect(d, &Decoration::Repaint, this, &FastViewport::DecorationUpdated);
  d->SetConnected(true);
  if (d->HasVisibleShapes()) {
    m_fullRepaint = true;
    Repaint(1);
  }
}

void FastViewport::DisconnectDecoration(Decoration* d) {
  auto f = d ? std::find(m_decorations.begin(), m_decorations.end(), d) : m_decorations.end();
  if (f == m_decorations.end()) {
    qCWarning(DataView::logCategory(), "Decoration not connected to this viewport\n");
    return;
  }
  m_decorations.erase(f);
  disconnect(d, nullptr, this, nullptr);
  // Done while the decoration is still marked connected; the viewport does not delete it, as it is
  // not the owner.
  ReleaseItemGPU(d);
  d->SetConnected(false);
  if (d->HasVisibleShapes()) {
    m_fullRepaint = true;
    Repaint(1);
  }
}

void FastViewport::DecorationDestroyed(QObject* pObject) {
  for (Decoration* d : m_decorations)
    if (static_cast<QObject*>(d) == pObject) qFatal("Decoration destroyed before disconnect from viewport\n");
}

void FastViewport::DecorationUpdated(bool fullRepaint) {
  // The flag is only ever raised here, so a partial update cannot cancel a full repaint already
  // pending.
  if (fullRepaint) m_fullRepaint = true;
  Repaint(1);
}

// ---- monitor profile ----

void FastViewport::MonitorProfileChanged(CMM::cProfile::ptr_t rNew, CMM::cProfile::ptr_t rOld) {
  // Changes of other screens' profiles arrive here too; only one that replaces the stored profile
  // counts.
  if (m_monitor != rOld || rNew == rOld) return;
  m_monitor = rNew;
  int counted = 0;
  for (DrawItemWO* i : m_items)
    if (!i->IsDirect()) {
      i->Invalidate(0);
      if (i->IsVisible()) ++counted;
    }
  for (Decoration* d : m_decorations)
    if (d->ProfileChanged() && d->HasVisibleShapes()) ++counted;
  if (counted) {
    m_fullRepaint = true;
    Repaint(1);
  }
}

// ---- effect scheme ----

void FastViewport::SchemeChanged(sSchemePattern* pattern, int item) {
  // Marks the pattern's texture as out of date; plain colours pass null because they have none.
  if (pattern) pattern->valid = false;
  m_fullRepaint = true;
  // When hidden, only the flag is kept; the signal is sent in either case.
  if (IsVisible()) Repaint(1);
  emit EffectSchemeChanged(item);
}

void FastViewport::SetPattern(sSchemePattern* pattern, const sSchemePattern& p, int item) {
  if (p.sameLook(*pattern)) return;
  // Only the look is copied, so the texture held in the viewport's own pattern is not overwritten.
  // The item number tells listeners which part of the scheme changed.
  pattern->a = p.a, pattern->b = p.b, pattern->size = p.size;
  SchemeChanged(pattern, item);
}

void FastViewport::SetBackgroundColor(const QColor& c) {
  if (c == m_background) return;
  m_background = c;
  SchemeChanged(nullptr, 0);
}

void FastViewport::SetTransparencyGrid(const sSchemePattern& p) {
  SetPattern(&m_grid, p, 1);
}

void FastViewport::SetSchemePattern2(const sSchemePattern& p) {
  SetPattern(&m_pattern2, p, 2);
}

void FastViewport::SetMaskColor(const QColor& c) {
  if (c == m_maskColor) return;
  m_maskColor = c;
  SchemeChanged(nullptr, 3);
}

void FastViewport::SetSchemePattern4(const sSchemePattern& p) {
  SetPattern(&m_pattern4, p, 4);
}

// ---- cursor ----

QPoint FastViewport::MapFromGlobal(const QPoint& p) const {
  const QPoint local = m_widget ? m_widget->mapFromGlobal(p) : p;
  // Relative to the viewport's corner, not the widget's: widget point (150, 80) with the viewport
  // at (100, 50) gives (50, 30).
  return local - QPoint(m_rect.left, m_rect.top);
}

void FastViewport::SetCursor(const QCursor& c) {
  // The cursor belongs to the widget, so it is shared by whatever else the widget shows.
  if (m_widget) m_widget->SetCursor(c);
}

void FastViewport::HideCursor() {
  if (m_widget) m_widget->SetBlankCursor();
}

}  // namespace Tavro::GPU
