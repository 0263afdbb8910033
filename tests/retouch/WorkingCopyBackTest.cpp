// The way back from the working RGB space: a CMYK or Lab pixel the stages
// left as the way in gave it keeps its own bytes; a changed pixel's samples
// move by what its separation moved (the plain colour-managed copy of the
// new working colour less that of the old one), within the samples' range
// and, for inks, the total of the separation of black.
//
// The fixtures are the sample portrait separated by Little CMS: into CMYK
// through a real press profile, into Lab (D50) from sRGB.

#include "retouch/pipeline/BriselRunState.h"
#include "retouch/kernels/ColorConversions.h"
#include "retouch/pipeline/InteractiveRuns.h"
#include "retouch/kernels/WorkingCopyBack.h"
#include "storage/ChannelIds.h"
#include "storage/ColorManagedCopy.h"
#include "storage/PlaneCopy.h"
#include "tests/retouch/RunFixtures.h"
#include "tests/storage/CmmFixtures.h"

#include <gtest/gtest.h>

#ifdef BRISEL_HAVE_LCMS2
#include <lcms2.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeU16;
using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Test;
using Tavro::DataStorage::ChannelSet;
using Tavro::DataStorage::PixelFormat;
namespace Filters = Tavro::Document::Filters;

using Tavro::DataStorage::kAlphaBit;
constexpr ChannelSet kCmyk = Tavro::DataStorage::kCmykBits, kLab = Tavro::DataStorage::kLabBits;
// Debian's press profile, embedded as a file would embed it; the images
// without a profile get the engine's built-in press profile instead.
const char kPressProfile[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

// The engine's built-in press profile, as checked in.
std::string cmykBuiltinFile() {
  return sourcePath("cmm/profiles/cmyk.icc");
}

int sampleSize(int type) {
  return type == kTypeU8 ? 1 : type == kTypeU16 ? 2 : 4;
}

// A part of the portrait (by default one whose size is not a multiple of
// the tile size) in CMYK or Lab of the given type, optionally with a varying
// alpha.
PixelPlane portraitIn(ChannelSet colour, int type, bool withProfile, bool alpha,
                      const Rect& r = Rect(180, 120, 330, 230)) {
  const PixelPlane rgb = portraitPlane();
  const int w = r.width(), h = r.height();
  std::vector<uint8_t> rgb8(size_t(w) * h * 3);
  Tavro::DataStorage::tGetData(rgb, r, rgb8.data(), uint32_t(w * 3), PixelFormat(0x1Cu, kTypeU8));
  const int n = colour == kCmyk ? 4 : 3;
  const size_t px = size_t(w) * h;
  std::vector<uint8_t> out(px * size_t(n) * size_t(sampleSize(type)));
#ifdef BRISEL_HAVE_LCMS2
  cmsHPROFILE s = cmsCreate_sRGBProfile();
  if (colour == kCmyk) {
    cmsHPROFILE press = cmsOpenProfileFromFile(withProfile ? kPressProfile : cmykBuiltinFile().c_str(), "r");
    cmsHTRANSFORM t =
        cmsCreateTransform(s, TYPE_RGB_8, press, type == kTypeU8 ? TYPE_CMYK_8 : TYPE_CMYK_16, INTENT_PERCEPTUAL, 0);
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
        if (type == kTypeU8) {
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
      const uint16_t v = uint16_t(type == kTypeU8 ? 128 + i % 128 : 32768 + (i * 257) % 32768);
      std::memcpy(&a[i * size_t(sampleSize(type))], &v, size_t(sampleSize(type)));
    }
    Tavro::DataStorage::tSetData(plane, Rect(0, 0, w, h), a.data(), uint32_t(w * sampleSize(type)),
                                 PixelFormat(kAlphaBit, type));
  }
  if (withProfile) {
    if (colour == kCmyk)
      plane.setProfile(fileProfile(kPressProfile));
    else
      plane.setProfile(builtinProfile("*Lab"));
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

bool fileExists(const std::string& path) {
  return QFile::exists(QString::fromStdString(path));
}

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
    {"cmyk8 built-in", kCmyk, -1, false, false, true, false},
    {"cmyk8 press profile, apart", kCmyk, -1, true, false, false, false},
    {"cmyk8 built-in, in place with the reference", kCmyk, -1, false, false, true, true},
    {"cmyk16 press profile, alpha", kCmyk, -2, true, true, false, true},
    {"cmyk16 built-in", kCmyk, -2, false, false, true, false},
    {"lab8 with profile", kLab, -1, true, false, true, false},
    {"lab8 without, alpha", kLab, -1, false, true, false, true},
    {"lab16 with profile, alpha", kLab, -2, true, true, true, false},
    {"lab16 without", kLab, -2, false, false, false, true},
};

// Sample steps per unit of an integer image's type.
double stepsPerUnit(int type) {
  return type == kTypeU8 ? 255.0 : 65535.0;
}

// How far the "stages" move a pixel, in sample steps of the image's depth.
// An image of that depth would round a move under half a step away, so the
// pixel must keep its bytes; a move over half a step must come back
// converted. "Large" is 0.3 of the whole range.
enum class Move { None, Ulp, Under, Over, Large };

// A large block across a tile corner, a row, single pixels, a block moved
// just under and one just over half a step (the latter across a tile edge),
// and one pixel moved by one float ulp.
Move moveAt(int x, int y) {
  if ((x >= 40 && x < 100 && y >= 30 && y < 80) || y == 100 || (x == 7 && y == 3) || (x == 149 && y == 109))
    return Move::Large;
  if (x == 130 && y == 10) return Move::Ulp;
  if (x < 30 && y >= 85 && y < 100) return Move::Under;
  if (x >= 110 && x < 140 && y >= 85 && y < 100) return Move::Over;
  return Move::None;
}

float moved(float v, Move m, double steps) {
  const float sign = v < 0.5f ? 1.0f : -1.0f;
  switch (m) {
  case Move::Ulp: return std::nextafter(v, 2.0f);
  case Move::Under: return v + sign * float(0.45 / steps);
  case Move::Over: return v + sign * float(0.55 / steps);
  case Move::Large: return v + sign * 0.3f;
  case Move::None: break;
  }
  return v;
}

double sampleAt(const uint8_t* p, int type) {
  if (type == kTypeU8) return *p;
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

// The total of the inks the plain copy gives the darkest working colour.
double blackInkTotal(const PixelPlane& reference, const PixelPlane& image) {
  const PixelPlane black(reference.pixelFormat(), 1, 1, reference.profile());
  PixelPlane inks(image.pixelFormat(), 1, 1, image.profile());
  Tavro::DataStorage::copy(inks, black, Rect(0, 0, 1, 1), Tavro::Detail::PointT<int>(0, 0));
  const std::vector<uint8_t> b = bytesOf(inks);
  const int type = image.colorChannelType();
  double total = 0;
  for (int k = 0; k < 4; ++k) total += sampleAt(&b[size_t(k * sampleSize(type))], type);
  return total;
}

// A changed pixel as the way back writes it: the colour samples of in moved
// by now - then, each within the type's range; inks that would pass the
// limit (or in's own total, where that is more) give back the same share of
// what each gained; alpha as the copy converts it.
std::vector<uint8_t> followed(const uint8_t* in, const uint8_t* now, const uint8_t* then, const Case& c, double limit) {
  const int n = c.colour == kCmyk ? 4 : 3, size = sampleSize(c.type);
  const double full = stepsPerUnit(c.type);
  std::vector<uint8_t> out(now, now + size_t((n + (c.alpha ? 1 : 0)) * size));
  double was[4], v[4], wasTotal = 0, total = 0;
  for (int k = 0; k < n; ++k) {
    was[k] = sampleAt(in + k * size, c.type);
    v[k] = std::clamp(was[k] + sampleAt(now + k * size, c.type) - sampleAt(then + k * size, c.type), 0.0, full);
    wasTotal += was[k];
    total += v[k];
  }
  const double cap = std::max(limit, wasTotal);
  if (limit > 0 && total > cap)
    for (int k = 0; k < n; ++k) v[k] = was[k] + (cap - wasTotal) / (total - wasTotal) * (v[k] - was[k]);
  for (int k = 0; k < n; ++k) {
    const long r = std::lround(v[k]);
    if (c.type == kTypeU8) {
      out[size_t(k)] = uint8_t(r);
    } else {
      const uint16_t word = uint16_t(r);
      std::memcpy(&out[size_t(k * 2)], &word, 2);
    }
  }
  return out;
}

// Moves one float channel of the working plane where moveAt says.
void moveChannel(PixelPlane& working, ChannelSet id, double steps) {
  const int w = working.width(), h = working.height();
  std::vector<float> v(size_t(w) * h);
  Tavro::DataStorage::tGetData(working, Rect(0, 0, w, h), v.data(), uint32_t(w * 4), PixelFormat(id, kTypeF32));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) v[size_t(y) * w + x] = moved(v[size_t(y) * w + x], moveAt(x, y), steps);
  Tavro::DataStorage::tSetData(working, Rect(0, 0, w, h), v.data(), uint32_t(w * 4), PixelFormat(id, kTypeF32));
}

TEST(WorkingCopyBack, OnlyPixelsMovedByHalfASampleAreConvertedBack) {
#ifndef BRISEL_HAVE_LCMS2
  GTEST_SKIP() << "Little CMS makes the fixtures";
#endif
  if (!fileExists(kPressProfile) || !fileExists(cmykBuiltinFile())) GTEST_SKIP() << "no press profile";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const PixelPlane source = portraitIn(c.colour, c.type, c.profile, c.alpha);
    const int w = source.width(), h = source.height();
    const double steps = stepsPerUnit(c.type);
    PixelPlane reference;
    Tavro::CMM::ProfilePtr holder;
    Filters::makeInnerRgb(source, reference, holder);
    ASSERT_EQ(reference.channelType(2), -3);
    ASSERT_EQ(reference.channelType(13), c.alpha ? -3 : 0);

    // The stages' result: the reference with red (and alpha) moved.
    PixelPlane working(reference);
    moveChannel(working, 0x4u, steps);
    if (c.alpha) moveChannel(working, kAlphaBit, steps);

    // The oracle of a moved pixel: its samples plus what the plain copy of
    // the whole plane moves, unless the way in's value converts to the same
    // samples.
    PixelPlane everything(source), unchanged(source);
    Tavro::DataStorage::copy(everything, working, Rect(0, 0, w, h), Tavro::Detail::PointT<int>(0, 0));
    Tavro::DataStorage::copy(unchanged, reference, Rect(0, 0, w, h), Tavro::Detail::PointT<int>(0, 0));
    const double limit = c.colour == kCmyk ? blackInkTotal(reference, source) : 0.0;

    PixelPlane original(source);
    PixelPlane result(source);
    PixelPlane& image = c.inPlace ? original : result;
    Filters::copyBackChanged(image, working, c.keepReference ? &reference : nullptr, original, Rect(0, 0, w, h));

    const std::vector<uint8_t> in = bytesOf(source), out = bytesOf(image), all = bytesOf(everything),
                               same = bytesOf(unchanged);
    const size_t ps = in.size() / (size_t(w) * h);
    int wrong = 0, separatedAgain = 0, visibleChanges = 0, overPixels = 0, overChanged = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const size_t at = (size_t(y) * w + x) * ps;
        const Move m = moveAt(x, y);
        const bool counts = m == Move::Over || m == Move::Large;
        const bool visible = counts && std::memcmp(&all[at], &same[at], ps) != 0;
        const std::vector<uint8_t> want = visible ? followed(&in[at], &all[at], &same[at], c, limit)
                                                  : std::vector<uint8_t>(&in[at], &in[at] + ps);
        if (std::memcmp(&out[at], want.data(), ps) != 0 && ++wrong <= 3)
          ADD_FAILURE() << "pixel " << x << "," << y << " move " << int(m);
        if (m == Move::None && std::memcmp(&all[at], &in[at], ps) != 0) ++separatedAgain;
        visibleChanges += visible;
        if (m == Move::Over) {
          ++overPixels;
          overChanged += std::memcmp(&out[at], &in[at], ps) != 0;
        }
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(visibleChanges, 50 * 60);
    // Half a step and a little more reaches some of the image's own samples
    // (fewer in 8-bit Lab, whose steps are coarse).
    EXPECT_GT(overChanged, overPixels / 20);
    // The round trip alone alters untouched pixels: what this keeps them from.
    EXPECT_GT(separatedAgain, w * h / 20);
  }
}

// Rich dark inks just under the total the separation of black lays down,
// darkened by the stages: the inks each pixel gains would pass that total,
// so they are cut back together to it, the same share of each gain, and
// rounded once; a pixel whose own total was above the limit keeps that as
// its cap.
TEST(WorkingCopyBack, InksPastTheLimitAreCutBackTogether) {
  const struct {
    const char* name;
    int type;
    bool alpha, inPlace;
  } cases[] = {
      {"8-bit in place", kTypeU8, false, true},
      {"8-bit apart", kTypeU8, false, false},
      {"8-bit with alpha", kTypeU8, true, true},
      {"16-bit", kTypeU16, false, true},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    const int w = 70, h = 66, size = sampleSize(t.type);
    const double full = stepsPerUnit(t.type);
    PixelPlane rgbBlack(0x1Cu, kTypeF32, 1, 1);
    PixelPlane probe(kCmyk, t.type, 1, 1);
    PixelPlane reference0;
    Tavro::CMM::ProfilePtr holder;
    Filters::makeInnerRgb(probe, reference0, holder);
    const double limit = blackInkTotal(reference0, probe);
    ASSERT_GT(limit, 2 * full);
    // Each pixel: the separation of black less a little of each ink; every
    // seventh halfway from it to full inks, above the limit.
    const std::vector<uint8_t> dark = [&] {
      PixelPlane inks(kCmyk, t.type, 1, 1);
      Tavro::DataStorage::copy(inks, PixelPlane(reference0.pixelFormat(), 1, 1, reference0.profile()), Rect(0, 0, 1, 1),
                               Tavro::Detail::PointT<int>(0, 0));
      return bytesOf(inks);
    }();
    std::vector<uint8_t> all(size_t(w) * h * 4 * size_t(size));
    for (int i = 0; i < w * h; ++i)
      for (int k = 0; k < 4; ++k) {
        const double black = sampleAt(&dark[size_t(k * size)], t.type);
        const double less = i % 7 == 0 ? -(full - black) / 2 : full * (0.02 + 0.1 * (i % 5) / 5.0) * (k + 1) / 4.0;
        const uint16_t v = uint16_t(std::lround(std::clamp(black - less, 0.0, full)));
        std::memcpy(&all[(size_t(i) * 4 + size_t(k)) * size_t(size)], &v, size_t(size));
      }
    PixelPlane source(kCmyk | (t.alpha ? kAlphaBit : 0u), t.type, w, h);
    Tavro::DataStorage::tSetData(source, Rect(0, 0, w, h), all.data(), uint32_t(w * 4 * size),
                                 PixelFormat(kCmyk, t.type));
    if (t.alpha) {
      std::vector<uint8_t> a(size_t(w) * h * size_t(size));
      for (size_t i = 0; i < size_t(w) * h; ++i) a[i * size_t(size)] = uint8_t(100 + i % 100);
      Tavro::DataStorage::tSetData(source, Rect(0, 0, w, h), a.data(), uint32_t(w * size),
                                   PixelFormat(kAlphaBit, t.type));
    }
    PixelPlane reference;
    Filters::makeInnerRgb(source, reference, holder);
    // The stages darken every colour by a third.
    PixelPlane working(reference);
    std::vector<float> v(size_t(w) * h);
    for (ChannelSet id : {0x4u, 0x8u, 0x10u}) {
      Tavro::DataStorage::tGetData(working, Rect(0, 0, w, h), v.data(), uint32_t(w * 4), PixelFormat(id, kTypeF32));
      for (float& x : v) x = x * (2.0f / 3.0f);
      Tavro::DataStorage::tSetData(working, Rect(0, 0, w, h), v.data(), uint32_t(w * 4), PixelFormat(id, kTypeF32));
    }
    PixelPlane everything(source), unchanged(source);
    Tavro::DataStorage::copy(everything, working, Rect(0, 0, w, h), Tavro::Detail::PointT<int>(0, 0));
    Tavro::DataStorage::copy(unchanged, reference, Rect(0, 0, w, h), Tavro::Detail::PointT<int>(0, 0));
    PixelPlane original(source), result(source);
    PixelPlane& image = t.inPlace ? original : result;
    Filters::copyBackChanged(image, working, nullptr, original, Rect(0, 0, w, h));

    const Case c{t.name, kCmyk, t.type, false, t.alpha, false, t.inPlace};
    const std::vector<uint8_t> in = bytesOf(source), out = bytesOf(image), now = bytesOf(everything),
                               then = bytesOf(unchanged);
    const size_t ps = in.size() / (size_t(w) * h);
    int wrong = 0, cut = 0, ownCap = 0;
    for (size_t i = 0; i < size_t(w) * h; ++i) {
      const size_t at = i * ps;
      const bool visible = std::memcmp(&now[at], &then[at], ps) != 0;
      const std::vector<uint8_t> want = visible ? followed(&in[at], &now[at], &then[at], c, limit)
                                                : std::vector<uint8_t>(&in[at], &in[at] + ps);
      if (std::memcmp(&out[at], want.data(), ps) != 0 && ++wrong <= 3) ADD_FAILURE() << "pixel " << i;
      double wasTotal = 0, total = 0;
      for (int k = 0; k < 4; ++k) {
        const double was = sampleAt(&in[at + size_t(k * size)], t.type);
        wasTotal += was;
        total += std::clamp(
            was + sampleAt(&now[at + size_t(k * size)], t.type) - sampleAt(&then[at + size_t(k * size)], t.type), 0.0,
            full);
      }
      if (visible && total > std::max(limit, wasTotal)) {
        ++cut;
        ownCap += wasTotal > limit;
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(cut, w * h / 4) << "too few pixels reach the limit to try the cut";
    EXPECT_GT(ownCap, 0) << "no pixel above the limit to keep its own total";
  }
}

// Grey and RGB images are their own working plane: the plain copy.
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

// Whether pixel i of two interleaved float RGB buffers differs by half a
// sample step or more in some channel: a move an image with that many steps
// per unit would not round away.
bool reachesASample(const std::vector<float>& a, const std::vector<float>& b, size_t i, double steps) {
  for (size_t k = i * 3; k < i * 3 + 3; ++k)
    if (!(std::fabs(double(a[k]) - double(b[k])) * steps < 0.5)) return true;
  return false;
}

// The portrait in RGB of the image's depth with the working plane's profile
// and values: what the stages see of a CMYK or Lab image, as an image that
// is its own working plane and takes the plain copy back.
PixelPlane rgbTwin(const PixelPlane& working, int type) {
  PixelPlane twin(0x1Cu, type, working.width(), working.height(), working.profile());
  Tavro::DataStorage::copy(twin, working, Rect(0, 0, working.width(), working.height()),
                           Tavro::Detail::PointT<int>(0, 0));
  return twin;
}

// The batch run with the default preset on the whole portrait: a pixel whose
// working value the stages left alone or moved by less than half a sample
// step of the image's depth (outside the skin mask, outside every changed
// area, or changed too little to reach a sample) comes back byte for byte.
// So the image changes as many pixels as its twin in RGB of the same depth
// changes, where converting every pixel back would separate them all again.
TEST(WorkingCopyBack, DefaultPresetBatchChangesAsMuchAsRgbOfTheSameDepth) {
#ifndef BRISEL_HAVE_LCMS2
  GTEST_SKIP() << "Little CMS makes the fixtures";
#endif
  if (!fileExists(kPressProfile) || !fileExists(cmykBuiltinFile())) GTEST_SKIP() << "no press profile";
  const Filters::BriselParams params = presetParams("TAVRO Default");
  ASSERT_GT(params.baseBlur, 0);
  const PixelPlane portrait = portraitPlane();
  RecordProperty("rgb: changed",
                 QString::number(changedFraction(portrait, batchRun(portrait, params)), 'f', 4).toStdString());
  for (const Case& c : kCases) {
    if (c.alpha) continue;
    SCOPED_TRACE(c.name);
    const PixelPlane source =
        portraitIn(c.colour, c.type, c.profile, false, Rect(0, 0, portrait.width(), portrait.height()));
    const int w = source.width(), h = source.height();
    const size_t n = size_t(w) * h;
    const double steps = stepsPerUnit(c.type);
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
    // The working plane's rows as each band of them goes back.
    PixelPlane finalWorking;
    const auto copyBack = stages.copyBack;
    stages.copyBack = [&](PixelPlane& image, const PixelPlane& rgb, const Tavro::CalcStages::Rect& r) {
      if (finalWorking.width() == 0) finalWorking = PixelPlane(rgb.pixelFormat(), rgb.width(), rgb.height());
      Tavro::DataStorage::copy(finalWorking, rgb, rgb.channelMask(), r, r.topLeft());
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
    Tavro::DataStorage::tGetData(reference, Rect(0, 0, w, h), before.data(), uint32_t(w * 12),
                                 PixelFormat(0x1Cu, kTypeF32));
    Tavro::DataStorage::tGetData(finalWorking, Rect(0, 0, w, h), after.data(), uint32_t(w * 12),
                                 PixelFormat(0x1Cu, kTypeF32));
    const std::vector<uint8_t> in = bytesOf(source), out = bytesOf(image);
    const size_t ps = in.size() / n;
    size_t quiet = 0, outsideMask = 0, altered = 0, changed = 0;
    for (size_t i = 0; i < n; ++i) {
      const bool same = std::memcmp(&in[i * ps], &out[i * ps], ps) == 0;
      changed += !same;
      if (reachesASample(after, before, i, steps)) continue;
      ++quiet;
      outsideMask += mask[i] == 0;
      altered += !same;
    }
    EXPECT_GT(outsideMask, n / 20);
    EXPECT_EQ(altered, 0u) << "of " << quiet << " pixels the stages moved by less than half a sample";
    EXPECT_LE(changed, n - quiet);

    const PixelPlane twin = rgbTwin(reference, c.type);
    const double twinFraction = changedFraction(twin, batchRun(twin, params));
    const double fraction = double(changed) / double(n);
    // No more than the twin: a Lab pixel may keep its bytes where the twin's
    // sample moves, since both values can convert to the same Lab samples.
    EXPECT_LE(fraction, twinFraction + 0.02);
    RecordProperty(std::string(c.name) + ": changed", QString::number(fraction, 'f', 4).toStdString());
    RecordProperty(std::string(c.name) + ": its RGB twin changed", QString::number(twinFraction, 'f', 4).toStdString());
  }
}

// The interactive result of the whole image keeps the bytes of every pixel
// whose working value the run left as the start-up made it, or moved by less
// than half a sample step.
TEST(WorkingCopyBack, InteractiveResultKeepsUntouchedPixels) {
#ifndef BRISEL_HAVE_LCMS2
  GTEST_SKIP() << "Little CMS makes the fixtures";
#endif
  if (!fileExists(kPressProfile)) GTEST_SKIP() << "no press profile";
  const PixelPlane source = portraitIn(kCmyk, kTypeU8, true, false, Rect(0, 0, 512, 512));
  Filters::BriselRunState F;
  Filters::bindImage(F, source);
  F.params = presetParams("TAVRO Default");
  const Rect whole(0, 0, source.width(), source.height());
  Tavro::DataStorage::ProgressData progress;
  ASSERT_TRUE(Filters::RunCore(F, whole, &progress));
  const size_t n = size_t(whole.width()) * size_t(whole.height());
  std::vector<float> before(n * 3), after(n * 3);
  Tavro::DataStorage::tGetData(F.cache.rgb, whole, before.data(), uint32_t(whole.width() * 12),
                               PixelFormat(0x1Cu, kTypeF32));
  Tavro::DataStorage::tGetData(F.cache.result, whole, after.data(), uint32_t(whole.width() * 12),
                               PixelFormat(0x1Cu, kTypeF32));
  const std::vector<uint8_t> in = bytesOf(source), out = bytesOf(F.resultImage);
  const size_t ps = in.size() / n;
  size_t quiet = 0, untouched = 0, altered = 0, changed = 0;
  for (size_t i = 0; i < n; ++i) {
    const bool same = std::memcmp(&in[i * ps], &out[i * ps], ps) == 0;
    changed += !same;
    if (reachesASample(after, before, i, 255.0)) continue;
    ++quiet;
    untouched += std::memcmp(&before[i * 3], &after[i * 3], 12) == 0;
    altered += !same;
  }
  EXPECT_GT(untouched, n / 20);
  // Moved, but too little for an 8-bit image to see.
  EXPECT_GT(quiet - untouched, n / 20);
  EXPECT_EQ(altered, 0u);
  EXPECT_GT(changed, n / 10);
}

}  // namespace
