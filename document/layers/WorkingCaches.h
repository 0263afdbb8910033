#pragma once
// The caches a compositing pass hands to every combine function and effect:
// named working planes first, then two maps whose content their users
// decide. Not locked: one pass uses them at a time.

#include "core/RefCounted.h"
#include "document/combiner/WorkingPlane.h"
#include "storage/PixelPlane.h"

#include <QString>

#include <map>

namespace Tavro::Document {

using SharedObject = Tavro::Ptr<Tavro::RefCounted<Tavro::MultiThreadedLocks>>;

struct WorkingCaches {
  WorkingPlaneCache planes;
  std::map<QString, SharedObject> second;
  std::map<QString, SharedObject> third;
};

}  // namespace Tavro::Document
