#include "view/AbstractFilter.h"

#include "gpu/GPUWidget.h"
#include "view/ImageWindow.h"
#include "view/Navigator.h"

namespace Tavro::DataView {

AbstractFilter::~AbstractFilter() = default;

void AbstractFilter::Attach(ImageWindow* w) {
  window = w;
  if (w && w->GPUWidget()) w->GPUWidget()->PushCursor();
}

void AbstractFilter::Detach() {
  if (window && window->GPUWidget()) window->GPUWidget()->PopCursor();
  window = nullptr;
}

FastViewport* AbstractFilter::MasterViewport() const {
  return window ? window->MasterViewport() : nullptr;
}

FastViewport* AbstractFilter::NavigatorViewport() const {
  return navigator ? navigator->Viewport() : nullptr;
}

}  // namespace Tavro::DataView
