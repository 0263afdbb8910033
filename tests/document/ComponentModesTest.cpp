// The component modes: the per-pixel passes checked on the x3 plane alone,
// the gamut fit, and the frame around them run with a stand-in composite
// family that copies x3 into the destination.

#include "CombinerTestPlanes.h"

#include "document/combiner/ComponentPasses.h"
#include "document/combiner/LayerCombiner.h"
#include "document/combiner/YCbCr.h"

#include "processing/blend/BlendFamilies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using Tavro::DataStorage::kTypeF32;
using namespace Tavro::Document;
using namespace Tavro::Document::Combiner;
using namespace CombinerTest;
using Tavro::DataStorage::BaseDataProcessing;

namespace {

// The planes are just large enough to have the interior-free pixel (1, 1) that runPass reads back,
// which is also the last row.
constexpr int kW = 3, kH = 2;

// One case for runPass. The three vectors list colours by ascending channel id, one value for each
// bit set in mask, so an RGB case needs three values and a CMYK case four.
struct Pixelwise {
  const char* what;
  PassFn pass;
  // Bit n stands for channel id n.
  uint32_t mask;
  int type;
  std::vector<double> backdrop, source, expected;
  double tolerance;
};

// Fills every pixel of both planes with one colour, runs the pass over the
// whole plane, and returns x3's colour at (1, 1).
std::vector<double> runPass(const Pixelwise& k) {
  PixelPlane backdrop(k.mask, k.type, kW, kH), source(k.mask, k.type, kW, kH);
  // x3 is float whatever type the inputs have, so rounding to 8 or 16 bits enters only through the
  // backdrop and the source.
  PixelPlane x3(k.mask, kTypeF32, kW, kH);
  int i = 0;
  std::vector<int> ids;
  // The shift binds tighter than the &, so this tests bit id. The index i advances only for
  // channels that exist: in a CMYK plane channel 5 takes value 0 and channel 8 takes value 3.
  for (int id = 1; id <= 12; ++id)
    if (k.mask >> id & 1) {
      fillChannel(*backdrop.writableChannel(id), k.backdrop[i]);
      fillChannel(*source.writableChannel(id), k.source[i]);
      // A marker for channels the pass does not write. The CMYK Hue and Color cases expect 0.123
      // as black, which shows that those passes leave it to the caller.
      fillChannel(*x3.writableChannel(id), 0.123);
      ids.push_back(id);
      ++i;
    }
  Tavro::Detail::Region region;
  region.add(Rect(0, 0, kW, kH));
  k.pass(modelOf(k.mask), k.type, x3, region, backdrop, source);
  std::vector<double> out;
  for (int id : ids) out.push_back(pixel(*x3.channel(id), 1, 1));
  return out;
}

// Each case's x3 colour within its tolerance (plus slack).
template <size_t N>
void expectPasses(const Pixelwise (&cases)[N], double slack = 0) {
  // The inner loop is bounded by the channels runPass returns, so expected must hold at least one
  // value for each bit in mask.
  for (const Pixelwise& k : cases) {
    const std::vector<double> got = runPass(k);
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_NEAR(got[i], k.expected[i], k.tolerance + slack) << k.what << " " << i;
  }
}

// RGB is channels 2 to 4, CMYK is 5 to 8 with black as 8, and Lab is 9 to 11.
constexpr uint32_t kRgb = 0x1C, kCmyk = 0x1E0, kLab = 0xE00;

}  // namespace

// One pixel wins as a whole, with no mixing by channel. Red has luma 0.299 and blue 0.114, so
// Darker Color gives pure blue, where a minimum by channel would give black.
TEST(DarkerLighterColor, PassPicksWholePixelsByLuminance) {
  // In the CMYK cases black has to take part in the decision: on the first three inks alone the
  // backdrop would be white and the source would be the darker one. The 16-bit Lab cases need 1e-5
  // because storing 0.3 or 0.1 rounds by up to half a step, about 7.6e-6.
  const Pixelwise cases[] = {
      {"RGB darker", &DarkerColorPass, kRgb, -3, {1, 0, 0}, {0, 0, 1}, {0, 0, 1}, 0},
      {"RGB lighter", &LighterColorPass, kRgb, -3, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0},
      {"8-bit darker", &DarkerColorPass, kRgb, -1, {1, 0, 0}, {0, 0, 1}, {0, 0, 1}, 0},
      {"16-bit lighter", &LighterColorPass, kRgb, -2, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0},
      {"tie takes the source (darker)",
       &DarkerColorPass,
       kLab,
       -3,
       {0.4, 0.2, 0.3},
       {0.4, 0.7, 0.8},
       {0.4, 0.7, 0.8},
       0},
      {"tie takes the source (lighter)",
       &LighterColorPass,
       kLab,
       -3,
       {0.4, 0.2, 0.3},
       {0.4, 0.7, 0.8},
       {0.4, 0.7, 0.8},
       0},
      {"CMYK darker keeps the backdrop's black",
       &DarkerColorPass,
       kCmyk,
       -3,
       {0, 0, 0, 0.5},
       {0.4, 0, 0, 0},
       {0, 0, 0, 0.5},
       0},
      {"CMYK lighter takes the source",
       &LighterColorPass,
       kCmyk,
       -3,
       {0, 0, 0, 0.5},
       {0.4, 0, 0, 0},
       {0.4, 0, 0, 0},
       1e-7},
      {"Lab darker", &DarkerColorPass, kLab, -2, {0.3, 0.1, 0.9}, {0.6, 0.5, 0.5}, {0.3, 0.1, 0.9}, 1e-5},
      {"Lab lighter", &LighterColorPass, kLab, -2, {0.3, 0.1, 0.9}, {0.6, 0.5, 0.5}, {0.6, 0.5, 0.5}, 1e-5},
      // Unclamped decision (0.4485 < 0.5), clamped result.
      {"float clamp", &DarkerColorPass, kRgb, -3, {1.5, 0, -0.2}, {0.5, 0.5, 0.5}, {1, 0, 0}, 0},
  };
  // The slack absorbs float rounding in the cases whose own tolerance is 0.
  expectPasses(cases, 1e-6);
}

// Hue combines the source's chroma angle with the backdrop's chroma length and luma; Saturation
// combines the source's chroma length with the backdrop's angle and luma. In both, a result
// outside the RGB cube is pulled in at constant luma.
TEST(HueSaturation, PassValues) {
  const double neutralish = 1e-3;
  // For red under blue the luma must stay 0.299 while blue is held at 1: 0.2088 * 0.886 + 0.114 =
  // 0.299. The CMYK case is the same one seen through complements, as inks (0, 1, 1) are red and
  // (1, 1, 0) are blue. In the Lab cases both chroma vectors have length 60, so Hue turns the
  // backdrop's vector from a* to b* and Saturation leaves it as it was.
  const Pixelwise cases[] = {
      {"Hue red under blue", &HuePass, kRgb, -3, {1, 0, 0}, {0, 0, 1}, {0.2088, 0.2088, 1.0}, 1e-4},
      {"Hue keeps a grey backdrop", &HuePass, kRgb, -3, {0.4, 0.4, 0.4}, {0, 1, 0}, {0.4, 0.4, 0.4}, 1e-5},
      {"Saturation to grey", &SaturationPass, kRgb, -3, {1, 0, 0}, {0.6, 0.6, 0.6}, {0.299, 0.299, 0.299}, 1e-5},
      {"Saturation keeps a neutral backdrop",
       &SaturationPass,
       kRgb,
       -2,
       {0.5, 0.5, 0.5},
       {1, 0, 0},
       {0.5, 0.5, 0.5},
       1e-4},
      {"Hue with a neutral source, RGB",
       &HuePass,
       kRgb,
       -3,
       {1, 0, 0},
       {0.5, 0.5, 0.5},
       {0.299, 0.299, 0.299},
       neutralish},
      {"Hue, CMYK as complemented RGB",
       &HuePass,
       kCmyk,
       -3,
       {0, 1, 1, 0.3},
       {1, 1, 0, 0.9},
       {1 - 0.2088, 1 - 0.2088, 0.0, 0.123},
       1e-4},
      {"Hue Lab", &HuePass, kLab, -3, {0.5, 0.75, 0.5}, {0.3, 0.5, 0.75}, {0.5, 0.5, 0.75}, 1e-5},
      {"Saturation Lab", &SaturationPass, kLab, -3, {0.5, 0.75, 0.5}, {0.3, 0.5, 0.75}, {0.5, 0.75, 0.5}, 1e-5},
      // 8-bit a = b = 128: chroma about 0.67, below both thresholds.
      {"Hue Lab 8-bit neutral source",
       &HuePass,
       kLab,
       -1,
       {0.5, 0.75, 0.5},
       {128 / 255.0, 128 / 255.0, 128 / 255.0},
       {0.5019608, 128 / 255.0, 128 / 255.0},
       1e-5},
  };
  expectPasses(cases);
}

// The plane that supplies the angle is called the donor here. When its chroma is too small for a
// reliable angle, the result takes the donor's a and b as they are and the other plane's length is
// ignored.
TEST(HueSaturation, LabThresholds) {
  // a* = 240 a - 120 with b* = 0: the chroma is |a*|.
  auto aFor = [](float chroma) { return (chroma + 120.0f) / 240.0f; };
  // The pairs bracket each limit: Hue switches between 0.85 and 0.95, Saturation between 0.75 and
  // 0.85. The chroma 0.85 appears in both with opposite outcomes, so one shared limit would fail.
  struct Case {
    const char* what;
    PassFn pass;
    float donorChroma;
    bool used;
  } const cases[] = {
      {"Hue, source chroma 0.95", &HuePass, 0.95f, true},
      {"Hue, source chroma 0.85", &HuePass, 0.85f, false},
      {"Saturation, backdrop chroma 0.85", &SaturationPass, 0.85f, true},
      {"Saturation, backdrop chroma 0.75", &SaturationPass, 0.75f, false},
  };
  for (const Case& k : cases) {
    // Hue takes its angle from the source and Saturation from the backdrop, so the donor changes
    // sides with the pass.
    const bool hue = k.pass == &HuePass;
    // The other plane's chroma vector points along b* with length 60.
    const std::vector<double> donor = {0.5, aFor(k.donorChroma), 0.5};
    // b = 0.75 gives b* = 240 * 0.75 - 120 = 60, and a = 0.5 gives a* = 0.
    const std::vector<double> other = {0.5, 0.5, 0.75};
    // The expected list stays empty because runPass does not read it; the checks below compare
    // single channels.
    const Pixelwise p{k.what, k.pass, kLab, -3, hue ? other : donor, hue ? donor : other, {}, 0};
    const std::vector<double> got = runPass(p);
    // Used: the donor's angle (along a*) with the other's length 60.
    const double a = k.used ? (60.0 + 120.0) / 240.0 : aFor(k.donorChroma);
    // A used donor gives a = 180 / 240 = 0.75, an unused one with chroma 0.85 gives about 0.5035.
    // In both outcomes b* must be 0, hence 0.5.
    EXPECT_NEAR(got[1], a, 1e-5) << k.what;
    EXPECT_NEAR(got[2], 0.5, 1e-5) << k.what;
  }
  // The smallest stored chroma at or above 0.9 is used by Hue, the one just
  // below is not: the test is >=.
  float a = aFor(0.9f);
  while (240.0f * a - 120.0f < 0.9f) a = std::nextafter(a, 1.0f);
  // Near 0.5 one float step in a moves the chroma by about 1.4e-5, so aFor(0.9f) can land on
  // either side of 0.9. Both loops step until the computed chroma, not the intended one, is on the
  // wanted side.
  float below = std::nextafter(a, 0.0f);
  while (240.0f * below - 120.0f >= 0.9f) below = std::nextafter(below, 0.0f);
  // The first pair spells out its type so that the braced list can be deduced; the second converts
  // to it.
  for (const auto& [value, used] : {std::pair<float, bool>{a, true}, {below, false}}) {
    // The backdrop has length 60 along b*, the source a tiny a*. A used source therefore gives a =
    // 0.75, and an unused one gives back its own value.
    const Pixelwise p{"edge", &HuePass, kLab, -3, {0.5, 0.5, 0.75}, {0.5, value, 0.5}, {}, 0};
    EXPECT_NEAR(runPass(p)[1], used ? 0.75 : (240.0f * value - 120.0f + 120.0f) / 240.0f, 1e-5) << used;
  }
}

// Color takes luma from the backdrop and chroma from the source, and Luminosity the reverse.
// Swapping the planes turns one into the other, which is why the first two cases expect the same
// colour.
TEST(ColorLuminosity, PassValues) {
  // Red's chroma at luma 0.5 would be (1.201, 0.201, 0.201). Scaling the chroma by 0.5 / 0.701 =
  // 0.7133 brings red to 1 and the others to 0.5 - 0.299 * 0.7133 = 0.2867. White has no room for
  // chroma and stays white. Luminosity with grey 0.6 over luma 0.363 fits without scaling, so
  // 0.237 is added to each channel.
  const Pixelwise cases[] = {
      {"Color grey under red", &ColorPass, kRgb, -3, {0.5, 0.5, 0.5}, {1, 0, 0}, {1, 0.2867, 0.2867}, 1e-4},
      {"Luminosity red under grey", &LuminosityPass, kRgb, -3, {1, 0, 0}, {0.5, 0.5, 0.5}, {1, 0.2867, 0.2867}, 1e-4},
      {"Color white under red", &ColorPass, kRgb, -3, {1, 1, 1}, {1, 0, 0}, {1, 1, 1}, 1e-5},
      {"Color grey under blue", &ColorPass, kRgb, -3, {0.5, 0.5, 0.5}, {0, 0, 1}, {0.4357, 0.4357, 1}, 1e-4},
      {"Color neutral source", &ColorPass, kRgb, -3, {0.2, 0.4, 0.6}, {0.7, 0.7, 0.7}, {0.363, 0.363, 0.363}, 1e-5},
      {"Luminosity black source", &LuminosityPass, kRgb, -3, {0.2, 0.9, 0.6}, {0, 0, 0}, {0, 0, 0}, 1e-6},
      {"Luminosity grey 0.6", &LuminosityPass, kRgb, -3, {0.2, 0.4, 0.6}, {0.6, 0.6, 0.6}, {0.437, 0.637, 0.837}, 1e-5},
      {"Luminosity 8-bit",
       &LuminosityPass,
       kRgb,
       -1,
       {51 / 255.0, 102 / 255.0, 153 / 255.0},
       {153 / 255.0, 153 / 255.0, 153 / 255.0},
       {0.437, 0.637, 0.837},
       1e-5},
      {"Color CMYK", &ColorPass, kCmyk, -2, {0.5, 0.5, 0.5, 0.2}, {0, 1, 1, 0.7}, {0, 0.7133, 0.7133, 0.123}, 1e-4},
      {"Color Lab",
       &ColorPass,
       kLab,
       -1,
       {0.2, 0.3, 0.4},
       {0.6, 0.7, 0.8},
       {51 / 255.0, 179 / 255.0, 204 / 255.0},
       1e-6},
      {"Luminosity Lab", &LuminosityPass, kLab, -3, {0.2, 0.3, 0.4}, {0.6, 0.7, 0.8}, {0.6, 0.3, 0.4}, 1e-6},
  };
  // No slack here: each tolerance already covers the rounding of its own case.
  expectPasses(cases);
}

TEST(FitYCbCrGamut, KeepsLumaAndHueAndLandsInRange) {
  // The fixed seed makes the samples the same on each run, so a failure can be repeated.
  std::mt19937 rng(26);
  // Chroma from -1 to 1 reaches well beyond what the RGB cube can hold, so many samples need
  // shrinking.
  std::uniform_real_distribution<float> unit(0.0f, 1.0f), chroma(-1.0f, 1.0f);
  for (int i = 0; i < 20000; ++i) {
    const float y = unit(rng), cb = chroma(rng), cr = chroma(rng);
    const auto [fb, fr] = FitYCbCrGamut(y, cb, cr);
    // The fitted chroma is converted back with the unchanged y, so the range checks below also
    // show that no luma adjustment is needed to land in the cube.
    const double r = redOf(y, fr), g = greenOf(y, fb, fr), b = blueOf(y, fb);
    ASSERT_GE(r, -2e-5) << y << " " << cb << " " << cr;
    ASSERT_LE(r, 1 + 2e-5) << y << " " << cb << " " << cr;
    ASSERT_GE(g, -2e-5) << y << " " << cb << " " << cr;
    ASSERT_LE(g, 1 + 2e-5) << y << " " << cb << " " << cr;
    ASSERT_GE(b, -2e-5) << y << " " << cb << " " << cr;
    ASSERT_LE(b, 1 + 2e-5) << y << " " << cb << " " << cr;
    // Only the chroma shrinks: same direction, no longer than before.
    const double before = std::hypot(cb, cr), after = std::hypot(fb, fr);
    ASSERT_LE(after, before * (1 + 1e-6));
    // Close to zero length the angle is mostly rounding error, for example when y is almost 0 or 1
    // and nearly all chroma is removed.
    if (after > 1e-4) {
      ASSERT_NEAR(std::atan2(fr, fb), std::atan2(cr, cb), 1e-3);
    }
  }
  // A colour inside the cube is left alone.
  const auto [b0, r0] = FitYCbCrGamut(0.5f, 0.1f, -0.05f);
  // Exact equality: the fit must return the inputs themselves here, as even a scale factor
  // slightly off 1 could change the bits.
  EXPECT_EQ(b0, 0.1f);
  EXPECT_EQ(r0, -0.05f);
}

namespace {

// A composite family that stores x3 itself, so the frame's result can be
// read in the destination.
class CopyX3 : public BaseDataProcessing {
public:
  // The types come in the order of process's data arguments, destination first and x3 last.
  CopyX3(std::vector<int> types) : m_types(std::move(types)) {}
  // The cast turns a negative index into a huge one, so a single comparison rejects both ends.
  int argType(int i) const override { return unsigned(i) < m_types.size() ? m_types[unsigned(i)] : 0; }
  int classify(const void*, const void*, const void*, const void*, const void*) override { return 0; }
  void process(void* d, const void*, const void*, const void*, const void*, const void* x3, const int32_t* e,
               int32_t) override {
    for (int y = 0; y < e[1]; ++y)
      for (int x = 0; x < e[0]; ++x) {
        // Rows are 64 pixels apart in the buffers even when the extent e[0] is smaller. With an
        // extent of 6, pixel (0, 1) is still at index 64.
        const int i = y * 64 + x;
        const float v = static_cast<const float*>(x3)[i];
        // The pixel index is the same for both buffers, but the byte offset depends on the
        // destination type, while x3 is read as float.
        char* p = static_cast<char*>(d) + i * sizeOf(m_types[0]);
        storeValue(m_types[0], v, p);
      }
  }

private:
  std::vector<int> m_types;
};

// Matches the signature of a six-type factory, so its address can be put into the family table.
BaseDataProcessing::ptr_t makeCopyX3(int d, int x1, int a1, int x2, int a2, int x3) {
  return BaseDataProcessing::ptr_t(new CopyX3({d, x1, a1, x2, a2, x3}));
}

// Replaces only the HSL family and keeps the built-in ones, so Normal, Darken and Lighten still
// work for the comparisons. The installed pointer refers to the member table, so the object must
// stay where it was built and must not be copied.
struct WithComposite {
  WithComposite() {
    table = Tavro::DataStorage::builtInBlendFamilies();
    table.set(Tavro::DataStorage::BlendFamily::HSL, &makeCopyX3);
    previous = Tavro::DataStorage::installBlendFamilies(&table);
  }
  // Runs before the member table is destroyed, so the installed pointer does not outlive what it
  // points to.
  ~WithComposite() { Tavro::DataStorage::installBlendFamilies(previous); }
  Tavro::DataStorage::BlendFamilyTable table;
  const Tavro::DataStorage::BlendFamilyTable* previous;
};

// The cache is returned with the plane because its contents tell whether a pass ran: an empty
// cache means that no x3 plane was made.
struct Combined {
  PixelPlane plane;
  WorkingPlaneCache cache;
};

// The layer combined with its own plane of the backdrop's kind; the source
// may differ by mask, type, size or offset.
Combined combine(CombineFn fn, uint32_t mask, int type, uint32_t sourceMask, int sourceType, int sourceW,
                 Tavro::Detail::PointT<int> offset, double k = 0.9) {
  // Bit 13 adds alpha to the backdrop. A width of 70 exceeds the 64-pixel row stride of the
  // composite, so a row cannot be handled in one block.
  Combined r{PixelPlane(mask | 0x2000, type, 70, 4), {}};
  PixelPlane source(sourceMask, sourceType, sourceW, 4);
  DataChannel alpha(70, 4, type);
  for (int id = 1; id <= 12; ++id) {
    // Only row 1 gets varied values, so that is the row the tests read. At x = 0 channels 2, 3 and
    // 4 get 0.62, 0.93 and 0.24.
    if (r.plane.hasChannel(id))
      for (int x = 0; x < 70; ++x) setPixel(*r.plane.writableChannel(id), x, 1, ((x * 7 + id * 31) % 100) / 100.0);
    // The source is uniform: channel 2 gets 0.38, and black, channel 8, gets k so that a test can
    // tell it from the backdrop's.
    if (source.hasChannel(id)) fillChannel(*source.writableChannel(id), id == 8 ? k : 0.3 + id * 0.04);
  }
  // Both alphas are opaque and the opacity passed below is 1.
  fillChannel(*r.plane.writableChannel(13), 1.0);
  fillChannel(alpha, 1.0);
  Tavro::Detail::Region region;
  region.add(Rect(0, 0, 70, 4));
  // The same plane is destination and backdrop, so the combine works in place. The mask 0x3FFE
  // covers channels 1 to 13.
  fn(r.plane, region, 0x3FFE, r.plane, r.plane.channel(13), source, &alpha, &offset, &offset, 1.0f, &r.cache);
  return r;
}

// Stored bytes are compared, not values within a tolerance, and alpha is included as channel 13.
std::vector<std::vector<uint8_t>> colourBytes(const PixelPlane& p) {
  std::vector<std::vector<uint8_t>> out;
  for (int id = 1; id <= 13; ++id)
    if (p.hasChannel(id)) out.push_back(bytes(*p.channel(id)));
  return out;
}

}  // namespace

// The four passes do not write black, so the frame has to supply it. CopyX3 makes the x3 black
// visible in the destination.
TEST(ComponentFrame, CmykBlackComesFromTheSource) {
  WithComposite hsl;
  for (CombineFn fn : {&CombineHue, &CombineSaturation, &CombineColor, &CombineLuminosity}) {
    Combined r = combine(fn, 0x1E0, -1, 0x1E0, -1, 70, {});
    // The assertion comes first because operator[] would insert an empty entry for a missing key,
    // and the next line dereferences it.
    ASSERT_TRUE(r.cache.count("CmbFn_HSL_Float"));
    EXPECT_EQ(r.cache["CmbFn_HSL_Float"]->width(), 70);
    for (int x = 0; x < 70; x += 9) EXPECT_EQ(raw(*r.plane.channel(8), x, 1), 230.0) << x;  // 0.9 in 8 bits
  }
  // Darker Color takes black from the chosen pixel.
  Combined r = combine(&CombineDarkerColor, 0x1E0, -3, 0x1E0, -3, 70, {}, 0.0);
  // At x = 1 the backdrop's black is (7 + 248) % 100 / 100 = 0.55 and its pixel is the darker one.
  // The source's black is 0 here, so a non-zero result can only come from the choice of pixel.
  EXPECT_NE(raw(*r.plane.channel(8), 1, 1), 0.0);
}

// With one colour channel, choosing the darker pixel is the same as choosing the darker value, so
// Darken and Lighten stand in for the two colour modes. The other four fall back to Normal.
TEST(ComponentFrame, GreyBackdropsRunTheirFallback) {
  WithComposite hsl;
  struct {
    CombineFn fn, fallback;
  } const cases[] = {{&CombineDarkerColor, &CombineDarken}, {&CombineLighterColor, &CombineLighten},
                     {&CombineHue, &CombineNormal},         {&CombineSaturation, &CombineNormal},
                     {&CombineColor, &CombineNormal},       {&CombineLuminosity, &CombineNormal}};
  for (const auto& k : cases) {
    // Bit 0x4000 lies above the channels that combine fills and colourBytes compares.
    Combined a = combine(k.fn, 0x2 | 0x4000, -2, 0x2, -2, 70, {});
    Combined b = combine(k.fallback, 0x2 | 0x4000, -2, 0x2, -2, 70, {});
    EXPECT_EQ(colourBytes(a.plane), colourBytes(b.plane));
    EXPECT_TRUE(a.cache.empty());
  }
}

// Darker Color falls back to Normal here and not to Darken as on grey. The passes take no offset
// and read both planes at the same position, so the planes must match in channels, type, size and
// placement.
TEST(ComponentFrame, InputsWithoutAPassCombineAsNormal) {
  WithComposite hsl;
  struct Case {
    const char* what;
    uint32_t mask;
    uint32_t sourceMask;
    int sourceType, sourceW;
    Tavro::Detail::PointT<int> offset;
  } const cases[] = {
      {"index", 0x1000, 0x1000, -1, 70, {}},
      {"grey and RGB mixed", 0x1E, 0x1E, -1, 70, {}},
      {"source of another type", 0x1C, 0x1C, -2, 70, {}},
      {"source of another size", 0x1C, 0x1C, -1, 80, {}},
      {"source without blue", 0x1C, 0xC, -1, 70, {}},
      {"offset", 0x1C, 0x1C, -1, 70, {1, 0}},
  };
  for (const Case& k : cases) {
    // One mode each from the luminance choice, the chroma exchange and the luma exchange.
    for (CombineFn fn : {&CombineDarkerColor, &CombineHue, &CombineColor}) {
      Combined a = combine(fn, k.mask, -1, k.sourceMask, k.sourceType, k.sourceW, k.offset);
      Combined b = combine(&CombineNormal, k.mask, -1, k.sourceMask, k.sourceType, k.sourceW, k.offset);
      EXPECT_EQ(colourBytes(a.plane), colourBytes(b.plane)) << k.what;
      EXPECT_TRUE(a.cache.empty()) << k.what;
    }
  }
}

// Without a composite to consume x3, even plain RGB input that has a pass must give the result of
// Normal.
TEST(ComponentFrame, WithoutTheCompositeFamilyTheModesCombineAsNormal) {
  Tavro::DataStorage::BlendFamilyTable withoutHsl = Tavro::DataStorage::builtInBlendFamilies();
  // The typed null selects the overload for six-type factories and leaves the HSL slot empty.
  withoutHsl.set(Tavro::DataStorage::BlendFamily::HSL, Tavro::DataStorage::BlendFactory6{nullptr});
  const Tavro::DataStorage::BlendFamilyTable* previous = Tavro::DataStorage::installBlendFamilies(&withoutHsl);
  // Declared after withoutHsl, so it is destroyed first and the old table is back before the local
  // one goes away.
  struct Restore {
    const Tavro::DataStorage::BlendFamilyTable* table;
    ~Restore() { Tavro::DataStorage::installBlendFamilies(table); }
  } restore{previous};
  for (CombineFn fn : {&CombineDarkerColor, &CombineLighterColor, &CombineHue, &CombineSaturation, &CombineColor,
                       &CombineLuminosity}) {
    Combined a = combine(fn, 0x1C, -1, 0x1C, -1, 70, {});
    Combined b = combine(&CombineNormal, 0x1C, -1, 0x1C, -1, 70, {});
    EXPECT_EQ(colourBytes(a.plane), colourBytes(b.plane));
  }
}

// The destination ends up holding x3 itself, so values left from before the pass, or a wrong tile,
// would show in the comparison.
TEST(ComponentFrame, TheCompositeReadsTheFreshX3) {
  WithComposite hsl;
  Combined r = combine(&CombineLighterColor, 0x1C, -3, 0x1C, -3, 70, {});
  // Source 0.38, 0.42, 0.46 everywhere; the backdrop row 1 varies.
  for (int x = 0; x < 70; ++x) {
    // Repeats the formula with which combine fills row 1, for channels 2 to 4, because the plane
    // was overwritten in place.
    const double b[3] = {((x * 7 + 2 * 31) % 100) / 100.0, ((x * 7 + 3 * 31) % 100) / 100.0,
                         ((x * 7 + 4 * 31) % 100) / 100.0};
    const double s[3] = {0.38, 0.42, 0.46};
    // Luma is computed in float with the shared lumaOf. The source has about 0.4126; at x = 0 the
    // backdrop has 0.7587 and wins, at x = 7 it has 0.3626 and the source wins. A tie goes to the
    // source, hence the strict comparison below.
    const float lb = lumaOf(float(b[0]), float(b[1]), float(b[2])), ls = lumaOf(0.38f, 0.42f, 0.46f);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(pixel(*r.plane.channel(2 + i), x, 1), lb > ls ? b[i] : s[i], 1e-6) << x;
  }
}
