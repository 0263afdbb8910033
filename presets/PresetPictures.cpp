#include "presets/PresetPictures.h"

#include "style/StyleIcons.h"

#include <QAbstractButton>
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

constexpr int kIconSide = 64;
const QColor kInk(70, 74, 82);
const QColor kAccent(222, 40, 70);

QPainterPath heartPath(double s, double x0, double y0) {
  QPainterPath path;
  path.moveTo(x0 + 0.5 * s, y0 + 0.88 * s);
  path.cubicTo(x0 + 0.1 * s, y0 + 0.6 * s, x0 + 0.02 * s, y0 + 0.38 * s, x0 + 0.1 * s, y0 + 0.22 * s);
  path.cubicTo(x0 + 0.2 * s, y0 + 0.04 * s, x0 + 0.44 * s, y0 + 0.08 * s, x0 + 0.5 * s, y0 + 0.28 * s);
  path.cubicTo(x0 + 0.56 * s, y0 + 0.08 * s, x0 + 0.8 * s, y0 + 0.04 * s, x0 + 0.9 * s, y0 + 0.22 * s);
  path.cubicTo(x0 + 0.98 * s, y0 + 0.38 * s, x0 + 0.9 * s, y0 + 0.6 * s, x0 + 0.5 * s, y0 + 0.88 * s);
  return path;
}

// One picture of an icon, drawn on a 64 x 64 canvas.
QPixmap drawIcon(const QString& name, bool on) {
  QPixmap p = canvas(kIconSide);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  const double s = kIconSide;
  QPen pen(kInk, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  g.setPen(pen);
  g.setBrush(Qt::NoBrush);
  if (name == QLatin1String("liked") || name == QLatin1String("filter_liked")) {
    const QPainterPath path = heartPath(0.8 * s, 0.1 * s, 0.12 * s);
    if (on || name == QLatin1String("filter_liked")) g.fillPath(path, kAccent);
    g.setPen(QPen(on ? kAccent.darker(140) : kInk, 4));
    g.drawPath(path);
  } else if (name == QLatin1String("warning")) {
    QPolygonF tri({QPointF(0.5 * s, 0.1 * s), QPointF(0.92 * s, 0.86 * s), QPointF(0.08 * s, 0.86 * s)});
    g.setBrush(QColor(245, 190, 40));
    g.drawPolygon(tri);
    g.drawLine(QPointF(0.5 * s, 0.36 * s), QPointF(0.5 * s, 0.6 * s));
    g.drawPoint(QPointF(0.5 * s, 0.74 * s));
  } else if (name == QLatin1String("settings") || name == QLatin1String("preferens")) {
    for (int i = 0; i < 3; ++i) {
      const double y = (0.25 + 0.25 * i) * s, knob = (0.3 + 0.2 * ((i * 2) % 3)) * s;
      g.setPen(pen);
      g.drawLine(QPointF(0.12 * s, y), QPointF(0.88 * s, y));
      g.setBrush(Qt::white);
      g.drawEllipse(QPointF(knob, y), 0.08 * s, 0.08 * s);
    }
  } else if (name == QLatin1String("delete")) {
    g.setPen(QPen(QColor(190, 40, 40), 7, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(0.22 * s, 0.22 * s), QPointF(0.78 * s, 0.78 * s));
    g.drawLine(QPointF(0.78 * s, 0.22 * s), QPointF(0.22 * s, 0.78 * s));
  } else if (name == QLatin1String("filter_tavro")) {
    g.drawRoundedRect(QRectF(0.14 * s, 0.14 * s, 0.72 * s, 0.72 * s), 8, 8);
    g.drawLine(QPointF(0.32 * s, 0.34 * s), QPointF(0.68 * s, 0.34 * s));
    g.drawLine(QPointF(0.5 * s, 0.34 * s), QPointF(0.5 * s, 0.7 * s));
  } else if (name == QLatin1String("filter_user")) {
    g.drawEllipse(QPointF(0.5 * s, 0.34 * s), 0.16 * s, 0.18 * s);
    g.drawArc(QRectF(0.18 * s, 0.56 * s, 0.64 * s, 0.6 * s), 0, 180 * 16);
  } else if (name == QLatin1String("view_list") || name == QLatin1String("view_detail")) {
    for (int i = 0; i < 3; ++i) {
      const double y = (0.25 + 0.25 * i) * s;
      if (name == QLatin1String("view_detail")) g.drawRect(QRectF(0.12 * s, y - 0.08 * s, 0.16 * s, 0.16 * s));
      g.drawLine(QPointF(0.38 * s, y), QPointF(0.88 * s, y));
    }
  } else if (name == QLatin1String("view_thumb")) {
    for (int i = 0; i < 4; ++i)
      g.drawRect(QRectF((0.14 + 0.4 * (i % 2)) * s, (0.14 + 0.4 * (i / 2)) * s, 0.32 * s, 0.32 * s));
  } else if (name == QLatin1String("ren_preset")) {
    g.drawLine(QPointF(0.2 * s, 0.8 * s), QPointF(0.75 * s, 0.25 * s));
    g.drawLine(QPointF(0.14 * s, 0.88 * s), QPointF(0.86 * s, 0.88 * s));
  } else if (name == QLatin1String("move_up") || name == QLatin1String("move_down")) {
    const bool up = name == QLatin1String("move_up");
    const double tip = up ? 0.2 : 0.8, base = up ? 0.55 : 0.45, tail = up ? 0.85 : 0.15;
    g.drawLine(QPointF(0.5 * s, tip * s), QPointF(0.5 * s, tail * s));
    g.drawLine(QPointF(0.5 * s, tip * s), QPointF(0.22 * s, base * s));
    g.drawLine(QPointF(0.5 * s, tip * s), QPointF(0.78 * s, base * s));
  } else {
    return QPixmap();
  }
  return p;
}

}  // namespace

QIcon drawnIcon(const QString& name) {
  const QPixmap off = drawIcon(name, false);
  if (off.isNull()) return QIcon();
  QIcon icon(off);
  icon.addPixmap(drawIcon(name, true), QIcon::Normal, QIcon::On);
  return icon;
}

void ensureIcon(QAbstractButton* button, const QString& name) {
  if (!button || !button->icon().isNull()) return;
  button->setIcon(drawnIcon(name));
  // A style icon may ask for more room than the button has; a drawn one
  // keeps inside it.
  const QSize room = button->size() * 7 / 10;
  if (button->iconSize().width() > room.width() || button->iconSize().height() > room.height())
    button->setIconSize(room);
}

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
