// The generated CMYK built-in: a printer profile with LUT tags in a Lab PCS
// that behaves like a press: paper white takes no ink, neutrals get black,
// the ink total stays within 300 %, and colours survive a round trip.

#include "cmm/BuiltinProfiles.h"
#include "cmm/InternalProcessing.h"
#include "cmm/XForm.h"

#include <gtest/gtest.h>

using namespace Tavro::CMM;

TEST(CmykBuiltin, IsOurGeneratedPrinterProfile) {
  cProfile::ptr_t p = createCMYKProfile();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->deviceClass, iccSig("prtr"));
  EXPECT_EQ(p->pcs, kSigLab);
  EXPECT_EQ(p->version, 0x02100000u);
  const QString* desc = p->tagAs<QString>(iccSig("desc"));
  ASSERT_TRUE(desc);
  EXPECT_TRUE(desc->startsWith(QStringLiteral("Tavro generic CMYK")));
  for (uint32_t t : {iccSig("A2B0"), iccSig("A2B1"), iccSig("A2B2"), iccSig("B2A0"), iccSig("B2A1"), iccSig("B2A2")}) {
    const cLUT* l = p->tagAs<cLUT>(t);
    ASSERT_TRUE(l && l->isValid()) << std::hex << t;
  }
}

TEST(CmykBuiltin, BehavesLikeAPress) {
  cProfile::ptr_t cmyk = createCMYKProfile(), rgb = createSRGBProfile();
  ASSERT_TRUE(cmyk);
  cXForm to(rgb.get(), 393241, cmyk.get(), 524321, 1, 0);
  cXForm back(cmyk.get(), 524321, rgb.get(), 393241, 1, 0);
  ASSERT_TRUE(to.isValid() && back.isValid());
  cInternalProcessing toP(to), backP(back);
  auto ink = [&](uint8_t r, uint8_t g, uint8_t b) {
    const uint8_t in[3] = {r, g, b};
    std::array<uint8_t, 4> out{};
    toP.Process(in, out.data(), 1);
    return out;
  };
  EXPECT_EQ(ink(255, 255, 255), (std::array<uint8_t, 4>{0, 0, 0, 0}));
  const auto grey = ink(90, 90, 90);
  EXPECT_GT(grey[3], 60);  // grey-component replacement
  for (int v = 0; v < 256; v += 15) {
    const auto k = ink(uint8_t(v), uint8_t(v / 2), uint8_t(255 - v));
    EXPECT_LE(k[0] + k[1] + k[2] + k[3], 3 * 255 + 8) << v;
  }
  // In-gamut colours come back within a few levels.
  const uint8_t samples[][3] = {{200, 150, 100}, {128, 128, 128}, {180, 200, 160}, {90, 110, 140}};
  for (const auto& s : samples) {
    const auto k = ink(s[0], s[1], s[2]);
    uint8_t r[3];
    backP.Process(k.data(), r, 1);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(r[c], s[c], 6) << int(s[0]) << " " << c;
  }
}
