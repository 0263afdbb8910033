/*
 * Joins a spin box and a slider into one integer parameter. The spin box holds the value, and the
 * slider position is derived from it through m_scale. Each control's slot updates the other with
 * signals blocked, so a change does not echo back. m_lastReported keeps the value listeners are
 * taken to know; with m_deferWhileDragging, a drag is reported when the rest timer ticks or the
 * handle is released.
 */
#include "gui/Param.h"

#include "gui/GeneralSlider.h"
#include "gui/TavroSpinBox.h"
#include "style/StyleOptions.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace Tavro::GUI {

namespace {
constexpr int kSpinBoxWidthMetric = 24;
constexpr int kSpacing = 4;
constexpr int kCaptionLeftMargin = 2;
}  // namespace

void ParamClass::setupUi(QWidget* widget) {
  if (widget->objectName().isEmpty()) widget->setObjectName(QStringLiteral("ParamClass"));
  widget->resize(250, 47);
  verticalLayout = new QVBoxLayout(widget);
  verticalLayout->setSpacing(kSpacing);
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  verticalLayout->setContentsMargins(0, 0, 0, 0);
  horizontalLayout = new QHBoxLayout();
  horizontalLayout->setSpacing(kSpacing);
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  horizontalLayout->setContentsMargins(kCaptionLeftMargin, -1, -1, -1);
  label = new QLabel(widget);
  label->setObjectName(QStringLiteral("label"));
  QSizePolicy labelPolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  label->setSizePolicy(labelPolicy);
  label->setText(QStringLiteral("TextLabel"));
  horizontalLayout->addWidget(label);
  spinBox = new TavroSpinBox(widget);
  spinBox->setObjectName(QStringLiteral("spinBox"));
  horizontalLayout->addWidget(spinBox);
  verticalLayout->addLayout(horizontalLayout);
  slider = new GeneralSlider(widget);
  slider->setObjectName(QStringLiteral("slider"));
  slider->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed));
  // Clicks and Tab leave the slider unfocused; OnSliderChanged hands the focus to the spin box
  // instead.
  slider->setFocusPolicy(Qt::NoFocus);
  slider->setOrientation(Qt::Horizontal);
  verticalLayout->addWidget(slider);
}

Param::DrawingScaleBase::DrawingScaleBase(int sliderSteps, int valueCount, int minimumValue)
    : m_sliderSteps(sliderSteps), m_valueCount(valueCount), m_minimum(minimumValue) {}

Param::DrawingScaleBase::~DrawingScaleBase() = default;

// Divides the offset from the minimum by the values per slider step: 11 values from -5 on 101
// positions give r = 0.1, so value 0 lands at 50.
int Param::DrawingScaleBase::ValueToSlider(int value) const {
  // One value or one slider position: everything sits at position 0 (the
  // ratio would be 0/0 or divide by zero).
  if (m_valueCount == 1 || m_sliderSteps == 1) return 0;
  const double r = double(m_valueCount - 1) / double(m_sliderSteps - 1);
  return nearest(double(value - m_minimum) / r);
}

int Param::DrawingScaleBase::SliderToValue(int position) const {
  if (m_valueCount == 1 || m_sliderSteps == 1) return m_minimum;
  const double r = double(m_valueCount - 1) / double(m_sliderSteps - 1);
  return nearest(position * r) + m_minimum;
}

// Halves go away from zero, so -2.5 gives -3, unlike GeneralSlider::nearest.
int Param::nearest(double x) {
  return int(x < 0 ? x - 0.5 : x + 0.5);
}

Param::Param(QWidget* parent) : QWidget(parent), m_scale(new DrawingScaleBase), m_ui(new ParamClass), m_rest(this) {
  m_ui->setupUi(this);
  const int width = style()->pixelMetric(QStyle::PixelMetric(Style::customMetric(kSpinBoxWidthMetric)));
  if (width > 0) m_ui->spinBox->setMinimumWidth(width);
  connect(m_ui->spinBox, &TavroSpinBox::valueChanged, this, &Param::OnSpinBoxChanged);
  connect(m_ui->spinBox, &TavroSpinBox::finalizedValue, this, &Param::OnSpinBoxFinalized);
  connect(m_ui->slider, &QSlider::valueChanged, this, &Param::OnSliderChanged);
  connect(m_ui->slider, &GeneralSlider::finalizedValue, this, &Param::OnSliderFinalized);
}

// The widgets are children of this one and go with it; only their holder and the scale are deleted
// here.
Param::~Param() {
  m_rest.stop();
  delete m_ui;
  delete m_scale;
}

// Read from the spin box, since under a coarse scale several values can share one slider position.
int Param::value() const {
  return m_ui->spinBox->value();
}
int Param::minimum() const {
  return m_ui->spinBox->minimum();
}
void Param::setMinimum(int v) {
  setRange(v, maximum());
}
int Param::maximum() const {
  return m_ui->spinBox->maximum();
}
void Param::setMaximum(int v) {
  setRange(minimum(), v);
}
int Param::singleStep() const {
  return m_ui->spinBox->singleStep();
}
void Param::setSingleStep(int v) {
  m_ui->spinBox->setSingleStep(v);
}
QString Param::prefix() const {
  return m_ui->spinBox->prefix();
}
void Param::setPrefix(const QString& s) {
  m_ui->spinBox->setPrefix(s);
}
QString Param::suffix() const {
  return m_ui->spinBox->suffix();
}
void Param::setSuffix(const QString& s) {
  m_ui->spinBox->setSuffix(s);
}

void Param::setRange(int min, int max) {
  GeneralSlider* slider = m_ui->slider;
  slider->setRange(0, max - min);
  DrawingScaleBase* old = m_scale;
  // Replaces whatever scale was set with a linear one: -10 to 10 gives 21 positions, with value 0
  // at 10. It must be in place before the spin box gets its range, as clamping there can run
  // OnSpinBoxChanged, which uses m_scale.
  m_scale = new DrawingScaleBase(slider->maximum() - slider->minimum() + 1, max - min + 1, min);
  delete old;
  m_ui->spinBox->setRange(min, max);
}

void Param::setText(const QString& text) {
  m_ui->label->setText(text);
}

// Both controls are set with signals blocked, so neither slot runs and the change is reported at
// most once, below. The value counts as reported even when this object's own signals are blocked.
void Param::setValue(int v) {
  const int previous = m_lastReported;
  m_lastReported = v;
  {
    const QSignalBlocker blocker(m_ui->spinBox);
    m_ui->spinBox->setValue(v);
  }
  {
    const QSignalBlocker blocker(m_ui->slider);
    m_ui->slider->setValue(m_scale->ValueToSlider(v));
  }
  if (previous != v && !signalsBlocked()) emit valueChanged(v);
}

bool Param::sliderDragged() const {
  return m_ui->slider->isPressed();
}

void Param::OnSliderChanged(int position) {
  {
    // setValue overwrites m_lastReported, so it is put back. After a drag from a reported 10 to
    // 25, the rest tick must compare 25 with 10; otherwise it would find them equal and stay
    // silent.
    const int remembered = m_lastReported;
    const QSignalBlocker blocker(this);
    setValue(m_scale->SliderToValue(position));
    m_lastReported = remembered;
  }
  const int w = m_ui->spinBox->value();
  if (signalsBlocked()) {
    m_lastReported = w;
  } else if (m_deferWhileDragging && sliderDragged()) {
    // Each further move restarts the wait, so listeners hear only of values the handle rests on.
    m_rest.restart();
  } else {
    emit valueChanged(w);
    m_lastReported = w;
  }
  // Moving the slider under the pointer prepares the spin box, so that typed
  // digits replace the value at once.
  if (isVisible() && !m_ui->spinBox->hasFocus() &&
      m_ui->slider->rect().contains(m_ui->slider->mapFromGlobal(QCursor::pos()))) {
    m_ui->spinBox->setFocus(Qt::OtherFocusReason);
    m_ui->spinBox->spinBox()->selectAll();
  }
}

void Param::timerEvent(QTimerEvent* e) {
  if (!m_rest.isRestTick(e->timerId())) return;
  const int w = m_ui->spinBox->value();
  if (w != m_lastReported) {
    emit valueChanged(w);
    m_lastReported = w;
  }
}

// The argument is a slider position, so the value is read from the spin box. A report still
// waiting goes out first, so that valueChanged precedes finalizedValue.
void Param::OnSliderFinalized(int) {
  const int w = m_ui->spinBox->value();
  if (m_rest.isRunning()) {
    m_rest.stop();
    if (w != m_lastReported) emit valueChanged(w);
  }
  emit finalizedValue(w);
  m_lastReported = w;
}

void Param::OnSpinBoxChanged(int v) {
  const int p = m_scale->ValueToSlider(v);
  // A value that maps to the slider's present position is not reported here; OnSpinBoxFinalized
  // makes up for it.
  if (p == m_ui->slider->value()) return;
  {
    const QSignalBlocker blocker(m_ui->slider);
    m_ui->slider->setValue(p);
  }
  if (!sliderDragged()) {
    if (!signalsBlocked()) emit valueChanged(v);
    m_lastReported = v;
  }
}

void Param::OnSpinBoxFinalized(int) {
  // During a drag the release finalizes the value, through OnSliderFinalized.
  if (sliderDragged()) return;
  m_rest.stop();
  const int w = m_ui->spinBox->value();
  if (w != m_lastReported) emit valueChanged(w);
  emit finalizedValue(w);
  m_lastReported = w;
}

}  // namespace Tavro::GUI
