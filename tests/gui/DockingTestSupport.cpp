/*
 * Installs a named style application-wide for a test and puts Fusion back afterwards, and lets
 * tests wait until layout work, deferred deletions and window moves have been handled.
 * settlePlacement() repeats settle() in rounds, while catchUp() syncs with the window system
 * before it handles events.
 */
#include "DockingTestSupport.h"

#include "style/StyleRegistry.h"
#include "style/TavroStyle.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QTest>

namespace DockingTest {

StyleScope::StyleScope(const char* name, double scale) : m_style(Tavro::Style::createStyle(QString::fromLatin1(name))) {
  if (auto* own = qobject_cast<Tavro::Style::TavroStyle*>(m_style)) own->setScale(scale);
  // Pixmaps cached under the previous style or scale could otherwise be drawn again.
  QPixmapCache::clear();
  QApplication::setPalette(m_style->standardPalette());
  QApplication::setStyle(m_style);
}

StyleScope::~StyleScope() {
  QPixmapCache::clear();
  QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
  QApplication::setPalette(fusion->standardPalette());
  // The application owns its style, so this deletes the scope's one and the pointer from style()
  // is dead afterwards.
  QApplication::setStyle(fusion);
}

WideSplitterStyle::WideSplitterStyle(int width)
    : QProxyStyle(Tavro::Style::createStyle(QStringLiteral("TavroStyle"))), m_width(width) {}

int WideSplitterStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  if (metric == PM_SplitterWidth) return m_width;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

void settle(int ms) {
  QCoreApplication::processEvents();
  // processEvents() leaves deleteLater() requests pending, so they are delivered explicitly.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (ms > 0) QTest::qWait(ms);
  QCoreApplication::processEvents();
}

void catchUp() {
  QGuiApplication::sync();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

void settlePlacement(const QWidget& window) {
  constexpr int kQuietRounds = 3;
  constexpr int kMaxRounds = 100;
  QPoint last = window.mapToGlobal(QPoint(0, 0));
  int quiet = 0;
  for (int round = 0; round < kMaxRounds && quiet < kQuietRounds; ++round) {
    settle(20);
    const QPoint now = window.mapToGlobal(QPoint(0, 0));
    // A move restarts the count; after 100 rounds the function returns without reporting it.
    quiet = now == last ? quiet + 1 : 0;
    last = now;
  }
}

}  // namespace DockingTest
