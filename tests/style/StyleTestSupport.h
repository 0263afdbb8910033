#pragma once
// Shared pieces of the style tests: a recording application host, a scope
// that makes a style the application style and puts the toolkit's default
// back, and a message catcher.

#include "core/StyleHost.h"

#include <QApplication>
#include <QImage>
#include <QMap>
#include <QPixmapCache>
#include <QStringList>
#include <QStyle>
#include <QStyleFactory>

#include <functional>

namespace StyleTest {

// Stands in for the application object: settings in a map, every call
// logged.
class FakeHost : public Tavro::StyleHost {
public:
  FakeHost() { Tavro::StyleHost::setCurrent(this); }
  ~FakeHost() override { Tavro::StyleHost::setCurrent(nullptr); }
  void setStyleScale(double scale) override {
    calls << QStringLiteral("setStyleScale %1").arg(scale);
    storedScale = scale;
  }
  void notifyStyleChanged() override { calls << QStringLiteral("styleChanged"); }
  QVariant styleSetting(const QString& key, const QVariant& defaultValue) const override {
    return settings.contains(key) ? settings.value(key) : defaultValue;
  }
  QIcon productIcon() const override { return icon; }

  QMap<QString, QVariant> settings;
  QStringList calls;
  double storedScale = 1.0;
  QIcon icon;
};

// Makes the style the application style for the life of the scope.
class AppStyle {
public:
  explicit AppStyle(QStyle* style) {
    QPixmapCache::clear();
    QApplication::setStyle(style);
  }
  ~AppStyle() {
    QPixmapCache::clear();
    QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    QApplication::setPalette(fusion->standardPalette());
    QApplication::setStyle(fusion);
  }
  AppStyle(const AppStyle&) = delete;
  AppStyle& operator=(const AppStyle&) = delete;
};

// Collects the messages logged while it lives.
class MessageCatcher {
public:
  MessageCatcher();
  ~MessageCatcher();
  QStringList messages;
  QList<QtMsgType> types;

private:
  QtMessageHandler m_previous;
};

// An image of the size filled with a colour, painted on by the function.
QImage paint(const QSize& size, const QColor& background, const std::function<void(QPainter&)>& draw);
// Whether every pixel of the image is that colour: nothing was drawn on a
// background of it.
bool onlyColour(const QImage& image, const QColor& colour);

}  // namespace StyleTest
