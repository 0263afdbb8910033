#pragma once
// The user presets and the favourites as several windows of one account
// share them in the settings store: what one window changed since it last
// read or wrote the store (a preset saved, overwritten, renamed, deleted or
// moved, a favourite set or cleared) is put on the list as the store holds
// it now, so that what the other windows did meanwhile stays.

#include "presets/Preset.h"

#include <QList>
#include <QPair>
#include <QStringList>

namespace Tavro::XmlTools {

struct StoredPreset {
  Preset preset;  // id: the window's entry, 0 for one it does not show
  QString text;   // the string form as the store holds it
};

struct StoredPresets {
  QList<StoredPreset> users;  // in list order
  QStringList liked;          // names of liked entries, built-in or user
};

struct MergedPresets {
  StoredPresets stored;
  // Whether this window changed the list or the favourites: a window that
  // changed neither writes neither.
  bool listChanged = false;
  bool likesChanged = false;
  // The names this window gave that another entry bore meanwhile, each with
  // the numbered name its entry got, in list order.
  QList<QPair<QString, QString>> renamed;
};

// base: the list as the window last read or wrote it, with the ids of its
// entries; mine: the window's list now, the same ids for the same entries
// and new ids for saved ones (an overwritten preset is a new entry of the
// old one's name); theirs: the list in the store now. A new or renamed
// preset whose name another entry (or a built-in) bears gets a numbered
// one. Entries the window did not change keep the store's text.
MergedPresets mergePresets(const StoredPresets& base, const StoredPresets& mine, const StoredPresets& theirs,
                           const QStringList& builtInNames);

}  // namespace Tavro::XmlTools
