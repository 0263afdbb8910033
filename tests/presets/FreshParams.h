#pragma once
// The fresh values of the parameter record's fade and tone mask, which a
// record read from nothing and one set from a preset without them share.

#include "presets/BriselParams.h"

#include <gtest/gtest.h>

namespace Tavro::Test {

inline void expectFreshFadeAndToneMask(const Document::Filters::BriselParams& p) {
  EXPECT_EQ(p.smoothFade, 1.0f);
  EXPECT_EQ(p.maskingFuzziness, 1.0f);
  EXPECT_EQ(p.maskingLatitude, 0.5f);
  EXPECT_EQ(p.maskingFeathering, 2.0f);
  EXPECT_EQ(p.maskingMethod, 1);
  EXPECT_EQ(p.maskingToneColor1, 0xFFE6C8B4u);
  EXPECT_EQ(p.maskingToneColor2, 0u);
}

}  // namespace Tavro::Test
