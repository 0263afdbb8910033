#pragma once
// The guide tool the rulers hand a guideline drag to: the view knows only
// that it is a tool and whether a drag may start now; the document's guide
// tool derives from it and does the dragging.

#include "view/AbstractTool.h"

#include <QObject>

namespace Tavro::DataView {

class GuideTool : public QObject, public AbstractTool {
  Q_OBJECT

public:
  explicit GuideTool(QObject* parent = nullptr);
  ~GuideTool() override;

  // Whether a guideline may be dragged out of a ruler now.
  virtual bool MayStart() { return true; }
  void UpdateCursor(int) override {}
};

}  // namespace Tavro::DataView
