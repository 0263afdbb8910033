#pragma once
// One context's textures of a single colour, shared by every tile of that
// colour, size, format, levels and wrap mode.

#include "gpu/Texture.h"

#include <cstdint>
#include <map>
#include <memory>

namespace Tavro::GPU {

class MonotoneCache {
public:
  MonotoneCache() = default;
  ~MonotoneCache();
  MonotoneCache(const MonotoneCache&) = delete;
  MonotoneCache& operator=(const MonotoneCache&) = delete;

  // Lets the locked texture share a cached texture of the key colour, making
  // one from the lock's data when none matches.
  void Put(uint32_t key, sTextureLock& lock);
  bool IsEmpty() const { return m_entries.empty(); }
  std::size_t Size() const { return m_entries.size(); }
  // Releases every cached texture's GL name (context current).
  void ReleaseAll();
  // Forgets the textures without touching GL (the context is gone).
  void Forget();

private:
  std::multimap<uint32_t, std::unique_ptr<sTexture>> m_entries;
  // The format of the texture each cached one was made for.
  std::map<const sTexture*, uint32_t> m_sourceFormat;
};

}  // namespace Tavro::GPU
