#pragma once
// The working RGB plane and its HSI and YUV forms.
#include "core/ProgressData.h"
#include "retouch/RetouchTypes.h"
#include "storage/PixelPlane.h"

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

  // Whether the plane holds the HSI channels itself.
  static bool isHsiPlane(const DataStorage::PixelPlane& plane);

  // Makes the pixels of part (inside tile column tx, row ty) readable at
  // their tileIndex in the three arrays; other pixels of the tile are left
  // undefined when they are formed from RGB.
  void load(int tx, int ty, const Rect& part);
  const float* hue() const { return m_h; }
  const float* saturation() const { return m_s; }
  const float* intensity() const { return m_i; }

private:
  const DataStorage::PixelPlane& m_plane;
  bool m_held;
  DataStorage::DataChannel::TileReadOnly m_c[4];  // H, S, I, or R, G, B, alpha
  std::vector<float> m_formed;
  const float *m_h = nullptr, *m_s = nullptr, *m_i = nullptr;
};

// Resource paths of the working spaces for CMYK and Lab sources.
extern const char* const kWorkingProfileCmyk;
extern const char* const kWorkingProfileLab;

namespace Detail {
// n pixels of fractions; the SSE2 and the plain form give identical values.
void rgbToYuvRow(const float* r, const float* g, const float* b, float* y, float* u, float* v, int n, bool sse);
// n pixels to hue, saturation and intensity, as rgbToHsi gives them; the
// SSE2 form computes all but the arc cosine four at a time.
void rgbToHsiRow(const float* r, const float* g, const float* b, float* h, float* s, float* i, int n, bool sse);
void yuvToRgbRow(const float* y, const float* u, const float* v, float* r, float* g, float* b, int n, bool sse);
// Loads the working profiles from other paths (null: the built-in ones);
// tests point it at a missing resource.
void setWorkingProfilePaths(const char* cmyk, const char* lab);
// Chooses the SSE2 form in the plane conversions (tests switch it off).
void setYuvSse(bool on);
}  // namespace Detail

}  // namespace Tavro::Document::Filters
