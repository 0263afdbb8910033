#pragma once
// What a shapes layer keeps between draws in the drawing context: the
// rendered gradient of each frame kind (aligned with the layer, fixed in the
// document) with the settings it was rendered with, and the plane of the
// stroke colour.

#include "core/RefCounted.h"
#include "document/combiner/WorkingPlane.h"
#include "document/layers/sGradient.h"
#include "document/layers/sShapesStyle.h"
#include "storage/ColorExchange.h"
#include "storage/PixelPlane.h"

namespace Tavro::Document::Private {

struct sShapesLayerFillCache : Tavro::RefCounted<Tavro::MultiThreadedLocks> {
  struct Slot {
    sGradient gradient;
    sGradientSettings settings;
    Tavro::DataStorage::PixelPlane plane;
    bool rendered = false;
  };
  enum { kAligned = 0, kFixed = 1 };

  Slot frames[2];
  Tavro::DataStorage::PixelPlane penPlane;
  Tavro::DataStorage::ColorExchange penColor;
  bool penColorValid = false;
  // Working planes of the stroke compositing.
  WorkingPlaneCache working;
};

}  // namespace Tavro::Document::Private
