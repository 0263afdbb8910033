/*
 * Keeps one shared colour set behind a weak pointer and carries it between memory and the
 * settings. The constructor puts in black and white defaults and then loads; the destructor saves,
 * so changes reach the settings only when the last shared pointer goes. Setters drop a value that
 * changes nothing, store the others and then signal. A custom slot is ruled by its drawn word:
 * with a zero alpha byte it counts as empty, and load and save pass over its colour and name.
 */
#include "gui/ColorSet.h"

#include "core/AppServices.h"

namespace Tavro::GUI {

namespace {
const QString kGroup = QStringLiteral("Components/SharedColorSet");
const QString kForeground = QStringLiteral("ForegroundColor");
const QString kBackground = QStringLiteral("BackgroundColor");
const QString kCustom = QStringLiteral("customColors");

std::weak_ptr<ColorSet>& current() {
  static std::weak_ptr<ColorSet> weak;
  return weak;
}

// Slots are numbered from 1 in the settings, so index 0 is "1/drawed" and index 24 is "25/drawed".
// Load and save share this spelling; changing it would leave saved slots unread.
QString drawnKey(int i) {
  return QString::number(i + 1) + QStringLiteral("/drawed");
}
QString nameKey(int i) {
  return QString::number(i + 1) + QStringLiteral("/name");
}
}  // namespace

std::shared_ptr<ColorSet> ColorSet::instance() {
  if (std::shared_ptr<ColorSet> alive = current().lock()) return alive;
  std::shared_ptr<ColorSet> made(new ColorSet);
  // Stored weakly, so this function does not keep the set alive; once all holders are gone, the
  // next call builds a new one from the settings.
  current() = made;
  return made;
}

ColorSet::ColorSet() : m_foreground(QColor(Qt::black)), m_background(QColor(Qt::white)) {
  DataStorage::registerColorExchangeMetaType();
  load();
}

ColorSet::~ColorSet() {
  save();
}

void ColorSet::load() {
  AppServices* app = AppServices::current();
  if (!app) return;
  const SettingsGroupRW group = app->settings(kGroup);
  m_foreground = DataStorage::ColorExchange::load(group, kForeground, DataStorage::ColorExchange(QColor(Qt::black)));
  m_background = DataStorage::ColorExchange::load(group, kBackground, DataStorage::ColorExchange(QColor(Qt::white)));
  const SettingsGroupRO custom(group, kCustom);
  for (int i = 0; i < kCustomCount; ++i) {
    CustomColor& entry = m_custom[size_t(i)];
    // Read before the rest because holdsColor tests it; an empty slot keeps its default name and
    // colour.
    entry.drawn = custom.value(drawnKey(i), 0u).toUInt();
    if (!entry.holdsColor()) continue;
    entry.name = custom.value(nameKey(i), QString()).toString();
    entry.color = DataStorage::ColorExchange::load(custom, QString::number(i + 1),
                                                   DataStorage::ColorExchange(QColor(0, 0, 0, 0)));
  }
}

void ColorSet::save() const {
  AppServices* app = AppServices::current();
  if (!app) return;
  SettingsGroupRW group = app->settings(kGroup);
  DataStorage::ColorExchange::save(group, kForeground, m_foreground);
  DataStorage::ColorExchange::save(group, kBackground, m_background);
  SettingsGroupRW custom = group.group(kCustom);
  custom.remove(QString());
  for (int i = 0; i < kCustomCount; ++i) {
    const CustomColor& entry = m_custom[size_t(i)];
    // The colour first: saving it clears its group, the keys below it
    // follow.
    if (entry.holdsColor()) {
      DataStorage::ColorExchange::save(custom, QString::number(i + 1), entry.color);
      custom.setValue(nameKey(i), entry.name);
    }
    custom.setValue(drawnKey(i), entry.drawn);
  }
}

void ColorSet::setForegroundColor(DataStorage::ColorExchange color) {
  if (DataStorage::ColorExchange::isEqual(color, m_foreground, true)) return;
  m_foreground = color;
  emit foregroundChanged(m_foreground);
}

void ColorSet::setBackgroundColor(DataStorage::ColorExchange color) {
  if (DataStorage::ColorExchange::isEqual(color, m_background, true)) return;
  m_background = color;
  emit backgroundChanged(m_background);
}

// An index out of range is ignored. With equal alpha bytes, two empty values or two equal colours
// change nothing. Going from 0xFF to 0x00 empties the slot, while 0x00 to 0xFF, or 0xFF to 0x80,
// stores the new colour without a comparison. The name is never touched here.
void ColorSet::setCustomColor(int index, DataStorage::ColorExchange color) {
  if (index < 0 || index >= kCustomCount) return;
  CustomColor& entry = m_custom[size_t(index)];
  const quint32 now = color.toQColor().rgba();
  const quint32 old = entry.drawn;
  const bool sameAlpha = (now >> 24) == (old >> 24);
  if (sameAlpha) {
    if ((now >> 24) == 0) return;
    if (DataStorage::ColorExchange::isEqual(entry.color, color, true)) return;
  }
  if (!sameAlpha && (now >> 24) == 0) entry.drawn = 0;  // emptied: colour and name stay for a later refill
  if (sameAlpha || (now >> 24) != 0) {
    entry.drawn = now;
    entry.color = color;
  }
  emit customChanged(index);
}

}  // namespace Tavro::GUI
