// The presets panel's list in the settings store: user presets as preset
// strings, the selection, the modified state with its unsaved parameters,
// and the favourites by name.

#include "core/AppServices.h"
#include "core/SettingsMap.h"
#include "gui/TavroComboBox.h"
#include "presets/PresetsComboUI.h"
#include "presets/PresetsLog.h"

#include <QLineEdit>

namespace Tavro::XmlTools {

namespace {

const char kVersion[] = "1.1";
const char kCurrentName[] = "UserCurNamePreset";
const char kLiked[] = "UserLikedPresets";

struct Keys {
  QString count, preset, current, changed, screen;
};

Keys resolveKeys(const QMap<int, QString>* map) {
  auto pick = [map](int slot, const char* fallback) {
    return map && map->contains(slot) ? map->value(slot) : QString::fromLatin1(fallback);
  };
  return {pick(PresetsComboUI::CountKey, "UserPresetCount"), pick(PresetsComboUI::PresetKey, "Preset%1"),
          pick(PresetsComboUI::CurrentKey, "UserCurrentPreset"), pick(PresetsComboUI::ChangedKey, "UserChangedPreset"),
          pick(PresetsComboUI::ScreenKey, "UserScreenPreset")};
}

SettingsGroupRW storeGroup(const QString& group) {
  if (AppServices* services = AppServices::current()) return services->settings().group(group);
  // Without an application (a tool, a test without services) the list lives
  // in memory only.
  static SettingsMap scratch;
  return SettingsGroupRW(&scratch, group);
}

Preset startPreset(const char* name) {
  Preset p;
  p.name = QString::fromLatin1(name);
  p.version = QString::fromLatin1(kVersion);
  return p;
}

}  // namespace

void PresetsComboUI::loadPresets(const QString& group, const QList<Preset>& builtIns, const QMap<int, QString>* keys) {
  const Keys k = resolveKeys(keys);
  SettingsGroupRW store = storeGroup(group);
  m_presets.clear();
  if (builtIns.isEmpty()) {
    Preset p = startPreset("TAVRO Default");
    p.id = nextId();
    m_presets.append(p);
  } else {
    for (const Preset& b : builtIns) {
      Preset p = b;
      p.id = nextId();
      m_presets.append(p);
    }
  }
  m_presets.append(startPreset(""));
  m_firstUser = m_presets.size();

  const int count = store.value(k.count, 0).toInt();
  for (int i = 1; i <= count; ++i) {
    Preset p = startPreset("Default");
    const QString text = store.value(k.preset.arg(i), QString()).toString();
    if (!p.fromString(text)) {
      // One damaged entry must not cost the ones behind it: the next save
      // would drop them all.
      qCWarning(lcPresets).noquote() << "User preset" << i << "cannot be read; skipped";
      continue;
    }
    p.id = nextId();
    m_presets.append(p);
  }

  m_current = store.value(k.current, 0).toInt();
  m_changed = store.value(k.changed, false).toBool();
  const QString screen = store.value(k.screen, QString()).toString();
  const QStringList liked = store.value(QString::fromLatin1(kLiked), QStringList()).toStringList();
  if (screen.isEmpty()) m_changed = false;
  if (m_current < 0 || m_current == m_firstUser - 1 || m_current >= m_presets.size()) m_current = 0;
  const QString name = store.value(QString::fromLatin1(kCurrentName), QString()).toString();
  if (!name.isEmpty())
    for (int i = 0; i < m_presets.size(); ++i)
      if (m_presets.at(i).name == name) {
        m_current = i;
        break;
      }
  qCDebug(lcPresets, "lPr.2");
  rebuildItems(liked);

  if (m_changed) {
    Preset p = startPreset("Default");
    p.fromString(screen);
    if (m_applyFn) m_applyFn(p);
    // The name field proposes from the selection; the stored name replaces it.
    m_changed = false;
    m_combo->setEditable(false);
    m_combo->setCurrentIndex(m_current);
    setModified();
    if (m_combo->lineEdit()) m_combo->lineEdit()->setText(p.name);
  } else {
    selectPreset(m_current, false);
  }
}

void PresetsComboUI::savePresets(const QString& group, const QMap<int, QString>* keys) {
  const Keys k = resolveKeys(keys);
  SettingsGroupRW store = storeGroup(group);
  const int oldCount = store.value(k.count, 0).toInt();
  store.setValue(k.count, m_presets.size() - m_firstUser);
  QStringList liked;
  const int n = std::max(oldCount + m_firstUser, int(m_presets.size()));
  for (int i = 0; i < n; ++i) {
    if (i >= m_firstUser) {
      const QString key = k.preset.arg(i + 1 - m_firstUser);
      if (i < m_presets.size()) {
        QString text;
        m_presets.at(i).toString(text);
        store.setValue(key, text);
      } else {
        store.remove(key);
        continue;
      }
    }
    if (i < m_combo->count() && (m_combo->itemData(i, kFlagsRole).toInt() & LikedFlag))
      liked.append(m_combo->itemText(i));
  }
  QString screen;
  if (m_changed) {
    Preset p = startPreset("screens");
    if (m_collectFn)
      m_collectFn(p);
    else if (m_current >= 0 && m_current < m_presets.size())
      p = m_presets.at(m_current);
    if (m_combo->isEditable() && m_combo->lineEdit() && !m_combo->lineEdit()->text().isEmpty())
      p.name = m_combo->lineEdit()->text();
    p.toString(screen);
  }
  store.setValue(k.current, m_current);
  store.setValue(QString::fromLatin1(kCurrentName),
                 m_current >= 0 && m_current < m_presets.size() ? m_presets.at(m_current).name : QString());
  store.setValue(k.changed, m_changed);
  store.setValue(k.screen, screen);
  store.setValue(QString::fromLatin1(kLiked), liked);
}

}  // namespace Tavro::XmlTools
