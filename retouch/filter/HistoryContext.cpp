/*
 * Maps the window's split mode, tab and checked tool to the histories a command may move, and
 * turns a stack's position into undo and redo bits. Both functions are pure and keep no state.
 */
#include "retouch/filter/HistoryContext.h"

#include "retouch/tools/BriselToolTable.h"

namespace Tavro::Document::Filters {

HistoryContext historyContext(const HistoryContextInput& in) {
  if (!in.hasImageWindow || in.strokeOpen) return HistoryContext::None;
  if (in.splitMode == kSplitTabbed) {
    if (in.tabIndex == 0) return HistoryContext::Stroke;
    if (in.tabIndex == 1 && in.showMask != 0) return HistoryContext::Mask;
    return HistoryContext::None;
  }
  if (in.checkedTool == 0 || !in.checkedToolEnabled) return HistoryContext::None;
  switch (in.checkedTool) {
  case kToolEffectArea:
  case kToolNoEffectArea:
  case kToolEraser: return HistoryContext::MaskThenStroke;
  case kToolHistoryBrush:
  case kToolTeeth:
  case kToolBlur:
  case kToolSpotRemover:
  case kToolRedEye:
  case kToolVexlar: return HistoryContext::Stroke;
  default: return HistoryContext::None;
  }
}

// With index 2 of 3 entries only undo is set. An empty stack, index -1 and count 0, gives 0,
// because -1 is not below -1.
int historyAvailability(int index, int count) {
  int bits = 0;
  if (index >= 1) bits |= kUndoBit;
  if (index < count - 1) bits |= kRedoBit;
  return bits;
}

}  // namespace Tavro::Document::Filters
