/*
 * Tiles of one colour share a texture name: Put looks for a cached texture with the same key and
 * properties, and otherwise builds one from the locked data before sharing it. A side map
 * remembers the source format of each cached texture and is filled and cleared together with the
 * entries. ReleaseAll and Forget both empty the cache, the first by releasing the names and the
 * second by reference counts alone.
 */
#include "gpu/MonotoneCache.h"

#include "gpu/ScratchHeap.h"
#include "gpu/TextureData.h"
#include "gpu/TextureFormat.h"

#include <cstring>

namespace Tavro::GPU {

MonotoneCache::~MonotoneCache() {
  Forget();
}

void MonotoneCache::Put(uint32_t key, sTextureLock& lock) {
  sTexture& t = *lock.texture;
  auto range = m_entries.equal_range(key);
  for (auto it = range.first; it != range.second; ++it) {
    sTexture& c = *it->second;
    // The texture's own format must match too: a format-0 tile converted to
    // white is not the same picture as a black tile of that key.
    if (c.width == t.width && c.height == t.height && c.format == lock.uploadFormat && c.levels == t.levels &&
        c.wrap == t.wrap && m_sourceFormat[&c] == t.format) {
      ShareTextureName(t, c);
      t.uniform = c.uniform;
      return;
    }
  }
  auto c = std::make_unique<sTexture>();
  InitTexture(*c);
  SetupTexture(*c, t.width, t.height, lock.uploadFormat, t.wrap, t.levels >= 2, t.minMode, 0);
  sTextureLock second;
  // A failed lock leaves t untouched and caches nothing, since the entry is added at the very end.
  if (!LockTexture(*c, second, false)) return;
  if (lock.mode == kNoConversion) {
    std::memset(second.buffer, 0, size_t(second.rows) * second.stride);
    CreateTexture(*c, second);
    c->uniform = kTextureClearMixed;
  } else {
    const int rw = lock.rect ? lock.rect->x1 - lock.rect->x0 : t.width;
    const int rh = lock.rect ? lock.rect->y1 - lock.rect->y0 : t.height;
    // Format 6 data goes into a format 7 texture byte for byte; other differing pairs are
    // converted.
    if (t.format != c->format && !(t.format == 6 && c->format == 7)) {
      ConvertTextureData(second.buffer, c->format, second.stride, lock.buffer, rw, rh, t.format);
    } else if (second.stride == lock.stride) {
      std::memcpy(second.buffer, lock.buffer, size_t(second.stride) * std::min(second.rows, lock.rows));
    } else {
      // Differing strides rule out one block copy; the smaller stride and row count keep the copy
      // inside both buffers.
      const int n = std::min(second.stride, lock.stride);
      for (int y = 0; y < std::min(second.rows, lock.rows); ++y)
        std::memcpy(second.buffer + size_t(y) * second.stride, lock.buffer + size_t(y) * lock.stride, size_t(n));
    }
    CreateTexture(*c, second);
    c->uniform = lock.mode;
  }
  ShareTextureName(t, *c);
  t.uniform = c->uniform;
  m_sourceFormat[c.get()] = t.format;
  // The hint places a new entry after those with the same key, so older ones are tried first.
  auto upper = m_entries.upper_bound(key);
  m_entries.emplace_hint(upper, key, std::move(c));
}

void MonotoneCache::ReleaseAll() {
  for (auto& e : m_entries) ReleaseTextureName(*e.second);
  m_entries.clear();
  m_sourceFormat.clear();
}

void MonotoneCache::Forget() {
  // The GL names died with the context: drop the holders without GL calls.
  for (auto& e : m_entries) {
    sTexture& t = *e.second;
    if (t.holder) {
      if (sNameHolder* h = *t.holder) {
        // Tiles sharing the name may still refer to this holder, so it goes with the last
        // reference.
        if (--h->refs == 0) delete h;
      }
      delete t.holder;
      t.holder = nullptr;
    }
  }
  m_entries.clear();
  // The keys are addresses of textures just freed, and a later texture could get the same address.
  m_sourceFormat.clear();
}

}  // namespace Tavro::GPU
