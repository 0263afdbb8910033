/*
 * Builds small documents from functions of x and y and reads single pixels back as values from 0
 * to 1. The make functions fill planes and masks through fillChannel and storeUnit, wrap them in
 * layers, and add places these in a document. sample is the way back, so tests can compare results
 * without knowing the tile layout or channel type.
 */
#pragma once
// Documents, layers and pixel access for the scene-graph tests.

#include "document/DocumentData.h"
#include "document/combiner/LayerCombiner.h"
#include "document/layers/LayerGroup.h"
#include "document/layers/RasterLayer.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>

namespace Tavro::Test::SG {

using Tavro::DataStorage::kTypeU16;
using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document;
using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::PixelPlane;
using Fn = std::function<double(int, int)>;

// The same value everywhere.
inline Fn constant(double v) {
  return [v](int, int) { return v; };
}

// Bit n stands for channel n, the same numbers makePlane fills: 2 to 4 for colour, 13 for alpha.
constexpr uint32_t kRGB = 0x1C;
constexpr uint32_t kRGBA = 0x201C;

inline double unitOf(const void* p, int type) {
  if (type == kTypeU8) return *static_cast<const uint8_t*>(p) / 255.0;
  if (type == kTypeU16) return *static_cast<const uint16_t*>(p) / 65535.0;
  return *static_cast<const float*>(p);
}

inline void storeUnit(void* p, int type, double v) {
  // Values are clamped for float channels too. In 8 bits 0.5 is stored as 128, since lround rounds
  // halves away from zero.
  v = v < 0 ? 0 : v > 1 ? 1 : v;
  if (type == kTypeU8)
    *static_cast<uint8_t*>(p) = uint8_t(std::lround(v * 255.0));
  else if (type == kTypeU16)
    *static_cast<uint16_t*>(p) = uint16_t(std::lround(v * 65535.0));
  else
    *static_cast<float*>(p) = float(v);
}

inline void fillChannel(DataChannel& c, const Fn& f) {
  const int es = int(c.elementSize());
  for (uint32_t t = 0; t < c.tileCount(); ++t) {
    DataChannel::TileReadWrite w(c, t);
    auto* base = static_cast<uint8_t*>(w.data());
    const auto r = c.tileRect(t);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        storeUnit(base + ((y - r.top) * 64 + (x - r.left)) * es, c.type(), f(x, y));
  }
}

inline double sample(const DataChannel& c, int x, int y) {
  // Outside the channel the value is 0, so a layer is transparent and a mask hides beyond its
  // edges.
  if (x < 0 || y < 0 || x >= c.width() || y >= c.height()) return 0.0;
  // In a channel 1000 wide, with 16 tiles across, pixel (130, 70) lies in tile 1 * 16 + 2 = 18 at
  // index 6 * 64 + 2 = 386.
  const uint32_t t = uint32_t(y / 64) * c.tilesAcross() + uint32_t(x / 64);
  DataChannel::TileReadOnly r(c, t);
  const auto* base = static_cast<const uint8_t*>(r.data());
  // A tile without pixel data has one value for all its pixels, which tileValue writes into v.
  if (!base) {
    uint8_t v[8] = {};
    c.tileValue(t, v);
    return unitOf(v, c.type());
  }
  return unitOf(base + ((y % 64) * 64 + (x % 64)) * int(c.elementSize()), c.type());
}

inline PixelPlane::ptr_t makePlane(int w, int h, int type, const Fn& r, const Fn& g, const Fn& b, const Fn& a) {
  PixelPlane::ptr_t p(new PixelPlane(kRGBA, type, w, h));
  fillChannel(*p->writableChannel(2), r);
  fillChannel(*p->writableChannel(3), g);
  fillChannel(*p->writableChannel(4), b);
  fillChannel(*p->writableChannel(13), a);
  return p;
}

inline DataChannel::ptr_t makeMask(int w, int h, const Fn& f, int type = kTypeU8) {
  DataChannel::ptr_t m(new DataChannel(w, h, type));
  fillChannel(*m, f);
  return m;
}

inline DocumentData::ptr_t makeDocument(int w, int h, int type) {
  DocumentData::ptr_t d(new DocumentData);
  d->SetSize(w, h);
  d->SetChannels(kRGB);
  d->SetChannelType(type);
  return d;
}

inline LayerCombiner::ptr_t combiner(float opacity, uint32_t mode = LayerCombiner::kModeNormal) {
  LayerCombiner::ptr_t c(new LayerCombiner);
  c->SetMode(mode);
  c->SetOpacity(opacity);
  return c;
}

inline Layer::ptr_t makeRaster(const PixelPlane::ptr_t& plane, Layer::Point origin, float opacity,
                               const DataChannel::ptr_t& mask = {}, Layer::Point maskOffset = {}) {
  auto* r = new RasterLayer;
  // The holder takes the new layer at once; r is only used to reach the setters of RasterLayer.
  Layer::ptr_t holder(r);
  r->SetPlane(plane);
  r->SetDataOrigin(origin);
  r->SetCombiner(combiner(opacity));
  // Bit 14, the mask channel, is declared only when there is a mask.
  r->SetChannels(kRGBA | (mask ? 0x4000u : 0u));
  if (mask) {
    r->SetMask(mask);
    r->SetMaskOffset(maskOffset);
  }
  return holder;
}

inline Layer::ptr_t makeGroup(const LayerCombiner::ptr_t& c, const DataChannel::ptr_t& mask = {}) {
  auto* g = new LayerGroup;
  Layer::ptr_t holder(g);
  // With a null combiner the group keeps the one it was created with.
  if (c) g->SetCombiner(c);
  g->SetChannels(kRGBA | (mask ? 0x4000u : 0u));
  if (mask) g->SetMask(mask);
  return holder;
}

// Adds bottom to top: each call puts the layer above the ones added before.
inline uint32_t add(DocumentData& d, Layer::ptr_t layer, uint32_t parent = 0) {
  // Returns the id of the new layer, which later calls can pass as parent; 0 means the top level.
  return d.AddLayer(layer, parent, 0, 0);
}

}  // namespace Tavro::Test::SG
