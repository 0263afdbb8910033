#pragma once
// One list of history steps: the root list of a document's history or the
// nested steps of an isolation group. States are shared document versions;
// copying a list shares its entries' states and groups.

#include "document/DocumentData.h"
#include "core/RefCounted.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace Tavro::Document {

class UndoRedo;

struct HistoryEntry {
  enum Kinds : uint32_t { kStep = 0, kOpen = 1, kCheckpoint = 2, kAutoSave = 3 };

  DocumentData::ptr_t state;
  QString name;
  QString icon;
  Tavro::Ptr<UndoRedo> group;
  // Kinds other than kStep are protected from pruning.
  uint32_t kind = kStep;

  bool isProtected() const { return kind != kStep; }
};

class UndoRedo : public Tavro::RefCounted<Tavro::MultiThreadedLocks> {
public:
  using ptr_t = Tavro::Ptr<UndoRedo>;

  UndoRedo() = default;
  UndoRedo(const UndoRedo& other) = default;
  ~UndoRedo() override;

  // A copy in which every entry's group is itself deep-copied; document
  // states stay shared.
  ptr_t DeepCopy() const;
  int last() const { return int(entries.size()) - 1; }
  // The state current in this list: its current entry's, or the start state.
  const DocumentData::ptr_t& CurrentState() const;

  int32_t id = 0;
  QString name;
  uint32_t kind = 0;
  DocumentData::ptr_t start;
  std::vector<HistoryEntry> entries;
  int32_t current = -1;
  ptr_t backup;
  int32_t savedPosition = -1;
};

}  // namespace Tavro::Document
