#pragma once
// The pixel-operation contract that the processing drivers run: an object
// that knows its operands' channel types and its opacity, classifies each
// piece of a tile from what is known of its input tiles, and computes the
// piece's elements where needed.

#include "engine/RefCounted.h"

#include <cstdint>

namespace Tavro::DataStorage {

class BaseDataProcessing : public Tavro::RefCounted<Tavro::MultiThreadedLocks> {
public:
  using ptr_t = Tavro::Ptr<BaseDataProcessing>;

  virtual void setOpacity(float v) { opacity = v; }
  // Channel type of operand i (0 the destination, 1..k the inputs); 0 outside.
  virtual int argType(int i) const = 0;
  // True when classify decides every piece (asked for all pieces).
  virtual bool isTrivial() const { return false; }

  // One pointer per input: its single value when its tile is uniform, else
  // null. -2 leave, -1 one value for all, n >= 1 equals input n, else compute.
  virtual int classify(const void* u1) { return u1 ? -1 : 0; }
  virtual int classify(const void* u1, const void* u2) { return u1 && u2 ? -1 : 0; }
  virtual int classify(const void* u1, const void* u2, const void* u3) { return u1 && u2 && u3 ? -1 : 0; }
  virtual int classify(const void* u1, const void* u2, const void* u3, const void* u4) {
    return u1 && u2 && u3 && u4 ? -1 : 0;
  }
  virtual int classify(const void* u1, const void* u2, const void* u3, const void* u4, const void* u5) {
    return u1 && u2 && u3 && u4 && u5 ? -1 : 0;
  }

  // extent = {width, rows}; every pointer advances 64 elements per row.
  virtual void process(void*, const void*, const int32_t*, int32_t) {}
  virtual void process(void*, const void*, const void*, const int32_t*, int32_t) {}
  virtual void process(void*, const void*, const void*, const void*, const int32_t*, int32_t) {}
  virtual void process(void*, const void*, const void*, const void*, const void*, const int32_t*, int32_t) {}
  virtual void process(void*, const void*, const void*, const void*, const void*, const void*, const int32_t*,
                       int32_t) {}

  float opacity = 1.0f;
  bool inverted = false;
};

}  // namespace Tavro::DataStorage
