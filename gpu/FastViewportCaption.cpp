// The caption of a fast viewport: one line of text with a soft dark halo,
// rendered once per change of text or look into an image shape of the
// viewport's own decoration, and placed by the decoration's transform.
#include "gpu/FastViewport.h"

#include "gpu/CaptionBlur.h"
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

// Rounds to the nearest step, so 0.5 becomes 127.5 + 0.5 = 128. Nothing is clamped, so v has to
// lie in 0..1.
uint8_t unitToByte(float v) {
  return uint8_t(int(v * 255.0f + 0.5f));
}

}  // namespace

void FastViewport::InitCaption() {
  m_captionStyle.color = Tavro::Style::extendedColor(kCaptionColourRole, QColor(255, 255, 255, kCaptionAlpha));
  QFont font(QStringLiteral("Verdana"), -1, kCaptionWeight, false);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferQuality | QFont::PreferAntialias));
  font.setPixelSize(kCaptionPixelSize);
  m_captionStyle.font = font;
  m_caption.Reset(2, false, 1, 1.0f);
  // An empty image holds the shape id from the start; UpdateCaptionImage later replaces its
  // content under the same id.
  m_caption.AddImage(DataStorage::PixelPlane(), IRect(0, 0, 0, 0), DPoint{0, 0}, true, kCaptionShape);
  m_caption.UpdateBounds();
}

void FastViewport::SetCaption(const QString& text) {
  // QString compares null and empty as equal, so the null test is needed to notice a change
  // between them.
  if (text == m_captionText && text.isNull() == m_captionText.isNull()) return;
  m_captionText = text;
  UpdateCaptionImage();
  PlaceCaption();
}

// A change of alignment alone only moves the finished image; a change of margin, colour or font
// also renders it again. With a null text the style is just stored, and the next SetCaption uses
// it.
void FastViewport::SetCaptionStyle(const sCaptionStyle& style) {
  if (style == m_captionStyle) return;
  const bool lookChanged = !(style.marginX == m_captionStyle.marginX && style.marginY == m_captionStyle.marginY &&
                             style.color == m_captionStyle.color && style.font == m_captionStyle.font);
  m_captionStyle = style;
  if (m_captionText.isNull()) return;
  if (lookChanged) UpdateCaptionImage();
  PlaceCaption();
}

// Has to run before PlaceCaption, which reads the bounds, the ratio and the visible state left
// here. Without text the decoration is hidden but stays connected.
void FastViewport::UpdateCaptionImage() {
  if (m_captionText.isNull()) {
    m_caption.SetVisible(false);
    return;
  }
  const QFontMetrics fm(m_captionStyle.font);
  const QSize size = fm.size(0, m_captionText);
  if (size.width() == 0 && size.height() == 0) {
    m_caption.SetVisible(false);
    return;
  }
  // Rendered in device pixels and drawn at their size: sharp on a scaled
  // screen.
  m_captionRatio = PixelRatio();
  // Rounded up so that no partial pixel column is cut: a text 101 wide at ratio 1.5 gives (101 +
  // 4) * 1.5 = 157.5, so 158.
  const int w = int(std::ceil((size.width() + 2 * kPad) * m_captionRatio));
  const int h = int(std::ceil((size.height() + 2 * kPad) * m_captionRatio));
  QColor text = m_captionStyle.color;
  // Text is painted opaque; the style's alpha is applied later as shape opacity, so text and halo
  // fade together.
  text.setAlphaF(1.0);
  const QColor halo(Qt::black);
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(0);
  image.setDevicePixelRatio(m_captionRatio);
  {
    QPainter p(&image);
    p.setRenderHints(QPainter::TextAntialiasing | QPainter::Antialiasing);
    p.setPen(text);
    p.setFont(m_captionStyle.font);
    // The point is the baseline, hence the ascent. Coordinates are logical, as the image carries
    // the device pixel ratio.
    p.drawText(QPointF(kPad, fm.ascent() + kPad), m_captionText);
  }
  std::vector<uint8_t> alpha(std::size_t(w) * std::size_t(h));
  for (int y = 0; y < h; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) alpha[std::size_t(y) * w + x] = uint8_t(qAlpha(row[x]));
  }
  std::vector<float> scratch(alpha.size());
  const bool enabled = true;
  // Blurs the copied coverage in place, leaving the sharp text in the image. Sigma grows with the
  // ratio to keep the halo's apparent width: 1.5 becomes 3 at ratio 2.
  RecursiveGaussianBlur(w, h, alpha.data(), w, alpha.data(), w, float(kHaloSigma * m_captionRatio), &enabled,
                        scratch.data(), nullptr);
  const float tc[3] = {float(text.red()), float(text.green()), float(text.blue())};
  const float hc[3] = {float(halo.red()), float(halo.green()), float(halo.blue())};
  for (int y = 0; y < h; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const uint8_t a = alpha[std::size_t(y) * w + x];
      if (a == 0) continue;
      const float sa = a * kByteScale;
      const float ta = qAlpha(row[x]) * kByteScale;
      // Text over halo. With both alphas 0.5, oa is 0.75, and white text on the black halo gives
      // 0.5 / 0.75 = 0.667, stored as 170. The division by oa is needed because ARGB32 holds
      // colours not premultiplied.
      const float oa = sa + ta - sa * ta;
      if (oa == 0) {
        row[x] = qRgba(halo.red(), halo.green(), halo.blue(), 0);
        continue;
      }
      float c[3];
      for (int i = 0; i < 3; ++i) {
        const float t = tc[i] * kByteScale, s = hc[i] * kByteScale;
        c[i] = (ta * t + (1 - ta) * sa * s) / oa;
      }
      row[x] = qRgba(unitToByte(c[0]), unitToByte(c[1]), unitToByte(c[2]), unitToByte(oa));
    }
  }
  DataStorage::PixelPlane plane;
  ImageToPlane(plane, image, false, true);
  m_caption.BeginUpdate();
  m_caption.SetShapeOpacity(kCaptionShape, float(m_captionStyle.color.alphaF()));
  m_caption.SetImage(kCaptionShape, plane, IRect(0, 0, plane.width(), plane.height()), DPoint{0, 0});
  m_caption.EndUpdate();
  if (!IsConnected(&m_caption)) ConnectDecoration(&m_caption, 1, nullptr);
  m_caption.SetVisible(true);
}

void FastViewport::FitCaptionToScreen() {
  // The ratio is the one the image was last rendered for, so an unchanged screen costs no
  // rendering.
  if (m_captionText.isNull() || PixelRatio() == m_captionRatio) return;
  UpdateCaptionImage();
  PlaceCaption();
}

void FastViewport::PlaceCaption() {
  if (!(m_caption.state & Decoration::kVisible)) return;
  const int W = m_rect.width(), H = m_rect.height();
  // Bounds are in image pixels, which are device pixels; dividing gives the viewport pixels that
  // the margins use.
  const double bw = (m_caption.bounds[2] - m_caption.bounds[0]) / m_captionRatio;
  const double bh = (m_caption.bounds[3] - m_caption.bounds[1]) / m_captionRatio;
  const int a = m_captionStyle.alignment;
  double x, y;
  // Left wins over right, and top over bottom. With neither flag the caption is centred and the
  // margin ignored: W = 101 and bw = 40 give 50 - 20 = 30, as W / 2 is an integer division.
  if (a & Qt::AlignLeft)
    x = m_captionStyle.marginX;
  else if (a & Qt::AlignRight)
    x = W - m_captionStyle.marginX - bw;
  else
    x = W / 2 - bw / 2;
  if (a & Qt::AlignTop)
    y = m_captionStyle.marginY;
  else if (a & Qt::AlignBottom)
    y = H - m_captionStyle.marginY - bh;
  else
    y = H / 2 - bh / 2;
  DAffineTransform t;
  // Scaling by the inverse ratio lets one image pixel cover one device pixel.
  t.m[0] = t.m[4] = 1.0 / m_captionRatio;
  t.m[6] = x;
  t.m[7] = y;
  m_caption.SetTransform(t);
}

}  // namespace Tavro::GPU
