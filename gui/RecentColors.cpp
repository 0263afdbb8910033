/*
 * Keeps recently used colours in a row of swatches, filled from the left. PushColor puts a colour
 * into slot 0 and shifts others to make room, while a press on a swatch goes out through
 * ColorSelected. m_used counts the leading slots in use, some of which may be blank after a load,
 * and it bounds both the search and what is saved. The strip's size limits follow its swatches
 * through the resize filter.
 */
#include "gui/RecentColors.h"

#include "core/SettingsGroup.h"
#include "gui/ColorWidget.h"
#include "storage/QImageConversion.h"
#include "style/ExtendedRole.h"
#include "style/StylePalette.h"

#include <QEvent>
#include <QHBoxLayout>

#include <algorithm>

namespace Tavro::GUI {

namespace {
constexpr int kStripMaxWidth = 145;
constexpr int kStripMaxHeight = 17;
constexpr int kSwatchSide = 15;
constexpr int kGap = 1;
constexpr int kSwatchBackground = 180;
constexpr int kEyeDropHotX = 2;
constexpr int kEyeDropHotY = 15;
// A press offers the colour; no dialog opens from a swatch.
constexpr int kSelectOnlyClickMode = 2;

const QString kRecentColorsGroup = QStringLiteral("Gradient/RecentColors");
const QString kCount = QStringLiteral("Count");
const QString kEmpty = QStringLiteral("Empty");
const QString kColor = QStringLiteral("Color");

QString itemName(int i) {
  return QStringLiteral("Point_%1").arg(i);
}
}  // namespace

RecentColors::RecentColors(QWidget* parent) : RecentColors(kDefaultCount, parent) {}

RecentColors::RecentColors(int count, QWidget* parent) : QWidget(parent) {
  DataStorage::registerColorExchangeMetaType();
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  setCursor(DataStorage::loadCursor("EyeDrop_32x32.png", kEyeDropHotX, kEyeDropHotY));
  m_strip = new QWidget(this);
  m_strip->setMaximumSize(kStripMaxWidth, kStripMaxHeight);
  auto* row = new QHBoxLayout(m_strip);
  row->setSpacing(kGap);
  row->setContentsMargins(kGap, kGap, kGap, kGap);
  QPalette black = m_strip->palette();
  black.setBrush(QPalette::All, QPalette::Window, QBrush(Qt::black));
  m_strip->setPalette(black);
  // The black background shows through the one-pixel gaps and margins and so draws the lines
  // around the swatches.
  m_strip->setAutoFillBackground(true);
  outer->addWidget(m_strip);
  const ColorFrame frame{Style::extendedColor(Style::ColorComponent1, QColor()), 0, 0, 0, 0};
  // A count of zero or less still makes one swatch, because PushColor and fitStrip rely on slot 0.
  for (int i = 0; i < std::max(1, count); ++i) {
    auto* w = new ColorWidget(this);
    row->addWidget(w);
    w->setFixedSize(kSwatchSide, kSwatchSide);
    QPalette grey = w->palette();
    grey.setBrush(QPalette::Window, QBrush(QColor(kSwatchBackground, kSwatchBackground, kSwatchBackground)));
    w->setPalette(grey);
    w->setFrame(frame);
    w->id = i + 1;
    w->clickMode = kSelectOnlyClickMode;
    connect(w, &ColorWidget::colorSelected, this, &RecentColors::ColorSelected);
    m_swatches.append(w);
  }
  m_strip->installEventFilter(this);
}

RecentColors::~RecentColors() = default;

bool RecentColors::isEmpty(int i) const {
  return !m_swatches[i]->showsColor();
}

void RecentColors::PushColor(DataStorage::ColorExchange c) {
  const int n = m_used;
  const int N = m_swatches.size();
  if (n != 0 && DataStorage::ColorExchange::isEqual(c, m_swatches[0]->color(), false) && !isEmpty(0)) return;
  // k is the slot that gets overwritten: the first unused one, or the last one when the strip is
  // full. An earlier blank or an equal colour takes its place, so a colour is moved rather than
  // doubled. With A, B, C in use, pushing C gives k = 2 and the order C, A, B.
  int k = std::min(N - 1, n);
  for (int i = 0; i < n; ++i) {
    if (isEmpty(i) || DataStorage::ColorExchange::isEqual(m_swatches[i]->color(), c, false)) {
      k = i;
      break;
    }
  }
  // Runs from the back so that each colour is copied before its slot is overwritten.
  for (int j = k; j >= 1; --j)
    if (!isEmpty(j - 1)) m_swatches[j]->setColor(m_swatches[j - 1]->color());
  m_swatches[0]->setColor(c);
  // Only filling a fresh slot raises the count; a full strip has k = N - 1, not n, and stays at N.
  if (k == n) m_used = std::min(k + 1, N);
}

void RecentColors::save(SettingsGroupRW& parent) const {
  SettingsGroupRW group = parent.group(kRecentColorsGroup);
  group.setValue(kCount, m_used);
  for (int i = 0; i < m_used; ++i) {
    SettingsGroupRW item = group.group(itemName(i));
    const bool empty = isEmpty(i);
    item.setValue(kEmpty, empty);
    if (!empty) DataStorage::ColorExchange::save(item, kColor, m_swatches[i]->color());
  }
}

void RecentColors::load(const SettingsGroupRO& parent) {
  const SettingsGroupRO group(parent, kRecentColorsGroup);
  // A saved count larger than this strip is cut to the swatches there are.
  m_used = std::min(group.value(kCount, 0).toInt(), int(m_swatches.size()));
  if (m_used < 1) {
    m_used = std::max(m_used, 0);
    return;
  }
  for (int i = 0; i < m_used; ++i) {
    const SettingsGroupRO item(group, itemName(i));
    if (item.value(kEmpty, false).toBool()) {
      m_swatches[i]->clear();
    } else {
      m_swatches[i]->setColor(DataStorage::ColorExchange::load(item, kColor, DataStorage::ColorExchange(2)));
    }
  }
}

void RecentColors::fitStrip() {
  // One swatch has no second to measure by; it measures by itself.
  const ColorWidget* measure = m_swatches.size() > 1 ? m_swatches[1] : m_swatches[0];
  const int n = m_swatches.size();
  m_strip->setMaximumHeight(measure->height() + 2 * kGap);
  // Nine swatches of 15 pixels give (15 + 1) * 9 + 1 = 145, the width limit set in the
  // constructor.
  m_strip->setMaximumWidth((measure->width() + kGap) * n + kGap);
  if (QLayout* l = m_strip->layout()) {
    l->setContentsMargins(kGap, kGap, kGap, kGap);
    l->setSpacing(kGap);
  }
}

bool RecentColors::eventFilter(QObject* watched, QEvent* e) {
  if (watched == m_strip && e->type() == QEvent::Resize) {
    fitStrip();
    return true;
  }
  return false;
}

}  // namespace Tavro::GUI
