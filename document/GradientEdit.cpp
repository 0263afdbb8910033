/*
 * Draws a gradient strip with draggable stop markers and turns mouse input into edits of its own
 * copy of the gradient. hitTest classifies the pointer position, and the press, move and release
 * handlers work from that code in m_hit together with m_selected. A press fixes the drag state,
 * moves shift, remove or restore the stop, and the release reports the change. The popup path
 * copies a stop into the panel, and OnContextChanged copies the panel back into the selected stop.
 */
#include "document/GradientEdit.h"

#include "cmm/ManagerCMM.h"
#include "gui/GradientContextUI.h"
#include "gui/PopupDialog.h"
#include "style/StyleScaling.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tavro::GUI {

namespace {
constexpr double kMarkerRadius = 6;
// Stops are added only strictly inside these bounds, away from the ends.
constexpr float kEdgeGuard = 0.01f;
constexpr int kCheckerSide = 8;
constexpr int kCheckerCell = 4;
constexpr QRgb kCheckerGrey = 0xffc0c0c0u;
constexpr QRgb kCheckerWhite = 0xffffffffu;
constexpr int kPopupMargins[4] = {3, 3, 7, 7};
constexpr int kPopupSpacing = 2;
constexpr int kCursorOffset = 2;
constexpr double kPercent = 100.0;
// The disabled preview: grey weighs 11/32, 16/32, 5/32, then is lifted
// into 51 ... 255 (52432 / 65536 = 0.8).
constexpr int kGreyR = 11;
constexpr int kGreyG = 16;
constexpr int kGreyB = 5;
constexpr int kGreyShift = 5;
constexpr int kLightenScale = 52432;
constexpr int kLightenShift = 16;
constexpr int kLightenBase = 51;

int roundAway(double v) {
  return int(v < 0 ? v - 0.5 : v + 0.5);
}

// One 8 by 8 tile used as a repeating brush: the top left and bottom right quarters are grey, the
// other two white.
QImage checker() {
  QImage image(kCheckerSide, kCheckerSide, QImage::Format_RGB32);
  for (int y = 0; y < kCheckerSide; ++y)
    for (int x = 0; x < kCheckerSide; ++x)
      image.setPixel(x, y, ((x / kCheckerCell) == (y / kCheckerCell)) ? kCheckerGrey : kCheckerWhite);
  return image;
}

// The weights add up to 32, which the shift by 5 divides out. White gives grey 255, then 204 after
// scaling and 255 after the lift; black gives 51. The scale sits just above 0.8 because the shift
// drops the fraction, and a slightly smaller factor would turn 204 into 203.
int lightenedGrey(int r, int g, int b) {
  const int grey = (kGreyR * r + kGreyG * g + kGreyB * b) >> kGreyShift;
  return ((grey * kLightenScale) >> kLightenShift) + kLightenBase;
}

// The nearest stop at or before k below t with the flag (stop 0 when none),
// and the nearest after k not below t with it (the last stop when none).
template <class Flag>
void flaggedPair(const std::vector<Document::sGradientStop>& stops, int k, double t, Flag flag, int& a, int& b) {
  const int n = int(stops.size());
  a = 0;
  for (int i = k; i >= 0; --i)
    if (stops[size_t(i)].*flag && double(stops[size_t(i)].position) < t) {
      a = i;
      break;
    }
  b = n - 1;
  for (int i = k + 1; i < n; ++i)
    if (stops[size_t(i)].*flag && !(double(stops[size_t(i)].position) < t)) {
      b = i;
      break;
    }
}

// Blend weight of stop v at t: the linear fraction mixed with its SmoothStep by s, so s = 0 is
// purely linear. Between stops at 0.2 and 0.6, t = 0.3 gives a fraction of 0.25. Two stops at one
// position give 0 instead of a division by zero.
double weightOf(const std::vector<Document::sGradientStop>& stops, int u, int v, double t, double s) {
  const double pu = stops[size_t(u)].position;
  const double pv = stops[size_t(v)].position;
  const double l = pv != pu ? (t - pu) / (pv - pu) : 0.0;
  return l * (1 - s) + double(Document::SmoothStep(float(l))) * s;
}
}  // namespace

GradientEdit::GradientEdit(QWidget* parent) : QWidget(parent) {
  DataStorage::registerColorExchangeMetaType();
  // Without tracking, moves arrive only while a button is held, and the cursor could not follow
  // the hover position.
  setAttribute(Qt::WA_MouseTracking);
  m_held.color = DataStorage::ColorExchange(2);
  m_panel = new GradientContextUI(nullptr);
  connect(m_panel.data(), &GradientContextUI::ParamsChanged, this, &GradientEdit::OnContextChanged);
}

// The panel starts without a parent and gets one when the popup's layout takes it in. Only an
// object still without a parent is deleted here; otherwise its parent deletes it.
GradientEdit::~GradientEdit() {
  if (m_panel && !m_panel->parent()) m_panel->deleteLater();
  if (m_popup && !m_popup->parent()) m_popup->deleteLater();
}

GradientContextUI* GradientEdit::stopPanel() const {
  return m_panel.data();
}

int GradientEdit::markerRadius() const {
  return roundAway(Style::uiScale() * kMarkerRadius);
}

// QRect takes its bottom right corner inclusively. With width 200 and radius 6 the columns run
// from 7 to 192, which leaves room for half a marker at each end.
QRect GradientEdit::gradientArea() const {
  const int r = markerRadius();
  return QRect(QPoint(r + 1, 1), QPoint(width() - r - 2, height() - 2));
}

QPointF GradientEdit::markerCentre(float position) const {
  const int r = markerRadius();
  return QPointF(double(position) * (width() - 2 - 2 * r) + r + 1, height() - r - 3);
}

// Must stay the inverse of positionAt, since clicks and drags convert columns back with the same
// span. With width 200 and radius 6, position 0 lies at column 6 and position 1 at column 193.
QPoint GradientEdit::markerHitCentre(float position) const {
  const int r = markerRadius();
  return QPoint(int(double(position) * (width() - 1 - 2 * r) + r), height() - 3 - r);
}

float GradientEdit::positionAt(int x) const {
  const int r = markerRadius();
  return float(x - r) / float(width() - 1 - 2 * r);
}

// The comparison is exact: a gradient whose last stop is at 0.99 gets no markers, no inserted
// stops and a bare checkerboard as its preview.
bool GradientEdit::hasEndStops(const Document::sGradient& g) {
  return g.stops.size() >= 2 && g.stops.front().position == 0.0f && g.stops.back().position == 1.0f;
}

// Emits no dataChanged, so an owner can push a gradient in without hearing it back. The selection
// survives as an index while it is still in range, even if another stop now has that index.
void GradientEdit::setGradient(const Document::sGradient& gradient) {
  m_gradient.stops = gradient.stops;
  m_gradient.smoothness = gradient.smoothness;
  if (m_selected >= int(m_gradient.stops.size())) m_selected = -1;
  update();
}

bool GradientEdit::popupVisible() const {
  return m_popup && m_popup->isVisible();
}

// Finding a marker also sets m_selected and m_markerX; a miss leaves both as they were. Where
// markers overlap, the lowest index wins. The band is the 2r rows the markers occupy: for height
// 40 and radius 6, rows 25 to 36.
int GradientEdit::hitTest(const QPoint& p) {
  const int r = markerRadius();
  const int n = int(m_gradient.stops.size());
  for (int i = 0; i < n; ++i) {
    const QPoint c = markerHitCentre(m_gradient.stops[size_t(i)].position);
    const int dx = c.x() - p.x();
    const int dy = c.y() - p.y();
    if (dx * dx + dy * dy < r * r) {
      m_selected = i;
      m_markerX = c.x();
      return i == 0 ? HitFirst : i == n - 1 ? HitLast : HitMiddle;
    }
  }
  const int h = height();
  return p.y() >= h - 2 * r - 3 && p.y() < h - 3 ? HitBand : HitNothing;
}

void GradientEdit::setCursorFromHit() {
  setCursor(m_hit == HitBand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void GradientEdit::mousePressEvent(QMouseEvent* e) {
  // While the popup is open hitTest must not run: it could move m_selected, and OnContextChanged
  // would then write the panel's values into a different stop.
  if (popupVisible()) return;
  const QPoint p(qRound(e->localPos().x()), qRound(e->localPos().y()));
  if (e->button() == Qt::LeftButton) {
    m_leftHeld = true;
    m_hit = hitTest(p);
    if (m_hit == HitBand && hasEndStops(m_gradient)) {
      const float t = positionAt(p.x());
      if (t > kEdgeGuard && t < 1.0f - kEdgeGuard) {
        const int index = m_gradient.InsertStop(t);
        if (index >= 0) {
          m_selected = index;
          m_markerX = p.x();
          // Treating the new stop as a hit middle marker lets the same press go on as a drag, and
          // makes the release report the insertion.
          m_hit = HitMiddle;
          update();
        }
      }
    }
    // Keeps the marker from jumping to the pointer: grabbing a marker centred at 100 from column
    // 97 stores 3, which every move adds back. A stop just inserted gets 0.
    m_dragOffset = m_markerX - p.x();
    return;
  }
  // Ignored during a left drag, where a new hit test would replace the drag's state.
  if (e->button() == Qt::RightButton && !m_leftHeld) {
    m_hit = hitTest(p);
    if (m_hit == HitFirst || m_hit == HitLast || m_hit == HitMiddle) openStopPanel(m_selected);
  }
  QWidget::mousePressEvent(e);
}

void GradientEdit::mouseMoveEvent(QMouseEvent* e) {
  if (popupVisible()) return;
  const QPoint p(qRound(e->localPos().x()), qRound(e->localPos().y()));
  if (!m_leftHeld) {
    m_hit = hitTest(p);
    setCursorFromHit();
  } else if (m_hit == HitMiddle) {
    const int r = markerRadius();
    const float t = float(p.x() - r + m_dragOffset) / float(width() - 1 - 2 * r);
    const bool off = t < kEdgeGuard || t > 1.0f - kEdgeGuard || p.y() < 0 || p.y() >= height();
    if (m_selected >= 0) {
      if (off) {
        // The stop is saved before its removal, and m_selected = -1 marks it as off the bar. m_hit
        // stays HitMiddle, so the drag goes on: coming back adds the saved stop again at the new
        // position, and releasing outside leaves it removed.
        m_held = m_gradient.stops[size_t(m_selected)];
        m_gradient.RemoveStop(m_selected);
        m_selected = -1;
        update();
      } else {
        if (t != m_gradient.stops[size_t(m_selected)].position) {
          m_gradient.stops[size_t(m_selected)].position = t;
          // Passing a neighbour changes the order, so the index is taken anew to keep the drag on
          // the same stop.
          m_selected = m_gradient.SortStop(m_selected);
        }
        update();
      }
    } else if (!off) {
      m_held.position = t;
      m_selected = m_gradient.AddStop(m_held);
      update();
    }
  }
  QWidget::mouseMoveEvent(e);
}

void GradientEdit::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    m_leftHeld = false;
    // A removal by dragging is reported here too, because m_hit still holds the code from the
    // press.
    if (m_hit == HitMiddle) emit dataChanged();
  }
  QWidget::mouseReleaseEvent(e);
}

void GradientEdit::mouseDoubleClickEvent(QMouseEvent* e) {
  if (popupVisible()) return;
  if (!m_leftHeld) {
    const QPoint p(qRound(e->localPos().x()), qRound(e->localPos().y()));
    m_hit = hitTest(p);
    if (m_hit == HitFirst || m_hit == HitLast || m_hit == HitMiddle) {
      openStopPanel(m_selected);
      return;
    }
  }
  // The base class forwards a double click to mousePressEvent, so the second click on the free
  // band acts as an ordinary press.
  QWidget::mouseDoubleClickEvent(e);
}

void GradientEdit::enterEvent(QEvent* e) {
  setCursorFromHit();
  QWidget::enterEvent(e);
}

void GradientEdit::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
}

// Loads the stop into the panel, then shows the popup, which is built on first use and kept for
// later calls. The fields must be set before updateControls so that the controls show this stop.
void GradientEdit::openStopPanel(int i) {
  if (!m_panel || i < 0 || i >= int(m_gradient.stops.size())) return;
  const Document::sGradientStop& stop = m_gradient.stops[size_t(i)];
  const bool end = i == 0 || i == int(m_gradient.stops.size()) - 1;
  m_panel->opacity = stop.opacity;
  m_panel->position = stop.position;
  m_panel->colorFlag = stop.isColorStop != 0;
  m_panel->opacityFlag = stop.isOpacityStop != 0;
  m_panel->color = stop.color;
  m_panel->endStop = end;
  m_panel->updateControls();
  if (!m_popup) {
    m_popup = new PopupDialog(this, true);
    auto* column = new QVBoxLayout(m_popup);
    column->setContentsMargins(kPopupMargins[0], kPopupMargins[1], kPopupMargins[2], kPopupMargins[3]);
    column->setSpacing(kPopupSpacing);
    // Adding the panel to the layout makes the popup its parent, which the destructor relies on.
    column->addWidget(m_panel.data());
    connect(m_popup, &PopupDialog::finished, this, &GradientEdit::StopPopupForm);
  }
  const QPoint wanted = QCursor::pos() - QPoint(kCursorOffset, kCursorOffset);
  m_popup->ShowAt(PopupDialog::FitOnScreen(wanted, m_popup).topLeft());
  emit EyedropperEnabled(true, i);
}

void GradientEdit::StopPopupForm(int) {
  if (m_popup) emit EyedropperEnabled(false, 0);
}

void GradientEdit::OnContextChanged() {
  if (!m_panel || m_selected < 0 || m_selected >= int(m_gradient.stops.size())) return;
  Document::sGradientStop& stop = m_gradient.stops[size_t(m_selected)];
  stop.opacity = m_panel->opacity;
  stop.position = m_panel->position;
  stop.isColorStop = m_panel->colorFlag ? 1 : 0;
  stop.isOpacityStop = m_panel->opacityFlag ? 1 : 0;
  stop.color = m_panel->color;
  // The reference to the stop must not be used after this call, since sorting may put another stop
  // in its place.
  m_selected = m_gradient.SortStop(m_selected);
  update();
  emit dataChanged();
}

void GradientEdit::drawGradientPreview(QPainter& painter, const QWidget* widget, const Document::sGradient& g,
                                       const QRect& area, bool enabled) {
  painter.save();
  painter.setPen(QColor(Qt::darkGray));
  painter.setBrush(QBrush(checker()));
  // The pen draws one pixel past the rectangle's right and bottom, so this frame surrounds the
  // area without covering its columns.
  painter.drawRect(area.adjusted(-1, -1, 0, 0));
  const int left = area.left();
  const int right = area.right();
  // Without stops at both ends there is nothing to blend between.
  if (right + 1 <= left || !hasEndStops(g)) {
    painter.restore();
    return;
  }
  const std::vector<Document::sGradientStop>& stops = g.stops;
  const int n = int(stops.size());
  CMM::ProfilePtr monitor;
  if (auto* manager = CMM::cManagerCMM_Profile::instance())
    monitor = manager->profile(CMM::cManagerCMM_Profile::screenProfileName(widget));
  // Colours are converted once per stop, and the columns then blend the converted values.
  std::vector<QColor> shown(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    shown[size_t(i)] = stops[size_t(i)].color.toQColor(monitor);
    shown[size_t(i)].setAlphaF(stops[size_t(i)].opacity / kPercent);
  }
  const double s = g.smoothness / kPercent;
  const bool allColour = g.AllColorStops();
  const bool allOpacity = g.AllOpacityStops();
  // t only grows from column to column, so k moves forward and never restarts. Inside the loop
  // stop k lies below t and stop k + 1 at or above it.
  int k = 0;
  for (int x = left; x <= right; ++x) {
    const double t = double(x - left) / double(right + 1 - left);
    QColor c;
    if (t <= 0) {
      c = shown.front();
    } else if (t >= 1) {
      c = shown.back();
    } else {
      while (k + 1 < n && double(stops[size_t(k + 1)].position) < t) ++k;
      // Colour and opacity may blend between different stops. With stops at 0, 0.4 (opacity only)
      // and 1, t = 0.5 blends colour from 0 to 1 with fraction 0.5, but opacity from 0.4 to 1 with
      // fraction of about 0.17.
      int a = k, b = std::min(k + 1, n - 1), cc = k, d = std::min(k + 1, n - 1);
      if (!allColour) flaggedPair(stops, k, t, &Document::sGradientStop::isColorStop, a, b);
      if (!allOpacity) flaggedPair(stops, k, t, &Document::sGradientStop::isOpacityStop, cc, d);
      const double w = weightOf(stops, a, b, t, s);
      const QColor& ca = shown[size_t(a)];
      const QColor& cb = shown[size_t(b)];
      const int red = int(ca.red() * (1 - w) + cb.red() * w);
      const int green = int(ca.green() * (1 - w) + cb.green() * w);
      const int blue = int(ca.blue() * (1 - w) + cb.blue() * w);
      int alpha;
      if (a == cc && b == d) {
        alpha = int(ca.alpha() * (1 - w) + cb.alpha() * w);
      } else {
        const double wo = weightOf(stops, cc, d, t, s);
        alpha = int(shown[size_t(cc)].alpha() * (1 - wo) + shown[size_t(d)].alpha() * wo);
      }
      c = QColor(red, green, blue, alpha);
    }
    if (!enabled) {
      const int grey = lightenedGrey(c.red(), c.green(), c.blue());
      // Alpha is kept, so the checkerboard still shows through a disabled preview.
      c = QColor(grey, grey, grey, c.alpha());
    }
    painter.setPen(c);
    painter.drawLine(x, area.top(), x, area.bottom());
  }
  painter.restore();
}

void GradientEdit::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const bool enabled = !testAttribute(Qt::WA_Disabled);
  drawGradientPreview(painter, this, m_gradient, gradientArea(), enabled);
  if (!hasEndStops(m_gradient)) return;
  // Switched on after the preview, whose one-pixel columns are drawn without smoothing.
  painter.setRenderHint(QPainter::Antialiasing);
  const int r = markerRadius();
  for (const Document::sGradientStop& stop : m_gradient.stops) {
    const QPointF c = markerCentre(stop.position);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::white);
    // The white ring is one pixel larger than the marker and sets it off against the gradient.
    painter.drawEllipse(c, r + 1, r + 1);
    QColor fill = stop.color.toQColor();
    if (!enabled) {
      const int grey = lightenedGrey(fill.red(), fill.green(), fill.blue());
      fill = QColor(grey, grey, grey, fill.alpha());
    }
    painter.setPen(enabled ? QColor(Qt::black) : QColor(Qt::darkGray));
    painter.setBrush(fill);
    painter.drawEllipse(c, r, r);
  }
}

}  // namespace Tavro::GUI
