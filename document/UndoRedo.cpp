#include "document/UndoRedo.h"

namespace Tavro::Document {

UndoRedo::~UndoRedo() = default;

UndoRedo::ptr_t UndoRedo::DeepCopy() const {
  ptr_t copy(new UndoRedo(*this));
  for (HistoryEntry& e : copy->entries)
    if (e.group) e.group = e.group->DeepCopy();
  return copy;
}

const DocumentData::ptr_t& UndoRedo::CurrentState() const {
  return current >= 0 && current < int(entries.size()) ? entries[current].state : start;
}

}  // namespace Tavro::Document
