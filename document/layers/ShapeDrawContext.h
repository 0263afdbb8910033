#pragma once
// The named scratch buffers and caches that shape drawing keeps between
// calls: the layer buffer manager.

#include "document/layers/tBufferMgr.h"
#include "storage/PixelPlane.h"

namespace Tavro::Document {

using ShapeDrawContext = Tavro::DataStorage::tBufferMgr<Tavro::DataStorage::PixelPlane>;

}  // namespace Tavro::Document
