/*
 * Runs a slider whose groove shows a colour gradient and whose handle jumps to the pointer.
 * Positions and gradient share one track, inset by half a handle at both ends, so the colour under
 * the handle's middle belongs to its value. Mouse events set the value, and finalizedValue reports
 * it when a change is complete. Colours are converted for the screen once, as they are set, and
 * the brush is rebuilt from them when the size changes.
 */
#include "gui/GeneralSlider.h"

#include "cmm/ManagerCMM.h"
#include "storage/CMMInterface.h"
#include "storage/PixelFormat.h"
#include "style/StyleOptions.h"

#include <QEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>

#include <cmath>

namespace Tavro::GUI {

namespace {
// Colour-engine arguments of the display conversion: default intent, no
// proofing, and the flag that asks for a transform without a cache entry.
constexpr int kDefaultIntent = -1;
constexpr int kDisplayFlags = 64;
}  // namespace

int GeneralSlider::nearest(double x) {
  // Halves go up, also below zero: 1.5 gives 2 and -1.5 gives -1.
  return int(std::floor(x + 0.5));
}

GeneralSlider::GeneralSlider(QWidget* parent) : QSlider(parent), m_trackBrush(Qt::transparent) {
  m_halfHandle = styleHalfHandle();
  // Move events are needed with no button held, for the handle's hover state.
  setAttribute(Qt::WA_MouseTracking);
  setTracking(false);
  connect(this, &QSlider::valueChanged, this, &GeneralSlider::OnValueChanged);
}

GeneralSlider::~GeneralSlider() = default;

int GeneralSlider::styleHalfHandle() const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  return style()->pixelMetric(QStyle::PM_SliderLength, &option, this) / 2;
}

int GeneralSlider::axisLength() const {
  return orientation() == Qt::Horizontal ? width() : height();
}

void GeneralSlider::setColors(const QColor* colors, int count) {
  m_colors.clear();
  for (int i = 0; i < count; ++i) m_colors.append(colors[i]);
  convertColorsToScreen();
  updateTrackBrush();
  update();
}

int GeneralSlider::valueFromPosition(const QPointF& point) const {
  const int length = axisLength();
  const int h = m_halfHandle;
  // A slider no longer than its handle has no track to map onto.
  if (length - 2 * h <= 0) return minimum();
  const int x = nearest(point.x());
  const int y = nearest(point.y());
  int coordinate;
  if (orientation() == Qt::Horizontal)
    coordinate = invertedAppearance() ? (length - 1) - x : x;
  else
    coordinate = invertedAppearance() ? y : (length - 1) - y;
  // With a length of 110, a half handle of 5 and a range of 0 to 50, position 55 gives 50 * 50 /
  // 100 = 25. Points beyond the track give values outside the range, which setValue then bounds.
  return nearest((coordinate - h) * double(maximum() - minimum()) / double(length - 2 * h) + minimum());
}

void GeneralSlider::OnValueChanged(int value) {
  // Changes by keyboard or by program are final at once; those of a drag wait for its release.
  if (!m_pressed) emit finalizedValue(value);
}

void GeneralSlider::OnReleasedValue() {
  if (!m_pressed) emit finalizedValue(value());
}

bool GeneralSlider::event(QEvent* e) {
  if (e->type() == QEvent::StyleChange) {
    m_halfHandle = styleHalfHandle();
    update();
  }
  return QSlider::event(e);
}

void GeneralSlider::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  m_pressed = true;
  m_hovered = false;
  setValue(valueFromPosition(e->localPos()));
  update();
}

void GeneralSlider::mouseMoveEvent(QMouseEvent* e) {
  if (m_pressed) {
    if (e->buttons() & Qt::LeftButton) {
      setValue(valueFromPosition(e->localPos()));
      // With tracking on, a drag reports at each move. The constructor turns it off, which leaves
      // the one report on release.
      if (hasTracking()) emit finalizedValue(value());
      update();
    } else {
      // The release happened outside the application: finish the drag here.
      QMouseEvent release(QEvent::MouseButtonRelease, e->localPos(), e->windowPos(), e->screenPos(), Qt::LeftButton,
                          Qt::NoButton, Qt::NoModifier);
      mouseReleaseEvent(&release);
    }
    return;
  }
  QStyleOptionSlider option;
  initStyleOption(&option);
  const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
  const bool hovered = handle.contains(e->localPos().toPoint());
  if (hovered != m_hovered) {
    m_hovered = hovered;
    update();
  }
}

void GeneralSlider::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !m_pressed) return;
  // Set while m_pressed still holds, so OnValueChanged stays quiet and the value is reported once
  // below, even when it has not changed.
  setValue(valueFromPosition(e->localPos()));
  m_pressed = false;
  m_hovered = true;
  emit finalizedValue(value());
  update();
}

void GeneralSlider::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Style::SliderStyleOption option;
  initStyleOption(&option);
  // Set after initStyleOption, which fills the standard fields; the version and brush are the
  // additions for the style.
  option.version = Style::SliderStyleOption::BrushVersion;
  option.grooveBrush = m_trackBrush;
  option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
  if (tickPosition() != QSlider::NoTicks) option.subControls |= QStyle::SC_SliderTickmarks;
  if (m_hovered || m_pressed) option.activeSubControls = QStyle::SC_SliderHandle;
  if (m_pressed) option.state |= QStyle::State_Sunken;
  style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}

void GeneralSlider::resizeEvent(QResizeEvent* e) {
  QSlider::resizeEvent(e);
  updateTrackBrush();
}

void GeneralSlider::updateTrackBrush() {
  const int n = m_colors.size();
  if (n == 0) {
    m_trackBrush = QBrush(Qt::transparent);
    return;
  }
  const int length = axisLength();
  const int h = m_halfHandle;
  QPointF start, end;
  if (orientation() == Qt::Horizontal) {
    start = QPointF(h, 0);
    // The gradient runs between the handle's middle positions at the two ends. A vertical slider
    // starts at the bottom, where valueFromPosition puts the minimum.
    end = QPointF(length - h, 0);
  } else {
    start = QPointF(0, length - h);
    end = QPointF(0, h);
  }
  if (invertedAppearance()) std::swap(start, end);
  QLinearGradient gradient(start, end);
  gradient.setColorAt(0, m_colors[0]);
  if (n == 1) gradient.setColorAt(1, m_colors[0]);
  // Stops are evenly spaced: five colours fall at 0, 0.25, 0.5, 0.75 and 1. A single colour skips
  // this loop, and with it the division by zero.
  for (int i = 1; i < n; ++i) gradient.setColorAt(i * (1.0 / (n - 1)), m_colors[i]);
  m_trackBrush = QBrush(gradient);
}

// Overwrites m_colors, so it must run once on freshly set colours; a second run would convert them
// twice. Without a manager, a monitor profile or a transform the colours stay as given.
void GeneralSlider::convertColorsToScreen() {
  if (m_colors.isEmpty()) return;
  auto* manager = CMM::cManagerCMM_Profile::instance();
  if (!manager) return;
  CMM::ProfilePtr monitor = manager->profile(CMM::cManagerCMM_Profile::screenProfileName(this));
  if (!monitor) return;
  CMM::ProfilePtr untagged;
  CMM::cProcessing::ptr_t processing;
  const DataStorage::PixelFormat format = DataStorage::PixelFormat::qimageFormat();
  DataStorage::convertPixels(processing, format, untagged, format, monitor, kDefaultIntent, kDefaultIntent,
                             kDisplayFlags);
  if (!processing) return;
  for (QColor& c : m_colors) {
    quint32 pixel = c.rgb() | 0xff000000u;
    processing->Process(&pixel, &pixel, 1);
    // setRgb ignores alpha, so a converted colour is opaque.
    c.setRgb(pixel);
  }
}

}  // namespace Tavro::GUI
