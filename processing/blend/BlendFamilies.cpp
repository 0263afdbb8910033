/*
 * Fills a table with one factory per blend family and hands out the table currently in use.
 * Lookups read one shared atomic pointer and fall back to the built-in table while it is null;
 * installing another table only swaps that pointer, so no table is copied.
 */
#include "processing/blend/BlendFamilies.h"

#include "processing/blend/ColorBurn.h"
#include "processing/blend/ColorDodge.h"
#include "processing/blend/Darken.h"
#include "processing/blend/Difference.h"
#include "processing/blend/Divide.h"
#include "processing/blend/Exclusion.h"
#include "processing/blend/HSL.h"
#include "processing/blend/HardLightFactory.h"
#include "processing/blend/HardMix.h"
#include "processing/blend/Lighten.h"
#include "processing/blend/LinearBurn.h"
#include "processing/blend/LinearLight.h"
#include "processing/blend/Multiply.h"
#include "processing/blend/NormalBlend.h"
#include "processing/blend/Overlay.h"
#include "processing/blend/PinLight.h"
#include "processing/blend/Plus.h"
#include "processing/blend/PlusAb.h"
#include "processing/blend/Screen.h"
#include "processing/blend/SoftLight.h"
#include "processing/blend/Subtract.h"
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
  // The factory's signature picks the set() overload: this three-argument one lands in the table's
  // three() slots, so five() stays null for this family.
  t.set(BlendFamily::CopyNotZero, &createCopyNotZero);
  t.set(BlendFamily::Overlay, &createOverlay);
  t.set(BlendFamily::HardLight, &createHardLight);
  t.set(BlendFamily::SoftLight, &createSoftLight);
  t.set(BlendFamily::LinearLight, &createLinearLight);
  t.set(BlendFamily::HardMix, &createHardMix);
  t.set(BlendFamily::VividLight, &createVividLight);
  t.set(BlendFamily::PinLight, &createPinLight);
  t.set(BlendFamily::Lighten, &createLighten);
  t.set(BlendFamily::Darken, &createDarken);
  t.set(BlendFamily::Screen, &createScreen);
  t.set(BlendFamily::Multiply, &createMultiply);
  t.set(BlendFamily::ColorDodge, &createColorDodge);
  t.set(BlendFamily::ColorBurn, &createColorBurn);
  t.set(BlendFamily::Plus, &createPlus);
  t.set(BlendFamily::LinearBurn, &createLinearBurn);
  t.set(BlendFamily::PlusAb, &createPlusAb);
  t.set(BlendFamily::Subtract, &createSubtract);
  t.set(BlendFamily::Divide, &createDivide);
  t.set(BlendFamily::Difference, &createDifference);
  t.set(BlendFamily::Exclusion, &createExclusion);
  t.set(BlendFamily::HSL, &createHSL);
  return t;
}

// Null stands for the built-in table. The constant initialiser makes the pointer valid even for
// code that runs during static initialisation.
std::atomic<const BlendFamilyTable*> g_installed{nullptr};

}  // namespace

const BlendFamilyTable& builtInBlendFamilies() {
  // Built on the first call; the language makes that initialisation thread-safe, and the reference
  // stays valid until static destruction.
  static const BlendFamilyTable table = makeBuiltIn();
  return table;
}

const BlendFamilyTable& blendFamilies() {
  // Acquire pairs with the release half of the exchange below, so a reader that sees a new pointer
  // also sees the entries set before it was installed.
  const BlendFamilyTable* t = g_installed.load(std::memory_order_acquire);
  return t ? *t : builtInBlendFamilies();
}

const BlendFamilyTable* installBlendFamilies(const BlendFamilyTable* table) {
  const BlendFamilyTable* old = g_installed.exchange(table, std::memory_order_acq_rel);
  // Never null, so the result can be passed back to restore the previous state: after install(&a)
  // on a fresh start returns the built-in table, installing that result returns &a.
  return old ? old : &builtInBlendFamilies();
}

}  // namespace Tavro::DataStorage
