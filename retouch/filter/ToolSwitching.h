#pragma once
// What a switch of the retouch tools decides, apart from the filter that
// owns the table: which tools the palette offers for the view's state,
// which option controls a tool shows (with its ranges and values), the
// captions some tools give the shared controls, and the clone settings read
// from the controls. The filter's switching handlers (ToolSwitching.cpp) use
// them.

#include "retouch/tools/BriselToolTable.h"

class QWidget;

namespace Tavro::Document::Filters {

struct ToolControls;

// The view state that decides which tools are offered.
struct ToolViewState {
  bool tabbed = false;  // split mode 1
  int tab = 0;
  bool maskOn = false;
  bool expressMode = false;
};

bool toolVisible(int id, const ToolViewState& view);
// Sets every entry's action visible or not, separators included.
void updateToolVisibility(ToolTable& table, const ToolViewState& view);

// Ranges and values of the tool's bindings into their controls, and only
// its controls (and rows) shown in the options group; a tool without
// bindings leaves everything as it is. The defaults frame stays.
void showToolOptions(const ToolEntry& entry, QWidget* optionsGroup, const QWidget* defaultsFrame);
// Captions the shared controls take for the teeth, history and clone tools.
void captionToolOptions(int toolId, const ToolControls& controls);

}  // namespace Tavro::Document::Filters
