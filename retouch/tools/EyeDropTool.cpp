/*
 * Picks colours from the image under the pointer, by single samples or as the mean along a dragged
 * line, and can show a ring of swatches around the pointer. Mouse events turn the position into an
 * image pixel, sample it, store the result and emit colorSelected. The ring is an overlay
 * connected to one viewport at a time: sampleRing fills the swatches, ringImage paints them and
 * RedrawRing uploads the picture. Holding Ctrl freezes the ring so that a click picks one of its
 * swatches. HitRing serves both painting and picking, which keeps the two in step.
 */
#include "retouch/tools/EyeDropTool.h"

#include "gpu/ImageToPlane.h"
#include "retouch/panel/LanguageWatch.h"
#include "storage/DataPyramid.h"
#include "storage/PixelPlane.h"
#include "view/ImageWindow.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QMenu>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace Tavro {

namespace {

using Tavro::DataStorage::ColorExchange;
using Tavro::DataStorage::DataPyramid;
using Tavro::DataStorage::PixelFormat;
using Tavro::GPU::IRect;

constexpr double kPi = 3.14159265358979323846;
// The ring is painted for offsets -62 to 62 around its centre, 125 pixels a side, and kRingOffset
// is the middle of that square.
constexpr int kRingHalf = 62;
constexpr double kRingOffset = 62.5;
// Squared radii, so HitRing can compare integers without a root: about 34 for the hole, 48 between
// the bands and just under 60 for the rim.
constexpr int kRingInnerR2 = 1157;
constexpr int kRingBandR2 = 2304;
constexpr int kRingOuterR2 = 3599;
// 15 degrees, so the six swatches of a band fill the lower right quarter.
constexpr double kSector = kPi / 12;
constexpr int kGrey = 136;
constexpr float kLightStep = 0.3f;
// Half sides of the ring's area squares: 3, 5, 11, 31, 51 and 101 pixels.
constexpr int kAreaHalf[EyeDropTool::kSwatches] = {1, 2, 5, 15, 25, 50};
// Neighbours counter-clockwise from straight up to the left.
constexpr int kNeighbour[EyeDropTool::kSwatches][2] = {{0, -1}, {1, -1}, {1, 0}, {0, 1}, {-1, 1}, {-1, 0}};

// The number in a size key has to equal size, because paramMenuExec rebuilds the key as "s" plus
// the sample size to find the entry to check. Size 0 marks entries that do not change the sample
// size.
struct MenuEntry {
  const char* key;
  const char* text;
  int size;
};
constexpr MenuEntry kMenu[] = {
    {"s1", QT_TRANSLATE_NOOP("Brushes", "Point Sample"), 1},
    {"s3", QT_TRANSLATE_NOOP("Brushes", "3 x 3 Average"), 3},
    {"s5", QT_TRANSLATE_NOOP("Brushes", "5 x 5 Average"), 5},
    {"s11", QT_TRANSLATE_NOOP("Brushes", "11 x 11 Average"), 11},
    {"s31", QT_TRANSLATE_NOOP("Brushes", "31 x 31 Average"), 31},
    {"s51", QT_TRANSLATE_NOOP("Brushes", "51 x 51 Average"), 51},
    {"---", "", 0},
    {"sRi", QT_TRANSLATE_NOOP("Brushes", "Show Sampling Ring"), 0},
};

// Model 0 counts as one colour component; the other models have alpha as their last channel,
// directly after the colours. AlphaOf relies on that layout, and areaSample and LineAdd treat
// model 0 apart before they use alpha.
int ColourCount(const ColorExchange& c) {
  return c.model == 0 ? 1 : c.pixelFormat().count - 1;
}
float& AlphaOf(ColorExchange& c) {
  return c.components[ColourCount(c)];
}
float AlphaOf(const ColorExchange& c) {
  return c.components[ColourCount(c)];
}

DAffineTransform Translation(double x, double y) {
  DAffineTransform t;
  t.m[6] = x;
  t.m[7] = y;
  return t;
}

// The pixels of r as floats in the image's own channels, row by row.
struct FloatPixels {
  // Coordinates given to at() count from the corner of the rectangle that was read, not from the
  // image's corner. Callers subtract the rectangle's left and top.
  PixelFormat format;
  std::vector<float> data;
  int width = 0;
  int height = 0;
  const float* at(int x, int y) const { return data.data() + (std::size_t(y) * width + x) * format.count; }
};

// False for a null source or an empty rectangle, with out left untouched. Callers clip the
// rectangle to the image first.
bool ReadFloats(DataPyramid* source, const DataPyramid::Rect& r, FloatPixels& out) {
  if (!source || r.isEmpty()) return false;
  out.format = PixelFormat(source->channelMask() & (Tavro::DataStorage::kColourBits | Tavro::DataStorage::kAlphaBit),
                           DataStorage::kTypeF32);
  out.width = r.width();
  out.height = r.height();
  // The buffer is sized and zeroed before getData writes into it; the row stride passed below is
  // in bytes, not floats.
  out.data.assign(std::size_t(out.width) * out.height * out.format.count, 0.0f);
  source->getData(r, out.data.data(), int(out.width * out.format.count * sizeof(float)), out.format);
  return true;
}

ColorExchange PixelAt(DataPyramid* source, const FloatPixels& px, int x, int y) {
  return ColorExchange::fromPixel(px.format, source->profile(), px.at(x, y));
}

DataPyramid::Rect ImageBounds(DataPyramid* source) {
  return source && source->levelCount() > 0 ? source->level(0).bounds() : DataPyramid::Rect();
}

// Right and bottom are exclusive, matching Square: a square of side 3 at 10 covers 10, 11 and 12.
bool Holds(const DataPyramid::Rect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

DataPyramid::Rect Square(int x0, int y0, int side) {
  return DataPyramid::Rect(x0, y0, x0 + side, y0 + side);
}

// Transparent: the ring draws it grey.
void MakeTransparent(ColorExchange& c) {
  AlphaOf(c) = 0.0f;
}

// Partly transparent colours are shown opaque; full transparency is the one case that turns grey.
QColor Shown(const ColorExchange& c) {
  if (AlphaOf(c) == 0.0f) return QColor(kGrey, kGrey, kGrey);
  QColor q = c.toQColor();
  q.setAlpha(255);
  return q;
}

// The lighter-to-darker variant at angle a (0 right .. pi left).
QColor Variant(const QColor& base, double a) {
  // For a lightness of 0.5 the right end gives 0.8, the top 0.5 and the left end 0.2. The limits 0
  // and 1 cap the ends, so a very light colour has less room on its lighter side.
  const float l = float(base.lightnessF());
  const double t = a / kPi;
  const double lightness = t * std::max(l - kLightStep, 0.0f) + (1 - t) * std::min(l + kLightStep, 1.0f);
  // Qt reports hue -1 for greys. Raising it to 0 keeps the argument in range, and with saturation
  // 0 the hue has no effect.
  return QColor::fromHslF(std::max(0.0, base.hslHueF()), base.hslSaturationF(), lightness);
}

// Which swatch a ring position selects: -1 none; else band (0 inner, 1
// outer), and for the lower right the sector, for the upper half the angle.
struct RingHit {
  int band = -1;
  double angle = 0;
  int sector = 0;
};

// Takes offsets from the ring's centre. For (40, 20) the squared radius is 2000, so the band is
// the inner one; the angle is about -0.46, which divided by kSector gives 1.77 and so sector 1.
RingHit HitRing(int x, int y) {
  RingHit h;
  const int r2 = x * x + y * y;
  // Screen y grows downwards, so it is negated to make the upper half positive. Negating the
  // integer keeps 0 a plain zero, which gives the left end +pi and not -pi.
  const double a = std::atan2(double(-y), double(x));
  // The last test leaves out the lower left quarter, including straight down, so that part of the
  // ring selects nothing.
  if (r2 < kRingInnerR2 || r2 > kRingOuterR2 || !(a > -kPi / 2)) return h;
  h.band = r2 <= kRingBandR2 ? 0 : 1;
  h.angle = a;
  h.sector = a < 0 ? std::min(EyeDropTool::kSwatches - 1, int(-a / kSector)) : 0;
  return h;
}

// The tip is drawn at (2.5, 15.5), the centre of pixel (2, 15), which the constructor names as the
// hot spot. The wide white line under the thin black one keeps the pipette visible on dark and
// light images.
QImage DrawCursorPicture() {
  QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // A pipette lying from the hot spot at the left to the bulb at the right.
  p.setPen(QPen(Qt::white, 3));
  p.drawLine(QPointF(2.5, 15.5), QPointF(22, 15.5));
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(QPointF(2.5, 15.5), QPointF(22, 15.5));
  p.setBrush(Qt::black);
  p.setPen(QPen(Qt::white, 1));
  p.drawRoundedRect(QRectF(20, 11, 10, 9), 3, 3);
  return img;
}

QImage DrawFramePicture() {
  QImage img(EyeDropTool::kRingSide, EyeDropTool::kRingSide, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 40, 40), 1));
  const QPointF c(kRingOffset, kRingOffset);
  // The circles use the same squared radii as HitRing, so the drawn borders match the areas that
  // react to a click.
  for (int r2 : {kRingInnerR2, kRingBandR2, kRingOuterR2}) p.drawEllipse(c, std::sqrt(r2), std::sqrt(r2));
  return img;
}

}  // namespace

// Builds the menu and the overlay's fixed parts once. The overlay's shapes lie around the origin,
// so moving the ring later takes no more than a translation.
EyeDropTool::EyeDropTool(QObject* parent) : QObject(parent) {
  // The menu has no parent, so the destructor deletes it.
  m_menu = new QMenu();
  for (const MenuEntry& e : kMenu) {
    if (!*e.text) {
      m_menu->addSeparator();
      continue;
    }
    QAction* a = m_menu->addAction(QString());
    a->setCheckable(true);
    const QString key = QString::fromLatin1(e.key);
    a->setData(key);
    // triggered fires for a user's choice but not for setChecked, so paramMenuExec can update the
    // check marks without coming back here.
    connect(a, &QAction::triggered, this, [this, key] { setAroundSize(key); });
  }
  connect(new Document::Filters::LanguageWatch(this), &Document::Filters::LanguageWatch::languageChanged, this,
          &EyeDropTool::Retranslate);
  Retranslate();

  const QImage cursor = DrawCursorPicture();
  m_cursor = QCursor(QPixmap::fromImage(cursor), 2, 15);

  m_previous.components[0] = m_previous.components[1] = m_previous.components[2] = kGrey / 255.0f;
  m_previous.components[3] = 1.0f;
  for (ColorExchange& c : m_areas) c = ColorExchange(2);
  for (ColorExchange& c : m_neighbours) c = ColorExchange(2);

  m_overlay.Reset(2, true, 4, 1.0f);
  m_overlay.SetWidth(1.0);
  m_overlay.BeginUpdate();
  // An empty placeholder for the coloured ring. RedrawRing replaces the image under the number 1,
  // so the number here and there must agree.
  m_overlay.AddImage(DataStorage::PixelPlane(), IRect(0, 0, 0, 0), DPoint{kRingOffset, kRingOffset}, true, 1);
  DataStorage::PixelPlane frame;
  GPU::ImageToPlane(frame, DrawFramePicture(), false, true);
  m_overlay.AddImage(frame, IRect(0, 0, frame.width(), frame.height()),
                     DPoint{frame.width() / 2.0, frame.height() / 2.0}, true, 2);
  m_overlay.SetDrawStyle(9);
  const DPoint origin{0, 0};
  m_overlay.AddDots(&origin, 1, true, 3);
  m_overlay.AddPie(origin, 0, true, 4, 5.28, 1.0, 0, 2 * kPi);
  // Four short hair lines as pairs of end points, from 5.5 to 8.5 away from the centre on each
  // side.
  const DPoint hair[8] = {{5.5, 0}, {8.5, 0}, {-5.5, 0}, {-8.5, 0}, {0, 5.5}, {0, 8.5}, {0, -5.5}, {0, -8.5}};
  m_overlay.AddLines(hair, 8, true, 5);
  m_overlay.EndUpdate();
  m_overlay.SetVisible(false);
}

EyeDropTool::~EyeDropTool() {
  // The overlay is a member, so the viewport has to let go of it before it is destroyed.
  if (m_viewport && m_viewport->IsConnected(&m_overlay)) m_viewport->DisconnectDecoration(&m_overlay);
  delete m_menu;
}

void EyeDropTool::setSources(DataPyramid* master, DataPyramid* other) {
  m_sources[0] = master;
  m_sources[1] = other;
}

// Matches actions to kMenu by position, separators included, so the menu must keep the order of
// that list.
void EyeDropTool::Retranslate() {
  int i = 0;
  for (QAction* a : m_menu->actions()) {
    if (a->isSeparator()) {
      ++i;
      continue;
    }
    a->setText(QCoreApplication::translate("Brushes", kMenu[i++].text));
  }
}

void EyeDropTool::setAroundSize(const QString& key) {
  const bool ringBefore = m_showRing;
  for (const MenuEntry& e : kMenu) {
    if (key != QLatin1String(e.key)) continue;
    if (e.size > 0) m_sampleSize = e.size;
    if (key == QLatin1String("sRi"))
      for (QAction* a : m_menu->actions())
        if (a->data().toString() == key) m_showRing = a->isChecked();
  }
  // Without a connected overlay the new setting is just stored; UpdateCursor applies it when the
  // tool next enters a viewport.
  if (!m_viewport || !m_viewport->IsConnected(&m_overlay)) return;
  const QPoint local = m_viewport->MapFromGlobal(QCursor::pos());
  if (m_viewport->LocalRect().contains(local)) {
    MoveOverlay(local);
    if (m_showRing != ringBefore) UpdateCursor(0);
  } else {
    UpdateCursor(2);
  }
}

// Brings the check marks in line with the members before opening, which also undoes the unchecking
// that a click on the already chosen size causes. popup returns at once; the choice arrives later
// through setAroundSize.
void EyeDropTool::paramMenuExec() {
  for (QAction* a : m_menu->actions()) {
    const QString key = a->data().toString();
    if (key == QLatin1String("sRi"))
      a->setChecked(m_showRing);
    else if (!a->isSeparator())
      a->setChecked(key == QStringLiteral("s%1").arg(m_sampleSize));
  }
  m_menu->popup(QCursor::pos());
}

// Averages the sample square around the pixel, weighting colours by alpha so that transparent
// pixels do not tint the result. Without an image it answers grey, and for a square wholly outside
// the image a colour with alpha 0, which Click ignores.
ColorExchange EyeDropTool::areaSample(DataPyramid* source, int x, int y) const {
  const DataPyramid::Rect bounds = ImageBounds(source);
  if (bounds.isEmpty()) {
    ColorExchange grey(QColor(kGrey, kGrey, kGrey));
    return grey;
  }
  const int s = m_sampleSize;
  // Size 5 at x = 10 covers 8 to 12. Near an edge the square shrinks to the pixels inside the
  // image, and the mean divides by that smaller number.
  const DataPyramid::Rect r = Square(x - s / 2, y - s / 2, s).intersected(bounds);
  FloatPixels px;
  if (!ReadFloats(source, r, px)) {
    ColorExchange none = ColorExchange::fromPixel(
        PixelFormat(source->channelMask() & (Tavro::DataStorage::kColourBits | Tavro::DataStorage::kAlphaBit),
                    DataStorage::kTypeF32),
        source->profile(), nullptr);
    AlphaOf(none) = 0.0f;
    return none;
  }
  ColorExchange out = PixelAt(source, px, 0, 0);
  const int n = px.width * px.height;
  if (n == 1) return out;
  const int k = ColourCount(out);
  double sums[5] = {0, 0, 0, 0, 0};
  double alphaSum = 0;
  for (int j = 0; j < px.height; ++j)
    for (int i = 0; i < px.width; ++i) {
      const ColorExchange p = PixelAt(source, px, i, j);
      if (out.model == 0) {
        sums[0] += p.components[0];
        continue;
      }
      const float a = AlphaOf(p);
      // Skipped pixels still count in n: one opaque red pixel beside one transparent pixel gives
      // full red with alpha 0.5.
      if (a < kMinAlpha) continue;
      for (int c = 0; c < k; ++c) sums[c] += double(p.components[c]) * a;
      alphaSum += a;
    }
  if (out.model == 0) {
    out.components[0] = float(sums[0] / n);
    return out;
  }
  for (int c = 0; c < k; ++c) out.components[c] = alphaSum > 0 ? float(sums[c] / alphaSum) : 0.0f;
  AlphaOf(out) = float(alphaSum / n);
  return out;
}

// Refills the swatches for one image pixel without drawing them; RedrawRing has to follow. All
// areas are cut from one read of the largest square, so any sample size offered must fit into its
// 101 pixels.
void EyeDropTool::sampleRing(DataPyramid* source, int x, int y) {
  m_ringPoint = QPoint(x, y);
  const DataPyramid::Rect bounds = ImageBounds(source);
  const DataPyramid::Rect big = Square(x - kAreaHalf[5], y - kAreaHalf[5], 2 * kAreaHalf[5] + 1).intersected(bounds);
  if (big.isEmpty()) {
    // Far outside the image the swatches are cleared once, and further calls return here until the
    // pointer comes back near it.
    if (m_outside) return;
    m_outside = true;
  } else {
    m_outside = false;
  }
  MakeTransparent(m_current);
  for (ColorExchange& c : m_areas) MakeTransparent(c);
  for (ColorExchange& c : m_neighbours) MakeTransparent(c);
  if (m_outside) return;
  FloatPixels px;
  ReadFloats(source, big, px);
  // Taken for its model and profile; mean overwrites the components.
  ColorExchange model = PixelAt(source, px, 0, 0);
  const int k = ColourCount(model);
  // Plain mean of the pixels with any alpha, clamped, made opaque.
  auto mean = [&](const DataPyramid::Rect& square, ColorExchange& out) {
    const DataPyramid::Rect r = square.intersected(big);
    double sums[5] = {0, 0, 0, 0, 0};
    int count = 0;
    for (int j = r.top; j < r.bottom; ++j)
      for (int i = r.left; i < r.right; ++i) {
        const ColorExchange p = PixelAt(source, px, i - big.left, j - big.top);
        // Transparent pixels are left out of both sum and count, and the rest weigh the same
        // whatever their alpha. This differs from areaSample, which weights by alpha.
        if (model.model != 0 && AlphaOf(p) == 0.0f) continue;
        for (int c = 0; c < k; ++c) sums[c] += p.components[c];
        ++count;
      }
    out = model;
    if (count == 0) {
      MakeTransparent(out);
      return;
    }
    for (int c = 0; c < k; ++c) out.components[c] = std::clamp(float(sums[c] / count), 0.0f, 1.0f);
    AlphaOf(out) = 1.0f;
  };
  for (int i = 0; i < kSwatches; ++i)
    mean(Square(x - kAreaHalf[i], y - kAreaHalf[i], 2 * kAreaHalf[i] + 1), m_areas[i]);
  mean(Square(x - m_sampleSize / 2, y - m_sampleSize / 2, m_sampleSize), m_current);
  for (int i = 0; i < kSwatches; ++i) {
    const QPoint q(x + kNeighbour[i][0], y + kNeighbour[i][1]);
    // A direct neighbour lies well within the 101-pixel square, so this test fails just at the
    // image's edge. That swatch then stays transparent and shows grey.
    if (!Holds(big, q.x(), q.y())) continue;
    const ColorExchange p = PixelAt(source, px, q.x() - big.left, q.y() - big.top);
    if (AlphaOf(p) != 0.0f) m_neighbours[i] = p;
  }
}

// Paints the inner band with the previous colour at the upper left, the current one at the upper
// right and the neighbours below. The outer band carries lightness variants above and area means
// below. PickFromRing repeats this layout, so a change here needs the same change there.
QImage EyeDropTool::ringImage() const {
  QImage img(kRingSide, kRingSide, QImage::Format_RGBA8888);
  img.fill(Qt::transparent);
  const QColor current = Shown(m_current);
  // A transparent previous colour would show grey, so the current colour fills both upper quarters
  // instead.
  const QColor previous = AlphaOf(m_previous) == 0.0f ? current : Shown(m_previous);
  QColor neighbours[kSwatches], areas[kSwatches];
  for (int i = 0; i < kSwatches; ++i) {
    neighbours[i] = Shown(m_neighbours[i]);
    areas[i] = Shown(m_areas[i]);
  }
  const bool currentShown = AlphaOf(m_current) != 0.0f;
  for (int y = -kRingHalf; y <= kRingHalf; ++y)
    for (int x = -kRingHalf; x <= kRingHalf; ++x) {
      const RingHit h = HitRing(x, y);
      if (h.band < 0) continue;
      QColor c;
      if (h.band == 0)
        c = h.angle >= kPi / 2 ? previous : h.angle >= 0 ? current : neighbours[h.sector];
      else
        c = h.angle < 0 ? areas[h.sector] : currentShown ? Variant(current, h.angle) : QColor(kGrey, kGrey, kGrey);
      img.setPixelColor(x + kRingHalf, y + kRingHalf, c);
    }
  return img;
}

// Any viewport other than the master reads the second source, so setSources has to supply both
// where both viewports are used.
DataPyramid* EyeDropTool::SourceOf(Tavro::DataView::FastViewport* vp) const {
  if (!vp || !window) return nullptr;
  return vp == window->MasterViewport() ? m_sources[0] : m_sources[1];
}

bool EyeDropTool::ViewportHasImage(Tavro::DataView::FastViewport* vp) const {
  if (!vp) return false;
  const auto s = vp->BaseImageSize();
  return s.width > 0 && s.height > 0;
}

QPoint EyeDropTool::ImagePoint(const QPoint& pos) const {
  const DPoint d = m_viewport->MapViewportToImage(DPoint{double(pos.x()), double(pos.y())});
  // Rounds down and not towards zero, so -0.4 becomes pixel -1, outside the image, and does not
  // count as pixel 0.
  return {int(std::floor(d.x)), int(std::floor(d.y))};
}

// Keeps the overlay in at most one viewport by leaving the old one before joining the new. A null
// argument just disconnects, and repeating the present viewport does nothing.
void EyeDropTool::ConnectOverlay(Tavro::DataView::FastViewport* vp) {
  if (vp == m_viewport && (!vp || vp->IsConnected(&m_overlay))) return;
  if (m_viewport && m_viewport->IsConnected(&m_overlay)) m_viewport->DisconnectDecoration(&m_overlay);
  m_viewport = vp;
  if (vp) vp->ConnectDecoration(&m_overlay);
}

void EyeDropTool::MoveOverlay(const QPoint& pos) {
  m_overlay.SetTransform(Translation(pos.x(), pos.y()));
}

void EyeDropTool::RedrawRing() {
  DataStorage::PixelPlane plane;
  GPU::ImageToPlane(plane, ringImage().convertToFormat(QImage::Format_ARGB32), false, true);
  m_overlay.BeginUpdate();
  m_overlay.SetImage(1, plane, IRect(0, 0, kRingSide, kRingSide), DPoint{kRingOffset, kRingOffset});
  m_overlay.EndUpdate();
}

// True means the swatches changed and the caller should redraw. Staying on the same image pixel,
// common when zoomed in, costs no new read.
bool EyeDropTool::ResampleAt(const QPoint& p) {
  if (!m_showRing || p == m_ringPoint) return false;
  sampleRing(SourceOf(m_viewport), p.x(), p.y());
  return true;
}

// Makes the colour opaque before it is reported. With the ring shown the result also becomes both
// current and previous colour, so the two upper inner quarters show the same colour.
void EyeDropTool::Report(ColorExchange c) {
  AlphaOf(c) = 1.0f;
  if (m_showRing) {
    m_current = c;
    m_previous = c;
  }
  emit colorSelected(c.toQColor());
}

void EyeDropTool::Click(const QPoint& p) {
  const ColorExchange c = areaSample(SourceOf(m_viewport), p.x(), p.y());
  if (c.model == 0 || AlphaOf(c) < kMinAlpha) return;
  Report(c);
}

// Starts a new mean with the pressed pixel. LineTo later begins one step after the anchor, so this
// pixel is not counted twice.
void EyeDropTool::LineStart(const QPoint& p) {
  qWarning("TRACK: EyeDropTool::StrokeStart()\n");
  m_line = LineSum();
  DataPyramid* source = SourceOf(m_viewport);
  FloatPixels px;
  if (Holds(ImageBounds(source), p.x(), p.y()) && ReadFloats(source, Square(p.x(), p.y(), 1), px))
    LineAdd(PixelAt(source, px, 0, 0));
  LineEmit();
}

// Walks from the anchor to the new pixel with Bresenham's integer line, so a fast drag leaves no
// gaps. From (0, 0) to (3, 1) it visits (1, 0), (2, 1) and (3, 1). Pixels outside the image are
// stepped over without being added.
void EyeDropTool::LineTo(const QPoint& to) {
  DataPyramid* source = SourceOf(m_viewport);
  const DataPyramid::Rect bounds = ImageBounds(source);
  int x = m_anchor.x(), y = m_anchor.y();
  const int dx = std::abs(to.x() - x), sx = x < to.x() ? 1 : -1;
  const int dy = -std::abs(to.y() - y), sy = y < to.y() ? 1 : -1;
  int err = dx + dy;
  FloatPixels px;
  while (x != to.x() || y != to.y()) {
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
    if (Holds(bounds, x, y) && ReadFloats(source, Square(x, y, 1), px)) LineAdd(PixelAt(source, px, 0, 0));
  }
  LineEmit();
}

// False while the pointer stays on the anchor pixel, so that pixel is not sampled or counted
// again.
bool EyeDropTool::StepTo(const QPoint& p) {
  if (p == m_anchor) return false;
  if (m_lineMode)
    LineTo(p);
  else
    Click(p);
  // Moved last, because LineTo starts from the old anchor.
  m_anchor = p;
  return true;
}

// The first pixel fixes the model and profile of the result, even when it is itself too
// transparent to enter the mean.
void EyeDropTool::LineAdd(const ColorExchange& pixel) {
  if (!m_line.started) {
    m_line.color = pixel;
    m_line.started = true;
  }
  if (pixel.model != 0 && AlphaOf(pixel) < kMinAlpha) return;
  for (int c = 0; c < ColourCount(pixel); ++c) m_line.sums[c] += pixel.components[c];
  ++m_line.count;
}

// Reports the running mean after each step: values 0.2, 0.4 and 0.6 give 0.4. Nothing is reported
// until a pixel has counted.
void EyeDropTool::LineEmit() {
  if (m_line.count == 0) return;
  ColorExchange c = m_line.color;
  for (int i = 0; i < ColourCount(c); ++i) c.components[i] = float(m_line.sums[i] / m_line.count);
  Report(c);
}

// Undoes the overlay's translation to get offsets from the ring's centre, then chooses by the
// layout of ringImage. Clicks in the hole, beyond the rim or in the lower left quarter do nothing.
void EyeDropTool::PickFromRing(const QPoint& pos) {
  const int x = int(std::lround(pos.x() - m_overlay.transform.m[6]));
  const int y = int(std::lround(pos.y() - m_overlay.transform.m[7]));
  const RingHit h = HitRing(x, y);
  if (h.band < 0) return;
  ColorExchange chosen = m_current;
  if (h.band == 0) {
    chosen = h.angle >= kPi / 2 ? m_previous : h.angle >= 0 ? m_picked : m_neighbours[h.sector];
  } else if (h.angle < 0) {
    chosen = m_areas[h.sector];
  } else {
    // Variants start from m_picked, which was taken when the ring froze and follows each
    // successful pick.
    const QColor v = Variant(m_picked.toQColor(), h.angle);
    if (m_current.model == 1) {
      // Model 1 has one colour component followed by alpha, so the variant's lightness is stored
      // directly. Other models go through RGB and are converted into the current colour's model
      // below.
      chosen = ColorExchange(1);
      chosen.components[0] = float(v.lightnessF());
      chosen.components[1] = 1.0f;
    } else {
      ColorExchange rgb(v);
      chosen = m_current;
      rgb.convertTo(chosen);
      AlphaOf(chosen) = 1.0f;
    }
  }
  m_current = chosen;
  if (AlphaOf(chosen) == 0.0f) return;
  m_previous = chosen;
  m_picked = chosen;
  RedrawRing();
  emit colorSelected(chosen.toQColor());
}

// State 2 hides the ring and restores the arrow. State 0 samples afresh under the pointer, but
// does nothing when the window has another tool or no size.
void EyeDropTool::UpdateCursor(int state) {
  if (state == 0 && window && !(window->Tool() == this && window->width() > 0 && window->height() > 0)) return;
  if (!m_viewport) return;
  if (state == 2 || !ViewportHasImage(m_viewport)) {
    m_overlay.SetVisible(false);
    m_viewport->SetCursor(QCursor(Qt::ArrowCursor));
    return;
  }
  if (!m_showRing) {
    m_viewport->SetCursor(m_cursor);
  } else {
    if (state == 0) {
      // Calls sampleRing directly, since ResampleAt would skip the read when the pointer is still
      // on the last pixel.
      sampleRing(SourceOf(m_viewport), ImagePoint(m_viewport->MapFromGlobal(QCursor::pos())).x(),
                 ImagePoint(m_viewport->MapFromGlobal(QCursor::pos())).y());
      RedrawRing();
    }
    m_viewport->HideCursor();
  }
  // Made visible last, after the ring has its new colours.
  m_overlay.SetVisible(m_showRing);
}

// Clears press and freeze left from an earlier use, then shows the ring at once if the pointer is
// already over the viewport, without waiting for an enter event.
void EyeDropTool::Attach(Tavro::DataView::ImageWindow* w) {
  AbstractTool::Attach(w);
  m_pressed = false;
  m_frozen = false;
  m_ringPoint = QPoint(-1, -1);
  ConnectOverlay(ActiveViewport());
  if (!m_viewport) return;
  const QPoint local = m_viewport->MapFromGlobal(QCursor::pos());
  if (m_viewport->LocalRect().contains(local)) {
    MoveOverlay(local);
    UpdateCursor(0);
  } else {
    UpdateCursor(2);
  }
}

void EyeDropTool::Detach() {
  // Has to come before the disconnect: UpdateCursor needs m_viewport to put the arrow back.
  UpdateCursor(2);
  ConnectOverlay(nullptr);
  AbstractTool::Detach();
}

void EyeDropTool::OnEnter(const QPoint& pos) {
  // A frozen ring stays where it is, so the pointer can travel to a swatch without dragging the
  // ring along.
  if (m_frozen) return;
  ConnectOverlay(ActiveViewport());
  MoveOverlay(pos);
  UpdateCursor(0);
}

void EyeDropTool::OnLeave(const QPoint&) {
  if (!m_frozen) UpdateCursor(2);
}

void EyeDropTool::OnMousePress(const QPoint& pos, Qt::MouseButtons, Qt::KeyboardModifiers modifiers,
                               Qt::MouseButton button, bool* accepted, qint64, const Tavro::DataView::TabletInfo*) {
  if (!ViewportHasImage(m_viewport)) return;
  if (button == Qt::LeftButton) {
    *accepted = true;
    m_pressed = true;
    // On a frozen ring the click chooses a swatch and the image is not sampled. m_pressed is
    // already set, so the matching release is accepted as well.
    if (m_frozen && m_showRing) {
      PickFromRing(pos);
      return;
    }
    m_lineMode = modifiers & Qt::ShiftModifier;
    m_anchor = ImagePoint(pos);
    // Must precede the sampling below: sampleRing overwrites the current colour, which Report then
    // sets to the reported one.
    ResampleAt(m_anchor);
    if (m_lineMode)
      LineStart(m_anchor);
    else
      Click(m_anchor);
    if (m_showRing) RedrawRing();
  } else if (button == Qt::RightButton && modifiers == Qt::NoModifier) {
    const QPoint p = ImagePoint(pos);
    const auto size = m_viewport->BaseImageSize();
    // Points outside the image leave the event unaccepted and open no menu.
    if (p.x() < 0 || p.y() < 0 || p.x() >= size.width || p.y() >= size.height) return;
    *accepted = true;
    // Opens the menu from the event loop, after this mouse handler has returned.
    QTimer::singleShot(0, this, &EyeDropTool::paramMenuExec);
  }
}

void EyeDropTool::OnMouseMove(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers, bool* accepted,
                              qint64, const Tavro::DataView::TabletInfo*) {
  if (!ViewportHasImage(m_viewport) || (m_frozen && m_showRing)) return;
  *accepted = true;
  const QPoint p = ImagePoint(pos);
  const bool resampled = ResampleAt(p);
  // Kept apart from the resampling so that both run; joining the calls with || would skip the step
  // whenever the swatches had changed.
  const bool stepped = (buttons & Qt::LeftButton) && m_pressed && StepTo(p);
  if (m_showRing) {
    // The ring follows each pointer move, while its picture is redrawn just when the image pixel
    // or the reported colour may have changed.
    MoveOverlay(pos);
    if (resampled || stepped) RedrawRing();
  }
}

void EyeDropTool::OnMouseRelease(const QPoint& pos, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton button,
                                 bool* accepted, qint64, const Tavro::DataView::TabletInfo*) {
  if (button != Qt::LeftButton || !m_pressed || !ViewportHasImage(m_viewport)) return;
  *accepted = true;
  m_pressed = false;
  if (!(m_frozen && m_showRing)) {
    const QPoint p = ImagePoint(pos);
    const bool resampled = ResampleAt(p);
    // Covers a last movement that no move event delivered. If the pointer has not left the anchor
    // pixel, nothing is added.
    const bool stepped = StepTo(p);
    if ((resampled || stepped) && m_showRing) {
      MoveOverlay(pos);
      RedrawRing();
    }
  }
  // Cleared after StepTo, which still needs it to choose between line and single sample.
  m_lineMode = false;
}

void EyeDropTool::OnKeyPress(int key, Qt::KeyboardModifiers modifiers, bool, bool* accepted, qint64) {
  if (key == Qt::Key_Menu || (key == Qt::Key_F10 && (modifiers & Qt::ShiftModifier))) {
    if (!m_viewport || !m_viewport->LocalRect().contains(m_viewport->MapFromGlobal(QCursor::pos()))) return;
    *accepted = true;
    QTimer::singleShot(0, this, &EyeDropTool::paramMenuExec);
  } else if (key == Qt::Key_Control && m_showRing && m_viewport) {
    *accepted = true;
    m_frozen = true;
    // Keeps the colour at the moment of freezing as the base for the upper right swatch and the
    // lightness variants.
    m_picked = m_current;
    // The pointer was hidden while the ring followed it; it has to show again for aiming at a
    // swatch.
    m_viewport->SetCursor(m_cursor);
  }
}

void EyeDropTool::OnKeyRelease(int key, Qt::KeyboardModifiers, bool, bool* accepted, qint64) {
  if (key != Qt::Key_Control || !m_frozen || !m_showRing || !m_viewport) return;
  *accepted = true;
  // Cleared before OnLeave is called below, because OnLeave does nothing while the ring is frozen.
  m_frozen = false;
  m_viewport->HideCursor();
  const QPoint local = m_viewport->MapFromGlobal(QCursor::pos());
  if (!m_viewport->LocalRect().contains(local)) {
    OnLeave(local);
    return;
  }
  MoveOverlay(local);
  // After the thaw the ring jumps to the pointer, and the swatches are read again if that is a
  // different image pixel.
  if (ResampleAt(ImagePoint(local))) RedrawRing();
}

}  // namespace Tavro
