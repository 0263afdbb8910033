/*
 * Keeps the current host in one pointer, without owning it.
 */
#include "core/StyleHost.h"

namespace Tavro {

namespace {
StyleHost* g_host = nullptr;
}

StyleHost::~StyleHost() {
  // A replaced host must leave its successor registered.
  if (g_host == this) g_host = nullptr;
}

StyleHost* StyleHost::current() {
  return g_host;
}

void StyleHost::setCurrent(StyleHost* host) {
  g_host = host;
}

}  // namespace Tavro
