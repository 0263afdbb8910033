#include "StyleTestSupport.h"

#include <QPainter>

namespace StyleTest {

namespace {
MessageCatcher* g_catcher = nullptr;

void catchMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (g_catcher) {
    g_catcher->messages << text;
    g_catcher->types << type;
  }
}
}  // namespace

MessageCatcher::MessageCatcher() {
  g_catcher = this;
  m_previous = qInstallMessageHandler(catchMessage);
}

MessageCatcher::~MessageCatcher() {
  qInstallMessageHandler(m_previous);
  g_catcher = nullptr;
}

QImage paint(const QSize& size, const QColor& background, const std::function<void(QPainter&)>& draw) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(background);
  QPainter painter(&image);
  draw(painter);
  painter.end();
  return image;
}

bool onlyColour(const QImage& image, const QColor& colour) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != colour.rgb()) return false;
  return true;
}

}  // namespace StyleTest
