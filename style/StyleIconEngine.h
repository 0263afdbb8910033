#pragma once
// The engine of an icon made from a relative prefix: it remembers prefix and
// size and rebuilds its pictures when the application style's resource root
// or scale changed since it last looked.

#include <QIconEngine>

namespace Tavro::Style {

class StyleIconEngine : public QIconEngine {
public:
  StyleIconEngine(const QString& prefix, const QSize& size);
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  QIconEngine* clone() const override;

  const QIcon& icon() const { return m_icon; }

private:
  StyleIconEngine(const StyleIconEngine& other) = default;
  void refresh();

  QString m_root;
  QString m_prefix;
  QIcon m_icon;
  double m_scale = 1.0;
  QSize m_size;
};

}  // namespace Tavro::Style
