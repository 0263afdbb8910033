#pragma once
// The colour controls' picker over a workspace's image window: picks the
// pixel of the image the view shows under a screen point.

#include "gui/ColorPikerInterface.h"

#include <QPointer>

namespace Tavro::Document {

class WorkSpace;

class WorkSpaceColorPiker : public Tavro::GUI::ColorPikerInterface {
public:
  explicit WorkSpaceColorPiker(WorkSpace* workSpace);
  ~WorkSpaceColorPiker() override;

  void PickingFinished() override;
  void PickingStarted() override;
  bool IsOverImage(const QPoint& globalPos) override;
  Tavro::DataStorage::ColorExchange PickColor(const QPoint& globalPos) override;

private:
  // The image pixel under the point; false when the point is off the image.
  bool imagePixel(const QPoint& globalPos, QPoint* pixel) const;

  QPointer<WorkSpace> m_workSpace;
};

}  // namespace Tavro::Document
