// The way back from the working RGB space: a CMYK or Lab pixel the stages
// left as the way in gave it keeps its own bytes; changed pixels are
// converted back as the plain colour-managed copy converts them.
//
// The fixtures are the sample portrait separated by Little CMS: into CMYK
// through a real press profile, into Lab (D50) from sRGB.

#include "retouch/BriselRunState.h"
#include "retouch/ColorConversions.h"
#include "retouch/InteractiveRuns.h"
#include "retouch/WorkingCopyBack.h"
#include "storage/ColorManagedCopy.h"
#include "tests/retouch/RunFixtures.h"
#include "tests/storage/CmmFixtures.h"

#include <gtest/gtest.h>

#ifdef BRISEL_HAVE_LCMS2
#include <lcms2.h>
#endif

#include <cmath>
#include <cstring>
#include <string>

namespace {

using namespace Tavro::Test;
using Tavro::DataStorage::ChannelSet;
using Tavro::DataStorage::PixelFormat;
namespace Filters = Tavro::Document::Filters;

constexpr ChannelSet kCmyk = 0x1E0u, kLab = 0xE00u, kAlphaBit = 0x2000u;
// Debian's press profile, embedded as a file would embed it; the images
// without a profile get the engine's built-in press profile instead.
const char kPressProfile[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

// The engine's built-in press profile, as checked in.
std::string cmykBuiltinFile() { return sourcePath("cmm/profiles/cmyk.icc"); }

int sampleSize(int type) { return type == -1 ? 1 : type == -2 ? 2 : 4; }

// A part of the portrait (by default one whose size is not a multiple of
// the tile size) in CMYK or Lab of the given type, optionally with a varying
// alpha.
PixelPlane portraitIn(ChannelSet colour, int type, bool withProfile, bool alpha,
                      const Rect& r = Rect(180, 120, 330, 230)) {
  const PixelPlane rgb = portraitPlane();
  const int w = r.width(), h = r.height();
  std::vector<uint8_t> rgb8(size_t(w) * h * 3);
  Tavro::DataStorage::tGetData(rgb, r, rgb8.data(), uint32_t(w * 3), PixelFormat(0x1Cu, -1));
  const int n = colour == kCmyk ? 4 : 3;
  const size_t px = size_t(w) * h;
  std::vector<uint8_t> out(px * size_t(n) * size_t(sampleSize(type)));
#ifdef BRISEL_HAVE_LCMS2
  cmsHPROFILE s = cmsCreate_sRGBProfile();
  if (colour == kCmyk) {
    cmsHPROFILE press = cmsOpenProfileFromFile(withProfile ? kPressProfile : cmykBuiltinFile().c_str(), "r");
    cmsHTRANSFORM t = cmsCreateTransform(s, TYPE_RGB_8, press, type == -1 ? TYPE_CMYK_8 : TYPE_CMYK_16,
                                         INTENT_PERCEPTUAL, 0);
    if (t) {
      cmsDoTransform(t, rgb8.data(), out.data(), cmsUInt32Number(px));
      cmsDeleteTransform(t);
    }
    if (press) cmsCloseProfile(press);
  } else {
    std::vector<cmsCIELab> lab(px);
    cmsHPROFILE l = cmsCreateLab4Profile(cmsD50_xyY());
    cmsHTRANSFORM t = cmsCreateTransform(s, TYPE_RGB_8, l, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsDoTransform(t, rgb8.data(), lab.data(), cmsUInt32Number(px));
    cmsDeleteTransform(t);
    cmsCloseProfile(l);
    for (size_t i = 0; i < px; ++i) {
      const double v[3] = {lab[i].L, lab[i].a, lab[i].b};
      for (int c = 0; c < 3; ++c) {
        const double f = c == 0 ? v[c] / 100.0 : (v[c] + 128.0) / 255.0;
        const size_t at = (i * 3 + size_t(c)) * size_t(sampleSize(type));
        if (type == -1) {
          out[at] = uint8_t(std::lround(std::clamp(f, 0.0, 1.0) * 255.0));
        } else {
          const uint16_t word = uint16_t(std::lround(std::clamp(f, 0.0, 1.0) * 65535.0));
          std::memcpy(&out[at], &word, 2);
        }
      }
    }
  }
  cmsCloseProfile(s);
#endif
  PixelPlane plane(colour | (alpha ? kAlphaBit : 0u), type, w, h);
  Tavro::DataStorage::tSetData(plane, Rect(0, 0, w, h), out.data(), uint32_t(w * n * sampleSize(type)),
                               PixelFormat(colour, type));
  if (alpha) {
    std::vector<uint8_t> a(px * size_t(sampleSize(type)));
    for (size_t i = 0; i < px; ++i) {
      const uint16_t v = uint16_t(type == -1 ? 128 + i % 128 : 32768 + (i * 257) % 32768);
      std::memcpy(&a[i * size_t(sampleSize(type))], &v, size_t(sampleSize(type)));
    }
    Tavro::DataStorage::tSetData(plane, Rect(0, 0, w, h), a.data(), uint32_t(w * sampleSize(type)),
                                 PixelFormat(kAlphaBit, type));
  }
  if (withProfile) {
    if (colour == kCmyk) plane.setProfile(fileProfile(kPressProfile));
    else plane.setProfile(builtinProfile("*Lab"));
  }
  return plane;
}

// Every sample of the plane's channels, pixel by pixel.
std::vector<uint8_t> bytesOf(const PixelPlane& p) {
  const PixelFormat f(p.channelMask(0x7FFFFFFEu), p.colorChannelType());
  std::vector<uint8_t> v(size_t(p.width()) * size_t(p.height()) * size_t(f.pixelSize));
  Tavro::DataStorage::tGetData(p, Rect(0, 0, p.width(), p.height()), v.data(), uint32_t(p.width() * f.pixelSize), f);
  return v;
}

bool fileExists(const std::string& path) { return QFile::exists(QString::fromStdString(path)); }

struct Case {
  const char* name;
  ChannelSet colour;
  int type;
  bool profile;
  bool alpha;
  bool keepReference;  // hand the working plane of the way in over
  bool inPlace;        // write into the original itself, as the batch does
};

const Case kCases[] = {
    {"cmyk8 press profile", kCmyk, -1, true, false, false, true},
    {"cmyk8 built-in, alpha", kCmyk, -1, false, true, true, false},
    {"cmyk16 press profile, alpha", kCmyk, -2, true, true, false, true},
    {"cmyk16 built-in", kCmyk, -2, false, false, true, false},
    {"lab8 with profile", kLab, -1, true, false, true, false},
    {"lab8 without, alpha", kLab, -1, false, true, false, true},
    {"lab16 with profile, alpha", kLab, -2, true, true, true, false},
    {"lab16 without", kLab, -2, false, false, false, true},
};

// Pixels the "stages" change: a block across a tile corner, a row, single
// pixels, and one float step so small that only bit equality sees it.
bool touched(int x, int y) {
  return (x >= 40 && x < 100 && y >= 30 && y < 80) || y == 100 || (x == 7 && y == 3) || (x == 149 && y == 109) ||
         (x == 130 && y == 10);
}

TEST(WorkingCopyBack, OnlyChangedPixelsAreConvertedBack) {
#ifndef BRISEL_HAVE_LCMS2
  GTEST_SKIP() << "Little CMS makes the fixtures";
#endif
  if (!fileExists(kPressProfile) || !fileExists(cmykBuiltinFile())) GTEST_SKIP() << "no press profile";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const PixelPlane source = portraitIn(c.colour, c.type, c.profile, c.alpha);
    const int w = source.width(), h = source.height();
    PixelPlane reference;
    Tavro::CMM::ProfilePtr holder;
    Filters::makeInnerRgb(source, reference, holder);
    ASSERT_EQ(reference.channelType(2), -3);

    // The stages' result: the reference with the touched pixels changed.
    PixelPlane working(reference);
    std::vector<float> red(size_t(w) * h);
    Tavro::DataStorage::tGetData(working, Rect(0, 0, w, h), red.data(), uint32_t(w * 4), PixelFormat(0x4u, -3));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float& v = red[size_t(y) * w + x];
        if (x == 130 && y == 10) v = std::nextafter(v, 2.0f);
        else if (touched(x, y)) v = v < 0.5f ? v + 0.3f : v - 0.3f;
      }
    Tavro::DataStorage::tSetData(working, Rect(0, 0, w, h), red.data(), uint32_t(w * 4), PixelFormat(0x4u, -3));

    // The oracle of a changed pixel: the whole plane converted back, unless
    // the way in's value converts to the same samples.
    PixelPlane everything(source), unchanged(source);
    Tavro::DataStorage::copy(everything, working, Rect(0, 0, w, h), Tavro::Detail::PointT<int>(0, 0));
    Tavro::DataStorage::copy(unchanged, reference, Rect(0, 0, w, h), Tavro::Detail::PointT<int>(0, 0));

    PixelPlane original(source);
    PixelPlane result(source);
    PixelPlane& image = c.inPlace ? original : result;
    Filters::copyBackChanged(image, working, c.keepReference ? &reference : nullptr, original, Rect(0, 0, w, h));

    const std::vector<uint8_t> in = bytesOf(source), out = bytesOf(image), all = bytesOf(everything),
                               same = bytesOf(unchanged);
    const size_t ps = in.size() / (size_t(w) * h);
    int wrong = 0, separatedAgain = 0, visibleChanges = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const size_t at = (size_t(y) * w + x) * ps;
        const bool changed = touched(x, y);
        const bool visible = changed && std::memcmp(&all[at], &same[at], ps) != 0;
        const uint8_t* want = visible ? &all[at] : &in[at];
        if (std::memcmp(&out[at], want, ps) != 0 && ++wrong <= 3)
          ADD_FAILURE() << "pixel " << x << "," << y << (changed ? " (changed)" : " (untouched)");
        if (!changed && std::memcmp(&all[at], &in[at], ps) != 0) ++separatedAgain;
        visibleChanges += visible;
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(visibleChanges, 50 * 60);
    // The round trip alone alters untouched pixels: what this keeps them from.
    EXPECT_GT(separatedAgain, w * h / 20);
  }
}

// Grey and RGB images are their own working plane: the plain copy, as before.
TEST(WorkingCopyBack, RgbTakesThePlainCopy) {
  const PixelPlane source = portraitPlane();
  const Rect whole(0, 0, source.width(), source.height());
  PixelPlane working = skinPlane(source.width(), source.height());
  PixelPlane plain(source), ours(source);
  Tavro::DataStorage::copy(plain, working, whole, Tavro::Detail::PointT<int>(0, 0));
  Filters::copyBackChanged(ours, working, nullptr, ours, whole);
  EXPECT_EQ(bytesOf(ours), bytesOf(plain));
}

// Changed pixels of two same-format planes, as a fraction.
double changedFraction(const PixelPlane& a, const PixelPlane& b) {
  const std::vector<uint8_t> x = bytesOf(a), y = bytesOf(b);
  const size_t n = size_t(a.width()) * size_t(a.height()), ps = x.size() / n;
  size_t changed = 0;
  for (size_t i = 0; i < n; ++i) changed += std::memcmp(&x[i * ps], &y[i * ps], ps) != 0;
  return double(changed) / double(n);
}

// The batch run with the default preset on the whole portrait: a pixel whose
// working value the stages left alone (outside the skin mask, outside every
// changed area) comes back byte for byte, and so does one whose change does
// not reach the image's own samples. The old way back separated every pixel
// again.
TEST(WorkingCopyBack, DefaultPresetBatchKeepsUntouchedPixels) {
#ifndef BRISEL_HAVE_LCMS2
  GTEST_SKIP() << "Little CMS makes the fixtures";
#endif
  if (!fileExists(kPressProfile) || !fileExists(cmykBuiltinFile())) GTEST_SKIP() << "no press profile";
  const Filters::BriselParams params = presetParams("TAVRO Default");
  ASSERT_GT(params.baseBlur, 0);
  const PixelPlane portrait = portraitPlane();
  const double rgbFraction = changedFraction(portrait, batchRun(portrait, params));
  for (const Case& c : kCases) {
    if (c.alpha) continue;
    SCOPED_TRACE(c.name);
    const PixelPlane source =
        portraitIn(c.colour, c.type, c.profile, false, Rect(0, 0, portrait.width(), portrait.height()));
    const int w = source.width(), h = source.height();
    const size_t n = size_t(w) * h;
    // The skin mask and the working plane the stages hand back, kept by
    // spies on the masking and the last stage.
    Tavro::CalcStages stages = Tavro::CalcStages::pipeline();
    std::vector<uint8_t> mask;
    const auto masking = stages.masking;
    stages.masking = [&](const Tavro::CalcStages::Rect& r, PixelPlane& hsi, PixelPlane& rgb,
                         const Filters::BriselParams& p, Tavro::DataStorage::DataChannel& m,
                         Tavro::DataStorage::ProgressData* progress, QString* error) {
      const bool ok = masking(r, hsi, rgb, p, m, progress, error);
      mask = readAll<uint8_t>(m);
      return ok;
    };
    PixelPlane finalWorking;
    const auto copyBack = stages.copyBack;
    stages.copyBack = [&](PixelPlane& image, const PixelPlane& rgb, const Tavro::CalcStages::Rect& r) {
      finalWorking = rgb;
      return copyBack(image, rgb, r);
    };
    PixelPlane image(source);
    CalcThread thread(stages);
    thread.image = &image;
    thread.params = &params;
    thread.calculate();
    ASSERT_TRUE(thread.succeeded) << thread.errorText.toStdString();
    ASSERT_EQ(mask.size(), n);

    PixelPlane reference;
    Tavro::CMM::ProfilePtr holder;
    Filters::makeInnerRgb(source, reference, holder);
    std::vector<float> before(n * 3), after(n * 3);
    Tavro::DataStorage::tGetData(reference, Rect(0, 0, w, h), before.data(), uint32_t(w * 12), PixelFormat(0x1Cu, -3));
    Tavro::DataStorage::tGetData(finalWorking, Rect(0, 0, w, h), after.data(), uint32_t(w * 12),
                                 PixelFormat(0x1Cu, -3));
    const std::vector<uint8_t> in = bytesOf(source), out = bytesOf(image);
    const size_t ps = in.size() / n;
    size_t untouched = 0, outsideMask = 0, altered = 0, changedInWorking = 0, changed = 0;
    for (size_t i = 0; i < n; ++i) {
      const bool same = std::memcmp(&in[i * ps], &out[i * ps], ps) == 0;
      changed += !same;
      if (std::memcmp(&before[i * 3], &after[i * 3], 12) != 0) {
        ++changedInWorking;
        continue;
      }
      ++untouched;
      outsideMask += mask[i] == 0;
      altered += !same;
    }
    EXPECT_GT(outsideMask, n / 20);
    EXPECT_EQ(altered, 0u) << "of " << untouched << " untouched pixels";
    EXPECT_LE(changed, changedInWorking);
    RecordProperty(std::string(c.name) + ": changed", QString::number(double(changed) / n, 'f', 4).toStdString());
    RecordProperty(std::string(c.name) + ": changed in the working space",
                   QString::number(double(changedInWorking) / n, 'f', 4).toStdString());
  }
  RecordProperty("rgb: changed", QString::number(rgbFraction, 'f', 4).toStdString());
}

// The interactive result of the whole image keeps the bytes of every pixel
// whose working value the run left as the start-up made it.
TEST(WorkingCopyBack, InteractiveResultKeepsUntouchedPixels) {
#ifndef BRISEL_HAVE_LCMS2
  GTEST_SKIP() << "Little CMS makes the fixtures";
#endif
  if (!fileExists(kPressProfile)) GTEST_SKIP() << "no press profile";
  const PixelPlane source = portraitIn(kCmyk, -1, true, false, Rect(0, 0, 512, 512));
  Filters::BriselRunState F;
  Filters::bindImage(F, source);
  F.params = presetParams("TAVRO Default");
  const Rect whole(0, 0, source.width(), source.height());
  Tavro::DataStorage::ProgressData progress;
  ASSERT_TRUE(Filters::RunCore(F, whole, &progress));
  const size_t n = size_t(whole.width()) * size_t(whole.height());
  std::vector<float> before(n * 3), after(n * 3);
  Tavro::DataStorage::tGetData(F.cache.rgb, whole, before.data(), uint32_t(whole.width() * 12), PixelFormat(0x1Cu, -3));
  Tavro::DataStorage::tGetData(F.cache.result, whole, after.data(), uint32_t(whole.width() * 12),
                               PixelFormat(0x1Cu, -3));
  const std::vector<uint8_t> in = bytesOf(source), out = bytesOf(F.resultImage);
  const size_t ps = in.size() / n;
  size_t untouched = 0, altered = 0, changed = 0;
  for (size_t i = 0; i < n; ++i) {
    const bool same = std::memcmp(&in[i * ps], &out[i * ps], ps) == 0;
    changed += !same;
    if (std::memcmp(&before[i * 3], &after[i * 3], 12) != 0) continue;
    ++untouched;
    altered += !same;
  }
  EXPECT_GT(untouched, n / 20);
  EXPECT_EQ(altered, 0u);
  EXPECT_GT(changed, n / 10);
}

}  // namespace
