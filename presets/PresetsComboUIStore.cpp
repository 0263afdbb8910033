// The presets panel's list in the settings store: user presets as preset
// strings, the selection, the modified state with its unsaved parameters,
// and the favourites by name. Several windows of the account share the
// store: a save puts what this panel changed since it last read or wrote
// the store on what the store holds now, and writes nothing it did not
// change.

#include "core/AppServices.h"
#include "core/SettingsMap.h"
#include "gui/TavroComboBox.h"
#include "presets/PresetListMerge.h"
#include "presets/PresetsComboUI.h"
#include "presets/PresetsLog.h"
#include "presets/PresetsPrompts.h"

#include <QCoreApplication>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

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

// The user presets the store holds that read as presets, with their texts.
QList<StoredPreset> readUsers(const SettingsGroupRO& store, const Keys& k, int count) {
  QList<StoredPreset> users;
  for (int i = 1; i <= count; ++i) {
    StoredPreset entry{startPreset("Default"), store.value(k.preset.arg(i), QString()).toString()};
    if (!entry.preset.fromString(entry.text)) {
      // One damaged entry must not cost the ones behind it: the next save
      // would drop them all.
      qCWarning(lcPresets).noquote() << "User preset" << i << "cannot be read; skipped";
      continue;
    }
    users.append(entry);
  }
  return users;
}

// The panel's own keys: the selection and the modified state.
struct Selection {
  int current = 0;
  QString name;
  bool changed = false;
  QString screen;
};

}  // namespace

struct PresetsComboUI::StoredState {
  StoredPresets lists;
  Selection selection;
  QString error;
};

const QString& PresetsComboUI::storeError() const {
  static const QString kNone;
  return m_stored ? m_stored->error : kNone;
}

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

  // One reading of the store as it is now, not as this process first saw it.
  QList<StoredPreset> users;
  QString screen, name;
  QStringList liked;
  store.store()->update([&](ISettings& now) {
    const SettingsGroupRO g(&now, store.path());
    users = readUsers(g, k, g.value(k.count, 0).toInt());
    m_current = g.value(k.current, 0).toInt();
    m_changed = g.value(k.changed, false).toBool();
    screen = g.value(k.screen, QString()).toString();
    liked = g.value(QString::fromLatin1(kLiked), QStringList()).toStringList();
    name = g.value(QString::fromLatin1(kCurrentName), QString()).toString();
  });
  for (StoredPreset& entry : users) {
    entry.preset.id = nextId();
    m_presets.append(entry.preset);
  }

  if (screen.isEmpty()) m_changed = false;
  if (m_current < 0 || m_current == m_firstUser - 1 || m_current >= m_presets.size()) m_current = 0;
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

  m_stored = std::make_shared<StoredState>();
  m_stored->lists = {users, liked};
  // The selection as a save right now would write it: a panel left alone
  // writes nothing.
  m_stored->selection = {m_current, m_presets.at(m_current).name, m_changed, m_changed ? screen : QString()};
}

bool PresetsComboUI::savePresets(const QString& group, const QMap<int, QString>* keys) {
  const Keys k = resolveKeys(keys);
  SettingsGroupRW store = storeGroup(group);
  // A panel that never read the store (a window closed while it was being
  // built) has changed nothing in it.
  const bool neverRead = !m_stored;
  if (neverRead) m_stored = std::make_shared<StoredState>();
  StoredState& base = *m_stored;

  StoredPresets mine;
  for (int i = m_firstUser; i < m_presets.size(); ++i) {
    StoredPreset entry{m_presets.at(i), QString()};
    entry.preset.toString(entry.text);
    mine.users.append(entry);
  }
  for (int i = 0; i < m_combo->count(); ++i)
    if ((m_combo->itemData(i, kFlagsRole).toInt() & LikedFlag) && !mine.liked.contains(m_combo->itemText(i)))
      mine.liked.append(m_combo->itemText(i));
  QStringList builtInNames;
  for (int i = 0; i + 1 < m_firstUser; ++i) builtInNames << m_presets.at(i).name;

  Selection selection{m_current, QString(), m_changed, QString()};
  if (m_changed) {
    Preset p = startPreset("screens");
    if (m_collectFn)
      m_collectFn(p);
    else if (m_current >= 0 && m_current < m_presets.size())
      p = m_presets.at(m_current);
    if (m_combo->isEditable() && m_combo->lineEdit() && !m_combo->lineEdit()->text().isEmpty())
      p.name = m_combo->lineEdit()->text();
    p.toString(selection.screen);
  }
  const int currentId = m_current >= m_firstUser && m_current < m_presets.size() ? m_presets.at(m_current).id : 0;

  MergedPresets merged;
  const bool stored = store.store()->update([&](ISettings& now) {
    SettingsGroupRW g(&now, store.path());
    const int count = g.value(k.count, 0).toInt();
    StoredPresets theirs{readUsers(g, k, count), g.value(QString::fromLatin1(kLiked), QStringList()).toStringList()};
    merged = mergePresets(base.lists, mine, theirs, builtInNames);
    if (merged.listChanged) {
      const QList<StoredPreset>& users = merged.stored.users;
      g.setValue(k.count, users.size());
      for (int i = 0; i < users.size(); ++i) g.setValue(k.preset.arg(i + 1), users.at(i).text);
      // Stale entries of an earlier, longer list go.
      for (int i = users.size() + 1; i <= count; ++i) g.remove(k.preset.arg(i));
    }
    if (merged.likesChanged) g.setValue(QString::fromLatin1(kLiked), merged.stored.liked);

    // The selection names the same entry in the merged list.
    if (currentId != 0) {
      selection.current = 0;
      for (int i = 0; i < merged.stored.users.size(); ++i)
        if (merged.stored.users.at(i).preset.id == currentId) selection.current = m_firstUser + i;
    }
    selection.name = selection.current < m_firstUser
                         ? m_presets.at(selection.current).name
                         : merged.stored.users.at(selection.current - m_firstUser).preset.name;
    if (neverRead) base.selection = selection;
    if (selection.current != base.selection.current) g.setValue(k.current, selection.current);
    if (selection.name != base.selection.name) g.setValue(QString::fromLatin1(kCurrentName), selection.name);
    if (selection.changed != base.selection.changed) g.setValue(k.changed, selection.changed);
    if (selection.screen != base.selection.screen) g.setValue(k.screen, selection.screen);
  });

  QList<Preset> users;
  for (const StoredPreset& entry : merged.stored.users) users.append(entry.preset);
  showStored(users, merged.stored.liked, selection.current);
  // A name another window took meanwhile: the user is told the one it got.
  for (const auto& [typed, given] : merged.renamed)
    PresetsPrompts::inform(
        this, QCoreApplication::translate("PresetsComboUI", "Presets"),
        QCoreApplication::translate("PresetsComboUI", "Another window has already stored a preset named \"%1\": "
                                                      "this one is stored as \"%2\".")
            .arg(typed, given));
  // The entries the store's list holds now, by the ids the panel gave them.
  base.lists = merged.stored;
  for (int i = 0; i < base.lists.users.size(); ++i) base.lists.users[i].preset.id = m_presets.at(m_firstUser + i).id;
  base.selection = selection;
  base.error = stored ? QString() : store.store()->lastWriteError();
  return stored;
}

void PresetsComboUI::showStored(const QList<Preset>& users, const QStringList& liked, int current) {
  bool same = users.size() == m_presets.size() - m_firstUser && current == m_current;
  for (int i = 0; same && i < users.size(); ++i) {
    const Preset& shown = m_presets.at(m_firstUser + i);
    same = users.at(i).id == shown.id && users.at(i).name == shown.name;
  }
  for (int i = 0; same && i < m_combo->count(); ++i) {
    const int flags = m_combo->itemData(i, kFlagsRole).toInt();
    same = (flags & SeparatorFlag) || bool(flags & LikedFlag) == liked.contains(m_combo->itemText(i));
  }
  if (same) return;

  // The thumbnails made so far stay with their entries.
  QHash<int, QVariant> images;
  for (int i = m_firstUser; i < m_presets.size() && i < m_combo->count(); ++i)
    images.insert(m_presets.at(i).id, m_combo->itemData(i, kImageRole));
  const bool editing = m_combo->isEditable() && m_combo->lineEdit();
  const QString typed = editing ? m_combo->lineEdit()->text() : QString();
  QList<int> unrendered;
  {
    const QSignalBlocker quiet(m_combo);
    while (m_combo->count() > m_firstUser) m_combo->removeItem(m_combo->count() - 1);
    m_presets.erase(m_presets.begin() + m_firstUser, m_presets.end());
    for (Preset p : users) {
      if (p.id == 0) p.id = nextId();
      m_presets.append(p);
      m_combo->addItem(QIcon(), p.name);
      const int at = m_combo->count() - 1;
      m_combo->setItemData(at, 0, kFlagsRole);
      const QVariant image = images.value(p.id);
      if (image.isValid())
        m_combo->setItemData(at, image, kImageRole);
      else
        unrendered << at;
    }
    for (int i = 0; i < m_combo->count(); ++i) {
      const int flags = m_combo->itemData(i, kFlagsRole).toInt();
      if (flags & SeparatorFlag) continue;
      const bool like = liked.contains(m_combo->itemText(i));
      m_combo->setItemData(i, (flags & ~LikedFlag) | (like ? int(LikedFlag) : 0), kFlagsRole);
      m_combo->setItemIcon(i, like ? QIcon(m_heart) : QIcon());
    }
    m_current = current;
    if (editing) {
      m_combo->setCurrentIndex(-1);
      m_combo->lineEdit()->setText(typed);
    } else {
      m_combo->setCurrentIndex(m_current);
    }
  }
  if (!editing) m_btnDelete->setEnabled(m_current >= m_firstUser);
  updateLikeButton();
  for (int at : unrendered) queueRender(at);
}

}  // namespace Tavro::XmlTools
