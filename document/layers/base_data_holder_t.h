#pragma once
// Base of the shared content holders of the vector layer kinds: counted,
// and every holder and every copy has its own tag.

#include "core/RefCounted.h"

namespace Tavro::Document {

struct base_data_holder_t : Tavro::RefCounted<Tavro::MultiThreadedLocks>, Tavro::Tagged {
  ~base_data_holder_t() override = default;
};

}  // namespace Tavro::Document
