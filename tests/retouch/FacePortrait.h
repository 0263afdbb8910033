#pragma once
// A drawn portrait for the brush tools: a flat grey backdrop, textured hair,
// skin with a fine grain and a soft light, two eyes with red pupils (white
// of the eye, dark rim, lashes), brows, a mouth with teeth, dark dots on the
// cheeks and the forehead, and a striped orange sleeve. Every place a tool
// is tried on is named here.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Tavro::Test::Face {

constexpr int kSize = 512;
const QPoint kPupils[] = {{206, 250}, {306, 250}};
constexpr double kPupilRadius = 6.0;
// Dark dots of 7 pixels across on plain skin.
const QPoint kDots[] = {{186, 318}, {326, 318}, {256, 188}};
constexpr double kDotRadius = 3.5;
const QPoint kTeeth = {256, 370};
const QRect kSleeve = QRect(0, 420, 150, 92);
const QPoint kBackdrop = {40, 300};
const QPoint kHair = {256, 70};
const QPoint kCheek = {256, 300};

inline uint32_t grain(int x, int y) {
  uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

// -n..n, fixed per pixel.
inline int noise(int x, int y, int n) {
  return int(grain(x, y) % uint32_t(2 * n + 1)) - n;
}

inline QRgb mix(QRgb a, QRgb b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  const auto m = [&](int p, int q) { return int(std::lround(p + (q - p) * t)); };
  return qRgb(m(qRed(a), qRed(b)), m(qGreen(a), qGreen(b)), m(qBlue(a), qBlue(b)));
}

inline QRgb add(QRgb c, int d) {
  const auto k = [&](int v) { return std::clamp(v + d, 0, 255); };
  return qRgb(k(qRed(c)), k(qGreen(c)), k(qBlue(c)));
}

inline bool inEllipse(double x, double y, double cx, double cy, double rx, double ry) {
  const double u = (x - cx) / rx, v = (y - cy) / ry;
  return u * u + v * v <= 1.0;
}

inline QImage portrait() {
  QImage image(kSize, kSize, QImage::Format_RGB32);
  const QRgb backdrop = qRgb(128, 128, 128);
  const QRgb skin = qRgb(222, 170, 146);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      QRgb c = backdrop;
      if (inEllipse(x, y, 256, 285, 145, 200)) {
        // A soft light from above and a grain of a level or two.
        const int light = int(std::lround(8.0 - 16.0 * (y - 85) / 400.0));
        c = add(skin, light + noise(x, y, 2));
      }
      if (inEllipse(x, y, 256, 80, 175, 55)) {
        const int strand = int(std::lround(18.0 * std::sin(x * 0.9 + y * 0.25))) + noise(x, y, 10);
        c = add(qRgb(92, 60, 38), strand);
      }
      if (kSleeve.contains(x, y)) {
        // Soft folds: a neighbour differs by a few levels at most.
        const int fold = int(std::lround(18.0 * std::sin(x * 0.2 + y * 0.07))) + noise(x, y, 1);
        c = add(qRgb(232, 118, 48), fold);
      }
      image.setPixel(x, y, c);
    }

  for (const QPoint& p : kPupils) {
    for (int y = p.y() - 20; y <= p.y() + 20; ++y)
      for (int x = p.x() - 30; x <= p.x() + 30; ++x) {
        const double dx = x - p.x(), dy = y - p.y(), d = std::hypot(dx, dy);
        QRgb c = image.pixel(x, y);
        // Lashes along the upper lid, then the eye itself.
        if (!inEllipse(x, y, p.x(), p.y(), 21, 9)) {
          if (inEllipse(x, y, p.x(), p.y() - 1, 22.5, 11) && dy < 0) c = qRgb(48, 36, 34);
          image.setPixel(x, y, c);
          continue;
        }
        c = add(qRgb(236, 232, 226), noise(x, y, 2));
        if (d <= kPupilRadius + 2.0) c = qRgb(70, 44, 34);  // the dark rim of the iris
        // A red pupil, fading into the rim over its last pixel.
        if (d <= kPupilRadius) c = mix(qRgb(208, 36, 40), qRgb(70, 44, 34), d - (kPupilRadius - 1.0));
        image.setPixel(x, y, c);
      }
    // Brows.
    for (int y = p.y() - 34; y <= p.y() - 28; ++y)
      for (int x = p.x() - 18; x <= p.x() + 18; ++x) {
        const double arc = p.y() - 31 - (18.0 * 18.0 - double(x - p.x()) * (x - p.x())) / 80.0;
        if (std::abs(y - arc) <= 2.5) image.setPixel(x, y, add(qRgb(84, 58, 40), noise(x, y, 6)));
      }
  }
  for (int y = kTeeth.y() - 14; y <= kTeeth.y() + 14; ++y)
    for (int x = kTeeth.x() - 42; x <= kTeeth.x() + 42; ++x) {
      if (!inEllipse(x, y, kTeeth.x(), kTeeth.y(), 42, 14)) continue;
      QRgb c = add(qRgb(176, 70, 78), noise(x, y, 3));
      if (inEllipse(x, y, kTeeth.x(), kTeeth.y(), 32, 6)) {
        // Slightly yellow teeth with dark gaps between them.
        c = (x - kTeeth.x() + 64) % 9 == 0 ? qRgb(150, 120, 100) : add(qRgb(226, 214, 180), noise(x, y, 3));
      }
      image.setPixel(x, y, c);
    }
  for (const QPoint& p : kDots)
    for (int y = p.y() - 5; y <= p.y() + 5; ++y)
      for (int x = p.x() - 5; x <= p.x() + 5; ++x) {
        const double d = std::hypot(x - p.x(), y - p.y());
        if (d <= kDotRadius + 0.5)
          image.setPixel(x, y, mix(qRgb(110, 62, 52), image.pixel(x, y), d - kDotRadius + 0.5));
      }
  return image;
}

}  // namespace Tavro::Test::Face
