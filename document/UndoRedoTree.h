#pragma once
// The history of a document: a tree of recorded versions. Undoing or redoing
// makes another recorded version current; nothing is replayed. Isolation
// groups collect the steps made while a filter is attached; checkpoints and
// "Open" are protected entries of the root that survive every pruning.
// Interface thread only.

#include "document/UndoRedo.h"

#include <QString>

#include <utility>
#include <vector>

namespace Tavro::Document {

struct HistoryRecord {
  UndoRedo::ptr_t root;
  int32_t nodeId = 0;
  int32_t position = -2;
  QString label;
};

class UndoRedoTree {
public:
  using States = std::vector<std::pair<DocumentData::ptr_t, QString>>;

  UndoRedoTree();

  void SetStepLimit(int n) { m_limit = n > 0 ? n : -1; }
  int StepLimit() const { return m_limit; }
  void Swap(UndoRedoTree& other);
  // pairs must not be empty; a negative index means the last pair.
  void InitFromOpen(const States& pairs, int currentIndex);

  void BeginStep(const HistoryEntry& entry, bool merge);
  void CommitStep(const DocumentData::ptr_t& newState);
  void RollbackStep(DocumentData::ptr_t& document);
  bool TransactionOpen() const { return m_open; }

  int CreateIsolationGroup(const QString& name, const QString& icon, const char* tag, uint32_t kind);
  void EndIsolationGroup(int groupId, bool keep);

  UndoRedo* FindNode(int id) const;
  UndoRedo* CurrentNode(const HistoryRecord& record) const;
  const DocumentData::ptr_t& CurrentState() const;
  void StatesAfter(std::vector<DocumentData::ptr_t>& out, const DocumentData* target) const;

  const HistoryRecord& Working() const { return m_working; }
  const HistoryRecord& Previous() const { return m_previous; }
  const HistoryEntry& Pending() const { return m_pending; }

  static bool ParseLabelMarkup(const QString& text, QString& context, QString& label, int number);

private:
  std::vector<UndoRedo*> currentPath(const HistoryRecord& record) const;
  UndoRedo* parentOf(const UndoRedo* list, int* index) const;
  void prelude(const QString& label);
  void removeEntries(UndoRedo* list, int from, int to);
  void pruneFrom(UndoRedo* list, int first);
  void applyLimit(UndoRedo* list);
  void purgeTemporary(HistoryEntry& entry);
  void resetPending();

  int m_limit = -1;
  HistoryRecord m_working;
  HistoryRecord m_previous;
  bool m_open = false;
  bool m_merge = false;
  HistoryEntry m_pending;
  DocumentSelection m_savedSelection;
  uint32_t m_savedActiveChannel = 0;
  DocumentData::SubSelection m_savedSubSelection;
};

}  // namespace Tavro::Document
