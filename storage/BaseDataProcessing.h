#pragma once
// The pixel-operation contract that the processing drivers run: an object
// that knows its operands' channel types and its opacity, classifies each
// piece of a tile from what is known of its input tiles, and computes the
// piece's elements where needed.
//
// Operand 0 is the destination, 1..k the inputs (k fixed per class, 1 to 5).
// Tile memory as process sees it: every pointer addresses the operand's
// element at the piece's first position; rows are a tile's side (kTileSize)
// apart. A piece that spans whole tile rows arrives as the single run
// {kTileSize * height, 1}.
//
// classify results: -2 leave the piece, -1 one value for the whole piece
// (process is called on a {1, 1} extent with a one-element destination),
// n in 1..k the piece equals input n, 0 (or below -2) process the piece.
// classify may leave per-piece state for the process call that follows on
// the same thread, so one object serves one driver run at a time.

#include "core/RefCounted.h"

#include <cstdint>

namespace Tavro::DataStorage {

class BaseDataProcessing : public Tavro::RefCounted<Tavro::MultiThreadedLocks> {
public:
  using ptr_t = Tavro::Ptr<BaseDataProcessing>;

  ~BaseDataProcessing() override = default;

  // Stores v unchanged; families that keep a working opacity derive it here.
  virtual void setOpacity(float v) { opacity = v; }
  // Channel type of operand i; 0 for any i outside 0..k (compared unsigned).
  virtual int argType(int i) const = 0;
  // True when classify must see every piece (the opacity alone can settle it).
  virtual bool isTrivial() const { return false; }

  // One pointer per input: its single value when its tile is uniform, else
  // null. The default answers -1 when every input is uniform, else 0.
  virtual int classify(const void* u1) { return u1 ? -1 : 0; }
  virtual int classify(const void* u1, const void* u2) { return u1 && u2 ? -1 : 0; }
  virtual int classify(const void* u1, const void* u2, const void* u3) { return u1 && u2 && u3 ? -1 : 0; }
  virtual int classify(const void* u1, const void* u2, const void* u3, const void* u4) {
    return u1 && u2 && u3 && u4 ? -1 : 0;
  }
  virtual int classify(const void* u1, const void* u2, const void* u3, const void* u4, const void* u5) {
    return u1 && u2 && u3 && u4 && u5 ? -1 : 0;
  }

  // extent = {width, rows}; tileNumber is the destination tile's row-major
  // index. The defaults do nothing.
  virtual void process(void*, const void*, const int32_t*, int32_t) {}
  virtual void process(void*, const void*, const void*, const int32_t*, int32_t) {}
  virtual void process(void*, const void*, const void*, const void*, const int32_t*, int32_t) {}
  virtual void process(void*, const void*, const void*, const void*, const void*, const int32_t*, int32_t) {}
  virtual void process(void*, const void*, const void*, const void*, const void*, const void*, const int32_t*,
                       int32_t) {}

  // The value last given to setOpacity, never clamped here.
  float opacity = 1.0f;
  // Complemented colour operands for the families that honour it; every
  // factory creates operations with it false.
  bool inverted = false;
};

}  // namespace Tavro::DataStorage
