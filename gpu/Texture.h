#pragma once
// GL 2D textures of the view: a shared, counted GL name, the lock-and-commit
// upload protocol with conversion for the card, sharing of one-colour
// textures, software mip levels, and the two pattern textures.

#include <QColor>

#include <cstdint>

namespace Tavro::GPU {

class GPUCaps;

// A GL texture name shared by several textures; the name is deleted with
// the last reference.
struct sNameHolder {
  int32_t refs = 1;
  uint32_t name = 0;
};

// Uniform codes.
enum : int32_t { kTextureOrdinary = 0, kTextureOneColour = 1, kTextureClear = -1, kTextureClearMixed = -2 };
// Wrap modes.
enum : uint32_t { kWrapRepeat = 0, kWrapClamp = 1 };
// Lock mode meaning that no conversion exists for the data.
constexpr int32_t kNoConversion = -666;

struct sTexture {
  int32_t width = 0;
  int32_t height = 0;
  int32_t levels = 0;
  int32_t uniform = 0;
  sNameHolder** holder = nullptr;
  uint32_t format = 8;
  uint32_t wrap = kWrapClamp;
  uint32_t minMode = 0;
  uint32_t magMode = 0;
  uint32_t minFilter = 0, minFilterApplied = 0, magFilter = 0, magFilterApplied = 0;
};

struct sTextureRect {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct sTextureLock {
  int32_t rows = 0;
  int32_t stride = 0;
  uint8_t* buffer = nullptr;
  const sTextureRect* rect = nullptr;
  sTexture* texture = nullptr;
  uint32_t uploadFormat = 0;
  int32_t mode = 0;
};

void InitTexture(sTexture& t);
void DestroyTexture(sTexture& t);
bool HasTextureName(const sTexture& t);
// The GL name, 0 without a holder.
uint32_t TextureName(const sTexture& t);
void ReleaseTextureName(sTexture& t);
// Makes t share the holder of source (one more reference).
void ShareTextureName(sTexture& t, const sTexture& source);

bool SetupTexture(sTexture& t, int width, int height, uint32_t format, uint32_t wrap, bool mipmapped, uint32_t minMode,
                  uint32_t magMode);
void SetTextureMinFilter(sTexture& t, uint32_t mode);
void SetTextureMagFilter(sTexture& t, uint32_t mode);
void BindTexture(sTexture& t);

bool LockTexture(sTexture& t, sTextureLock& lock, bool test);
bool UpdateTexture(sTexture& t, sTextureLock& lock, const sTextureRect* rect, bool test);
bool FindTextureConversion(sTexture& t, sTextureLock& lock);
void CreateTexture(sTexture& t, sTextureLock& lock);

void MakeCheckerTexture(sTexture& t, int cellSize, const QColor& a, const QColor& b);
void MakeStripeTexture(sTexture& t, int stripeWidth, const QColor& a, const QColor& b);

// Largest power of two not above v (1 for v below 2).
int FloorPowerOfTwo(int v);
// The capability record of the current context's screen; the primary
// screen's when no context is current.
GPUCaps* CurrentTextureCaps();

}  // namespace Tavro::GPU
