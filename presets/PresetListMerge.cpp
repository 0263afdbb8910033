#include "presets/PresetListMerge.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace Tavro::XmlTools {

namespace {

QString textOf(const Preset& p) {
  QString text;
  p.toString(text);
  return text;
}

// What the window did to an entry of the list it last read or wrote.
enum class Fate { Kept, Changed, Deleted, Replaced };

struct Placed {
  StoredPreset entry;
  int mine = -1;         // index in the window's list; -1 for the store's own entries
  bool touched = false;  // saved, overwritten or renamed by the window
};

QStringList namesBesides(const QList<Placed>& list, int skip, const QStringList& builtInNames) {
  QStringList names = builtInNames;
  for (int i = 0; i < list.size(); ++i)
    if (i != skip) names << list[i].entry.preset.name;
  return names;
}

QString numberedName(const QStringList& taken, const QString& name) {
  QList<Preset> others;
  for (const QString& n : taken) {
    Preset p;
    p.name = n;
    others.append(p);
  }
  return uniqueName(others, name);
}

// One merge, in its steps: what the window did to each entry it read,
// where those entries are in the store's list, the list built on the
// store's with the window's changes, its moves, its names and the
// favourites.
class PresetMerge {
public:
  PresetMerge(const StoredPresets& base, const StoredPresets& mine, const StoredPresets& theirs,
              const QStringList& builtInNames)
      : m_base(base),
        m_mine(mine),
        m_theirs(theirs),
        m_builtIn(builtInNames),
        b(base.users),
        m(mine.users),
        fate(size_t(b.size()), Fate::Deleted),
        mineOf(size_t(b.size()), -1),
        isNew(size_t(m.size()), false),
        theirsOf(size_t(b.size()), -1),
        baseOfTheirs(size_t(theirs.users.size()), -1) {}

  MergedPresets run() {
    classify();
    matchTheirs();
    buildOnTheirs();
    keepWhatTheyDropped();
    for (int j = 0; j < m.size(); ++j)
      if (isNew[size_t(j)]) {
        placeMine(j, true);
        merged.listChanged = true;
      }
    applyMoves();
    const QHash<QString, QString> renamed = numberNames();
    for (Placed& e : list)
      if (e.entry.text.isEmpty()) e.entry.text = textOf(e.entry.preset);
    mergeLikes(renamed);
    for (const Placed& e : list) merged.stored.users.append(e.entry);
    return merged;
  }

private:
  // What the window did to each entry it read: kept, changed, deleted, or
  // replaced by a saved entry of a deleted one's name (overwritten, keeping
  // its place in the list); and which of its entries are new.
  void classify() {
    QHash<int, int> mineAt;
    for (int i = 0; i < m.size(); ++i) mineAt.insert(m[i].preset.id, i);
    QSet<int> baseIds;
    for (const StoredPreset& e : b) baseIds.insert(e.preset.id);
    for (int i = 0; i < b.size(); ++i) {
      const auto at = mineAt.constFind(b[i].preset.id);
      if (at == mineAt.constEnd()) continue;
      mineOf[size_t(i)] = *at;
      fate[size_t(i)] = textOf(m[*at].preset) == textOf(b[i].preset) ? Fate::Kept : Fate::Changed;
    }
    for (int j = 0; j < m.size(); ++j) {
      if (baseIds.contains(m[j].preset.id)) continue;
      isNew[size_t(j)] = true;
      for (int i = 0; i < b.size(); ++i)
        if (fate[size_t(i)] == Fate::Deleted && b[i].preset.name == m[j].preset.name) {
          fate[size_t(i)] = Fate::Replaced;
          mineOf[size_t(i)] = j;
          isNew[size_t(j)] = false;
          break;
        }
    }
  }

  // The window's entries in the store's list, by the text it read.
  void matchTheirs() {
    for (int i = 0; i < b.size(); ++i)
      for (int t = 0; t < m_theirs.users.size(); ++t)
        if (baseOfTheirs[size_t(t)] < 0 && m_theirs.users[t].text == b[i].text) {
          theirsOf[size_t(i)] = t;
          baseOfTheirs[size_t(t)] = i;
          break;
        }
  }

  void placeMine(int j, bool touched) {
    StoredPreset e{m[j].preset, touched ? textOf(m[j].preset) : QString()};
    list.append({e, j, touched});
  }

  // The store's list in its order, with the window's change of each entry
  // it read.
  void buildOnTheirs() {
    for (int t = 0; t < m_theirs.users.size(); ++t) {
      const int i = baseOfTheirs[size_t(t)];
      if (i < 0) {
        StoredPreset other = m_theirs.users[t];
        other.preset.id = 0;
        list.append({other, -1, false});
        continue;
      }
      switch (fate[size_t(i)]) {
      case Fate::Kept: {
        StoredPreset kept = m_theirs.users[t];
        kept.preset.id = m[mineOf[size_t(i)]].preset.id;
        list.append({kept, mineOf[size_t(i)], false});
        break;
      }
      case Fate::Changed:
      case Fate::Replaced: placeMine(mineOf[size_t(i)], true); break;
      case Fate::Deleted: break;
      }
      if (fate[size_t(i)] != Fate::Kept) merged.listChanged = true;
    }
  }

  // What another window deleted or changed meanwhile: what this one did
  // to it stays as an entry of its own; an entry it left alone goes.
  void keepWhatTheyDropped() {
    for (int i = 0; i < b.size(); ++i) {
      if (theirsOf[size_t(i)] >= 0) continue;
      if (fate[size_t(i)] != Fate::Kept) merged.listChanged = true;
      if (fate[size_t(i)] != Fate::Changed && fate[size_t(i)] != Fate::Replaced) continue;
      // The other window made the same change: one entry, not two.
      const int j = mineOf[size_t(i)];
      const QString text = textOf(m[j].preset);
      bool same = false;
      for (Placed& e : list)
        if (e.mine < 0 && e.entry.text == text) {
          e.mine = j;
          e.entry.preset.id = m[j].preset.id;
          same = true;
          break;
        }
      if (!same) placeMine(j, true);
    }
  }

  // Moves: when the window's own order is not the one it read (with its
  // new entries behind), its entries take that order in the places they
  // hold; the store's other entries stay where they are.
  void applyMoves() {
    std::vector<int> expected;
    for (int i = 0; i < b.size(); ++i)
      if (mineOf[size_t(i)] >= 0) expected.push_back(mineOf[size_t(i)]);
    for (int j = 0; j < m.size(); ++j)
      if (isNew[size_t(j)]) expected.push_back(j);
    bool moved = false;
    for (size_t k = 0; k < expected.size() && !moved; ++k) moved = expected[k] != int(k);
    if (!moved) return;
    std::vector<int> places;
    QList<Placed> ordered;
    for (int k = 0; k < list.size(); ++k)
      if (list[k].mine >= 0) {
        places.push_back(k);
        ordered.append(list[k]);
      }
    std::stable_sort(ordered.begin(), ordered.end(), [](const Placed& x, const Placed& y) { return x.mine < y.mine; });
    for (size_t k = 0; k < places.size(); ++k) list[places[k]] = ordered[int(k)];
    merged.listChanged = true;
  }

  // Names the window gave: another entry of the same name makes it
  // numbered. The names changed, old to new.
  QHash<QString, QString> numberNames() {
    QHash<QString, QString> renamed;
    for (int k = 0; k < list.size(); ++k) {
      if (!list[k].touched) continue;
      Preset& p = list[k].entry.preset;
      const QStringList taken = namesBesides(list, k, m_builtIn);
      if (!taken.contains(p.name)) continue;
      const QString name = numberedName(taken, p.name);
      renamed.insert(p.name, name);
      merged.renamed.append({p.name, name});
      p.name = name;
      list[k].entry.text = textOf(p);
    }
    return renamed;
  }

  // Favourites: those this window set or cleared, on the store's.
  void mergeLikes(const QHash<QString, QString>& renamed) {
    const QSet<QString> baseLiked(m_base.liked.begin(), m_base.liked.end());
    const QSet<QString> mineLiked(m_mine.liked.begin(), m_mine.liked.end());
    const QSet<QString> added = mineLiked - baseLiked;
    const QSet<QString> cleared = baseLiked - mineLiked;
    merged.likesChanged = !added.isEmpty() || !cleared.isEmpty();
    if (!merged.likesChanged) {
      merged.stored.liked = m_theirs.liked;
      return;
    }
    QSet<QString> liked;
    for (const QString& name : added) liked.insert(renamed.value(name, name));
    for (const QString& name : m_theirs.liked)
      if (!cleared.contains(name)) liked.insert(name);
    // In list order, each once; names the list does not hold (another
    // version's built-ins) behind, as the store had them.
    QStringList order = m_builtIn;
    for (const Placed& e : list) order << e.entry.preset.name;
    for (const QString& name : order)
      if (liked.contains(name) && !merged.stored.liked.contains(name)) merged.stored.liked << name;
    for (const QString& name : m_theirs.liked)
      if (liked.contains(name) && !merged.stored.liked.contains(name)) merged.stored.liked << name;
  }

  const StoredPresets& m_base;
  const StoredPresets& m_mine;
  const StoredPresets& m_theirs;
  const QStringList& m_builtIn;
  const QList<StoredPreset>& b;   // the entries the window read
  const QList<StoredPreset>& m;   // the window's entries now
  std::vector<Fate> fate;         // per entry read
  std::vector<int> mineOf;        // per entry read: the window's entry now, -1 deleted
  std::vector<bool> isNew;        // per entry of the window's
  std::vector<int> theirsOf;      // per entry read: its place in the store's list, -1 gone
  std::vector<int> baseOfTheirs;  // per entry of the store's: the entry read, -1 another's
  QList<Placed> list;
  MergedPresets merged;
};

}  // namespace

MergedPresets mergePresets(const StoredPresets& base, const StoredPresets& mine, const StoredPresets& theirs,
                           const QStringList& builtInNames) {
  return PresetMerge(base, mine, theirs, builtInNames).run();
}

}  // namespace Tavro::XmlTools
