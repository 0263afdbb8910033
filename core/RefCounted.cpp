/*
 * Draws tags from one atomic counter; 0 returns only after wrap-around.
 */
#include "core/RefCounted.h"

namespace Tavro {

uint32_t Tagged::nextTag() noexcept {
  static std::atomic<uint32_t> counter{0};
  return ++counter;
}

}  // namespace Tavro
