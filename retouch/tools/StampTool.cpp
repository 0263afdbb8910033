/*
 * Turns pointer and key events into brush strokes for a filter, and draws the brush outline and
 * clone source marker over the viewport. A press validates the clone or restore setup held in the
 * filter state, then strokes go out as signals: key_pressed(true), a chain of mouse_moved
 * segments, and key_pressed(false). Signal points are in window image coordinates, while the
 * source and anchor kept in the filter state have the filter's image origin subtracted. Both
 * overlays are built once around (0, 0) and afterwards moved by transform, so Attach must connect
 * them to the viewport before they can show.
 */
#include "retouch/tools/StampTool.h"

#include "retouch/tools/StampCloneState.h"
#include "view/ImageWindow.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QMessageBox>

#include <algorithm>
#include <cmath>

namespace Tavro::Document::Filters {

namespace {

using Tavro::GPU::Decoration;

constexpr double kTwoPi = 6.283185307179586;
// Below this on-screen diameter a circle is too small to read: the cross shows.
constexpr double kMinCircle = 12.0;
// From this on-screen diameter on the circle is large enough to need a centre mark.
constexpr double kCrossInside = 64.0;
// The inner circle keeps this many pixels inside the outer one.
constexpr double kInnerGap = 4.0;
constexpr double kMarkerRadius = 9.0;

// The shapes are centred on (0, 0), so this offset alone puts them at a viewport point.
DAffineTransform Translation(double x, double y) {
  DAffineTransform t;
  t.m[6] = x;
  t.m[7] = y;
  return t;
}

// The cross leaves the centre pixel out of the horizontal arm so that the
// vertical segment draws it once.
void CrossPoints(double arm, DPoint out[6]) {
  // The points are read in pairs: arm 4 gives (-4,0) to (0,0), (1,0) to (5,0) and (0,-4) to (0,5).
  out[0] = {-arm, 0};
  out[1] = {0, 0};
  out[2] = {1, 0};
  out[3] = {arm + 1, 0};
  out[4] = {0, -arm};
  out[5] = {0, arm + 1};
}

void ResetOverlay(Decoration& d) {
  d.Reset(9, true, 4, 1.0f);
  d.SetWidth(1.0);
}

// 1 grey, 2 RGB, 3 CMYK, 4 Lab, 5 indexed, 0 any other set of colour channels.
int ColorModelOf(uint32_t channels) {
  // The set must match exactly: ids 2, 3 and 4 give 4 + 8 + 16 = 28 and so RGB, but one more
  // channel makes the result 0.
  auto bits = [](std::initializer_list<int> ids) {
    uint32_t m = 0;
    for (int id : ids) m |= 1u << id;
    return m;
  };
  if (channels == bits({1})) return 1;
  if (channels == bits({2, 3, 4})) return 2;
  if (channels == bits({5, 6, 7, 8})) return 3;
  if (channels == bits({9, 10, 11})) return 4;
  if (channels == bits({12})) return 5;
  return 0;
}

}  // namespace

// Adds each shape under a fixed id, because later updates address shapes by id and only change
// their geometry or visibility. The brush circles start with radius 0 and get their size from
// updateBrushDecoration(). Both overlays stay hidden until an event shows them.
StampTool::StampTool(QObject* parent) : QObject(parent) {
  DPoint cross[6];
  ResetOverlay(m_brush);
  m_brush.BeginUpdate();
  CrossPoints(4, cross);
  m_brush.AddLines(cross, 6, true, kCross);
  m_brush.AddPie({0, 0}, 0, false, kInnerCircle, 0, 1.0, 0, kTwoPi);
  m_brush.AddPie({0, 0}, 0, false, kOuterCircle, 0, 1.0, 0, kTwoPi);
  m_brush.EndUpdate();
  m_brush.SetTransform(DAffineTransform());
  m_brush.SetVisible(false);

  ResetOverlay(m_marker);
  m_marker.BeginUpdate();
  CrossPoints(kMarkerRadius, cross);
  m_marker.AddLines(cross, 6, true, kCross);
  m_marker.AddPie({0, 0}, 0, false, kSourceCircle, kMarkerRadius, 1.0, 0, kTwoPi);
  m_marker.EndUpdate();
  m_marker.SetTransform(DAffineTransform());
  m_marker.SetVisible(false);
}

StampTool::~StampTool() = default;

// Returns the size after clamping, which may differ from the request. The size is kept even when
// no viewport exists to redraw the outline.
int StampTool::setBrushSize(int size) {
  m_brushSize = std::max(kMinBrushSize, std::min(kMaxBrushSize, size));
  updateBrushDecoration();
  return m_brushSize;
}

// Looked up afresh at each call, and null without a window, so callers test the result before
// using it.
Tavro::DataView::FastViewport* StampTool::Viewport() const {
  if (!window) return nullptr;
  return m_useSlave ? window->SlaveViewport() : window->MasterViewport();
}

bool StampTool::ViewportHasImage() const {
  Tavro::DataView::FastViewport* vp = Viewport();
  if (!vp) return false;
  const auto size = vp->BaseImageSize();
  return size.width >= 1 && size.height >= 1;
}

// Needs a viewport: callers check Viewport() or ViewportHasImage() first.
QPointF StampTool::MapToImage(const QPoint& p) const {
  const DPoint d = Viewport()->MapViewportToImage(DPoint{double(p.x()), double(p.y())});
  return {d.x, d.y};
}

QPoint StampTool::MapToImagePixel(const QPoint& p) const {
  const QPointF d = MapToImage(p);
  // Truncation goes toward zero: 12.9 becomes 12, and -0.5 becomes 0.
  return {int(std::trunc(d.x())), int(std::trunc(d.y()))};
}

// Sizes the circles in screen pixels from brush size times zoom. Size 100 at zoom 1 with inner
// factor 0.5 gives d = 100 and di = 50: both circles show and the cross doesn't, as 50 is below
// 64. At zoom 0.1, d is 10 and the cross alone remains.
void StampTool::updateBrushDecoration() {
  Tavro::DataView::FastViewport* vp = Viewport();
  if (!vp) return;
  const double zoom = vp->ImageZoom();
  const double d = zoom * m_brushSize;
  const bool outer = d >= kMinCircle;
  bool inner = false;
  double di = 0;
  m_brush.BeginUpdate();
  if (outer) m_brush.SetPie(kOuterCircle, {0, 0}, 0, d / 2, 1.0, 0, kTwoPi);
  if (m_innerCircle) {
    // The cap keeps the circles apart: with d = 100 and factor 0.99 the inner diameter is 96, not
    // 99. It also means an inner circle never shows without the outer one, since di of 12 needs d
    // of at least 16.
    di = std::min(zoom * (m_brushSize * double(m_innerFactor)), d - kInnerGap);
    if (di >= kMinCircle) {
      m_brush.SetPie(kInnerCircle, {0, 0}, 0, di / 2, 1.0, 0, kTwoPi);
      inner = true;
    }
  }
  bool cross;
  // The innermost visible circle decides about the cross. When an inner circle is wanted but too
  // small to draw, the cross stands in for it.
  if (d < kMinCircle)
    cross = true;
  else if (inner)
    cross = di >= kCrossInside;
  else if (!m_innerCircle)
    cross = d >= kCrossInside;
  else
    cross = true;
  m_brush.SetShapeVisible(kOuterCircle, outer);
  m_brush.SetShapeVisible(kInnerCircle, inner);
  m_brush.SetShapeVisible(kCross, cross);
  m_brush.EndUpdate();
}

// The overlay is measured in screen pixels, so the outline has to be recomputed whenever the zoom
// changes.
void StampTool::OnImageZoomed(double) {
  updateBrushDecoration();
}

void StampTool::placeDecorations(const QPoint& p) {
  m_brush.SetTransform(Translation(p.x(), p.y()));
  if (!m_cloneMode) return;
  // While a source is being picked the marker sits under the pointer itself, since the offset from
  // anchor to source doesn't apply yet.
  if (m_picking || !m_filter) {
    m_marker.SetTransform(Translation(p.x(), p.y()));
    return;
  }
  Tavro::DataView::FastViewport* vp = Viewport();
  if (!vp) return;
  // The source's filter coordinates go back to window image coordinates
  // before they are shown.
  const QPoint origin = m_filter->ImageOrigin();
  const QPoint q = MapToImagePixel(p);
  // The marker keeps the pointer's distance from the anchor: with anchor (100, 50), source (300,
  // 80) and origin (0, 0), a pointer at pixel (110, 55) puts it at (310, 85).
  const QPoint s = q - origin - m_filter->anchor + m_filter->source + origin;
  const DPoint v = vp->MapImageToViewport(DPoint{double(s.x()), double(s.y())});
  m_marker.SetTransform(Translation(v.x, v.y));
}

// The circle sets the picking marker apart from the plain cross shown during a stroke.
void StampTool::buildSourceMarker(bool circleShown) {
  DPoint cross[6];
  CrossPoints(kMarkerRadius, cross);
  m_marker.BeginUpdate();
  m_marker.SetLines(kCross, cross, 6);
  m_marker.SetShapeVisible(kCross, true);
  m_marker.SetPie(kSourceCircle, {0, 0}, 0, kMarkerRadius, 1.0, 0, kTwoPi);
  m_marker.SetShapeVisible(kSourceCircle, circleShown);
  m_marker.EndUpdate();
}

// Fills local even when the pointer is outside the viewport; without a viewport it returns false
// and leaves local untouched.
bool StampTool::PointerInViewport(QPoint* local) const {
  Tavro::DataView::FastViewport* vp = Viewport();
  if (!vp) return false;
  *local = vp->MapFromGlobal(QCursor::pos());
  return vp->LocalRect().contains(*local);
}

// Gives the first mismatch as untranslated text, or an empty string when the images agree;
// ShowCritical() does the translation. A missing restore image has size 0 x 0 and so fails the
// first test. Needs m_filter.
QString StampTool::RestoreMismatch() const {
  const StampCloneState::ImageFacts restore = m_filter->RestoreImage();
  const StampCloneState::ImageFacts doc = m_filter->DocumentImage();
  if (restore.width <= 0 || restore.height <= 0 || restore.width != doc.width || restore.height != doc.height)
    return QString::fromLatin1(QT_TRANSLATE_NOOP("Brushes", "Restore data not defined or not valid."));
  if (ColorModelOf(restore.colorChannels) != ColorModelOf(doc.colorChannels))
    return QString::fromLatin1(QT_TRANSLATE_NOOP("Brushes", "Restore data have different color mode."));
  if (restore.channelType != doc.channelType)
    return QString::fromLatin1(QT_TRANSLATE_NOOP("Brushes", "Restore data have different bit depth."));
  return {};
}

void StampTool::ShowCritical(const char* text) {
  const QString title = m_filter ? m_filter->MessageTitle() : QString();
  const QString translated = QCoreApplication::translate("Brushes", text);
  // A handler set in m_messages takes the place of the modal box.
  if (m_messages)
    m_messages(title, translated);
  else
    QMessageBox::critical(nullptr, title, translated, QMessageBox::Ok);
}

void StampTool::OnMousePress(const QPoint& pos, Qt::MouseButtons, Qt::KeyboardModifiers modifiers,
                             Qt::MouseButton button, bool* accepted, qint64, const Tavro::DataView::TabletInfo*) {
  if (button != Qt::LeftButton || !ViewportHasImage() || !m_filter) return;
  const QPoint origin = m_filter->ImageOrigin();
  // Choosing a source starts no stroke. Clearing anchorSet makes the next stroke take a new
  // anchor, even in aligned mode.
  if (m_cloneMode && (modifiers & kSourceModifier)) {
    m_filter->source = MapToImagePixel(pos) - origin;
    m_filter->sourceDefined = true;
    m_filter->anchorSet = false;
    *accepted = true;
    return;
  }
  if (m_cloneMode && m_filter->ctrlHeld) {
    const QString mismatch = RestoreMismatch();
    if (!mismatch.isEmpty()) {
      // The temporary byte array lives until the call returns, so the pointer stays valid
      // throughout.
      ShowCritical(mismatch.toUtf8().constData());
      *accepted = true;
      return;
    }
  } else if (m_cloneMode) {
    if (!m_filter->sourceDefined) {
      ShowCritical(
          QT_TRANSLATE_NOOP("Brushes", "Select an image source: hold down the Alt-key and then click on the area."));
      *accepted = true;
      return;
    }
    // Aligned strokes keep the first anchor, others take a new one at each press. With source
    // (300, 80) and anchor (100, 50), a second press at (120, 50) shows the marker at (320, 80)
    // when aligned, and back at (300, 80) when not.
    if (!m_filter->anchorSet || !m_filter->aligned) {
      m_filter->anchor = MapToImagePixel(pos) - origin;
      m_filter->anchorSet = true;
    }
    // Must follow the anchor update, because the marker position is computed from it.
    placeDecorations(pos);
    m_marker.SetVisible(true);
  }
  m_pressed = true;
  *accepted = true;
  m_current = MapToImage(pos);
  // Shift joins strokes with a straight line: after an end at (10, 10), a press at (50, 10) starts
  // the stroke at (10, 10) and sends one segment to (50, 10).
  if ((modifiers & Qt::ShiftModifier) && m_lastEndValid && m_lastEnd != m_current) {
    emit key_pressed(true, m_lastEnd);
    emit mouse_moved(m_lastEnd, m_current);
  } else {
    emit key_pressed(true, m_current);
  }
}

void StampTool::OnMouseRelease(const QPoint& pos, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton button,
                               bool* accepted, qint64, const Tavro::DataView::TabletInfo*) {
  if (button != Qt::LeftButton || !m_pressed) return;
  m_pressed = false;
  if (!ViewportHasImage() || !m_filter) return;
  *accepted = true;
  if (m_cloneMode) m_marker.SetVisible(false);
  const QPointF previous = m_current;
  m_current = MapToImage(pos);
  // Remembered as the start of a possible Shift line.
  m_lastEnd = m_current;
  m_lastEndValid = true;
  // The last segment goes out before the closing signal, and is left out when the pointer hasn't
  // moved.
  if (m_current != previous) emit mouse_moved(previous, m_current);
  emit key_pressed(false, m_current);
}

// Closes the stroke at the last point already reported, not at the present pointer position. Does
// nothing when no stroke is running.
void StampTool::endStroke() {
  if (!m_pressed) return;
  m_pressed = false;
  if (m_cloneMode) m_marker.SetVisible(false);
  m_lastEnd = m_current;
  m_lastEndValid = true;
  emit key_pressed(false, m_current);
}

void StampTool::OnMouseMove(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers, bool* accepted, qint64,
                            const Tavro::DataView::TabletInfo*) {
  if (!Viewport()) return;
  // Comes before the stroke test so that the outline also follows a pointer that is merely
  // hovering.
  placeDecorations(pos);
  if (!m_pressed || !ViewportHasImage() || !m_filter) return;
  // The release went elsewhere: the stroke ended there.
  if (!(buttons & Qt::LeftButton)) {
    endStroke();
    return;
  }
  *accepted = true;
  // Each segment starts where the previous one ended, so the stroke has no gaps.
  const QPointF previous = m_current;
  m_current = MapToImage(pos);
  emit mouse_moved(previous, m_current);
}

void StampTool::OnKeyPress(int key, Qt::KeyboardModifiers, bool, bool* accepted, qint64) {
  // Restore mode and source picking exclude each other: while one is on, the other's key is
  // ignored. The same test drops auto-repeated presses.
  if (*accepted || !m_filter || !m_cloneMode || m_picking || m_filter->StrokeTransactionOpen() || m_filter->ctrlHeld)
    return;
  if (key == Qt::Key_Control) {
    m_filter->ctrlHeld = true;
  } else if (key == Qt::Key_Alt) {
    m_picking = true;
    m_brush.SetVisible(false);
    buildSourceMarker(true);
    QPoint local;
    PointerInViewport(&local);
    if (Viewport()) placeDecorations(local);
    m_marker.SetVisible(true);
  }
}

// Doesn't look at the stroke transaction, so a mode can still be left while one is open.
void StampTool::OnKeyRelease(int key, Qt::KeyboardModifiers, bool, bool* accepted, qint64) {
  if (*accepted || !m_filter || !m_cloneMode) return;
  if (key == Qt::Key_Control) {
    m_filter->ctrlHeld = false;
  } else if (key == Qt::Key_Alt && m_picking) {
    m_picking = false;
    m_marker.SetVisible(false);
    // Hides the circle again, leaving the plain cross for the next stroke.
    buildSourceMarker(false);
    QPoint local;
    PointerInViewport(&local);
    if (Viewport()) placeDecorations(local);
    m_brush.SetVisible(true);
  }
}

// States 0 and 1 mean the pointer is inside, anything else outside; only 0 also recomputes the
// outline. Inside, the overlay replaces the system cursor.
void StampTool::UpdateCursor(int state) {
  Tavro::DataView::FastViewport* vp = Viewport();
  if (!window || !vp) return;
  const bool inside = state == 0 || state == 1;
  if (!m_picking) {
    if (inside) {
      if (state == 0) updateBrushDecoration();
      vp->HideCursor();
      m_brush.SetVisible(true);
    } else {
      m_brush.SetVisible(false);
      vp->SetCursor(QCursor(Qt::ArrowCursor));
    }
    // Outside picking, the marker belongs to a running clone stroke with an anchor.
    const bool strokeMarker = m_cloneMode && m_filter && m_filter->anchorSet && m_pressed;
    m_marker.SetVisible(strokeMarker && inside);
  } else if (inside) {
    vp->HideCursor();
    m_marker.SetVisible(true);
  } else {
    m_marker.SetVisible(false);
    vp->SetCursor(QCursor(Qt::ArrowCursor));
  }
  qDebug("UpdateCursor: leave\n");
}

void StampTool::Attach(Tavro::DataView::ImageWindow* w) {
  // Viewport() depends on window, so the base class has to attach first.
  AbstractTool::Attach(w);
  Tavro::DataView::FastViewport* vp = Viewport();
  if (!vp) return;
  vp->ConnectDecoration(&m_brush);
  vp->ConnectDecoration(&m_marker);
  QPoint local;
  // The pointer may already be over the viewport, with no enter event to come, so the overlay is
  // placed at once.
  if (PointerInViewport(&local)) {
    placeDecorations(local);
    UpdateCursor(0);
  } else {
    UpdateCursor(2);
  }
}

void StampTool::Detach() {
  m_pressed = false;
  // The stored end is in this window's image coordinates, so a Shift line must not start from it
  // after another attach.
  m_lastEndValid = false;
  if (Tavro::DataView::FastViewport* vp = Viewport()) {
    // Attach() connects nothing when it finds no viewport, hence the test before each disconnect.
    if (vp->IsConnected(&m_brush)) vp->DisconnectDecoration(&m_brush);
    if (vp->IsConnected(&m_marker)) vp->DisconnectDecoration(&m_marker);
    vp->SetCursor(QCursor(Qt::ArrowCursor));
  }
  // Runs last because the cleanup above still reaches the viewport through window.
  AbstractTool::Detach();
}

void StampTool::OnEnter(const QPoint& pos) {
  // Positions the overlay before UpdateCursor() shows it, so it doesn't appear at its old place.
  if (Viewport()) placeDecorations(pos);
  UpdateCursor(0);
}

void StampTool::OnLeave(const QPoint&) {
  UpdateCursor(2);
}

}  // namespace Tavro::Document::Filters
