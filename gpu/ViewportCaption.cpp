/*
 * Turns a caption string into an image in three steps: Qt draws the glyphs, their blurred alpha
 * becomes a halo behind them, and the result replaces the image of one decoration shape. Render()
 * records the pixel ratio it used in m_ratio, and Place() reads it back to scale the image to
 * viewport pixels, so Place() has to follow Render(). SetText(), SetStyle() and FitToScreen() keep
 * that order and return early when their input is unchanged. The decoration's visible flag tells
 * Place() whether there is a caption to position.
 */
#include "gpu/ViewportCaption.h"

#include "gpu/CaptionBlur.h"
#include "gpu/FastViewport.h"
#include "gpu/ImageToPlane.h"
#include "storage/PixelPlane.h"
#include "style/StylePalette.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

#include <vector>

namespace Tavro::GPU {

namespace {

constexpr int kCaptionColourRole = 33;
constexpr int kCaptionAlpha = 160;
constexpr int kCaptionPixelSize = 30;
constexpr int kCaptionWeight = 75;
constexpr int kPad = 2;
constexpr float kHaloSigma = 1.5f;
constexpr uint32_t kCaptionShape = 1;
constexpr float kByteScale = 0.003921569f;

// Expects v in 0..1; the added half rounds to nearest, so 0.5 gives int(128.0) = 128.
uint8_t unitToByte(float v) {
  return uint8_t(int(v * 255.0f + 0.5f));
}

// Where the caption of the extent starts along an axis of length pixels: at
// the margin from the start or from the end as the alignment has it, else
// centred on the whole pixel in the middle.
double placedAlong(int alignment, int start, int end, int length, int margin, double extent) {
  // The start flag is tested first and wins if both are set.
  if (alignment & start) return margin;
  if (alignment & end) return length - margin - extent;
  // The first division is an integer one: length 801 and extent 101 give 400 - 50.5 = 349.5.
  return length / 2 - extent / 2;
}

}  // namespace

ViewportCaption::ViewportCaption(FastViewport* viewport) : m_viewport(viewport) {
  m_style.color = Tavro::Style::extendedColor(kCaptionColourRole, QColor(255, 255, 255, kCaptionAlpha));
  QFont font(QStringLiteral("Verdana"), -1, kCaptionWeight, false);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferQuality | QFont::PreferAntialias));
  font.setPixelSize(kCaptionPixelSize);
  m_style.font = font;
  m_decoration.Reset(2, false, 1, 1.0f);
  // The shape exists from the start with an empty plane, so Render() only has to swap its image
  // and opacity.
  m_decoration.AddImage(DataStorage::PixelPlane(), IRect(0, 0, 0, 0), DPoint{0, 0}, true, kCaptionShape);
  m_decoration.UpdateBounds();
}

void ViewportCaption::SetText(const QString& text) {
  // QString compares null and empty as equal, but null is what the other methods test for, so a
  // change between the two must get through.
  if (text == m_text && text.isNull() == m_text.isNull()) return;
  m_text = text;
  Render();
  Place();
}

void ViewportCaption::SetStyle(const sStyle& style) {
  if (style == m_style) return;
  // Alignment is left out: it only moves the caption, so the image can stay.
  const bool lookChanged = !(style.marginX == m_style.marginX && style.marginY == m_style.marginY &&
                             style.color == m_style.color && style.font == m_style.font);
  m_style = style;
  if (m_text.isNull()) return;
  if (lookChanged) Render();
  Place();
}

void ViewportCaption::Render() {
  if (m_text.isNull()) {
    m_decoration.SetVisible(false);
    return;
  }
  const QFontMetrics fm(m_style.font);
  const QSize size = fm.size(0, m_text);
  if (size.width() == 0 && size.height() == 0) {
    m_decoration.SetVisible(false);
    return;
  }
  // Rendered in device pixels and drawn at their size: sharp on a scaled
  // screen.
  m_ratio = m_viewport->PixelRatio();
  // kPad leaves room for the halo on both sides. Rounding up keeps the last partial pixel: a text
  // 101 wide at ratio 1.25 needs 131.25, so 132.
  const int w = int(std::ceil((size.width() + 2 * kPad) * m_ratio));
  const int h = int(std::ceil((size.height() + 2 * kPad) * m_ratio));
  QColor text = m_style.color;
  // Drawn opaque; the colour's own alpha becomes the shape's opacity below, so that text and halo
  // fade together.
  text.setAlphaF(1.0);
  const QColor halo(Qt::black);
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(0);
  // Lets the painter work in logical coordinates while w and h, and the loops below, count device
  // pixels.
  image.setDevicePixelRatio(m_ratio);
  {
    // The painter lives in its own block because it must have ended before the pixels are read.
    QPainter p(&image);
    p.setRenderHints(QPainter::TextAntialiasing | QPainter::Antialiasing);
    p.setPen(text);
    p.setFont(m_style.font);
    p.drawText(QPointF(kPad, fm.ascent() + kPad), m_text);
  }
  // The blur runs in place on this copy, which leaves the sharp glyph alpha in the image for the
  // blend.
  std::vector<uint8_t> alpha(std::size_t(w) * std::size_t(h));
  for (int y = 0; y < h; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) alpha[std::size_t(y) * w + x] = uint8_t(qAlpha(row[x]));
  }
  std::vector<float> scratch(alpha.size());
  const bool enabled = true;
  // Sigma grows with the ratio to keep the halo's logical width: 1.5 becomes 3 at ratio 2.
  RecursiveGaussianBlur(w, h, alpha.data(), w, alpha.data(), w, float(kHaloSigma * m_ratio), &enabled, scratch.data(),
                        nullptr);
  const float tc[3] = {float(text.red()), float(text.green()), float(text.blue())};
  const float hc[3] = {float(halo.red()), float(halo.green()), float(halo.blue())};
  for (int y = 0; y < h; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const uint8_t a = alpha[std::size_t(y) * w + x];
      if (a == 0) continue;
      const float sa = a * kByteScale;
      const float ta = qAlpha(row[x]) * kByteScale;
      // Coverage of text over halo: two halves give 0.5 + 0.5 - 0.25 = 0.75.
      const float oa = sa + ta - sa * ta;
      if (oa == 0) {
        row[x] = qRgba(halo.red(), halo.green(), halo.blue(), 0);
        continue;
      }
      float c[3];
      for (int i = 0; i < 3; ++i) {
        const float t = tc[i] * kByteScale, s = hc[i] * kByteScale;
        // Format_ARGB32 stores colour not multiplied by alpha, hence the division. White text over
        // the black halo, both at 0.5, gives 0.5 / 0.75, stored as 170.
        c[i] = (ta * t + (1 - ta) * sa * s) / oa;
      }
      row[x] = qRgba(unitToByte(c[0]), unitToByte(c[1]), unitToByte(c[2]), unitToByte(oa));
    }
  }
  DataStorage::PixelPlane plane;
  ImageToPlane(plane, image, false, true);
  m_decoration.BeginUpdate();
  m_decoration.SetShapeOpacity(kCaptionShape, float(m_style.color.alphaF()));
  m_decoration.SetImage(kCaptionShape, plane, IRect(0, 0, plane.width(), plane.height()), DPoint{0, 0});
  m_decoration.EndUpdate();
  if (!m_viewport->IsConnected(&m_decoration)) m_viewport->ConnectDecoration(&m_decoration, 1, nullptr);
  m_decoration.SetVisible(true);
}

void ViewportCaption::FitToScreen() {
  // An exact comparison works, as m_ratio was taken from the same PixelRatio() call.
  if (m_text.isNull() || m_viewport->PixelRatio() == m_ratio) return;
  Render();
  Place();
}

void ViewportCaption::Place() {
  if (!(m_decoration.state & Decoration::kVisible)) return;
  const int W = m_viewport->ViewportRect().width(), H = m_viewport->ViewportRect().height();
  // The image is in device pixels: 260 of them at ratio 2 take 130 viewport pixels.
  const double bw = (m_decoration.bounds[2] - m_decoration.bounds[0]) / m_ratio;
  const double bh = (m_decoration.bounds[3] - m_decoration.bounds[1]) / m_ratio;
  const int a = m_style.alignment;
  const double x = placedAlong(a, Qt::AlignLeft, Qt::AlignRight, W, m_style.marginX, bw);
  const double y = placedAlong(a, Qt::AlignTop, Qt::AlignBottom, H, m_style.marginY, bh);
  DAffineTransform t;
  t.m[0] = t.m[4] = 1.0 / m_ratio;
  t.m[6] = x;
  t.m[7] = y;
  m_decoration.SetTransform(t);
}

}  // namespace Tavro::GPU
