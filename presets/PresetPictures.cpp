#include "presets/PresetPictures.h"

#include "style/StyleIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace Tavro::XmlTools::PresetPictures {

namespace {

constexpr int kHeartSide = 48;
constexpr int kClockSide = 32;
constexpr int kUserSide = 96;

QPixmap canvas(int side) {
  QPixmap p(side, side);
  p.fill(Qt::transparent);
  return p;
}

QPixmap drawnHeart() {
  QPixmap p = canvas(kHeartSide);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  const double s = kHeartSide;
  path.moveTo(0.5 * s, 0.88 * s);
  path.cubicTo(0.1 * s, 0.6 * s, 0.02 * s, 0.38 * s, 0.1 * s, 0.22 * s);
  path.cubicTo(0.2 * s, 0.04 * s, 0.44 * s, 0.08 * s, 0.5 * s, 0.28 * s);
  path.cubicTo(0.56 * s, 0.08 * s, 0.8 * s, 0.04 * s, 0.9 * s, 0.22 * s);
  path.cubicTo(0.98 * s, 0.38 * s, 0.9 * s, 0.6 * s, 0.5 * s, 0.88 * s);
  g.fillPath(path, QColor(222, 40, 70));
  g.setPen(QPen(QColor(140, 20, 40), 1.5));
  g.drawPath(path);
  return p;
}

QPixmap drawnClock() {
  QPixmap p = canvas(kClockSide);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  const QRectF face(2, 2, kClockSide - 4, kClockSide - 4);
  g.setBrush(QColor(245, 245, 245));
  g.setPen(QPen(QColor(90, 90, 90), 2));
  g.drawEllipse(face);
  const QPointF c = face.center();
  g.setPen(QPen(QColor(60, 60, 60), 2, Qt::SolidLine, Qt::RoundCap));
  g.drawLine(c, c + QPointF(0, -9));
  g.drawLine(c, c + QPointF(7, 0));
  return p;
}

QPixmap drawnUser() {
  QPixmap p = canvas(kUserSide);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(150, 150, 155));
  g.drawEllipse(QRectF(33, 14, 30, 34));
  QPainterPath body;
  body.moveTo(14, 88);
  body.cubicTo(14, 58, 30, 52, 48, 52);
  body.cubicTo(66, 52, 82, 58, 82, 88);
  body.closeSubpath();
  g.drawPath(body);
  return p;
}

}  // namespace

QPixmap heart() {
  QPixmap p;
  if (Style::loadPixmap(&p, QStringLiteral(":/png/gallery/heart.svg"), QSize(kHeartSide, kHeartSide))) return p;
  if (Style::loadPixmap(&p, QStringLiteral(":/png/pin_02.png"), QSize(kHeartSide, kHeartSide))) return p;
  return drawnHeart();
}

QPixmap clock() {
  QPixmap p(QStringLiteral(":/images/clock.png"));
  return p.isNull() ? drawnClock() : p;
}

QPixmap userPicture() {
  QPixmap p;
  if (Style::loadPixmap(&p, QStringLiteral(":/png/gallery/back_user-normal.svg"), QSize(kUserSide, kUserSide)))
    return p;
  return drawnUser();
}

}  // namespace Tavro::XmlTools::PresetPictures
