#pragma once
// A fast viewport over a base image of the document's size, placed so that
// it shows a chosen part of the image at a chosen zoom, as the image window
// would.

#include "gpu/FastViewport.h"
#include "storage/ChannelTraits.h"
#include "storage/DataPyramid.h"

#include <cmath>

namespace Tavro::Test {

struct ImageViewFixture {
  DataStorage::DataPyramid base;
  GPU::FastViewport view;

  ImageViewFixture(int w, int h) : base(DataStorage::kTypeU8, QSize(w, h)) {
    view.ConnectDataSource(&base, DPoint{0, 0}, 0);
  }
  ~ImageViewFixture() { view.DisconnectDataSource(&base); }

  // Shows the image rectangle (x0, y0)-(x1, y1) at the current zoom.
  void show(double x0, double y0, double x1, double y1) {
    const double z = view.ImageZoom();
    view.SetViewportRect(GPU::IRect(0, 0, int(std::lround((x1 - x0) * z)), int(std::lround((y1 - y0) * z))));
    view.SetImagePivot(DPoint{(x0 + x1) / 2, (y0 + y1) / 2}, false);
  }
  void zoom(double z) { view.SetImagePivotScale(view.ImagePivot(), DPoint{z, z}, false); }
};

}  // namespace Tavro::Test
