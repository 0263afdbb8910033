#include "processing/blend/BlendFamilies.h"

#include "processing/blend/HardLightFactory.h"
#include "processing/blend/HardMix.h"
#include "processing/blend/LinearLight.h"
#include "processing/blend/NormalBlend.h"
#include "processing/blend/Overlay.h"
#include "processing/blend/PinLight.h"
#include "processing/blend/SoftLight.h"
#include "processing/blend/VividLight.h"
#include "processing/ops/CopyNotZero.h"

#include <atomic>

namespace Tavro::DataStorage {

namespace {

// A new family is one more set() line here (and its header above); no
// registering statics, which a static library would drop unseen.
BlendFamilyTable makeBuiltIn() {
  BlendFamilyTable t;
  t.set(BlendFamily::Normal, &createBlend);
  t.set(BlendFamily::CopyNotZero, &createCopyNotZero);
  t.set(BlendFamily::Overlay, &createOverlay);
  t.set(BlendFamily::HardLight, &createHardLight);
  t.set(BlendFamily::SoftLight, &createSoftLight);
  t.set(BlendFamily::LinearLight, &createLinearLight);
  t.set(BlendFamily::HardMix, &createHardMix);
  t.set(BlendFamily::VividLight, &createVividLight);
  t.set(BlendFamily::PinLight, &createPinLight);
  return t;
}

std::atomic<const BlendFamilyTable*> g_installed{nullptr};

}  // namespace

const BlendFamilyTable& builtInBlendFamilies() {
  static const BlendFamilyTable table = makeBuiltIn();
  return table;
}

const BlendFamilyTable& blendFamilies() {
  const BlendFamilyTable* t = g_installed.load(std::memory_order_acquire);
  return t ? *t : builtInBlendFamilies();
}

const BlendFamilyTable* installBlendFamilies(const BlendFamilyTable* table) {
  const BlendFamilyTable* old = g_installed.exchange(table, std::memory_order_acq_rel);
  return old ? old : &builtInBlendFamilies();
}

}  // namespace Tavro::DataStorage
