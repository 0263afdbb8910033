#pragma once
// What a colour control asks of whoever shows the image it picks colours
// from: notices when picking starts and ends, whether a screen point lies
// over the image, and the colour under it.

#include "storage/ColorExchange.h"

#include <QPoint>

namespace Tavro::GUI {

class ColorPikerInterface {
public:
  virtual ~ColorPikerInterface();
  virtual void PickingFinished() = 0;
  virtual void PickingStarted() = 0;
  // Points are global screen positions.
  virtual bool IsOverImage(const QPoint& globalPos) = 0;
  // The colour of the image pixel under the point; an empty colour (model 0)
  // when the point is not over the image.
  virtual DataStorage::ColorExchange PickColor(const QPoint& globalPos) = 0;
};

}  // namespace Tavro::GUI
