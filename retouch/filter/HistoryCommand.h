#pragma once
// An undo or redo command over the retouch filter's histories: the mask
// step, then the stroke step with its image snapshots, as the context
// chooses. What applying an entry means (copying the mask, restoring an
// area of the image, posting a stroke job, asking for a result) is the
// filter's; it hands those in as callbacks.

#include "retouch/filter/HistoryContext.h"
#include "retouch/filter/HistoryStack.h"

#include <QRect>

#include <functional>

namespace Tavro::Document::Filters {

struct HistoryActions {
  // The mask history's current entry becomes the include mask.
  std::function<void()> applyMask;
  // The image history's current snapshot is copied back over the area.
  std::function<void(const QRect& area)> applySnapshot;
  // A whole-image result exists, so a stroke can be computed again.
  std::function<bool()> resultReady;
  // Tells the user that a redo needs a result first.
  std::function<void()> askForResult;
  // Posts the job that computes the stroke at the stroke history's index again.
  std::function<void(int historyIndex)> postRedo;
};

// Answers 1 when something changed or a redo job was posted, 0 otherwise.
template <typename Mask, typename Stroke, typename Image>
int runHistoryCommand(HistoryContext context, int command, HistoryStack<Mask>& masks, HistoryStack<Stroke>& strokes,
                      HistoryStack<Image>& images, const std::function<QRect(const Stroke&)>& areaOf,
                      const HistoryActions& act) {
  const bool withMask = context == HistoryContext::Mask || context == HistoryContext::MaskThenStroke;
  const bool withStroke = context == HistoryContext::Stroke || context == HistoryContext::MaskThenStroke;
  int answer = 0;
  if (withMask) {
    bool moved = false;
    if ((command & kUndoBit) && masks.index > 0) {
      --masks.index;
      moved = true;
    }
    if ((command & kRedoBit) && masks.index < masks.count() - 1) {
      ++masks.index;
      moved = true;
    }
    if (moved) {
      if (act.applyMask) act.applyMask();
      answer = 1;
    }
  }
  if (!withStroke) return answer;

  const QRect previous = areaOf(strokes.current());
  bool undone = false;
  if ((command & kUndoBit) && strokes.index > 0) {
    --strokes.index;
    if (images.index > 0) --images.index;
    undone = true;
    answer = 1;
  }
  QRect area = previous;
  if (!(command & kRedoBit)) {
    if (!undone) return answer;
  } else if (strokes.index >= strokes.count() - 1) {
    if (!undone) return answer;
  } else if (images.index < images.count() - 1) {
    ++images.index;
    ++strokes.index;
    area = areaOf(strokes.current());
  } else {
    // No snapshot for the redone stroke: it is computed again on a whole-image result.
    if (!act.resultReady || !act.resultReady()) {
      if (act.askForResult) act.askForResult();
      return 0;
    }
    ++strokes.index;
    if (act.postRedo) act.postRedo(strokes.index);
    return 1;
  }
  if (act.applySnapshot) act.applySnapshot(area);
  return 1;
}

}  // namespace Tavro::Document::Filters
