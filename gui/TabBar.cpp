#include "gui/TabBar.h"

#include "style/StyleScaling.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMovie>
#include <QResizeEvent>
#include <QStyleOptionTab>
#include <QVariantAnimation>

namespace Tavro::GUI {

namespace {
const QString kEllipsis = QStringLiteral("...");
constexpr double kInsetAtScale1 = 4;
constexpr int kBoldWeight = 75;
// Texts this short are never shortened.
constexpr int kShortText = 3;
constexpr char kActiveTabColor[] = "ActiveTabColor";

bool isVertical(QTabBar::Shape shape) {
  return shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast || shape == QTabBar::TriangularWest ||
         shape == QTabBar::TriangularEast;
}
}  // namespace

TabBar::TabBar(QWidget* parent) : QTabBar(parent) {
  setMovable(true);
  updateIconSize();
  switch (shape()) {
  case TriangularNorth: setShape(RoundedNorth); break;
  case TriangularSouth: setShape(RoundedSouth); break;
  case TriangularWest: setShape(RoundedWest); break;
  case TriangularEast: setShape(RoundedEast); break;
  default: break;
  }
  connect(this, &QTabBar::tabMoved, this, &TabBar::onTabMoved);
  connect(this, &QTabBar::currentChanged, this, &TabBar::onCurrentChanged, Qt::QueuedConnection);
}

TabBar::~TabBar() {
  if (m_blink) {
    m_blink->disconnect(this);
    delete m_blink.data();
  }
}

void TabBar::updateIconSize() {
  const int side = style()->pixelMetric(QStyle::PM_TabBarIconSize, nullptr, this);
  setIconSize(QSize(side, side));
}

void TabBar::setUsesContextMenuButton(bool uses) {
  if (uses != m_usesContextMenuButton) m_usesContextMenuButton = uses;
}

int TabBar::inset() {
  return int(kInsetAtScale1 * Style::uiScale());
}

QSize TabBar::tabSizeHint(int index, QString text, QIcon icon) const {
  QStyleOptionTab option;
  initStyleOption(&option, index);
  option.text = text;
  QSize iconSize = option.iconSize;
  if (icon.isNull()) iconSize.setWidth(0);
  const int hframe = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this);
  const int vframe = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
  QFont bold = font();
  bold.setWeight(kBoldWeight);
  const QFontMetrics metrics(bold);
  option.fontMetrics = metrics;
  const int p = inset();
  const bool vertical = isVertical(option.shape);
  auto along = [vertical](const QSize& s) { return vertical ? s.height() : s.width(); };
  int left = p;
  if (option.leftButtonSize.width() > 0 && option.leftButtonSize.height() > 0)
    left = along(option.leftButtonSize) + 2 * p;
  int right = p;
  if (option.rightButtonSize.width() > 0 && option.rightButtonSize.height() > 0)
    right = along(option.rightButtonSize) + 2 * p;
  const bool hasIcon = !option.icon.isNull();
  if (hasIcon) left += p + along(iconSize);
  int contentHeight = metrics.height() + vframe;
  if (hasIcon) contentHeight = std::max(contentHeight, iconSize.height());
  const int half = hframe / 2;
  const int textWidth = metrics.size(Qt::TextShowMnemonic, text).width();
  QSize size;
  if (!vertical) {
    size = QSize(std::max(half, left) + std::max(half, right) + textWidth,
                 std::max(contentHeight, std::max(option.leftButtonSize.height(), option.rightButtonSize.height())));
  } else {
    size = QSize(std::max(contentHeight, std::max(option.leftButtonSize.width(), option.rightButtonSize.width())),
                 std::max(half, left) + std::max(half, right) + textWidth);
  }
  return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, size, this);
}

QSize TabBar::tabSizeHint(int index) const {
  return tabSizeHint(index, tabText(index), tabIcon(index));
}

QString TabBar::minimumTabText(int index) const {
  const QString text = tabText(index);
  if (index == currentIndex() || text.size() <= kShortText) return text;
  switch (elideMode()) {
  case Qt::ElideLeft: return kEllipsis + text.right(2);
  case Qt::ElideRight: return text.left(2) + kEllipsis;
  case Qt::ElideMiddle: return text.left(1) + kEllipsis + text.right(1);
  default: return text;
  }
}

QSize TabBar::minimumTabSizeHint(int index) const {
  return tabSizeHint(index, minimumTabText(index), tabIcon(index));
}

void TabBar::onCurrentChanged(int) {
  // The current tab's minimum size differs from the others': lay out again.
  QResizeEvent e(size(), size());
  QTabBar::resizeEvent(&e);
}

void TabBar::tabInserted(int index) {
  QTabBar::tabInserted(index);
  if (index >= 0 && index < m_records.size())
    m_records.insert(index, TabRecord());
  else
    m_records.append(TabRecord());
}

void TabBar::tabRemoved(int index) {
  On_BlickColorFinished();
  QTabBar::tabRemoved(index);
  if (index >= 0 && index < m_records.size()) m_records.removeAt(index);
}

void TabBar::onTabMoved(int from, int to) {
  if (from == to) return;
  if (from >= 0 && from < m_records.size() && to >= 0 && to < m_records.size()) m_records.move(from, to);
  if (m_blinkTab == from)
    m_blinkTab = to;
  else if (m_blinkTab == to)
    m_blinkTab = from;
}

void TabBar::setTabMovie(int index, QMovie* movie) {
  if (index < 0 || index >= m_records.size()) return;
  if (QMovie* old = m_records[index].movie) disconnect(old, &QMovie::frameChanged, this, &TabBar::onNextAnimationFrame);
  m_records[index].movie = movie;
  if (movie) connect(movie, &QMovie::frameChanged, this, &TabBar::onNextAnimationFrame, Qt::UniqueConnection);
}

QMovie* TabBar::tabMovie(int index) const {
  return index >= 0 && index < m_records.size() ? m_records[index].movie.data() : nullptr;
}

void TabBar::onNextAnimationFrame() {
  auto* movie = qobject_cast<QMovie*>(sender());
  if (!movie) return;
  const QIcon icon(movie->currentPixmap());
  if (icon.isNull()) return;
  for (int i = 0; i < m_records.size(); ++i)
    if (m_records[i].movie == movie) setTabIcon(i, icon);
}

void TabBar::startBlink(int index, const QColor& from, const QColor& to, int durationMs, int loops) {
  On_BlickColorFinished();
  if (index < 0 || index >= count()) return;
  m_blinkTab = index;
  auto* animation = new QVariantAnimation(this);
  animation->setStartValue(from);
  animation->setEndValue(to);
  animation->setDuration(durationMs);
  animation->setLoopCount(loops);
  connect(animation, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& v) { On_BlickColorChanged(v.value<QColor>()); });
  connect(animation, &QVariantAnimation::finished, this, &TabBar::On_BlickColorFinished);
  m_blink = animation;
  animation->start();
}

void TabBar::On_BlickColorChanged(QColor value) {
  if (!isVisible()) return;
  if (currentIndex() != m_blinkTab) {
    setProperty(kActiveTabColor, QVariant());
    return;
  }
  setProperty(kActiveTabColor, value);
  update(tabRect(m_blinkTab));
}

void TabBar::On_BlickColorFinished() {
  if (!m_blink) return;
  const bool fromAnimation = sender() == m_blink.data();
  setProperty(kActiveTabColor, QVariant());
  if (m_blinkTab != -1) m_blinkTab = -1;
  m_blink->disconnect(this);
  m_blink->deleteLater();
  m_blink.clear();
  if (!fromAnimation) update();
}

void TabBar::_q_closeTab() {
  QObject* button = sender();
  for (int i = 0; i < count(); ++i) {
    if (button && tabButton(i, RightSide) == button) {
      emit tabCloseRequested(i);
      return;
    }
  }
}

bool TabBar::event(QEvent* e) {
  if (e->type() == QEvent::StyleChange) updateIconSize();
  return QTabBar::event(e);
}

void TabBar::paintEvent(QPaintEvent* e) {
  QTabBar::paintEvent(e);
}

void TabBar::showEvent(QShowEvent* e) {
  QTabBar::showEvent(e);
}

}  // namespace Tavro::GUI
