#pragma once
// The working RGB plane and its HSI and YUV forms.
#include "core/ProgressData.h"
#include "retouch/kernels/RetouchTypes.h"
#include "storage/PixelPlane.h"

#include <cmath>
#include <memory>
#include <vector>

namespace Tavro::Document::Filters {

// Grey and RGB sources become the working plane as they are (tiles shared);
// CMYK and Lab sources are converted into a float RGB working space whose
// profile is loaded into the holder the first time. Throws
// std::runtime_error when that profile cannot be loaded (the empty profile
// object stays in the holder, and later calls with it throw as well).
void makeInnerRgb(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& working, CMM::ProfilePtr& profile);

bool convertRGBtoHSI(const DataStorage::PixelPlane& rgb, DataStorage::PixelPlane& hsi, const Rect& rect,
                     DataStorage::ProgressData* progress);
// A yuv plane without U and V gets Y alone.
bool convertRGBtoYUV(const DataStorage::PixelPlane& rgb, DataStorage::PixelPlane& yuv, const Rect& rect,
                     DataStorage::ProgressData* progress);
bool convertYUVtoRGB(const DataStorage::PixelPlane& yuv, DataStorage::PixelPlane& rgb, const Rect& rect,
                     DataStorage::ProgressData* progress);

void rgbToHsi(float* h, float* s, float* i, float r, float g, float b);
void hsiToRgb(float* r, float* g, float* b, float h, float s, float i);

// The hue, saturation and intensity of a plane one tile at a time, for
// stages that read them tile by tile. From an HSI plane they are its tiles;
// from a working RGB plane they are formed per tile exactly as
// convertRGBtoHSI forms them, so no whole HSI plane (three floats a pixel)
// needs to be held. One reader per thread.
class HsiTiles {
public:
  explicit HsiTiles(const DataStorage::PixelPlane& plane);
  HsiTiles(const HsiTiles& other);
  HsiTiles& operator=(const HsiTiles&) = delete;
  ~HsiTiles();

  // Whether the plane holds the HSI channels itself.
  static bool isHsiPlane(const DataStorage::PixelPlane& plane);

  // Makes the pixels of part (inside tile column tx, row ty) readable at
  // their element in the tile (TileGrid::elementInTile) in the three
  // arrays; other pixels of the tile are left undefined when they are
  // formed from RGB.
  void load(int tx, int ty, const Rect& part);
  const float* hue() const { return m_h; }
  const float* saturation() const { return m_s; }
  const float* intensity() const { return m_i; }

  // As load, but a hue formed from RGB is left as its two parts (cosine()
  // and side(), see Detail::hueOf), so a stage that needs the hue of only
  // some pixels pays the arc cosine for those alone (hue() then holds the
  // cosines). From an HSI plane the hue is read as it is and the two parts
  // are not set. The formed arrays may be read four floats at a time up to
  // three floats past a tile's last pixel.
  void loadDeferred(int tx, int ty, const Rect& part);
  bool formed() const { return !m_held; }
  const float* cosine() const { return m_cos; }
  const float* side() const { return m_side; }

private:
  void form(int tx, int ty, const Rect& part, bool deferred);

  const DataStorage::PixelPlane& m_plane;
  bool m_held;
  DataStorage::DataChannel::TileReadOnly m_c[4];  // H, S, I, or R, G, B, alpha
  std::unique_ptr<float[]> m_formed;
  const float *m_h = nullptr, *m_s = nullptr, *m_i = nullptr;
  float *m_cos = nullptr, *m_side = nullptr;
};

// Resource paths of the working spaces for CMYK and Lab sources.
extern const char* const kWorkingProfileCmyk;
extern const char* const kWorkingProfileLab;

namespace Detail {
// The row functions take lanes of the width DataStorage::Simd::laneBits()
// allows (the arc cosines and hues up to 256 bits, the others 128) and
// their scalar forms where it is 0; every form gives the same values.

// n pixels of fractions.
void rgbToYuvRow(const float* r, const float* g, const float* b, float* y, float* u, float* v, int n);
// n pixels to hue, saturation and intensity, as rgbToHsi gives them.
void rgbToHsiRow(const float* r, const float* g, const float* b, float* h, float* s, float* i, int n);
// The same without the arc cosine: the hue is left as the clamped cosine of
// its angle and its side of the colour circle, 1 where b <= g, -1 where b > g
// and 0 for a grey pixel (whose cosine is left undefined).
void rgbToHsiRowDeferred(const float* r, const float* g, const float* b, float* cosine, float* side, float* s, float* i,
                         int n);
// The hue rgbToHsi gives, bit for bit, from its two parts.
inline float hueOf(float cosine, float side) {
  if (side == 0.0f) return -2.0f;
  const float theta = std::acos(cosine);
  return side > 0.0f ? theta : float(6.283185307179586 - double(theta));
}
// hueOf of the pixels at[0 .. count) of the two arrays, into hue[0 .. count).
void huesAt(const float* cosine, const float* side, const int* at, int count, float* hue);
// The C library's single-precision arc cosine of n floats, bit for bit: its
// algorithm step by step in the lanes, each operation the one it makes in
// its order, for |x| < 1; other values (±1, beyond, NaN) take the library
// call itself. Until the first call has compared the lanes with the library
// over inputs on every path, and whenever they differed, every value takes
// the library call.
void acosRow(const float* x, int n, float* out);
// Whether the lanes form the arc cosine themselves (false: the library's is
// not the one the lanes follow).
bool acosLanesExact();
void yuvToRgbRow(const float* y, const float* u, const float* v, float* r, float* g, float* b, int n);
// Loads the working profiles from other paths (null: the built-in ones);
// tests point it at a missing resource.
void setWorkingProfilePaths(const char* cmyk, const char* lab);
}  // namespace Detail

}  // namespace Tavro::Document::Filters
