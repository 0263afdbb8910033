#include "DockingTestSupport.h"

#include "style/StyleRegistry.h"
#include "style/TavroStyle.h"

#include <QApplication>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QTest>

namespace DockingTest {

StyleScope::StyleScope(const char* name, double scale) : m_style(Tavro::Style::createStyle(QString::fromLatin1(name))) {
  if (auto* own = qobject_cast<Tavro::Style::TavroStyle*>(m_style))
    own->setScale(scale);
  QPixmapCache::clear();
  QApplication::setPalette(m_style->standardPalette());
  QApplication::setStyle(m_style);
}

StyleScope::~StyleScope() {
  QPixmapCache::clear();
  QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
  QApplication::setPalette(fusion->standardPalette());
  QApplication::setStyle(fusion);
}

WideSplitterStyle::WideSplitterStyle(int width)
    : QProxyStyle(Tavro::Style::createStyle(QStringLiteral("TavroStyle"))), m_width(width) {}

int WideSplitterStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  if (metric == PM_SplitterWidth)
    return m_width;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

void settle(int ms) {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (ms > 0)
    QTest::qWait(ms);
  QCoreApplication::processEvents();
}

}  // namespace DockingTest
