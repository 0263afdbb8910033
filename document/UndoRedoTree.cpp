/*
 * Keeps a document's versions as nested lists of entries, where an entry may own a group that is
 * itself a list. Two records point at trees: m_working, which is edited, and m_previous, usually
 * the tree as it stood before the last change. BeginStep stores the starting version, and
 * CommitStep or RollbackStep closes the step; a commit calls prelude, prunes what followed the
 * current entry, applies the limit and appends. CreateIsolationGroup opens a group that receives
 * the later commits, and EndIsolationGroup folds it into its parent or restores the backup. The
 * list to work on is found from a record's nodeId through currentPath.
 */
#include "document/UndoRedoTree.h"

#include <QtGlobal>

#include <algorithm>
#include <functional>

namespace Tavro::Document {

namespace {

// Group ids: named groups count up from 1, unnamed ones down from -1; never
// reset for the life of the process.
int g_nextNamedId = 0;
int g_nextUnnamedId = 0;

// Group kinds, read when EndIsolationGroup keeps a group. Kinds 0 and 4 keep the group's current
// entry, the others prune it too; 2 drops the nested list, 3 can fold the result into "Open", and
// 4 keeps the nested list even when it is empty.
constexpr uint32_t kKeepCurrentKind = 0;
constexpr uint32_t kDropNestedKind = 2;
constexpr uint32_t kReplaceOpenKind = 3;
constexpr uint32_t kKeepEmptyKind = 4;

const QString kCheckpointIcon = QStringLiteral("components/checkpoint");
const QString kAutoSaveName = QStringLiteral("$AUTO_SAVE$");
const QString kDefaultContext = QStringLiteral("UndoRedo");

}  // namespace

UndoRedoTree::UndoRedoTree() {
  UndoRedo::ptr_t root(new UndoRedo);
  // Both records share one root until prelude gives m_working a copy of its own.
  m_working.root = root;
  m_previous.root = root;
}

void UndoRedoTree::Swap(UndoRedoTree& other) {
  std::swap(m_limit, other.m_limit);
  std::swap(m_working, other.m_working);
  std::swap(m_previous, other.m_previous);
  std::swap(m_open, other.m_open);
  std::swap(m_merge, other.m_merge);
  std::swap(m_pending, other.m_pending);
}

// Follows the current entries down from the root until nodeId is met. If nodeId is not on that
// way, the walk ends at the deepest list it can reach: the path is never empty, but its last id
// may differ from nodeId, which EndIsolationGroup has to check.
std::vector<UndoRedo*> UndoRedoTree::currentPath(const HistoryRecord& record) const {
  std::vector<UndoRedo*> path;
  UndoRedo* list = record.root.get();
  path.push_back(list);
  while (list->id != record.nodeId && list->current >= 0 && list->current < int(list->entries.size())) {
    UndoRedo* next = list->entries[list->current].group.get();
    if (!next) break;
    list = next;
    path.push_back(list);
  }
  return path;
}

UndoRedo* UndoRedoTree::CurrentNode(const HistoryRecord& record) const {
  return currentPath(record).back();
}

const DocumentData::ptr_t& UndoRedoTree::CurrentState() const {
  return CurrentNode(m_working)->CurrentState();
}

UndoRedo* UndoRedoTree::FindNode(int id) const {
  std::function<UndoRedo*(UndoRedo*)> search = [&](UndoRedo* list) -> UndoRedo* {
    if (list->id == id) return list;
    for (const HistoryEntry& e : list->entries)
      if (e.group)
        if (UndoRedo* found = search(e.group.get())) return found;
    return nullptr;
  };
  return search(m_working.root.get());
}

// Searches the working tree depth first. The root has no parent, so for it the result is null and
// *index stays untouched; that is what ends the climb in pruneFrom.
UndoRedo* UndoRedoTree::parentOf(const UndoRedo* list, int* index) const {
  std::function<UndoRedo*(UndoRedo*)> search = [&](UndoRedo* candidate) -> UndoRedo* {
    for (int i = 0; i < int(candidate->entries.size()); ++i) {
      UndoRedo* g = candidate->entries[i].group.get();
      if (!g) continue;
      if (g == list) {
        *index = i;
        return candidate;
      }
      if (UndoRedo* found = search(g)) return found;
    }
    return nullptr;
  };
  return search(m_working.root.get());
}

void UndoRedoTree::prelude(const QString& label) {
  // m_previous takes over the old tree and m_working goes on with a deep copy, so the edits that
  // follow work on the copy. List pointers taken before this call belong to the old tree and must
  // be fetched again, as CommitStep and CreateIsolationGroup do.
  m_previous = m_working;
  m_previous.position = CurrentNode(m_working)->current;
  m_working.root = m_working.root->DeepCopy();
  m_working.label = label;
}

void UndoRedoTree::removeEntries(UndoRedo* list, int from, int to) {
  auto& e = list->entries;
  // Nested lists get no special treatment of protected entries: the range goes as it is, and
  // current falls to the entry before it, or to -1 when from is 0.
  if (list->id != 0) {
    e.erase(e.begin() + from, e.begin() + to + 1);
    list->current = from - 1;
    return;
  }
  // In the root, protected entries are stepped over or saved. For [Open, A, B, Checkpoint, C] with
  // the range 2 to 4, u is 2, the erase leaves [Open, A], and the checkpoint goes in at 0:
  // [Checkpoint, Open, A], with current 2, which is still A.
  int u = from;
  while (u <= list->last() && e[u].isProtected()) ++u;
  if (u > list->last() || u > to) return;
  std::vector<HistoryEntry> kept;
  for (int i = u + 1; i <= to; ++i)
    if (e[i].isProtected()) kept.push_back(e[i]);
  e.erase(e.begin() + u, e.begin() + to + 1);
  // Protected entries that lay among the removed ones go in front of "Open".
  int at = u;
  for (int i = 0; i < u && i < int(e.size()); ++i)
    if (e[i].kind == HistoryEntry::kOpen) {
      at = i;
      break;
    }
  e.insert(e.begin() + at, kept.begin(), kept.end());
  list->current = std::min(list->last(), u);
}

void UndoRedoTree::pruneFrom(UndoRedo* list, int first) {
  // Works upward: once the tail of this list is gone, whatever follows the enclosing group in each
  // ancestor goes too, because it was recorded after a state that is being replaced. For a group
  // held by entry 2 of its parent, first becomes 3 there.
  for (;;) {
    if (first <= list->last()) removeEntries(list, first, list->last());
    int index = -1;
    UndoRedo* parent = parentOf(list, &index);
    if (!parent) return;
    list = parent;
    first = index + 1;
  }
}

void UndoRedoTree::applyLimit(UndoRedo* list) {
  const int count = int(list->entries.size());
  if (m_limit == -1 || count < m_limit) return;
  // Makes room for the one entry the caller is about to append. A nested list with limit 3 and 3
  // entries has an excess of 1 and loses entry 0. That leaves current at -1, so callers must set
  // it after their push_back.
  int excess = count - m_limit + 1;
  if (list->id != 0) {
    removeEntries(list, 0, excess - 1);
    return;
  }
  int p = 0;
  while (p < count && list->entries[p].isProtected()) ++p;
  if (p == count) return;
  // Leading protected entries do not count against the limit. With limit 5 and [Open, A, B, C, D,
  // E] the excess is 2, less 1 for Open, so A alone goes.
  excess -= p;
  if (excess <= 0) return;
  int counter = excess;
  // Nothing is removed if the entries from p on include at least excess protected ones.
  for (int k = p; k < count; ++k)
    if (list->entries[k].isProtected() && --counter == 0) return;
  removeEntries(list, p, std::min(count - 1, p + excess - 1));
}

void UndoRedoTree::resetPending() {
  m_pending = HistoryEntry();
  m_savedSelection.clear();
  m_savedActiveChannel = 0;
  m_savedSubSelection.clear();
  m_open = false;
  m_merge = false;
}

void UndoRedoTree::InitFromOpen(const States& pairs, int currentIndex) {
  const int n = int(pairs.size());
  if (currentIndex < 0 || currentIndex >= n) currentIndex = n - 1;
  UndoRedo& root = *m_working.root;
  // An unnamed last pair is the version to open and gets no checkpoint of its own: (A, "v1"), (B,
  // "") gives the checkpoint v1 followed by "Open" holding B, whatever currentIndex says. If the
  // last pair is named, "Open" repeats the chosen pair's state after the checkpoints.
  const bool lastUnnamed = pairs.back().second.isEmpty();
  for (int i = 0; i < n; ++i) {
    if (i == n - 1 && lastUnnamed) break;
    HistoryEntry e;
    e.state = pairs[i].first;
    e.icon = kCheckpointIcon;
    if (pairs[i].second == kAutoSaveName) {
      e.name = QStringLiteral("Auto Save");
      e.kind = HistoryEntry::kAutoSave;
    } else {
      e.name = pairs[i].second;
      e.kind = HistoryEntry::kCheckpoint;
    }
    root.entries.push_back(e);
  }
  if (lastUnnamed) currentIndex = n - 1;
  root.start = pairs[currentIndex].first;
  HistoryEntry open;
  open.state = pairs[currentIndex].first;
  open.name = QStringLiteral("Open");
  open.kind = HistoryEntry::kOpen;
  root.entries.push_back(open);
  root.current = root.last();
  m_working.nodeId = 0;
  m_working.position = -2;
  m_working.label = QStringLiteral("Open");
  m_previous = m_working;
}

void UndoRedoTree::BeginStep(const HistoryEntry& entry, bool merge) {
  m_open = true;
  m_merge = merge;
  m_pending = entry;
  // The selection is part of the version and can be written in place, so sharing the pointer in
  // m_pending does not preserve it. RollbackStep puts these copies back.
  if (entry.state) {
    m_savedSelection = entry.state->selection;
    m_savedActiveChannel = entry.state->activeChannel;
    m_savedSubSelection = entry.state->subSelection;
  }
}

void UndoRedoTree::CommitStep(const DocumentData::ptr_t& newState) {
  // Versions are compared by pointer: a detached document counts as changed even if its content is
  // equal, while an untouched one leaves no entry.
  if (newState.get() != m_pending.state.get()) {
    m_pending.state = newState;
    prelude(m_pending.name);
    UndoRedo* list = CurrentNode(m_working);
    const int c = list->current;
    int first = c + 1;
    // A merged step replaces the current entry when kind and name agree. With current 4, first is
    // 4 instead of 5, so the old entry 4 is pruned and the new one takes its place.
    if (m_merge && c >= 0 && list->entries[c].kind == m_pending.kind && list->entries[c].name == m_pending.name)
      first = c;
    pruneFrom(list, first);
    applyLimit(list);
    list->entries.push_back(m_pending);
    // A plain step must not own a list, or currentPath could walk into it.
    list->entries.back().group.reset();
    list->current = list->last();
  }
  resetPending();
}

void UndoRedoTree::RollbackStep(DocumentData::ptr_t& document) {
  document = m_pending.state;
  if (document) {
    if (document->selection != m_savedSelection) document->selection = m_savedSelection;
    if (document->activeChannel != m_savedActiveChannel) document->activeChannel = m_savedActiveChannel;
    if (document->subSelection != m_savedSubSelection) document->subSelection = m_savedSubSelection;
  }
  resetPending();
}

int UndoRedoTree::CreateIsolationGroup(const QString& name, const QString& icon, const char* tag, uint32_t kind) {
  UndoRedo::ptr_t group(new UndoRedo);
  group->name = QString::fromUtf8(tag ? tag : "");
  if (!group->name.isEmpty()) {
    group->id = ++g_nextNamedId;
  } else {
    group->id = --g_nextUnnamedId;
    kind = kDropNestedKind;
  }
  group->kind = kind;
  // Start, position and backup are taken before prelude and pruning, so the backup still holds the
  // entries removed below and EndIsolationGroup can bring them back when the group is not kept.
  group->start = CurrentState();
  group->savedPosition = CurrentNode(m_working)->current;
  group->backup = m_working.root->DeepCopy();

  prelude(name);
  UndoRedo* list = CurrentNode(m_working);
  pruneFrom(list, list->current + 1);
  applyLimit(list);
  HistoryEntry e;
  e.state = group->start;
  e.name = name;
  e.icon = icon;
  e.group = group;
  list->entries.push_back(e);
  list->current = list->last();
  // From here currentPath ends in the new group, so the next commits land in its list.
  m_working.nodeId = group->id;
  m_working.position = -2;
  if (kind == kReplaceOpenKind) m_previous = m_working;
  return group->id;
}

void UndoRedoTree::purgeTemporary(HistoryEntry& entry) {
  if (!entry.state) return;
  const MetaDataSection::ptr_t& tmp = entry.state->MetaSection("/TMP");
  if (!tmp) return;
  std::vector<QByteArray> doomed;
  for (const MetaDataSection::ptr_t& s : tmp->Sections())
    if (s && (s->Name().startsWith("TOOL_") || s->Name().startsWith("FILTER_"))) doomed.push_back(s->Path());
  if (doomed.empty()) return;
  // The version may be shared with other entries, so it is detached before sections are removed.
  // The paths were collected first because removal changes the list that was being walked.
  entry.state.detach();
  for (const QByteArray& path : doomed) entry.state->RemoveMetaSection(path.constData());
}

void UndoRedoTree::EndIsolationGroup(int groupId, bool keep) {
  prelude(QStringLiteral("End Group"));
  const std::vector<UndoRedo*> path = currentPath(m_working);
  int gi = -1;
  if (path.back()->id == groupId) {
    gi = int(path.size()) - 1;
  } else {
    for (int i = 0; i < int(path.size()); ++i)
      if (path[i]->id == groupId) {
        gi = i;
        break;
      }
  }
  // Index 0 is the root, which cannot be ended, and -1 means the id is not on the current path.
  if (gi <= 0) qFatal("Attempt ending not active isolation group: %d\n", groupId);
  UndoRedo* group = path[gi];
  const uint32_t groupKind = group->kind;
  m_working.position = -2;

  if (!keep) {
    const int saved = group->savedPosition;
    UndoRedo::ptr_t backup = group->backup;
    const int32_t parentId = path[gi - 1]->id;
    group->savedPosition = -1;
    group->backup.reset();
    // The lists on the path belong to the tree this releases.
    m_working.root = backup;
    m_working.nodeId = parentId;
    UndoRedo* list = CurrentNode(m_working);
    if (list->current != saved) {
      if (saved < -1 || saved > list->last())
        qFatal("UndoRedoTree::EndIsolationGroup: Invalid position( %d[%d] )\n", m_working.nodeId, saved);
      list->current = saved;
    }
    if (groupKind == kReplaceOpenKind) m_previous = m_working;
    return;
  }

  // Goes from the deepest open group up to the one asked for, so that each parent takes its state
  // from a child that is already settled.
  for (int k = int(path.size()) - 1; k >= gi; --k) {
    UndoRedo* child = path[k];
    UndoRedo* parent = path[k - 1];
    m_working.nodeId = parent->id;
    const int at = parent->current;
    // The group has no current step, so the parent's entry that owns it is removed as well. If
    // this leaves the parent at -1, the next round can treat the parent the same way.
    if (child->current == -1 && child->kind != kKeepEmptyKind) {
      pruneFrom(parent, at);
      continue;
    }
    child->savedPosition = -1;
    child->backup.reset();
    parent->entries[at].state = child->CurrentState();
    const bool keepCurrent = child->kind == kKeepCurrentKind || child->kind == kKeepEmptyKind;
    // The parent's entry now carries the child's current state, so the child's own entry for it is
    // dropped unless the kind keeps it. With current 2, kind 3 leaves entries 0 and 1, and kind 0
    // leaves 0 to 2.
    pruneFrom(child, keepCurrent ? child->current + 1 : child->current);
    HistoryEntry& e = parent->entries[at];
    const bool hasEntries = !child->entries.empty();
    if ((hasEntries && child->kind == kDropNestedKind) || (!hasEntries && child->kind != kKeepEmptyKind))
      e.group.reset();
    purgeTemporary(e);
  }

  UndoRedo& root = *m_working.root;
  // A root of [Open, X] becomes [Open] with the state of X, and m_previous is made equal, so
  // neither record leads back to the state from before the group.
  if (groupKind == kReplaceOpenKind && m_working.nodeId == 0 && root.entries.size() == 2 &&
      root.entries[0].kind == HistoryEntry::kOpen) {
    root.entries[0].state = root.entries[1].state;
    root.entries.erase(root.entries.begin() + 1, root.entries.end());
    root.start = root.entries[0].state;
    root.current = 0;
    m_previous = m_working;
  }
}

void UndoRedoTree::StatesAfter(std::vector<DocumentData::ptr_t>& out, const DocumentData* target) const {
  if (!target) return;
  bool met = false;
  std::function<void(UndoRedo*)> walk = [&](UndoRedo* list) {
    for (const HistoryEntry& e : list->entries) {
      // Once the target is met, the entries that follow in its list and in the enclosing lists are
      // added by their own state, without descending into their groups. An unknown target adds
      // nothing.
      if (met) {
        out.push_back(e.state);
        continue;
      }
      if (e.state.get() == target) {
        met = true;
        continue;
      }
      if (e.group) walk(e.group.get());
    }
  };
  walk(m_working.root.get());
}

bool UndoRedoTree::ParseLabelMarkup(const QString& text, QString& context, QString& label, int number) {
  if (text.isEmpty()) {
    label.clear();
    context = kDefaultContext;
    return false;
  }
  auto split = [&](const QString& section, const QString& marker) {
    const int tc = section.indexOf(marker);
    if (tc >= 0) {
      label = section.left(tc);
      context = section.mid(tc + marker.size());
    } else {
      label = section;
      context = kDefaultContext;
    }
  };
  if (number < 1) {
    // Below 1, the text before the first {TT1} is used: "Move{TC}Tools{TT1}..." gives the label
    // "Move" and the context "Tools".
    const int tt = text.indexOf(QLatin1String("{TT1}"));
    split(tt < 0 ? text : text.left(tt), QStringLiteral("{TC}"));
    return true;
  }
  // Number 2 looks for "{TT2}Label{TC2}Context{/TT2}". If either tag is missing, the result is
  // false and both outputs keep their old values.
  const QString open = QStringLiteral("{TT%1}").arg(number);
  const QString close = QStringLiteral("{/TT%1}").arg(number);
  const int s = text.indexOf(open);
  if (s < 0) return false;
  const int begin = s + open.size();
  const int e = text.indexOf(close, begin);
  if (e < 0) return false;
  split(text.mid(begin, e - begin), QStringLiteral("{TC%1}").arg(number));
  return true;
}

}  // namespace Tavro::Document
