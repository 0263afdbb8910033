/*
 * Keeps one built icon and answers paint, size and pixmap requests from it. Each request first
 * runs refresh, which compares the remembered root and scale with the current ones and reloads on
 * a difference, so a style switch needs no signal.
 */
#include "style/StyleIconEngine.h"

#include "style/StyleIcons.h"
#include "style/StyleScaling.h"

#include <QApplication>
#include <QStyle>

namespace Tavro::Style {

namespace {
QString applicationRoot() {
  return QApplication::style() ? QApplication::style()->property("ResourcePath").toString() : QString();
}
}  // namespace

StyleIconEngine::StyleIconEngine(const QString& prefix, const QSize& size)
    : m_root(applicationRoot()), m_prefix(prefix), m_scale(uiScale()), m_size(size) {
  // Loaded in the body because m_icon is declared before m_size and would otherwise be built from
  // an unset size.
  m_icon = loadIconForEngine(m_prefix, m_size);
}

void StyleIconEngine::refresh() {
  const QString root = applicationRoot();
  const double scale = uiScale();
  if (root == m_root && scale == m_scale) return;
  m_root = root;
  m_scale = scale;
  m_icon = loadIconForEngine(m_prefix, m_size);
}

void StyleIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
  refresh();
  m_icon.paint(painter, rect, Qt::AlignCenter, mode, state);
}

QSize StyleIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) {
  refresh();
  return m_icon.actualSize(size, mode, state);
}

QPixmap StyleIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
  refresh();
  return m_icon.pixmap(size, mode, state);
}

QIconEngine* StyleIconEngine::clone() const {
  return new StyleIconEngine(*this);
}

}  // namespace Tavro::Style
