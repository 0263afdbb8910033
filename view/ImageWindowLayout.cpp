/*
 * Places an image window's bars, tabs and drawing widget by hand in setGeometry and carries out
 * changes of split mode, direction, swap, tab and divider position. Mode 0 shows one viewport,
 * mode 1 shows one of two behind tabs, and higher modes show both, with a movable divider only in
 * mode 2. MultiViewport holds mode, direction, swap and position, so a change is stored there
 * first and Relayout then reads it back. Viewport index 0 is the master and index 1 the slave,
 * matching the tab index.
 */
#include "view/ImageWindowLayout.h"

#include "gpu/GPULog.h"
#include "gpu/GPUWidget.h"
#include "gui/TavroStyledPushBTab.h"
#include "style/StylePalette.h"
#include "view/ImageWindow.h"
#include "view/InternalAssistant.h"
#include "view/MultiViewport.h"
#include "view/ScrollBarsJoint.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWidgetItem>

#include <algorithm>
#include <cmath>

namespace Tavro::DataView {
namespace {

// A divider move no larger than this counts as no move, so SetSplitPosition skips the relayout.
constexpr double kPositionTolerance = 1e-6;
// Dynamic property set on the progress widget when ShowProgress runs while the window is hidden;
// an invalid QVariant removes it again.
constexpr char kReshow[] = "ReshowProgress";
// Set just before the progress widget is shown and removed by PlaceProgress, so while present it
// marks a widget that still waits for its place.
constexpr char kRefresh[] = "RefreshGeomety";
// Text 0 belongs to the master and text 1 to the slave. The macro only marks the strings for
// extraction; TabText looks them up and must use the same context to find a translation.
const char* const kTabTexts[2] = {QT_TRANSLATE_NOOP("ImageWindow", "After"),
                                  QT_TRANSLATE_NOOP("ImageWindow", "Before")};

}  // namespace

// The buttons, bars and corner become children of the window, which deletes them. m_infoBarLayout
// gets no parent, so the destructor has to delete it.
ImageWindowLayout::ImageWindowLayout(ImageWindow* window, MultiViewport* viewports)
    : QLayout(window), m_multiViewport(viewports) {
  for (int i = 0; i < 2; ++i) {
    m_tabTexts[i] = kTabTexts[i];
    m_tabButtons[i] = new TavroStyledPushBTab(window);
    m_tabButtons[i]->hide();
  }
  // m_tabIndex starts at 0, so the checked state and the bold font must start on button 0 too.
  m_tabButtons[0]->setChecked(true);
  SetBold(0, true);
  SetBold(1, false);

  m_verticalScrollBar = new QScrollBar(Qt::Vertical, window);
  m_verticalScrollBar->setObjectName("VertScroll");
  QSizePolicy vp = m_verticalScrollBar->sizePolicy();
  // With the Ignored policy a layout item reports zero length in this direction, so the bar's
  // length never keeps the window from shrinking.
  vp.setVerticalPolicy(QSizePolicy::Ignored);
  m_verticalScrollBar->setSizePolicy(vp);
  m_verticalScrollBar->setProperty("noScrollRightBorder", true);

  m_horizontalScrollBar = new QScrollBar(Qt::Horizontal, window);
  m_horizontalScrollBar->setObjectName("HorzScroll");
  QSizePolicy hp = m_horizontalScrollBar->sizePolicy();
  hp.setHorizontalPolicy(QSizePolicy::Ignored);
  m_horizontalScrollBar->setSizePolicy(hp);

  m_infoBarLayout = new QHBoxLayout;
  m_infoBarLayout->setObjectName("InfoBarLayout");
  m_infoBarLayout->setSpacing(0);
  m_infoBarLayout->setContentsMargins(0, 0, 0, 0);
  // The horizontal bar gets its place through this layout, so setGeometry sets the layout's
  // rectangle and not the bar's.
  m_infoBarLayout->addWidget(m_horizontalScrollBar);

  m_corner = new ScrollBarsJoint(window);

  if (QCoreApplication* app = QCoreApplication::instance()) {
    // The signal is looked up by name because the application object need not have it, and a
    // string-based connect to a missing signal fails with a warning at run time.
    if (app->metaObject()->indexOfSignal("styleChanged()") >= 0)
      connect(app, SIGNAL(styleChanged()), this, SLOT(UpdateSplitterColor()));
  }
}

ImageWindowLayout::~ImageWindowLayout() {
  delete m_infoBarLayout;
}

// The cast holds because the constructor accepts only an ImageWindow as the layout's parent.
ImageWindow* ImageWindowLayout::Window() const {
  return static_cast<ImageWindow*>(parentWidget());
}

// The threshold of 58 lies between the weights SetBold uses, 50 and 75, so it tells the two states
// apart.
bool ImageWindowLayout::IsBold(const QWidget* button) {
  return button->font().weight() >= kBoldThreshold;
}

void ImageWindowLayout::SetBold(int index, bool bold) {
  QFont f = m_tabButtons[index]->font();
  f.setWeight(bold ? kBoldWeight : kNormalWeight);
  m_tabButtons[index]->setFont(f);
}

// Translates the stored source text at each call, so a call after a language change yields the new
// language.
QString ImageWindowLayout::TabText(int index) const {
  return QCoreApplication::translate("ImageWindow", m_tabTexts[index].toUtf8().constData());
}

// x0 and y0 are the first free pixel, x1 and y1 lie one past the last. Later rectangles are cut
// from what earlier steps left, so the order of the steps matters.
void ImageWindowLayout::setGeometry(const QRect& rect) {
  if (rect.left() > rect.right() || rect.top() > rect.bottom()) return;
  QLayout::setGeometry(rect);
  int x0 = rect.left(), y0 = rect.top(), x1 = rect.right() + 1, y1 = rect.bottom() + 1;
  const int mode = m_multiViewport->SplitMode();
  const bool swapped = m_multiViewport->IsSwapped();
  if (mode == 1) {
    // The slave's tab stands on the left unless the sides are swapped. An odd width gives its
    // spare pixel to the right tab: 1001 becomes 500 and 501.
    TavroStyledPushBTab* left = m_tabButtons[swapped ? 0 : 1];
    TavroStyledPushBTab* right = m_tabButtons[swapped ? 1 : 0];
    const int h = left->sizeHint().height();
    const int half = (x1 - x0) / 2;
    QWidgetItem(left).setGeometry(QRect(QPoint(x0, y0), QPoint(x0 + half - 1, y0 + h - 1)));
    QWidgetItem(right).setGeometry(QRect(QPoint(x0 + half, y0), QPoint(x1 - 1, y0 + h - 1)));
    y0 += h;
  }
  x0 += 1;
  int hb = m_horizontalScrollBar->sizeHint().height();
  int vb = m_verticalScrollBar->sizeHint().width();
  const bool rulers = m_assistant && m_assistant->rulersShown;
  const int thickness = rulers ? InternalAssistant::RulerThickness() : 0;
  m_verticalScrollBar->setGeometry(QRect(QPoint(x1 - vb, y0 - 1 + thickness), QPoint(x1 - 1, y1 - hb)));
  m_corner->setGeometry(QRect(QPoint(x1 - vb, y1 - hb), QPoint(x1, y1 - 1)));
  // Without rulers the bar sizes are taken off x1 and y1 here and then zeroed, so the later
  // subtractions of vb and hb do not count them twice.
  if (!rulers) {
    x1 -= vb;
    vb = 0;
  }
  m_infoBarLayout->setGeometry(QRect(QPoint(x0 - 1 + thickness, y1 - hb), QPoint(x1 - (rulers ? hb : 0), y1 - 1)));
  if (!rulers) {
    y1 -= hb;
    hb = 0;
  }
  y0 += 1;
  if (m_assistant) {
    // LayoutRulers changes this rectangle in place: shown rulers push its left and top edges
    // inwards.
    QRect area(QPoint(x0, y0), QPoint(x1 - vb, y1 - hb));
    m_assistant->LayoutRulers(area);
    x0 = area.left();
    y0 = area.top();
  }
  const int right = x1 - vb - 1, bottom = y1 - hb - 1;
  Tavro::GPU::GPUWidget* gpu = m_multiViewport->GPUWidget();
  // This size equals W and H below. A 1000 by 800 rectangle at 0,0 in mode 0, without rulers and
  // with 17-pixel bars, gives x0 = y0 = 1, right = 982 and bottom = 782, so 981 by 781.
  if (gpu) gpu->setGeometry(QRect(QPoint(x0, y0), QPoint(right - 1, bottom - 1)));
  const int W = right - x0, H = bottom - y0;

  if (mode < 2) {
    if (FastViewport* v = m_multiViewport->ActiveViewport())
      v->SetViewportRect(IRect(0, 0, W, H));
    else if (FastViewport* m = m_multiViewport->Viewport(MultiViewport::kMaster))
      m->SetViewportRect(IRect(0, 0, W, H));
  } else {
    const double p = mode == 2 ? m_multiViewport->SplitPosition() : 0.5;
    const double f = swapped ? p : 1 - p;
    const bool stacked = m_multiViewport->Direction() != 0;
    const int lw = MultiViewport::kLineWidth;
    IRect first, line, second;
    if (!stacked) {
      const int c = RoundHalfAwayInt(f * (W - lw));
      first = IRect(0, 0, c, H);
      line = IRect(c, 0, c + lw, H);
      second = IRect(c + lw, 0, W, H);
    } else {
      const int c = RoundHalfAwayInt(f * (H - lw));
      first = IRect(0, 0, W, c);
      line = IRect(0, c, W, c + lw);
      second = IRect(0, c + lw, W, H);
    }
    const IRect masterRect = swapped ? first : second;
    const IRect slaveRect = swapped ? second : first;
    FastViewport* master = m_multiViewport->Viewport(MultiViewport::kMaster);
    FastViewport* slave = m_multiViewport->Viewport(MultiViewport::kSlave);
    // The first viewport to get its rectangle would otherwise bring the
    // other into step against that one's old rectangle.
    m_multiViewport->BeginPlacement();
    if (mode == 2) {
      // Both viewports are re-placed from one geometry computed for the new rectangles, before
      // either of them receives its rectangle.
      const MultiViewport::SplitGeometry g = m_multiViewport->Geometry(masterRect, slaveRect);
      m_multiViewport->RePlace(MultiViewport::kSlave, g);
      m_multiViewport->RePlace(MultiViewport::kMaster, g);
    }
    if (slave) slave->SetViewportRect(slaveRect);
    if (master) master->SetViewportRect(masterRect);
    m_multiViewport->EndPlacement();
    m_multiViewport->SplitLine()->SetViewportRect(line);
    // The middle of the three-pixel line.
    GPU::Decoration& l = m_multiViewport->LineDecoration();
    l.BeginUpdate();
    if (!stacked)
      l.SetLine(MultiViewport::kLineShape, 1, 0, 1, H);
    else
      l.SetLine(MultiViewport::kLineShape, 0, 1, W, 1);
    l.EndUpdate();
  }
  // The progress widget is a window of its own in global coordinates, so it has to be placed again
  // when the drawing widget changes.
  if (m_progressWidget && m_progressWidget->isVisible()) PlaceProgress();
}

// Both tabs are counted with the size of button 1. In mode 1 with an 80 by 24 tab, a 17-pixel bar
// and info bar and no rulers, the result is 160 + 17 + 131 = 308 by 25 + 17 + 131 = 173.
QSize ImageWindowLayout::Measure(bool minimum) const {
  auto size = [minimum](QWidget* w) {
    // A layout item applies the size policy and answers zero for a hidden widget, which the
    // widget's own size hint does not do.
    QWidgetItem item(w);
    return minimum ? item.minimumSize() : item.sizeHint();
  };
  const bool tabbed = m_multiViewport->SplitMode() == 1;
  const QSize tab = size(m_tabButtons[1]);
  const QSize bar = size(m_verticalScrollBar);
  const QSize info = minimum ? m_infoBarLayout->minimumSize() : m_infoBarLayout->sizeHint();
  int w = (tabbed ? 2 * tab.width() : 0) + bar.width() + kSizeReserve;
  int h = (tabbed ? tab.height() + 1 : 0) + info.height() + kSizeReserve;
  if (m_assistant && m_assistant->rulersShown) {
    w += InternalAssistant::RulerThickness();
    h += InternalAssistant::RulerThickness();
  }
  return {w, h};
}

QSize ImageWindowLayout::minimumSize() const {
  return Measure(true);
}

QSize ImageWindowLayout::sizeHint() const {
  return Measure(false);
}

void ImageWindowLayout::Retranslate() {
  for (int i = 0; i < 2; ++i) {
    if (m_tabTexts[i].isEmpty()) continue;
    const QString t = TabText(i);
    m_tabButtons[i]->setText(t);
    if (m_captionsOn && m_multiViewport->SplitMode() >= 2) {
      if (FastViewport* v = m_multiViewport->Viewport(i)) v->SetCaption(t);
    }
  }
}

void ImageWindowLayout::Relayout() {
  const QRect g = geometry();
  // QLayout has no valid rectangle before its first placement or after invalidate; Qt's next
  // activation then does the work.
  if (g.isValid()) setGeometry(g);
}

void ImageWindowLayout::SetSplitMode(int mode, int direction) {
  m_multiViewport->SuspendSignals();
  const int old = m_multiViewport->SplitMode();
  // The new values are stored before Apply, because Apply and setGeometry read mode and direction
  // back from m_multiViewport.
  m_multiViewport->SetSplitModeValue(mode);
  m_multiViewport->SetDirectionValue(direction);
  if (old == 2 && mode != 2) m_multiViewport->LeaveSplit();
  // The view that was in charge until now: the selected tab when leaving mode 1, otherwise the
  // master.
  const int prev = old == 1 ? int(m_tabIndex) : 0;
  if (mode == 0) {
    Apply(mode, 0, prev);
    m_tabButtons[0]->hide();
    m_tabButtons[1]->hide();
    SetCaptionsShown(false);
  } else if (mode == 1) {
    Apply(mode, int(m_tabIndex), prev);
    // The relayout inside Apply skips buttons that are still hidden. Showing them makes Qt request
    // another layout pass, which places them.
    m_tabButtons[0]->show();
    m_tabButtons[1]->show();
    SetCaptionsShown(false);
  } else {
    Apply(mode, m_multiViewport->ActiveIndex() == MultiViewport::kNone ? 0 : m_multiViewport->ActiveIndex(), prev);
    // Comes after Apply, which may just have created the slave; before that there would be no
    // slave viewport to take its caption.
    SetCaptionsShown(true);
    m_tabButtons[0]->hide();
    m_tabButtons[1]->hide();
  }
  m_multiViewport->ApplyStored();
  // The assistant can attach its slave layers only now, when Apply has made sure that a split or
  // tabbed mode has a slave.
  if (m_assistant) m_assistant->OnSplitModeChanged();
  m_multiViewport->ResumeSignals();
  m_multiViewport->EmitSetBaseImage();
  m_multiViewport->EmitViewportMoved();
}

void ImageWindowLayout::Apply(int mode, int index, int prev) {
  FastViewport* master = m_multiViewport->Viewport(MultiViewport::kMaster);
  // The slave is created the first time a mode needs it and then kept; returning to mode 0 only
  // hides it.
  if (mode != 0 && !m_multiViewport->Viewport(MultiViewport::kSlave)) {
    auto* slave = new FastViewport;
    slave->setObjectName("ImageWindowSlaveViewport");
    slave->setVisible(index == 1);
    if (master) slave->SetBackgroundColor(master->BackgroundColor());
    m_multiViewport->SetViewport(MultiViewport::kSlave, slave);
  }
  m_multiViewport->SetActiveIndex(index);
  FastViewport* views[2] = {master, m_multiViewport->Viewport(MultiViewport::kSlave)};
  if (mode < 2) {
    if (index != prev) m_multiViewport->Sync(prev, index, true);
    if (views[index]) views[index]->show();
    if (views[1 - index]) views[1 - index]->hide();
  } else {
    const bool stacked = m_multiViewport->Direction() != 0;
    // Bit 0 stands for swapped and bit 1 for stacked, so swapped and stacked gives 3. SetDirection
    // compares against this value to see whether a relayout is due.
    m_splitOrientation = (m_multiViewport->IsSwapped() ? 1 : 0) + 2 * (stacked ? 1 : 0);
    if (mode == 2) {
      for (FastViewport* v : views)
        if (v) v->SetSplitSign(stacked ? -1 : 1);
      m_multiViewport->EnterSplit(prev);
    } else {
      m_multiViewport->Sync(prev, MultiViewport::kNone, true);
    }
    for (FastViewport* v : views)
      if (v) v->show();
  }
  // Has to come last, since setGeometry picks its viewports by the active index and needs the
  // slave to exist.
  Relayout();
}

void ImageWindowLayout::SetCaptionsShown(bool on) {
  if (on != m_captionsOn) {
    // Set before UpdateCaptionAlignment runs, which returns at once while the captions are off.
    m_captionsOn = on;
    for (int i = 0; i < 2; ++i) {
      if (m_tabTexts[i].isEmpty()) continue;
      if (FastViewport* v = m_multiViewport->Viewport(i))
        v->SetCaption(on && m_multiViewport->SplitMode() >= 2 ? TabText(i) : QString());
    }
    UpdateCaptionAlignment();
    m_multiViewport->SplitLine()->setVisible(on);
    m_multiViewport->LineDecoration().SetVisible(on);
    if (on) UpdateSplitterColor();
  } else if (on) {
    UpdateCaptionAlignment();
  }
}

void ImageWindowLayout::UpdateCaptionAlignment() {
  if (!m_captionsOn || m_multiViewport->SplitMode() < 2) return;
  const bool swapped = m_multiViewport->IsSwapped();
  const bool stacked = m_multiViewport->Direction() != 0;
  for (int i = 0; i < 2; ++i) {
    FastViewport* v = m_multiViewport->Viewport(i);
    if (!v) continue;
    const bool master = i == MultiViewport::kMaster;
    int a;
    if (!stacked) {
      // True for the master when unswapped and for the slave when swapped, so each caption sits at
      // the outer edge of its own side. The stacked case uses the same test for the lower part.
      const bool right = master != swapped;
      a = (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom;
    } else {
      const bool bottom = master != swapped;
      a = Qt::AlignLeft | (bottom ? Qt::AlignBottom : Qt::AlignTop);
    }
    FastViewport::sCaptionStyle style = v->CaptionStyle();
    if (style.alignment == a) {
      v->PlaceCaption();
    } else {
      style.alignment = a;
      v->SetCaptionStyle(style);
    }
  }
}

void ImageWindowLayout::SetDirection(int direction) {
  if (direction == m_multiViewport->Direction()) return;
  m_multiViewport->SetDirectionValue(direction);
  const int mode = m_multiViewport->SplitMode();
  // In modes 0 and 1 the direction is only stored, since no divider is on screen.
  if (mode < 2) return;
  const bool stacked = direction != 0;
  if (mode == 2) {
    for (int i = 0; i < 2; ++i)
      if (FastViewport* v = m_multiViewport->Viewport(i)) v->SetSplitSign(stacked ? -1 : 1);
  }
  m_multiViewport->SuspendSignals();
  const int orientation = (m_multiViewport->IsSwapped() ? 1 : 0) + 2 * (stacked ? 1 : 0);
  const bool changed = orientation != m_splitOrientation;
  m_splitOrientation = orientation;
  UpdateCaptionAlignment();
  if (changed && Window()->isVisible()) Relayout();
  m_multiViewport->ResumeSignals();
  if (m_assistant) m_assistant->Update(true, true, true, true);
  m_multiViewport->EmitViewportMoved();
  m_multiViewport->EmitDefferedUpdate(false);
}

void ImageWindowLayout::SetSplitSwapped(bool swapped) {
  if (swapped == m_multiViewport->IsSwapped()) return;
  m_multiViewport->SetSwappedValue(swapped);
  const int mode = m_multiViewport->SplitMode();
  if (mode == 0) return;
  // With tabs, only the two buttons trade places; setGeometry reads the swap flag and picks the
  // sides.
  if (mode == 1) {
    if (Window()->isVisible()) {
      m_multiViewport->SuspendSignals();
      Relayout();
      m_multiViewport->ResumeSignals();
    }
    return;
  }
  m_multiViewport->SuspendSignals();
  // Mirrors the master's share so that the divider stays put: 0.3 unswapped cuts at 1 - 0.3 = 0.7,
  // and after the swap the position 0.7 also cuts at 0.7.
  if (mode == 2) m_multiViewport->SetSplitPositionValue(1 - m_multiViewport->SplitPosition());
  const bool stacked = m_multiViewport->Direction() != 0;
  m_splitOrientation = (swapped ? 1 : 0) + 2 * (stacked ? 1 : 0);
  UpdateCaptionAlignment();
  if (Window()->isVisible()) Relayout();
  if (mode == 2) m_multiViewport->ApplyStored();
  m_multiViewport->ResumeSignals();
  if (m_assistant) m_assistant->Update(true, true, true, true);
  m_multiViewport->EmitViewportMoved();
  m_multiViewport->EmitDefferedUpdate(false);
}

void ImageWindowLayout::SelectTab(int index) {
  // In mode 1 only the button's checked state changes here; the bold font, m_tabIndex and the
  // viewports are the work of SwitchTab. In other modes the index is remembered for the next
  // change to mode 1.
  if (m_multiViewport->SplitMode() == 1) {
    m_tabButtons[index]->setChecked(true);
    return;
  }
  SetBold(int(m_tabIndex), false);
  SetBold(index, true);
  m_tabIndex = uint32_t(index);
  m_tabButtons[index]->setChecked(true);
}

void ImageWindowLayout::SwitchTab(int index) {
  m_multiViewport->SuspendSignals();
  const int old = int(m_tabIndex);
  // Bold is cleared before it is set, so choosing the current tab again still leaves it bold.
  SetBold(old, false);
  SetBold(index, true);
  m_tabIndex = uint32_t(index);
  // The active index must be set before Relayout, which gives the view area to the active
  // viewport.
  m_multiViewport->SetActiveIndex(index);
  m_multiViewport->Sync(old, index, true);
  if (FastViewport* v = m_multiViewport->Viewport(index)) v->show();
  if (FastViewport* v = m_multiViewport->Viewport(1 - index)) v->hide();
  // The tab now shown takes the view area before it applies its stored view.
  Relayout();
  m_multiViewport->ApplyStored();
  m_multiViewport->ResumeSignals();
  m_multiViewport->EmitSetBaseImage();
}

bool ImageWindowLayout::IsSplitDraggable() const {
  // The split modes above 2 are always cut in the middle, so they have nothing to drag.
  return m_multiViewport->SplitMode() == 2;
}

void ImageWindowLayout::BeginSplitDrag(const QPoint& pos) {
  m_splitDragging = true;
  m_splitDragStart = pos;
  // Each drag step is computed from this start and not from the step before, so rounding does not
  // add up and the divider meets the pointer again after an overshoot past a limit.
  m_splitDragStartPosition = m_multiViewport->SplitPosition();
}

void ImageWindowLayout::DragSplit(const QPoint& pos) {
  Tavro::GPU::GPUWidget* gpu = m_multiViewport->GPUWidget();
  if (!gpu) {
    SetSplitPosition(0.5);
    return;
  }
  const bool swapped = m_multiViewport->IsSwapped();
  // Works on the share of the left or upper part, like f in setGeometry. Unswapped, from 0.5 in a
  // widget 1000 wide, a move of 100 to the right gives q = 0.6 and a position of 0.4.
  const double s = swapped ? m_splitDragStartPosition : 1 - m_splitDragStartPosition;
  const bool stacked = m_multiViewport->Direction() != 0;
  const double d = stacked ? pos.y() - m_splitDragStart.y() : pos.x() - m_splitDragStart.x();
  const double extent = stacked ? gpu->height() : gpu->width();
  const double q = std::clamp(s + d / extent, kMinSplit, kMaxSplit);
  SetSplitPosition(swapped ? q : 1 - q);
}

void ImageWindowLayout::EndSplitDrag(const QPoint& pos) {
  m_splitDragging = false;
  DragSplit(pos);
}

void ImageWindowLayout::SetSplitPosition(double position) {
  position = std::clamp(position, kMinSplit, kMaxSplit);
  if (std::fabs(position - m_multiViewport->SplitPosition()) <= kPositionTolerance) return;
  m_multiViewport->SetSplitPositionValue(position);
  // The value is kept in every mode, but only mode 2 draws the divider from it.
  if (m_multiViewport->SplitMode() == 2 && Window()->isVisible()) Relayout();
}

// Hides and forgets the widget without deleting it; it stays with its owner.
void ImageWindowLayout::ReleaseProgress() {
  if (!m_progressWidget) return;
  m_progressWidget->setProperty(kReshow, QVariant());
  if (!m_progressWidget->isHidden()) m_progressWidget->hide();
  m_progressWidget = nullptr;
}

void ImageWindowLayout::SetProgressWidget(QWidget* widget) {
  if (!widget) {
    ReleaseProgress();
    return;
  }
  // The old widget is let go before the new one is checked, so refusing a different widget leaves
  // none set.
  if (widget != m_progressWidget) ReleaseProgress();
  // A widget another widget's layout manages cannot float over the view.
  QWidget* parent = widget->parentWidget();
  const bool managed = parent && parent->layout() && parent->layout()->indexOf(widget) >= 0;
  if (QLayout* l = widget->layout(); managed || (l && l->parentWidget() && l->parentWidget() != widget)) {
    qCCritical(logCategory(), "ProgressWidget has parent layout\n");
    return;
  }
  m_progressWidget = widget;
  widget->hide();
  const Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint;
  // Changing the flags hides a widget and turns it into a window of its own, so it is done only
  // when they differ.
  if (widget->windowFlags() != flags) widget->setWindowFlags(flags);
}

void ImageWindowLayout::ShowProgress() {
  if (!m_progressWidget || !m_progressWidget->isHidden()) return;
  if (!Window()->isVisible()) {
    m_progressWidget->setProperty(kReshow, true);
    return;
  }
  m_progressWidget->setProperty(kReshow, QVariant());
  m_progressWidget->setProperty(kRefresh, true);
  m_progressWidget->show();
  // A widget with its own layout is only invalidated here and keeps the kRefresh mark; one without
  // a layout is placed at once.
  if (QLayout* l = m_progressWidget->layout())
    l->invalidate();
  else
    PlaceProgress();
  m_progressWidget->raise();
}

void ImageWindowLayout::PlaceProgress() {
  if (!m_progressWidget) return;
  m_progressWidget->setProperty(kRefresh, QVariant());
  Tavro::GPU::GPUWidget* gpu = m_multiViewport->GPUWidget();
  if (!gpu) return;
  const QPoint topLeft = gpu->mapToGlobal(QPoint(0, 0));
  // A widget without a layout may report a height hint of -1, which the minimum lifts to 24; a
  // hint of 40 stays 40.
  const int h = std::max(kProgressMinHeight, m_progressWidget->sizeHint().height());
  const QRect target(topLeft, QSize(gpu->width(), h));
  if (target != m_progressWidget->geometry()) m_progressWidget->setGeometry(target);
}

void ImageWindowLayout::PaintBackground(QPaintEvent* event) {
  QWidget* w = Window();
  QPainter p(w);
  p.setClipRegion(event->region());
  p.fillRect(w->rect(), w->palette().color(QPalette::Window));
}

// Runs when the captions are switched on and at a style change, if the application has that
// signal. The line's viewport takes the window colour, and the thin line in it a palette role that
// depends on the mode.
void ImageWindowLayout::UpdateSplitterColor() {
  QWidget* w = Window();
  m_multiViewport->SplitLine()->SetBackgroundColor(w->palette().color(QPalette::Window));
  const int role = m_multiViewport->SplitMode() == 2 ? kSplitLineRoleSplit : kSplitLineRoleOther;
  GPU::Decoration& l = m_multiViewport->LineDecoration();
  l.BeginUpdate();
  l.SetShapeColor(MultiViewport::kLineShape, Tavro::Style::extendedColor(role, QColor()));
  l.EndUpdate();
}

}  // namespace Tavro::DataView
