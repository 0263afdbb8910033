#pragma once
// A draw item showing one connected source pyramid.

#include "gpu/DrawItemGPU.h"

#include <cstdint>

namespace Tavro::DataStorage {
class DataPyramid;
}

namespace Tavro::GPU {

class DrawItemWO : public DrawItemGPU {
public:
  virtual DataStorage::DataPyramid* Source() = 0;
  virtual DPoint Offset() = 0;
  virtual void SetOffset(const DPoint& offset) = 0;
  virtual int DrawMode() = 0;
  virtual void SetDrawMode(int mode) = 0;
  virtual float Opacity() = 0;
  virtual void SetOpacity(float opacity) = 0;
  virtual bool IsVisible() = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual uint32_t Channels() = 0;
  virtual void SetChannels(uint32_t channels) = 0;
  // The pixels do not pass through the monitor transform.
  virtual bool IsDirect() = 0;
  // The source was recreated or its palette or profile changed.
  virtual void Invalidate(int transaction) = 0;
  // The source changed in the rectangles it lists.
  virtual void Update(int transaction) = 0;
};

}  // namespace Tavro::GPU
