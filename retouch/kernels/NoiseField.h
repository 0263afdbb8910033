#pragma once
// The grain the skin smoothing lays over the skin: lattice gradient noise
// with a fixed seed, softened and warped by a second noise field.
#include "core/ProgressData.h"
#include "retouch/kernels/RetouchTypes.h"
#include "storage/BandFlow.h"

#include <cstdint>
#include <limits>
#include <memory>

namespace Tavro::Document::Filters {

class PerlinNoiseGen {
public:
  explicit PerlinNoiseGen(int32_t seed);
  virtual void setSeed(int32_t seed);
  virtual int32_t random(int32_t n);
  virtual int32_t random();

  void setParams(float alpha, float beta, int32_t octaves);
  float noise3(float x, float y, float z) const;
  float noise(float x, float y, float z) const;

  const float* gradient(int i) const { return m_gradients[i]; }
  int32_t octaves() const { return m_octaves; }
  int32_t permutation(int i) const { return m_permutation[i]; }
  uint32_t state() const { return m_state; }

private:
  void init(int32_t seed);

  uint32_t m_state = 1;
  float m_gradients[256][3];
  int32_t m_permutation[512];
  float m_alpha = 2.0f;
  float m_beta = 2.0f;
  int32_t m_octaves = 1;
};

// Writes the grain of the rectangle into grain (a float channel of the image
// size); false when cancelled. bandDone, when given, hears of each band of
// rows of the rectangle once its grain is final, top to bottom, and false
// from it stops the grain; the bands are then small. In an image of at most
// one tile row the band of a rectangle one row tall comes in pieces, each
// from the rectangle's left edge to a column further right than the one
// before, the last to its right edge.
bool MakeNoiseData(const Rect& rect, int width, int height, DataStorage::DataChannel& grain,
                   DataStorage::ProgressData* progress, const DataStorage::RowsDone& bandDone = {});

// MakeNoiseData on a thread of its own, a few bands of rows ahead of what
// its reader has asked for and no further: the same grain without the whole
// of it held at once.
class GrainBands {
public:
  GrainBands(const Rect& rect, int width, int height, DataStorage::DataChannel& grain);
  // Stops the grain where it is and waits for its thread.
  ~GrainBands();
  GrainBands(const GrainBands&) = delete;
  GrainBands& operator=(const GrainBands&) = delete;

  // Waits until the grain of the rectangle's rows above y, left of column
  // x, is in the channel; false when it stopped first.
  bool waitTo(int y, int x = std::numeric_limits<int>::max());

private:
  struct Shared;
  std::unique_ptr<Shared> m_shared;
};

// 1/3 up to a smaller image side of 1,000 pixels, then shrinking with it.
float noiseScale(int width, int height);

namespace Detail {
// The grain's field over n pixels of row y from x0:
// out[k] = gen.noise(float(x0 + k) * scale, float(y) * scale * 8, 0.5). A
// one-octave generator forms the pixels of one lattice cell in lanes of up
// to 256 bits as DataStorage::Simd::laneBits() allows, each with the same
// operations in the same order.
void noiseFieldRow(const PerlinNoiseGen& gen, int x0, int y, int n, float scale, float* out);
// The same for any row and depth: out[k] = gen.noise(float(x0 + k) * scale, fy, fz).
void noiseRow(const PerlinNoiseGen& gen, int x0, int n, float scale, float fy, float fz, float* out);

// Random access to a float channel through six tile cursors.
class TileSampler {
public:
  explicit TileSampler(const DataStorage::DataChannel& channel);
  // Most reads fall in the tile of the one before: that test is inline.
  const float* at(int x, int y) {
    const Slot& s = m_slots[m_last];
    if (s.placed && unsigned(x - s.x0) < 64u && unsigned(y - s.y0) < 64u)
      return s.cursor.as<float>() + ((y & 63) << 6) + (x & 63);
    return find(x, y);
  }

private:
  const float* find(int x, int y);

  struct Slot {
    DataStorage::DataChannel::TileReadOnly cursor;
    int x0 = 0, y0 = 0;
    bool placed = false;
  };
  const DataStorage::DataChannel& m_channel;
  Slot m_slots[6];
  int m_last = 0;
};
}  // namespace Detail

}  // namespace Tavro::Document::Filters
