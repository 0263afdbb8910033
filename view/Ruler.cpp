/*
 * Renders the tick scales into a cached pixmap and copies it to the widget on every paint, with
 * the pointer mark drawn over it. Moving the mark therefore needs no new scale; the pixmap is
 * rebuilt when dirty is set or the screen's pixel ratio changes. PaintTicks reads zoom and image
 * position from a viewport, has RulerScale choose the step and lay out the ticks, then draws them.
 * The unit and origin live in the assistant, not here. During a guideline drag the mouse events go
 * on to the window, where the guide tool is set as temporary tool.
 */
#include "view/Ruler.h"

#include "style/StyleIcons.h"
#include "style/StyleScaling.h"
#include "view/ForwardedInput.h"
#include "view/GuideTool.h"
#include "view/ImageWindow.h"
#include "view/InternalAssistant.h"
#include "view/MeasureUnit.h"
#include "view/MultiViewport.h"
#include "view/RulerScale.h"

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QApplication>
#include <QMenu>
#include <QPainter>

#include <cmath>

namespace Tavro::DataView {

namespace {

// These sizes are for interface scale 1; PaintTicks multiplies them by Style::uiScale().
constexpr double kFontPixels = 10.0;
constexpr double kMidTick = 4.0;
constexpr double kSmallTick = 3.0;
constexpr double kTextLift = 2.0;
// In both of these modes one viewport fills the view, so paintEvent draws a single scale.
constexpr int kSingleMode = 0;
constexpr int kTabbedMode = 1;

// The square cap carries a line half a pixel past its end points, so lines that PixelLine puts
// through pixel middles still cover their end pixels whole.
QPen MarkPen(const QColor& c) {
  return QPen(c, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// Draws lines along whole logical pixels: at scale 1 as the painter draws
// integer lines; on a scaled screen through the middle of the pixels, which
// an aliased line on their edges would miss by a device pixel.
auto PixelLine(QPainter& p, qreal ratio) {
  const qreal c = ratio == 1.0 ? 0.0 : 0.5;
  return [&p, c](int x1, int y1, int x2, int y2) {
    if (c == 0.0)
      p.drawLine(x1, y1, x2, y2);
    else
      p.drawLine(QPointF(x1 + c, y1 + c), QPointF(x2 + c, y2 + c));
  };
}

// Viewport pixels that one unit takes up at zoom z. At 254 dpi and zoom 2 a millimetre gives 254 /
// 25.4 * 2 = 20.
double PixelsPerUnit(int unit, double z, double dpi, double start, double end) {
  switch (unit) {
  case kUnitPixels: return z;
  case kUnitInches: return dpi * z;
  case kUnitMillimetres: return dpi / 25.4 * z;
  case kUnitCentimetres: return dpi / 2.54 * z;
  case kUnitPoints: return dpi / 72.0 * z;
  case kUnitPicas: return dpi / 6.0 * z;
  // One percent of the image's extent on screen: an image from 100 to 900 gives 8 pixels. An
  // extent of almost nothing gives 1.0, since a zero would make the scale invalid.
  case kUnitPercent: return std::abs(end - start) <= 1e-6 ? 1.0 : (end - start) * 0.01;
  default: return 1.0;
  }
}

}  // namespace

Ruler::Ruler(Qt::Orientation o, InternalAssistant* a, QWidget* parent) : QWidget(parent), orientation(o), assistant(a) {
  for (int i = 0; i < kUnitCount; ++i) {
    unitActions[i] = new QAction(this);
    unitActions[i]->setCheckable(true);
    // The index is how OnActionUnits_triggered, the one slot shared by these actions, learns which
    // unit was chosen.
    unitActions[i]->setData(i);
    connect(unitActions[i], &QAction::triggered, this, &Ruler::OnActionUnits_triggered);
  }
  // Has to follow the loop, because it sets the text of the actions made there.
  Retranslate();
  Rescale();
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, &Ruler::showContextMenu);
  // The signal is looked up at run time and connected by name, so an application object without it
  // is simply left unconnected.
  if (qApp && qApp->metaObject()->indexOfSignal("styleScaleChanged(double)") >= 0)
    connect(qApp, SIGNAL(styleScaleChanged(double)), this, SLOT(Rescale()));
}

Ruler::~Ruler() = default;

void Ruler::Retranslate() {
  for (int i = 0; i < kUnitCount; ++i) unitActions[i]->setText(UnitName(i));
}

void Ruler::Rescale() {
  splitHorCursor = Style::loadCursor("split_hor_cursor.svg", -1, -1);
  splitVerCursor = Style::loadCursor("split_ver_cursor.svg", -1, -1);
}

void Ruler::OnActionUnits_triggered() {
  // The slot relies on sender(), so a direct call, with no action behind it, returns without
  // effect.
  auto* action = qobject_cast<QAction*>(sender());
  if (!action || !assistant) return;
  const int i = action->data().toInt();
  if (i == assistant->rulerScheme.units) return;
  assistant->rulerScheme.units = i;
  assistant->UpdateRulers();
  // A ruler made apart from the assistant's pair repaints too.
  dirty = true;
  update();
  if (window) window->NotifyAssistantChanged();
}

void Ruler::mousePressEvent(QMouseEvent* e) {
  // A drag starts when the assistant allows guides from rulers, the guide tool may start and the
  // master viewport is visible; otherwise dragging stays false and the move and release handlers
  // ignore what follows.
  if (e->button() != Qt::LeftButton || !window || !assistant || !assistant->guidesFromRulers) return;
  GuideTool* tool = assistant->guideTool;
  FastViewport* master = window->MasterViewport();
  if (!tool || !tool->MayStart() || !master || !master->IsVisible()) return;
  dragging = true;
  setCursor(orientation == Qt::Vertical ? splitHorCursor : splitVerCursor);
  // The vertical ruler pulls out a vertical guideline.
  assistant->newGuideOrientation = orientation == Qt::Vertical ? 1 : 0;
  // A temporary tool still in use is dropped before the guide tool takes its place. The press is
  // forwarded last, so that the guide tool is already set, and the guide's orientation chosen,
  // when the window gets it.
  if (window->IsTemporaryToolActive()) window->SetTemporaryTool(nullptr);
  window->SetTemporaryTool(tool);
  ForwardMouse(window, e);
}

void Ruler::mouseMoveEvent(QMouseEvent* e) {
  if (dragging) ForwardMouse(window, e);
}

void Ruler::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !dragging) return;
  // Cleared before the release is forwarded, so anything that call sets off already finds the drag
  // ended.
  dragging = false;
  setCursor(Qt::ArrowCursor);
  ForwardMouse(window, e);
}

// Leaving the ruler in mid-drag ends the drag through the normal release path. As that clears
// dragging, a real release arriving later is ignored.
void Ruler::leaveEvent(QEvent*) {
  if (!dragging) return;
  QMouseEvent release = MadeUpLeftRelease();
  mouseReleaseEvent(&release);
}

void Ruler::keyPressEvent(QKeyEvent* e) {
  if (window) ForwardKey(window, e);
}

void Ruler::keyReleaseEvent(QKeyEvent* e) {
  if (window) ForwardKey(window, e);
}

void Ruler::showContextMenu(const QPoint& pos) {
  QMenu menu;
  const int current = assistant ? assistant->rulerScheme.units : 0;
  for (int i = 0; i < kUnitCount; ++i) {
    // Set anew at each opening, since the unit is shared and may have changed elsewhere, and a
    // click on a checkable action toggles it. setChecked does not emit triggered, so no unit
    // change results.
    unitActions[i]->setChecked(i == current);
    // The ruler owns the actions, so they outlive this menu, which goes when the function returns.
    menu.addAction(unitActions[i]);
  }
  menu.exec(mapToGlobal(pos));
}

// The pixel ratio is the one change detected here. Code that alters anything else the scale
// depends on has to set dirty, or the old pixmap is shown again.
void Ruler::paintEvent(QPaintEvent*) {
  if (!window || !assistant) return;
  // A window moved to a screen of another scale.
  if (cache.devicePixelRatioF() != devicePixelRatioF()) dirty = true;
  if (dirty) {
    // In device pixels, so that ticks and figures stay sharp on a scaled
    // screen.
    const qreal ratio = devicePixelRatioF();
    cache = QPixmap(size() * ratio);
    cache.setDevicePixelRatio(ratio);
    double dpiX = 0, dpiY = 0;
    assistant->Resolution(dpiX, dpiY);
    const RulerScheme& scheme = assistant->rulerScheme;
    const int mode = window->SplitMode();
    if (mode == kSingleMode || mode == kTabbedMode) {
      PaintTicks(cache, orientation, window->TabViewport(), 0, assistant->origin, scheme, dpiX, dpiY);
    } else {
      // The first viewport is the top or left one, painted at offset 0. It must be painted before
      // the second because that pass fills the whole ruler with background.
      FastViewport* first = window->IsSplitSwapped() ? window->MasterViewport() : window->SlaveViewport();
      FastViewport* second = window->IsSplitSwapped() ? window->SlaveViewport() : window->MasterViewport();
      PaintTicks(cache, orientation, first, 0, assistant->origin, scheme, dpiX, dpiY);
      const int direction = window->SplitDirection();
      if (first && second) {
        // A second scale is needed just on the ruler that runs along the split. With a first half
        // 300 pixels high, the vertical ruler's second scale starts at 300 + 3 = 303.
        if (orientation == Qt::Vertical && direction == 1)
          PaintTicks(cache, orientation, second, first->ViewportSize().height + kSplitGap, assistant->origin, scheme,
                     dpiX, dpiY);
        else if (orientation == Qt::Horizontal && direction == 0)
          PaintTicks(cache, orientation, second, first->ViewportSize().width + kSplitGap, assistant->origin, scheme,
                     dpiX, dpiY);
      }
    }
    dirty = false;
  }
  QPainter p(this);
  p.drawPixmap(0, 0, cache);
  const auto line = PixelLine(p, devicePixelRatioF());
  p.setPen(MarkPen(assistant->rulerScheme.mouseMark));
  // The position is kept in global coordinates and mapped at each paint, so it also holds when the
  // ruler itself has moved.
  const QPoint m = mapFromGlobal(mousePos);
  if (orientation == Qt::Horizontal && mousePos.x() != 0)
    line(m.x(), 0, m.x(), height() - 1);
  else if (orientation == Qt::Vertical && mousePos.y() != 0)
    line(0, m.y(), width() - 1, m.y());
}

void Ruler::PaintTicks(QPixmap& pixmap, Qt::Orientation orientation, FastViewport* viewport, int offset,
                       const int origin[2], const RulerScheme& scheme, double dpiX, double dpiY) {
  if (!viewport || pixmap.isNull()) return;
  const bool horizontal = orientation == Qt::Horizontal;
  const ISize image = viewport->BaseImageSize();
  const ISize view = viewport->ViewportSize();
  const int L = horizontal ? view.width : view.height;
  // These values serve when there is no image: zoom 1 and an extent equal to the viewport, so the
  // ruler measures the bare view.
  double z = 1.0, o = horizontal ? origin[0] : origin[1], start = 0, end = L;
  if (image.width > 0 && image.height > 0) {
    z = viewport->ImageZoom();
    // The origin is stored in image pixels, so it is scaled to the screen here. Origin 100 at zoom
    // 2, with the image starting at pixel 50, puts the zero at 50 + 200 = 250, the value passed to
    // Layout as start + o.
    o *= z;
    const DPoint a = viewport->MapImageToViewport(DPoint{0, 0});
    const DPoint b = viewport->MapImageToViewport(DPoint{double(image.width), double(image.height)});
    start = RoundHalfAway(horizontal ? a.x : a.y);
    end = RoundHalfAway(horizontal ? b.x : b.y);
  }
  const double dpi = horizontal ? dpiX : dpiY;
  const double s = Style::uiScale();
  const RulerScale scale(scheme.units, PixelsPerUnit(scheme.units, z, dpi, start, end), s);
  if (!scale.IsValid()) return;

  QPainter p(&pixmap);
  const qreal ratio = pixmap.devicePixelRatioF();
  QFont font = p.font();
  const int pixelSize = int(kFontPixels * s);
  // Qt takes no font size below one pixel, which a very small interface scale could otherwise
  // give.
  font.setPixelSize(std::max(1, pixelSize));
  p.setFont(font);
  const auto line = PixelLine(p, ratio);
  const QPen pen = MarkPen(scheme.marks);
  QColor faint = scheme.marks;
  faint.setAlpha(kFaintAlpha);
  const int midLength = int(kMidTick * s), smallLength = int(kSmallTick * s);
  // Back to logical pixels, the painter's units on a pixmap that has a pixel ratio.
  const int w = qRound(pixmap.width() / ratio), h = qRound(pixmap.height() / ratio);

  // A QRect made from two corner points includes both, so the band is L + 1 pixels long.
  const QRect band = horizontal ? QRect(QPoint(offset, 0), QPoint(offset + L, h - 1))
                                : QRect(QPoint(0, offset), QPoint(w - 1, offset + L));
  if (offset == 0) p.fillRect(QRect(0, 0, w, h), scheme.background);
  // Layout starts before the band's edge, and the clip keeps those ticks and figures out of the
  // other half.
  p.setClipRect(band);
  // Stops one pixel short of the edge next to the image, sparing the line that the first pass drew
  // there along the whole ruler.
  p.fillRect(horizontal ? band.adjusted(0, 0, 0, -1) : band.adjusted(0, 0, -1, 0), scheme.background);
  p.setPen(pen);

  std::vector<RulerScale::Label> labels;
  std::vector<int> mid, small;
  scale.Layout(start + o, L, offset, &labels, &mid, &small);
  const QFontMetrics metrics(font);
  for (const RulerScale::Label& l : labels) {
    const QString text = QString::number(l.value, 'f', 0);
    if (horizontal) {
      line(l.at, 0, l.at, h - 1);
      p.drawText(QPoint(int(l.at + 2.5), int(pixelSize - kTextLift * s)), text);
    } else {
      line(0, l.at, w - 1, l.at);
      p.save();
      // Turned by 270 degrees, the text runs upwards. Starting one text width further down makes
      // it end 2.5 pixels below its tick.
      p.translate(pixelSize - kTextLift * s, l.at + metrics.horizontalAdvance(text) + 2.5);
      p.rotate(270);
      p.drawText(QPoint(0, 0), text);
      p.restore();
    }
  }
  // Mid and small ticks grow from the edge next to the image: length 4 covers h - 4 to h - 1.
  // Labelled ticks cross the whole ruler.
  auto tick = [&](int at, int length) {
    if (horizontal)
      line(at, h - length, at, h - 1);
    else
      line(w - length, at, w - 1, at);
  };
  for (int at : mid) tick(at, midLength);
  for (int at : small) tick(at, smallLength);

  if (offset == 0) {
    // The closing lines span the whole ruler, past the first half's band, so the clip has to go
    // first.
    p.setClipping(false);
    if (horizontal) {
      line(0, h - 1, w - 1, h - 1);
      p.setPen(MarkPen(faint));
      line(0, 0, 0, h - 2);
    } else {
      line(w - 1, 0, w - 1, h - 1);
      p.setPen(MarkPen(faint));
      line(0, 0, w - 2, 0);
    }
  } else {
    // Clears the gap and the band's first pixel, 301 to 303 for an offset of 303, but again leaves
    // the line next to the image.
    p.setClipping(false);
    if (horizontal)
      p.fillRect(QRect(QPoint(offset - 2, 0), QPoint(offset, h - 2)), scheme.background);
    else
      p.fillRect(QRect(QPoint(0, offset - 2), QPoint(w - 2, offset)), scheme.background);
  }
}

}  // namespace Tavro::DataView
