#pragma once
// Base of the shared content holders of the vector layer kinds: counted,
// and every holder and every copy has its own tag.

#include "core/RefCounted.h"

namespace Tavro::Document {

struct base_data_holder_t : Tavro::RefCounted<Tavro::MultiThreadedLocks>, Tavro::Tagged {
  ~base_data_holder_t() override = default;
};

// The holder in slot made private before it is changed: a new one when the
// slot is empty, a copy when anyone else holds it too.
template <class Holder>
Holder* DetachHolder(Tavro::Ptr<Holder>& slot) {
  if (!slot)
    slot = Tavro::Ptr<Holder>(new Holder);
  else if (slot->refCount() > 1)
    slot = Tavro::Ptr<Holder>(new Holder(*slot));
  return slot.get();
}

}  // namespace Tavro::Document
