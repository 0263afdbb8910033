#include "gpu/Texture.h"

#include "gpu/CurrentContextStack.h"
#include "gpu/GPUCaps.h"
#include "gpu/GPULog.h"
#include "gpu/OGL.h"
#include "gpu/ScratchHeap.h"
#include "gpu/TextureData.h"
#include "gpu/TextureFormat.h"

#include <cstring>

#include <GL/gl.h>
#include <GL/glext.h>

namespace Tavro::GPU {

namespace {
constexpr float kTexturePriority = 0.9f;
constexpr int kPatternSize = 256;
constexpr int kMaxCheckerCell = 128;
constexpr int kMaxStripeWidth = 64;

int log2Floor(int v) {
  int n = 0;
  while (v > 1) {
    v >>= 1;
    ++n;
  }
  return n;
}

uint32_t minFilterOf(uint32_t mode, int levels) {
  if (levels >= 2)
    return mode == 2 ? GL_LINEAR_MIPMAP_LINEAR : mode == 1 ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  return (mode == 1 || mode == 2) ? GL_LINEAR : GL_NEAREST;
}
uint32_t magFilterOf(uint32_t mode) {
  return (mode == 1 || mode == 2) ? GL_LINEAR : GL_NEAREST;
}

MonotoneCache* currentCache() {
  OGL* top = CurrentContextStack::Top();
  return top ? &top->monotoneCache : nullptr;
}

void zeroLock(sTextureLock& lock) {
  lock = sTextureLock();
}
}  // namespace

int FloorPowerOfTwo(int v) {
  return v < 2 ? 1 : 1 << log2Floor(v);
}

GPUCaps* CurrentTextureCaps() {
  OGL* top = CurrentContextStack::Top();
  return top ? top->Caps() : ScreenInfo(-1);
}

void InitTexture(sTexture& t) {
  t = sTexture();
}

void DestroyTexture(sTexture& t) {
  ReleaseTextureName(t);
  InitTexture(t);
}

bool HasTextureName(const sTexture& t) {
  return t.holder && *t.holder;
}

uint32_t TextureName(const sTexture& t) {
  return HasTextureName(t) ? (*t.holder)->name : 0;
}

void ReleaseTextureName(sTexture& t) {
  if (t.holder) {
    if (sNameHolder* h = *t.holder) {
      if (--h->refs == 0) {
        glDeleteTextures(1, &h->name);
        delete h;
      }
    }
    delete t.holder;
    t.holder = nullptr;
  }
  t.uniform = 0;
}

void ShareTextureName(sTexture& t, const sTexture& source) {
  if (!HasTextureName(source)) return;
  sNameHolder* h = *source.holder;
  ++h->refs;
  const int32_t uniform = t.uniform;
  ReleaseTextureName(t);
  t.uniform = uniform;
  t.holder = new sNameHolder*(h);
}

bool SetupTexture(sTexture& t, int width, int height, uint32_t format, uint32_t wrap, bool mipmapped, uint32_t minMode,
                  uint32_t magMode) {
  const int maxSize = CurrentTextureCaps()->maxTextureSize;
  if (maxSize > 0) {
    width = std::min(width, maxSize);
    height = std::min(height, maxSize);
  }
  const int w = FloorPowerOfTwo(width), h = FloorPowerOfTwo(height);
  const int levels = mipmapped ? 1 + std::max(log2Floor(w), log2Floor(h)) : 1;
  if (HasTextureName(t) &&
      !(t.width == w && t.height == h && t.format == format && t.levels == levels && t.wrap == wrap))
    ReleaseTextureName(t);
  t.width = w;
  t.height = h;
  t.levels = levels;
  t.uniform = 0;
  t.format = format;
  t.wrap = wrap;
  t.minMode = minMode;
  t.magMode = magMode;
  return true;
}

void SetTextureMinFilter(sTexture& t, uint32_t mode) {
  if (t.minMode == mode) return;
  t.minMode = mode;
  t.minFilter = minFilterOf(mode, t.levels);
}

void SetTextureMagFilter(sTexture& t, uint32_t mode) {
  if (t.magMode == mode) return;
  t.magMode = mode;
  t.magFilter = magFilterOf(mode);
}

void BindTexture(sTexture& t) {
  if (!HasTextureName(t)) return;
  glBindTexture(GL_TEXTURE_2D, (*t.holder)->name);
  if (t.minFilter && t.minFilter != t.minFilterApplied) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(t.minFilter));
    t.minFilterApplied = t.minFilter;
  }
  if (t.magFilter && t.magFilter != t.magFilterApplied) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(t.magFilter));
    t.magFilterApplied = t.magFilter;
  }
}

bool LockTexture(sTexture& t, sTextureLock& lock, bool test) {
  zeroLock(lock);
  if (t.width <= 0 || t.height <= 0 || t.levels == 0) {
    qCCritical(DataView::logCategory(), "Texture not initialized\n");
    return false;
  }
  // A shared name must not be written in place: the commit makes a new one.
  if (HasTextureName(t) && (t.uniform != 0 || test)) ReleaseTextureName(t);
  lock.rows = t.height;
  lock.stride = TextureFormatBytes(t.format) * t.width;
  lock.texture = &t;
  lock.uploadFormat = t.format;
  lock.mode = test ? 1 : 0;
  return FindTextureConversion(t, lock);
}

bool UpdateTexture(sTexture& t, sTextureLock& lock, const sTextureRect* rect, bool test) {
  zeroLock(lock);
  if (!HasTextureName(t)) {
    qCCritical(DataView::logCategory(), "Updated texture don't created\n");
    return false;
  }
  if (!rect || rect->x1 <= rect->x0 || rect->y1 <= rect->y0) {
    // Nothing to write: an empty rectangle is refused like an invalid one.
    qCCritical(DataView::logCategory(), "Invalid locked rectange\n");
    return false;
  }
  if (rect->x0 < 0 || rect->y0 < 0 || rect->x1 > t.width || rect->y1 > t.height) {
    qCCritical(DataView::logCategory(), "Invalid locked rectange\n");
    return false;
  }
  const bool whole = rect->x0 == 0 && rect->y0 == 0 && rect->x1 == t.width && rect->y1 == t.height;
  lock.mode = (test && whole) ? 1 : 0;
  lock.rows = rect->y1 - rect->y0;
  lock.stride = TextureFormatBytes(t.format) * (rect->x1 - rect->x0);
  lock.rect = rect;
  lock.texture = &t;
  lock.uploadFormat = t.format;
  return FindTextureConversion(t, lock);
}

bool FindTextureConversion(sTexture& t, sTextureLock& lock) {
  GPUCaps* caps = CurrentTextureCaps();
  const uint32_t f = lock.uploadFormat;
  if (!(f < kTextureFormatCount && caps->formatSupported[f])) {
    switch (f) {
    case 0:
    case 1: lock.uploadFormat = caps->formatSupported[2] ? 2 : 7; break;
    case 2:
    case 6: lock.uploadFormat = 7; break;
    default:
      qCCritical(DataView::logCategory()).nospace() << "Convertion not found for texture format:" << f;
      lock.uploadFormat = 7;
      lock.mode = kNoConversion;
      break;
    }
  }
  lock.buffer = AllocateScratch(uint64_t(lock.rows) * uint64_t(lock.stride));
  return true;
}

void CreateTexture(sTexture& t, sTextureLock& lock) {
  ScratchHeap& heap = ScratchHeap::instance();
  if (lock.mode == kNoConversion) {
    if (MonotoneCache* cache = currentCache()) cache->Put(0, lock);
    heap.Free(lock.buffer);
    zeroLock(lock);
    return;
  }
  const sTextureRect whole{0, 0, t.width, t.height};
  const sTextureRect r = lock.rect ? *lock.rect : whole;
  const int rw = r.x1 - r.x0, rh = r.y1 - r.y0;
  if (t.format == 6 && lock.uploadFormat == 7) {
    for (int y = 0; y < rh; ++y) {
      uint8_t* row = lock.buffer + size_t(y) * lock.stride;
      for (int x = 0; x < rw; ++x) row[4 * x + 3] = 255;
    }
  }
  if (lock.mode != 0) {
    uint32_t key = 0;
    const int u = TestUniform(key, lock.buffer, rw, rh, t.format);
    if (u != 0) {
      lock.mode = u;
      if (MonotoneCache* cache = currentCache()) {
        cache->Put(key, lock);
        heap.Free(lock.buffer);
        zeroLock(lock);
        return;
      }
    }
  }
  uint8_t* data = lock.buffer;
  if (lock.uploadFormat != t.format && t.format != 6) {
    const int stride = TextureFormatBytes(lock.uploadFormat) * rw;
    uint8_t* converted = AllocateScratch(uint64_t(stride) * rh);
    ConvertTextureData(converted, lock.uploadFormat, stride, data, rw, rh, t.format);
    heap.Free(data);
    data = converted;
  }
  const sTextureFormatInfo& info = TextureFormatInfo(lock.uploadFormat);
  if (!HasTextureName(t)) {
    auto* h = new sNameHolder;
    glGenTextures(1, &h->name);
    if (!t.holder) t.holder = new sNameHolder*(nullptr);
    *t.holder = h;
  }
  const GLuint name = (*t.holder)->name;
  glBindTexture(GL_TEXTURE_2D, name);
  const GLclampf priority = kTexturePriority;
  glPrioritizeTextures(1, &name, &priority);
  const GLint wrap = t.wrap == kWrapClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  bool softwareMips = false;
  if (t.levels >= 2) {
    if (CurrentTextureCaps()->flags & kSGIS_generate_mipmap) {
      glHint(GL_GENERATE_MIPMAP_HINT_SGIS, GL_NICEST);
      glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP_SGIS, GL_TRUE);
    } else {
      softwareMips = true;
    }
  }
  t.minFilter = t.minFilterApplied = minFilterOf(t.minMode, t.levels);
  t.magFilter = t.magFilterApplied = magFilterOf(t.magMode);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(t.minFilter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(t.magFilter));
  const int align = lock.uploadFormat <= 1 ? 1 : info.bytesPerPixel;
  glPixelStorei(GL_UNPACK_ALIGNMENT, align);
  glPixelStorei(GL_PACK_ALIGNMENT, align);
  const int levels = softwareMips ? t.levels : 1;
  const int bpp = info.bytesPerPixel;
  if (lock.rect) {
    int x0 = r.x0, y0 = r.y0, x1 = r.x1, y1 = r.y1;
    for (int level = 0; level < levels; ++level) {
      glTexSubImage2D(GL_TEXTURE_2D, level, x0, y0, x1 - x0, y1 - y0, info.pixelFormat, info.pixelType, data);
      if (level + 1 == levels) break;
      const int w = x1 - x0, h = y1 - y0;
      x0 >>= 1;
      y0 >>= 1;
      x1 = std::max(x1 >> 1, 1);
      y1 = std::max(y1 >> 1, 1);
      uint8_t* next = AllocateScratch(uint64_t(x1 - x0) * (y1 - y0) * bpp);
      BuildMipLevel(next, (x1 - x0) * bpp, data, w, h, lock.uploadFormat);
      heap.Free(data);
      data = next;
    }
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(t.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, t.levels - 1);
    int w = t.width, h = t.height;
    for (int level = 0; level < levels; ++level) {
      glTexImage2D(GL_TEXTURE_2D, level, GLint(info.internalFormat), w, h, 0, info.pixelFormat, info.pixelType, data);
      if (level + 1 == levels) break;
      const int nw = std::max(w >> 1, 1), nh = std::max(h >> 1, 1);
      uint8_t* next = AllocateScratch(uint64_t(nw) * nh * bpp);
      BuildMipLevel(next, nw * bpp, data, w, h, lock.uploadFormat);
      heap.Free(data);
      data = next;
      w = nw;
      h = nh;
    }
  }
  heap.Free(data);
  zeroLock(lock);
}

namespace {
void fillPattern(sTexture& t, uint32_t (*pixel)(int x, int y, int n, uint32_t a, uint32_t b), int n, const QColor& a,
                 const QColor& b) {
  SetupTexture(t, kPatternSize, kPatternSize, kTextureFormat32BGRA, kWrapRepeat, false, 0, 0);
  sTextureLock lock;
  if (!LockTexture(t, lock, false)) return;
  const uint32_t ca = a.rgba(), cb = b.rgba();
  for (int y = 0; y < lock.rows; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(lock.buffer + size_t(y) * lock.stride);
    for (int x = 0; x < t.width; ++x) row[x] = pixel(x, y, n, ca, cb);
  }
  CreateTexture(t, lock);
}
}  // namespace

void MakeCheckerTexture(sTexture& t, int cellSize, const QColor& a, const QColor& b) {
  const int cell = cellSize < 2 ? 1 : std::min(FloorPowerOfTwo(cellSize), kMaxCheckerCell);
  fillPattern(
      t, [](int x, int y, int n, uint32_t ca, uint32_t cb) { return ((x & n) != 0) != ((y & n) != 0) ? ca : cb; }, cell,
      a, b);
}

void MakeStripeTexture(sTexture& t, int stripeWidth, const QColor& a, const QColor& b) {
  const int width = std::min(FloorPowerOfTwo(stripeWidth), kMaxStripeWidth);
  fillPattern(
      t, [](int x, int y, int n, uint32_t ca, uint32_t cb) { return ((y + 255 - x) & n) == 0 ? ca : cb; }, width, a, b);
}

}  // namespace Tavro::GPU
