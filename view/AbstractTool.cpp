#include "view/AbstractTool.h"

#include "gpu/GPUWidget.h"
#include "view/ImageWindow.h"
#include "view/MultiViewport.h"
#include "view/Navigator.h"

namespace Tavro::DataView {

AbstractTool::~AbstractTool() = default;

void AbstractTool::Attach(ImageWindow* w) {
  window = w;
  snapWindow = w;
  if (w && w->GPUWidget() && UsesCursor()) w->GPUWidget()->PushCursor();
}

void AbstractTool::Detach() {
  if (window && window->GPUWidget() && UsesCursor()) window->GPUWidget()->PopCursor();
  window = nullptr;
  snapWindow = nullptr;
}

void AbstractTool::OnSplitTabbedIndexChanged(int index) {
  const uint32_t mask = ViewportMask();
  if (mask == 3) return;
  UpdateCursor((mask & (1u << index)) ? 1 : 2);
}

FastViewport* AbstractTool::MasterViewport() const {
  return window ? window->MasterViewport() : nullptr;
}

FastViewport* AbstractTool::ActiveViewport() const {
  return window && window->Viewports() ? window->Viewports()->ActiveViewport() : nullptr;
}

Tavro::GPU::GPUWidget* AbstractTool::GPUWidget() const {
  return window->GPUWidget();
}

FastViewport* AbstractTool::NavigatorViewport() const {
  return navigator ? navigator->Viewport() : nullptr;
}

bool AbstractTool::MayShowCursor() const {
  if (!window) return false;
  if (window->Tool() == this) return window->CursorLevel() > 0 && window->ToolCursorLevel() > 0;
  if (window->IsTemporaryToolActive() && window->TemporaryTool() == this) return window->CursorLevel() > 0;
  return false;
}

}  // namespace Tavro::DataView
