#pragma once
// Which blend families this build holds: one factory per family, looked up
// by the layer combiner instead of calling the factories by name, so that a
// mode whose family is absent can fall back to Normal and a test can put a
// recording table in place of the real one.

#include "storage/BaseDataProcessing.h"

namespace Tavro::DataStorage {

enum class BlendFamily : int {
  Normal,
  CopyNotZero,
  Overlay,
  HardLight,
  SoftLight,
  LinearLight,
  HardMix,
  VividLight,
  PinLight,
  Lighten,
  Darken,
  Screen,
  Multiply,
  ColorDodge,
  ColorBurn,
  Plus,
  LinearBurn,
  PlusAb,
  Subtract,
  Divide,
  Difference,
  Exclusion,
  HSL,
  Count
};

// The separable families take (dst, x1, a1, x2, a2); copy-not-zero
// (dst, src, mask); the component family (dst, x1, a1, x2, a2, x3).
using BlendFactory5 = BaseDataProcessing::ptr_t (*)(int, int, int, int, int);
using BlendFactory3 = BaseDataProcessing::ptr_t (*)(int, int, int);
using BlendFactory6 = BaseDataProcessing::ptr_t (*)(int, int, int, int, int, int);

class BlendFamilyTable {
public:
  void set(BlendFamily f, BlendFactory5 factory) { m_five[index(f)] = factory; }
  void set(BlendFamily f, BlendFactory3 factory) { m_three[index(f)] = factory; }
  void set(BlendFamily f, BlendFactory6 factory) { m_six[index(f)] = factory; }

  BlendFactory5 five(BlendFamily f) const { return m_five[index(f)]; }
  BlendFactory3 three(BlendFamily f) const { return m_three[index(f)]; }
  BlendFactory6 six(BlendFamily f) const { return m_six[index(f)]; }
  bool has(BlendFamily f) const { return five(f) || three(f) || six(f); }

private:
  static int index(BlendFamily f) { return static_cast<int>(f); }

  BlendFactory5 m_five[static_cast<int>(BlendFamily::Count)] = {};
  BlendFactory3 m_three[static_cast<int>(BlendFamily::Count)] = {};
  BlendFactory6 m_six[static_cast<int>(BlendFamily::Count)] = {};
};

// The families built into this library.
const BlendFamilyTable& builtInBlendFamilies();
// The table in use: the built-in one unless another is installed.
const BlendFamilyTable& blendFamilies();
// Puts table in use (null: the built-in one) and returns the one it
// replaces. The caller keeps the table alive while it is installed; meant
// for tests, not for switching while blends run.
const BlendFamilyTable* installBlendFamilies(const BlendFamilyTable* table);

}  // namespace Tavro::DataStorage
