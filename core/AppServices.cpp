#include "core/AppServices.h"

#include <atomic>

namespace Tavro {

namespace {
std::atomic<AppServices*> g_current{nullptr};
}  // namespace

AppServices::~AppServices() {
  withdrawServices(this);
}

AppServices* AppServices::current() {
  return g_current.load(std::memory_order_acquire);
}

void AppServices::registerServices(AppServices* services) {
  g_current.store(services, std::memory_order_release);
}

void AppServices::withdrawServices(AppServices* services) {
  AppServices* expected = services;
  g_current.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}

}  // namespace Tavro
