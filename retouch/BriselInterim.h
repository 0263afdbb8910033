#pragma once
// The records of the filter's tool table, history and tone sets. Each comes
// from its own header; until that header is in the tree, the filter builds
// against the small stand-in below, with the same names and fields.

#include "retouch/StrokeJob.h"
#include "storage/DataChannel.h"
#include "storage/Geometry.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <list>
#include <map>
#include <vector>

class QAction;
class QWidget;

namespace Tavro::DataView {
class AbstractTool;
class PenTool;
}  // namespace Tavro::DataView

#if __has_include("retouch/HistoryStack.h")
#include "retouch/HistoryStack.h"
#define BRISEL_HAVE_HISTORY_STACK 1
#endif
#if __has_include("retouch/BriselToolTable.h")
#include "retouch/BriselToolTable.h"
#define BRISEL_HAVE_TOOL_TABLE 1
#endif
#if __has_include("retouch/ToneSet.h")
#include "retouch/ToneSet.h"
#define BRISEL_HAVE_TONE_SETS 1
#endif

namespace Tavro::Document::Filters {

class StampTool;

// One recorded retouching stroke (the history stack's header has none).
struct StrokeRecord {
  int tool = 0;
  QMap<int, QVariant> options;
  Tavro::Detail::RectT<int> area{0, 0, 0, 0};
  Tavro::DataStorage::DataChannel mask;
};

#ifndef BRISEL_HAVE_HISTORY_STACK

// An undo stack whose entries carry step ids that are never reused.
template <class T>
class HistoryStack {
public:
  void push(const T& value) {
    ++index;
    while (int(items.size()) > index) {
      items.pop_back();
      ids.pop_back();
    }
    items.push_back(value);
    ids.push_back(++lastId);
  }
  const T& current() const {
    if (items.empty() || index < 0) return base;
    auto it = items.begin();
    std::advance(it, index);
    return *it;
  }
  int currentId() const {
    if (items.empty() || index < 0) return lastId;
    auto it = ids.begin();
    std::advance(it, index);
    return *it;
  }
  void clear() {
    items.clear();
    ids.clear();
    index = -1;
  }
  int count() const { return int(items.size()); }

  T base{};
  int lastId = 0;
  std::list<T> items;
  std::list<int> ids;
  int index = -1;
};
#endif

#ifndef BRISEL_HAVE_TOOL_TABLE
struct OptionBinding {
  QWidget* control = nullptr;
  QWidget* row = nullptr;
  int optionId = 0;
  QVariant defaultValue;
  QVariant value;
  int minimum = 0, maximum = 0, pivot = 0;
  double doubleMinimum = 0.0, doubleMaximum = 0.0;
  int decimals = 0;
};

struct ToolEntry {
  Tavro::DataView::AbstractTool* tool = nullptr;
  Tavro::DataView::PenTool* pen = nullptr;
  StampTool* stamp = nullptr;
  QAction* action = nullptr;
  const char* text = nullptr;
  const char* hint = nullptr;
  bool ownContext = true;
  QList<OptionBinding> options;
  int task = 0;
  int id = 0;
  bool expressHidden = false;
};
using ToolTable = std::map<int, ToolEntry>;
#endif

#ifndef BRISEL_HAVE_TONE_SETS
struct ToneSet {
  QString name;
  QList<QColor> colors;
};
#endif

}  // namespace Tavro::Document::Filters
