/*
 * Shows a field of fully saturated colours, hue across and lightness down, and reports the colour
 * under the mouse through signals. The field is held as two images, one coloured and one grey for
 * the disabled state, which paintEvent() rebuilds when m_cacheRect differs from the widget's
 * rectangle; changes of size, frame, margin or style reset m_cacheRect to bring that about.
 * Picking does not read the images but recomputes the colour with the same hue and lightness
 * functions. The insets derived from the frame set the field's size and the bounds of the hit
 * test.
 */
#include "gui/ColorPalette.h"

#include "gui/MonitorColor.h"
#include "storage/QImageConversion.h"
#include "style/ExtendedRole.h"
#include "style/StylePalette.h"
#include "style/StyleScaling.h"

#include <QEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace Tavro::GUI {

namespace {
constexpr int kCellSize = 11;
constexpr int kCursorHotX = 2;
constexpr int kCursorHotY = 15;
// Weights of the disabled grey: 11/32 red, 16/32 green, 5/32 blue.
constexpr int kGreyR = 11;
constexpr int kGreyG = 16;
constexpr int kGreyB = 5;
constexpr int kGreyShift = 5;
// The cell-marks of the frameless field: a gap of 8 pixels after the first
// cell.
constexpr int kMarkGap = 9;

int roundAway(double v) {
  return int(v < 0 ? v - 0.5 : v + 0.5);
}

QRgb greyOf(QRgb c) {
  // The weights add up to 32, so the shift by 5 divides by their sum: white stays 255 and pure red
  // becomes 2805 >> 5 = 87.
  const int g = (kGreyR * qRed(c) + kGreyG * qGreen(c) + kGreyB * qBlue(c)) >> kGreyShift;
  return qRgba(g, g, g, qAlpha(c));
}
}  // namespace

ColorPalette::ColorPalette(QWidget* parent) : QWidget(parent), m_frame{QColor::fromRgb(ColorFrame::kDefaultColour)} {
  DataStorage::registerColorExchangeMetaType();
  // Without tracking, Qt sends move events only while a button is down, and hovering would emit
  // nothing.
  setAttribute(Qt::WA_MouseTracking);
  m_eyedropperCursor = DataStorage::loadCursor("EyeDrop_32x32.png", kCursorHotX, kCursorHotY);
  m_cellSize = computeCellSize();
  updateLayout();
}

ColorPalette::~ColorPalette() = default;

int ColorPalette::computeCellSize() {
  double scale = Style::uiScale();
  // A UI scale of 0 falls back to the automatic one. At 1.5 a cell is 16.5, rounded to 17 pixels.
  if (scale == 0) scale = Style::autoScale();
  return qRound(kCellSize * scale);
}

void ColorPalette::updateLayout() {
  setMinimumHeight(m_cellSize);
  // A null rectangle differs from that of any widget with an area, so the next paint rebuilds the
  // images.
  m_cacheRect = QRect();
  update();
}

bool ColorPalette::event(QEvent* e) {
  if (e->type() == QEvent::StyleChange) {
    m_cellSize = computeCellSize();
    updateLayout();
  }
  return QWidget::event(e);
}

void ColorPalette::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  m_cacheRect = QRect();
}

ColorFrame ColorPalette::frame() const {
  return m_frame;
}

void ColorPalette::setFrame(const ColorFrame& f) {
  // Stored as shown: after a fully transparent colour is set, frame() returns a width of 0.
  m_frame = f.Shown();
  m_cacheRect = QRect();
  update();
}

void ColorPalette::setLightnessMargin(float margin) {
  m_lightnessMargin = margin;
  m_cacheRect = QRect();
  update();
}

int ColorPalette::horizontalInset() const {
  // Without a frame the inner line takes no room either; a width of 2 with an inner frame of 1
  // gives 3.
  return m_frame.frameWidth < 1 ? 0 : m_frame.frameWidth + m_frame.innerFrame;
}

int ColorPalette::verticalInset() const {
  // Sunken adds to the vertical inset only when the corners are rounded.
  return horizontalInset() + (m_frame.cornerRadius >= 1 ? m_frame.sunken : 0);
}

float ColorPalette::rowLightness(int y, int h, float margin) {
  // A field one row high shows the top row's lightness.
  float l = h > 1 ? 1.0f - float(y) / float(h - 1) : 1.0f;
  // Squeezes the lightness evenly into margin..1 - margin: with 0.1, the top row has 0.9 and the
  // bottom row 0.1.
  if (margin > 0) l = (1.0f - 2.0f * margin) * l + margin;
  return l;
}

namespace {
// A field one column wide shows hue 0.
float columnHue(int x, int w) {
  // Dividing by w - 1 makes the last column hue 1, which is red again like the first.
  return w > 1 ? float(x) / float(w - 1) : 0.0f;
}
}  // namespace

void ColorPalette::buildField(QImage& colour, QImage& grey, int w, int h, float margin,
                              const CMM::cProcessing::ptr_t& processing) {
  colour = QImage(w, h, QImage::Format_ARGB32);
  colour.fill(Qt::transparent);
  grey = QImage(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(colour.scanLine(y));
    const float l = rowLightness(y, h, margin);
    for (int x = 0; x < w; ++x) row[x] = QColor::fromHslF(columnHue(x, w), 1.0, l, 1.0).rgba();
    // Converted in place before the grey is derived, so the disabled field follows the converted
    // colours.
    if (processing) processing->Process(row, row, w);
    auto* greyRow = reinterpret_cast<QRgb*>(grey.scanLine(y));
    for (int x = 0; x < w; ++x) greyRow[x] = greyOf(row[x]);
  }
}

void ColorPalette::rebuildImages() {
  // Clamped because a widget smaller than its two insets would give a negative size.
  const int w = std::max(0, width() - 2 * horizontalInset());
  const int h = std::max(0, height() - 2 * verticalInset());
  buildField(m_colorImage, m_greyImage, w, h, m_lightnessMargin, monitorProcessing(this));
  m_cacheRect = rect();
}

bool ColorPalette::colorAt(int x, int y, DataStorage::ColorExchange* out) const {
  // The bounds are those of the built image, so nothing can be hit before the first paint.
  if (x < 0 || y < 0 || x >= m_colorImage.width() || y >= m_colorImage.height()) return false;
  // Computed afresh rather than read from the image, whose pixels may have been through the
  // monitor conversion. A null out makes this a mere bounds test.
  const QColor c = QColor::fromHslF(columnHue(x, m_colorImage.width()), 1.0,
                                    rowLightness(y, m_colorImage.height(), m_lightnessMargin), 1.0);
  if (out) *out = DataStorage::ColorExchange(c);
  return true;
}

bool ColorPalette::hit(const QPointF& pos, DataStorage::ColorExchange* out) const {
  const QPoint p(qRound(pos.x()), qRound(pos.y()));
  const int hi = horizontalInset();
  const int vi = verticalInset();
  // Both ends are inclusive: at width 100 and inset 2, x runs from 2 to 97, which is columns 0..95
  // of the field.
  if (p.x() < hi || p.y() < vi || p.x() > width() - 1 - hi || p.y() > height() - 1 - vi) return false;
  return colorAt(p.x() - hi, p.y() - vi, out);
}

void ColorPalette::mousePressEvent(QMouseEvent* e) {
  QWidget::mousePressEvent(e);
  if (!isEnabled() || e->button() != Qt::LeftButton) return;
  DataStorage::ColorExchange c;
  if (hit(e->localPos(), &c)) {
    m_current = c;
    emit colorSelected(m_current);
  }
}

void ColorPalette::mouseMoveEvent(QMouseEvent* e) {
  QWidget::mouseMoveEvent(e);
  if (!isEnabled()) return;
  DataStorage::ColorExchange c;
  // Moving onto the frame emits nothing; the hover ends only in leaveEvent().
  if (!hit(e->localPos(), &c)) return;
  emit colorHoverEnter(c);
  // A drag with the left button selects continuously, after the hover signal for the same colour.
  if (e->buttons() & Qt::LeftButton) {
    m_current = c;
    emit colorSelected(m_current);
  }
}

void ColorPalette::mouseReleaseEvent(QMouseEvent* e) {
  QWidget::mouseReleaseEvent(e);
  // Not hit-tested: a drag released outside the field finishes with the last colour it selected.
  if (isEnabled() && e->button() == Qt::LeftButton) emit colorFinished(m_current);
}

void ColorPalette::enterEvent(QEvent* e) {
  if (isEnabled()) setCursor(m_eyedropperCursor);
  QWidget::enterEvent(e);
}

void ColorPalette::leaveEvent(QEvent* e) {
  if (isEnabled()) {
    unsetCursor();
    emit colorHoverLeave();
  }
  QWidget::leaveEvent(e);
}

void ColorPalette::paintEvent(QPaintEvent*) {
  if (m_cacheRect != rect()) rebuildImages();
  const QImage& image = isEnabled() ? m_colorImage : m_greyImage;
  const int w = width();
  const int h = height();
  QPainter painter(this);
  const int fw = m_frame.frameWidth;
  if (fw == 0) {
    painter.setPen(palette().color(QPalette::Midlight));
    const int c = roundAway(kCellSize * Style::uiScale());
    painter.drawLine(0, 0, c + 1, 0);
    painter.drawLine(c + kMarkGap, 0, m_cellSize + kMarkGap, 0);
    painter.drawLine(0, 0, 0, m_cellSize + 1);
    painter.drawLine(c + kMarkGap, 0, c + kMarkGap, m_cellSize + 1);
    // Drawn last and from (1, 1), the field goes over the marks and leaves those on row 0 and
    // column 0.
    painter.drawImage(1, 1, image);
    return;
  }
  // A negative radius draws neither frame nor field.
  if (m_frame.cornerRadius < 0) return;
  if (m_frame.cornerRadius == 0) {
    // The pen is centred on its path, so the path moves in by half its width: a pen of 4 at offset
    // 2 covers 0..4.
    const int half = fw / 2;
    QPen pen(m_frame.frameColor, fw, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    // The sunken look comes from two colours: one for the top and left edges, another for the
    // right and bottom.
    if (m_frame.sunken) {
      pen.setColor(Style::extendedColor(Style::ColorPalette1, QColor(0, 0, 0, 100)));
      painter.setPen(pen);
      painter.drawLine(half, half, w - 2 - half, half);
      painter.drawLine(half, half + 1, half, h - 2 - half);
      pen.setColor(Style::extendedColor(Style::ColorPalette2, QColor(255, 255, 255, 155)));
      painter.setPen(pen);
      painter.drawLine(w - 1 - half, half, w - 1 - half, h - 1 - half);
      painter.drawLine(half, h - 1 - half, w - 2 - half, h - 1 - half);
    } else {
      painter.setPen(pen);
      painter.drawRect(QRect(QPoint(half, half), QPoint(w - 2 - half, h - 2 - half)));
    }
    if (m_frame.innerFrame) {
      painter.setPen(palette().color(QPalette::Window));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(QRect(QPoint(fw, fw), QPoint(w - 2 - fw, h - 2 - fw)));
      painter.drawImage(fw + 1, fw + 1, image);
    } else {
      painter.drawImage(fw, fw, image);
    }
    return;
  }
  // Rounded frame.
  painter.setRenderHint(QPainter::Antialiasing);
  const double r = m_frame.cornerRadius;
  QBrush imageBrush(image);
  // A texture brush starts at the widget's origin and repeats; shifting it by the insets puts the
  // field's first pixel where hit() expects it.
  imageBrush.setTransform(QTransform::fromTranslate(horizontalInset(), verticalInset()));
  QBrush frameBrush(m_frame.frameColor);
  if (m_frame.sunken) {
    painter.setPen(Style::extendedColor(Style::ColorPaletteInnerFrame, QColor(217, 217, 217)));
    // Exactly one of the three rounded rectangles is filled with the field: this one if sunken
    // without an inner frame, the frame itself if neither is set, and the last one if there is an
    // inner frame.
    painter.setBrush(m_frame.innerFrame ? QBrush(Qt::NoBrush) : imageBrush);
    painter.drawRoundedRect(QRectF(fw - 0.5, fw + 0.5, w - 2 * fw + 1, h - 2 * fw - 1), r, r);
    QLinearGradient gradient(0, 0, 0, h - 1);
    gradient.setColorAt(0, Style::extendedColor(Style::ColorPaletteGradient0, QColor(119, 119, 119)));
    // The stops confine the shading to the corner zones: radius 10 at height 100 puts them at 0.1
    // and 0.9, with one flat colour between.
    gradient.setColorAt(r / h, Style::extendedColor(Style::ColorPaletteGradient1, QColor(185, 185, 185)));
    gradient.setColorAt(1 - r / h, Style::extendedColor(Style::ColorPaletteGradient1, QColor(185, 185, 185)));
    gradient.setColorAt(1, Style::extendedColor(Style::ColorPaletteGradient2, QColor(Qt::white)));
    frameBrush = QBrush(gradient);
  }
  painter.setPen(QPen(frameBrush, fw, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.setBrush(!m_frame.sunken && !m_frame.innerFrame ? imageBrush : QBrush(Qt::NoBrush));
  painter.drawRoundedRect(QRectF(fw / 2, fw / 2, w - fw, h - fw), r, r);
  if (m_frame.innerFrame) {
    painter.setPen(Style::extendedColor(Style::ColorPaletteDelimiter, QColor(Qt::white)));
    painter.setBrush(imageBrush);
    // The half-pixel offsets put the one-pixel pen on whole pixels under antialiasing: with fw 2
    // the left edge at 2.5 covers 2..3.
    painter.drawRoundedRect(
        QRectF(fw + 0.5, fw + m_frame.sunken + 0.5, w - 2 * fw - 1, h - 2 * fw - 2 * m_frame.sunken - 1), r, r);
  }
}

}  // namespace Tavro::GUI
