#include "gui/TavroAngleParam.h"

#include "gui/TavroAngle.h"
#include "style/StyleOptions.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QSpinBox>
#include <QWheelEvent>

namespace {
constexpr int kSpinBoxWidthMetric = 24;
constexpr int kDialSide = 39;
constexpr int kNotch = 120;
constexpr int kCtrlFactor = 10;
constexpr int kShiftFactor = 5;
const QString kDegreeSuffix = QStringLiteral(", \u00b0");
}  // namespace

void TavroAngleParamClass::setupUi(QFrame* row) {
  if (row->objectName().isEmpty()) row->setObjectName(QStringLiteral("TavroAngleParamClass"));
  row->resize(201, 41);
  horizontalLayout = new QHBoxLayout(row);
  horizontalLayout->setSpacing(0);
  horizontalLayout->setContentsMargins(0, 0, 0, 0);
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  horizontalLayout_2 = new QHBoxLayout();
  horizontalLayout_2->setSpacing(0);
  horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
  labelAngle = new QLabel(QStringLiteral("Angle"), row);
  labelAngle->setObjectName(QStringLiteral("labelAngle"));
  horizontalLayout_2->addWidget(labelAngle);
  label = new QLabel(kDegreeSuffix, row);
  label->setObjectName(QStringLiteral("label"));
  horizontalLayout_2->addWidget(label);
  horizontalLayout_2->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  tvrAngle = new Tavro::GUI::TavroAngle(row);
  tvrAngle->setObjectName(QStringLiteral("tvrAngle"));
  tvrAngle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  tvrAngle->setMinimumSize(kDialSide, kDialSide);
  horizontalLayout_2->addWidget(tvrAngle);
  horizontalLayout_2->addItem(new QSpacerItem(12, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
  horizontalLayout->addLayout(horizontalLayout_2);
  spinBox = new QSpinBox(row);
  spinBox->setObjectName(QStringLiteral("spinBox"));
  spinBox->setWrapping(true);
  spinBox->setMinimum(-180);
  spinBox->setMaximum(180);
  horizontalLayout->addWidget(spinBox);
}

TavroAngleParam::TavroAngleParam(QWidget* parent) : QFrame(parent, Qt::WindowFlags()), m_ui(new TavroAngleParamClass) {
  m_ui->setupUi(this);
  const int width = style()->pixelMetric(QStyle::PixelMetric(Tavro::Style::customMetric(kSpinBoxWidthMetric)));
  if (width > 0) spinBox()->setMinimumWidth(width);
  spinBox()->setRange(dial()->minimum(), dial()->minimum() + dial()->span());
  spinBox()->setValue(dial()->value());
  m_lastCommitted = dial()->value();
  qApp->installEventFilter(this);
  connect(spinBox(), &QSpinBox::editingFinished, this, [this] { my_valueChanged(spinBox()->value()); });
  connect(spinBox(), qOverload<int>(&QSpinBox::valueChanged), this, &TavroAngleParam::my_shiftChanged);
  connect(dial(), &Tavro::GUI::TavroAngle::valueChanged, this, qOverload<int>(&TavroAngleParam::my_valueChanged));
  connect(dial(), &Tavro::GUI::TavroAngle::shiftChanged, this, &TavroAngleParam::my_shiftChanged);
  m_commitTimer.setInterval(kCommitDelayMs);
  m_commitTimer.setSingleShot(true);
  connect(&m_commitTimer, &QTimer::timeout, this, qOverload<>(&TavroAngleParam::my_valueChanged));
}

TavroAngleParam::~TavroAngleParam() {
  qApp->removeEventFilter(this);
  delete m_ui;
}

QString TavroAngleParam::text() const {
  return m_ui->labelAngle->text();
}

void TavroAngleParam::setText(const QString& text) {
  m_ui->labelAngle->setText(text);
  m_ui->label->setText(text.isEmpty() ? QString() : kDegreeSuffix);
}

void TavroAngleParam::setClockwise(bool clockwise) {
  dial()->setClockwise(clockwise);
}

void TavroAngleParam::setValue(int val) {
  {
    const QSignalBlocker blocker(dial());
    dial()->setValue(val);
  }
  {
    const QSignalBlocker blocker(spinBox());
    spinBox()->setValue(val);
  }
  m_lastCommitted = val;
}

void TavroAngleParam::follow(QObject* source, int v) {
  if (source == spinBox()) {
    const QSignalBlocker blocker(dial());
    dial()->setValue(v);
  } else {
    const QSignalBlocker blocker(spinBox());
    spinBox()->setValue(v);
  }
}

void TavroAngleParam::my_shiftChanged(int val) {
  follow(sender(), val);
  m_commitTimer.start();
}

void TavroAngleParam::my_valueChanged(int val) {
  if (val == kSpinBoxValue) val = spinBox()->value();
  follow(sender(), val);
  m_commitTimer.stop();
  if (val != m_lastCommitted) {
    m_lastCommitted = val;
    emit valueChanged(val);
  }
}

void TavroAngleParam::my_valueChanged() {
  my_valueChanged(kSpinBoxValue);
}

bool TavroAngleParam::eventFilter(QObject* watched, QEvent* e) {
  // Sits on the application: every other event passes at once.
  if (watched != m_ui->spinBox || e->type() != QEvent::Wheel) return QFrame::eventFilter(watched, e);
  auto* wheel = static_cast<QWheelEvent*>(e);
  const int delta = wheel->angleDelta().y();
  QSpinBox* box = spinBox();
  const bool canStep = box->wrapping() ||
                       (delta < kNotch ? box->value() > box->minimum() : box->value() < box->maximum());
  if (canStep) {
    int steps = delta / kNotch;
    if (wheel->modifiers() & Qt::ControlModifier)
      steps *= kCtrlFactor;
    else if (wheel->modifiers() & Qt::ShiftModifier)
      steps *= kShiftFactor;
    box->stepBy(steps);
  }
  e->accept();
  return true;
}
