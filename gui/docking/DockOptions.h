#pragma once
// Where a dragged floating dock would go in a container: the rectangle the
// drop-zone overlay marks, in the container's coordinates. Containers derive
// their own records with what they need to insert the dock.

#include <QRect>

#include <memory>

namespace Tavro::GUI {

struct DockOptions {
  DockOptions() = default;
  explicit DockOptions(const QRect& zone) : rect(zone) {}
  virtual ~DockOptions();
  QRect rect;
};

using PDockOptions = std::shared_ptr<DockOptions>;

}  // namespace Tavro::GUI
