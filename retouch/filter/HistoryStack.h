#pragma once
// One kind of the retouch filter's own undo history: entries oldest first,
// each with a step id that is never handed out twice while the stack lives,
// and the position of the current entry. A push after an undo drops the
// redo entries.

#include <QList>

template <typename T>
class HistoryStack {
public:
  HistoryStack() = default;
  explicit HistoryStack(const T& base) : base(base) {}

  void push(const T& value) {
    ++index;
    while (items.size() > index) {
      items.removeLast();
      ids.removeLast();
    }
    items.append(value);
    ids.append(++lastId);
  }

  // The entry at index; base while the stack is empty.
  const T& current() const {
    if (items.isEmpty()) return base;
    return items.at(index);
  }

  int currentId() const { return items.isEmpty() ? lastId : ids.at(index); }

  void clear() {
    items.clear();
    ids.clear();
    index = -1;
  }

  int count() const { return items.size(); }
  bool canUndo() const { return index >= 1; }
  bool canRedo() const { return index < count() - 1; }

  T base{};
  int lastId = 0;
  QList<T> items;
  QList<int> ids;
  int index = -1;
};
