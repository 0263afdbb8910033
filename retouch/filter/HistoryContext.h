#pragma once
// Which of the retouch filter's histories an undo or redo command acts on,
// and the availability bits the product window's buttons follow.

namespace Tavro::Document::Filters {

enum class HistoryContext {
  None,
  Mask,
  Stroke,
  // The mask history first, then the stroke history.
  MaskThenStroke,
};

// What decides the context: the image window's split mode and tab, the mask
// display, and the checked tool (0 none) with its action's enabled state.
struct HistoryContextInput {
  bool hasImageWindow = false;
  int splitMode = 0;
  int tabIndex = 0;
  int showMask = 0;
  int checkedTool = 0;
  bool checkedToolEnabled = true;
  // A stroke transaction is open (the window still waits for its release)
  // or, for a command, any job runs: nothing may move a history under it.
  bool strokeOpen = false;
};

constexpr int kUndoBit = 1;
constexpr int kRedoBit = 2;
// The image window's tabbed split mode.
constexpr int kSplitTabbed = 1;

HistoryContext historyContext(const HistoryContextInput& in);

// Bit 0: undo possible, bit 1: redo possible, from a stack's index and count.
int historyAvailability(int index, int count);

}  // namespace Tavro::Document::Filters
