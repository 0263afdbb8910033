// Format choice, transforms and tile filling of texture cache entries, and
// the inverted copies of CMYK channels.
#include "gpu/CacheEntry.h"
#include "gpu/InvertedCopy.h"
#include "gpu/TextureGrid.h"

#include "cmm/CMMProcessing.h"
#include "cmm/ColorFormat.h"
#include "cmm/Profile.h"
#include "storage/DataPyramid.h"
#include "storage/InterleavedExchange.h"
#include "storage/PixelPlane.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <QSize>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Tavro::GPU {
namespace {

using DataStorage::DataPyramid;
using DataStorage::kTypeF32;
using DataStorage::kTypeU16;
using DataStorage::kTypeU8;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;
using Entry = cTextureGrid::sCacheEntry;
using Rect = Tavro::Detail::RectT<int>;

CMM::ProfilePtr loadProfile(const char* path) {
  auto p = makePtr<CMM::cProfile>();
  return p->load(QString::fromLatin1(path)) ? p : CMM::ProfilePtr();
}
CMM::ProfilePtr srgb() {
  static CMM::ProfilePtr p =
      DataStorage::ProfileLookup::instance().profile(DataStorage::ProfileLookup::builtinProfileName(2));
  return p;
}
CMM::ProfilePtr adobe() {
  static CMM::ProfilePtr p = loadProfile("/usr/share/color/icc/colord/AdobeRGB1998.icc");
  return p;
}

// A pyramid of the format whose every 8-bit sample of channel id is
// value(id, x, y).
std::unique_ptr<DataPyramid> pyramidOf(const PixelFormat& f, int w, int h, const CMM::ProfilePtr& profile,
                                       int (*value)(int id, int x, int y)) {
  PixelPlane plane(f, w, h, profile);
  for (int i = 0; value && i < f.count; ++i) {
    const int id = f.channels[i].id;
    const int ids[] = {id, -1};
    std::vector<uint8_t> data(size_t(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) data[size_t(y) * w + x] = uint8_t(value(id, x, y));
    DataStorage::tSetData(plane, Rect(0, 0, w, h), data.data(), uint32_t(w), PixelFormat(ids, kTypeU8));
  }
  return std::make_unique<DataPyramid>(plane);
}

PixelFormat ids(std::initializer_list<int> list, int type = kTypeU8) {
  std::vector<int> v(list);
  v.push_back(-1);
  return PixelFormat(v.data(), type);
}

int sample(int id, int x, int y) {
  return (id * 40 + x * 3 + y) & 0xFF;
}

struct FormatCase {
  const char* name;
  PixelFormat source;
  bool profile;      // the source carries Adobe RGB
  bool sameMonitor;  // the monitor profile is the source's own
  uint32_t channels;
  uint32_t format;
  uint32_t mode;
  uint32_t monitorCMM;
  bool partial;
};

TEST(CacheEntry, SetupFormatsTable) {
  ASSERT_TRUE(adobe());
  ASSERT_TRUE(srgb());
  const FormatCase cases[] = {
      {"RGB with alpha, profiles differ", ids({2, 3, 4, 13}), true, false, 0x201C, 7, 1, CMM::Word::kDisplayBGRA,
       false},
      {"RGB, profiles differ", ids({2, 3, 4}), true, false, 0x1C, 6, 1, CMM::Word::kDisplayBGR, false},
      {"RGB, equal profiles", ids({2, 3, 4}), true, true, 0x1C, 6, 0, CMM::Word::kDisplayBGR, false},
      {"green only", ids({2, 3, 4}), true, false, 0x8, 1, 0, 0, false},
      {"green only with alpha", ids({2, 3, 4, 13}), true, false, 0x8, 2, 0, 0, false},
      {"red and green without colour management", ids({2, 3, 4}), false, false, 0xC, 6, 0, CMM::Word::kDisplayBGR,
       true},
      {"grey", ids({1}), true, false, 0x2, 1, 0, 0, false},
      {"grey with alpha", ids({1, 13}), true, false, 0x2002, 2, 0, 0, false},
      {"alpha only", ids({13}), false, false, 0x2000, 0, 0, 0, false},
      {"CMYK cyan only", ids({5, 6, 7, 8}), false, false, 0x20, 1, 0, 0, false},
      {"CMYK without profile is still transformed", ids({5, 6, 7, 8}), false, false, 0x1E0, 6, 1,
       CMM::Word::kDisplayBGR, false},
      {"Lab without profile is still transformed", ids({9, 10, 11}), false, false, 0xE00, 6, 1, CMM::Word::kDisplayBGR,
       false},
      {"Lab lightness only", ids({9, 10, 11}), false, false, 0x200, 1, 0, 0, false},
  };
  for (const FormatCase& k : cases) {
    SCOPED_TRACE(k.name);
    auto src = pyramidOf(k.source, 70, 40, k.profile ? adobe() : CMM::ProfilePtr(), sample);
    const CMM::ProfilePtr monitor = k.sameMonitor ? adobe() : srgb();
    Entry e(src.get(), k.channels, monitor);
    EXPECT_EQ(e.textureFormat, k.format);
    EXPECT_EQ(e.mode, k.mode);
    EXPECT_EQ(e.monitorCMM, k.monitorCMM);
    EXPECT_EQ(e.partialColours, k.partial);
    EXPECT_EQ(bool(e.converter), k.mode != 0);
  }
}

TEST(CacheEntry, UnsupportedChannelSetIsLogged) {
  // Red, green and cyan belong to no colour model.
  auto src = pyramidOf(ids({2, 3, 5}), 8, 8, nullptr, nullptr);
  Tavro::Test::LogCapture log;
  Entry e(src.get(), 0x1C, srgb());
  EXPECT_EQ(e.textureFormat, 8u);
  EXPECT_EQ(log.texts(QtCriticalMsg, "lib.dv"), QStringList{"Unsupported channel set format\n"});
  std::vector<uint8_t> buf(64);
  EXPECT_FALSE(e.UpdateTile(0, Rect(0, 0, 4, 4), buf.data(), 16));
}

TEST(CacheEntry, DirectTilesCarryTheSourceBytes) {
  auto src = pyramidOf(ids({2, 3, 4}), 70, 40, nullptr, sample);
  Entry e(src.get(), 0x1C, srgb());
  ASSERT_EQ(e.mode, 0u);
  std::vector<uint8_t> buf(10 * 4 * 3, 0);
  ASSERT_TRUE(e.UpdateTile(0, Rect(60, 30, 70, 33), buf.data(), 40));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 10; ++x) {
      const uint8_t* p = &buf[size_t(y) * 40 + x * 4];
      EXPECT_EQ(p[0], sample(4, 60 + x, 30 + y));
      EXPECT_EQ(p[1], sample(3, 60 + x, 30 + y));
      EXPECT_EQ(p[2], sample(2, 60 + x, 30 + y));
    }
}

TEST(CacheEntry, HiddenBlueIsWrittenAsZero) {
  auto src = pyramidOf(ids({2, 3, 4}), 70, 40, nullptr, sample);
  Entry e(src.get(), 0xC, srgb());
  ASSERT_TRUE(e.partialColours);
  std::vector<uint8_t> buf(4 * 4 * 4, 0xEE);
  ASSERT_TRUE(e.UpdateTile(0, Rect(62, 0, 66, 4), buf.data(), 16));
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(buf[x * 4 + 0], 0);
    EXPECT_EQ(buf[x * 4 + 1], sample(3, 62 + x, 0));
    EXPECT_EQ(buf[x * 4 + 2], sample(2, 62 + x, 0));
  }
}

TEST(CacheEntry, CmykChannelShowsInverted) {
  auto src = pyramidOf(ids({5, 6, 7, 8}), 70, 40, nullptr, sample);
  Entry e(src.get(), 0x20, srgb());
  std::vector<uint8_t> buf(6 * 2);
  ASSERT_TRUE(e.UpdateTile(0, Rect(61, 10, 67, 12), buf.data(), 6));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(buf[size_t(y) * 6 + x], 255 - sample(5, 61 + x, 10 + y));
}

TEST(CacheEntry, TransformedTilesMatchTheColourEngine) {
  auto src = pyramidOf(ids({2, 3, 4}), 70, 40, adobe(), sample);
  Entry e(src.get(), 0x1C, srgb());
  ASSERT_EQ(e.mode, 1u);
  ASSERT_TRUE(e.converter);
  std::vector<uint8_t> buf(70 * 40 * 4);
  ASSERT_TRUE(e.UpdateTile(0, Rect(0, 0, 70, 40), buf.data(), 70 * 4));
  // The same pixels through the same transform, directly.
  std::vector<uint8_t> in(70 * 40 * 3), out(70 * 40 * 3);
  src->level(0).getData(Rect(0, 0, 70, 40), in.data(), 70 * 3, ids({2, 3, 4}));
  auto conv = DataStorage::createDisplayProcessing(e.transform);
  conv->Process(in.data(), out.data(), 70 * 40);
  for (int i = 0; i < 70 * 40; ++i)
    for (int c = 0; c < 3; ++c) ASSERT_NEAR(buf[size_t(i) * 4 + c], out[size_t(i) * 3 + c], 1) << i;
  // The level plane is clean afterwards for the tile.
  EXPECT_TRUE(e.planes.level(0).dirty.region(2).isEmpty());
}

// A grey profile of D50 white and the given gamma, made by Little CMS: its
// bytes for our engine, the handle for the oracle.
struct GreyProfile {
  cmsHPROFILE oracle = nullptr;
  CMM::ProfilePtr ours;
  explicit GreyProfile(double gamma) {
    cmsToneCurve* g = cmsBuildGamma(nullptr, gamma);
    oracle = cmsCreateGrayProfile(cmsD50_xyY(), g);
    cmsFreeToneCurve(g);
    cmsUInt32Number n = 0;
    cmsSaveProfileToMem(oracle, nullptr, &n);
    std::vector<uint8_t> bytes(n);
    cmsSaveProfileToMem(oracle, bytes.data(), &n);
    auto p = makePtr<CMM::cProfile>();
    if (p->loadFromMemory(bytes.data(), bytes.size())) ours = p;
  }
  ~GreyProfile() { cmsCloseProfile(oracle); }
};

int greyRamp(int, int x, int y) {
  return (x * 4 + y) & 0xFF;
}

// A grey picture whose file brought a grey profile (linear light, gamma 2.2)
// is shown with the colours Little CMS gives it in sRGB, with and without
// alpha; the linear one showed its samples as they are, far too dark (a mid
// grey of 128 on screen as 55). Without a profile of its own (none, or the
// built-in grey) the samples still go up as they are.
TEST(CacheEntry, GreyWithItsOwnProfileIsShownThroughIt) {
  cmsHPROFILE srgbOracle = cmsCreate_sRGBProfile();
  for (double gamma : {1.0, 2.2})
    for (bool alpha : {false, true}) {
      SCOPED_TRACE("gamma " + std::to_string(gamma) + (alpha ? " with alpha" : ""));
      GreyProfile grey(gamma);
      ASSERT_TRUE(grey.ours);
      auto src = pyramidOf(alpha ? ids({1, 13}) : ids({1}), 70, 40, grey.ours, greyRamp);
      Entry e(src.get(), alpha ? 0x2002 : 0x2, srgb());
      ASSERT_EQ(e.mode, 1u);
      ASSERT_TRUE(e.converter);
      EXPECT_EQ(e.textureFormat, alpha ? 7u : 6u);
      std::vector<uint8_t> buf(70 * 40 * 4);
      ASSERT_TRUE(e.UpdateTile(0, Rect(0, 0, 70, 40), buf.data(), 70 * 4));
      cmsHTRANSFORM t = cmsCreateTransform(grey.oracle, TYPE_GRAY_16, srgbOracle, TYPE_BGR_16,
                                           INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
      ASSERT_NE(t, nullptr);
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 70; ++x) {
          const uint16_t in = uint16_t(greyRamp(1, x, y) * 257);
          uint16_t want[3];
          cmsDoTransform(t, &in, want, 1);
          const uint8_t* p = &buf[(size_t(y) * 70 + x) * 4];
          for (int c = 0; c < 3; ++c) ASSERT_NEAR(p[c], want[c] / 257.0, 1.5) << x << "," << y << " channel " << c;
        }
      cmsDeleteTransform(t);
    }
  cmsCloseProfile(srgbOracle);

  const CMM::ProfilePtr builtinGrey =
      DataStorage::ProfileLookup::instance().profile(DataStorage::ProfileLookup::builtinProfileName(1));
  ASSERT_TRUE(builtinGrey);
  for (const CMM::ProfilePtr& none : {CMM::ProfilePtr(), builtinGrey}) {
    auto src = pyramidOf(ids({1}), 70, 40, none, greyRamp);
    Entry e(src.get(), 0x2, srgb());
    EXPECT_EQ(e.textureFormat, 1u);
    EXPECT_EQ(e.mode, 0u);
    std::vector<uint8_t> buf(70 * 40);
    ASSERT_TRUE(e.UpdateTile(0, Rect(0, 0, 70, 40), buf.data(), 70));
    EXPECT_EQ(buf[size_t(10) * 70 + 20], greyRamp(1, 20, 10));
  }
}

int labSample(int id, int x, int y) {
  switch (id) {
  case 9: return (x * 3 + y) & 0xFF;  // L ramp
  case 10: return 128;                // a = 0
  default: return 20;                 // b far into blue
  }
}

int neutralLabSample(int id, int x, int y) {
  return id == 9 ? labSample(id, x, y) : 128;
}

// A Lab source shown without one of L, a and b reads the hidden component as
// the neutral middle (L 50, a = b = 0), in every sample type.
TEST(CacheEntry, HiddenLabComponentsReadAsNeutral) {
  struct Case {
    const char* name;
    uint32_t shown;
    int (*value)(int, int, int);
    bool midGrey;  // only a and b shown: the picture is the grey of L = 50
  };
  const Case cases[] = {
      {"b hidden over a blue source", 0x600, labSample, false},
      {"L hidden", 0xC00, neutralLabSample, true},
  };
  // sRGB of L* = 50: Y = 0.18419, encoded 0.46633 -> 118.9
  const int kMidGreySrgb = 119;
  for (int type : {kTypeU8, kTypeU16, kTypeF32})
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(k.name) + " type " + std::to_string(type));
      auto src = pyramidOf(ids({9, 10, 11}, type), 70, 40, nullptr, k.value);
      Entry e(src.get(), k.shown, srgb());
      ASSERT_EQ(e.mode, 1u);
      std::vector<uint8_t> buf(70 * 40 * 4);
      ASSERT_TRUE(e.UpdateTile(0, Rect(0, 0, 70, 40), buf.data(), 70 * 4));
      for (int i = 0; i < 70 * 40; ++i) {
        const uint8_t* p = &buf[size_t(i) * 4];
        ASSERT_NEAR(p[0], p[1], 1) << i;
        ASSERT_NEAR(p[1], p[2], 1) << i;
        if (k.midGrey) {
          ASSERT_NEAR(p[1], kMidGreySrgb, 2) << i;
        }
      }
    }
}

// An index source in Adobe RGB: four quadrants of the indices 0 to 3.
std::unique_ptr<DataPyramid> paletteSource(const uint32_t* colours, int count) {
  auto pal = makePtr<DataStorage::DataPalette>(colours, count);
  auto src = std::make_unique<DataPyramid>(pal, QSize(70, 40), adobe());
  const Rect quadrants[4] = {Rect(0, 0, 35, 20), Rect(35, 0, 70, 20), Rect(0, 20, 35, 40), Rect(35, 20, 70, 40)};
  for (uint8_t i = 0; i < 4; ++i) {
    Tavro::Detail::Region r;
    r = quadrants[i];
    src->fill(r, &i, ids({12}));
  }
  src->clearDirty();
  return src;
}
int quadrantOf(int x, int y) {
  return (x >= 35 ? 1 : 0) + (y >= 20 ? 2 : 0);
}

TEST(CacheEntry, PaletteSourceIsShownThroughTheTransformedPalette) {
  // 0xAARRGGBB: white, black, a red and a translucent blue.
  const uint32_t colours[4] = {0xFFFFFFFFu, 0xFF000000u, 0xFFC81E3Cu, 0x80206090u};
  auto src = paletteSource(colours, 4);
  Entry e(src.get(), 0x1000, srgb());
  ASSERT_EQ(e.textureFormat, 7u);
  ASSERT_EQ(e.mode, 2u);
  // The colour engine's own transform of the four colours (bytes B, G, R, A).
  const uint32_t bgra = CMM::Word::kDisplayBGRA;
  auto xf = DataStorage::cManagerCMM_XForm::instance()->xform(adobe(), bgra, srgb(), bgra, nullptr, uint32_t(-1),
                                                              uint32_t(-1), uint32_t(-1));
  ASSERT_TRUE(xf);
  uint32_t expected[4];
  std::copy(colours, colours + 4, expected);
  DataStorage::createDisplayProcessing(xf)->Process(expected, expected, 4);
  // Both profiles share white and black, and alpha is no colour.
  EXPECT_NEAR(int(expected[0] & 0xFF), 255, 1);
  EXPECT_NEAR(int(expected[1] & 0xFF), 0, 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(expected[i] >> 24, colours[i] >> 24) << i;

  std::vector<uint8_t> buf(70 * 40 * 4);
  ASSERT_TRUE(e.UpdateTile(0, Rect(0, 0, 70, 40), buf.data(), 70 * 4));
  EXPECT_FALSE(e.paletteDirty);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 70; ++x) {
      const uint32_t want = expected[quadrantOf(x, y)];
      const uint8_t* p = &buf[(size_t(y) * 70 + x) * 4];
      for (int c = 0; c < 4; ++c) ASSERT_NEAR(p[c], (want >> (8 * c)) & 0xFF, 1) << x << "," << y << " byte " << c;
    }
  // A rectangle of a coarser level, away from the mixed column of the odd
  // quadrant edge, reads the same colours.
  std::vector<uint8_t> small(4 * 8 * 4);
  ASSERT_TRUE(e.UpdateTile(1, Rect(12, 6, 16, 14), small.data(), 16));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x)
      for (int c = 0; c < 4; ++c) {
        const uint32_t want = expected[quadrantOf(2 * (12 + x), 2 * (6 + y))];
        EXPECT_NEAR(small[(size_t(y) * 4 + x) * 4 + c], (want >> (8 * c)) & 0xFF, 1) << x << "," << y;
      }

  // On a monitor with the source's own profile the palette is read as it is.
  Entry same(src.get(), 0x1000, adobe());
  ASSERT_EQ(same.mode, 0u);
  ASSERT_TRUE(same.UpdateTile(0, Rect(30, 15, 40, 25), buf.data(), 10 * 4));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      uint32_t got;
      std::memcpy(&got, &buf[(size_t(y) * 10 + x) * 4], 4);
      ASSERT_EQ(got, colours[quadrantOf(30 + x, 15 + y)]) << x << "," << y;
    }
}

TEST(CacheEntry, PaletteChangeShowsAfterTheNextSetup) {
  const uint32_t before[4] = {0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu, 0xFF000000u};
  const uint32_t after[4] = {0xFF000000u, 0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu};
  auto src = paletteSource(before, 4);
  Entry e(src.get(), 0x1000, srgb());
  ASSERT_EQ(e.mode, 2u);
  std::vector<uint8_t> buf(70 * 40 * 4);
  ASSERT_TRUE(e.UpdateTile(0, Rect(0, 0, 70, 40), buf.data(), 70 * 4));
  EXPECT_NEAR(buf[0], 255, 1);

  std::vector<int> announced;
  QObject::connect(src.get(), &DataPyramid::PaletteChanged, [&](int t) { announced.push_back(t); });
  *src = *paletteSource(after, 4);
  ASSERT_EQ(announced.size(), 1u);
  e.SetupFormats(announced[0], 0x1000, srgb());
  ASSERT_EQ(e.mode, 2u);
  ASSERT_TRUE(e.UpdateTile(0, Rect(0, 0, 70, 40), buf.data(), 70 * 4));
  // White and black are shared by both profiles: the swap shows exactly.
  for (int y = 0; y < 40; y += 13)
    for (int x = 0; x < 70; x += 17) {
      const int want = (after[quadrantOf(x, y)] & 0xFF) ? 255 : 0;
      for (int c = 0; c < 3; ++c) ASSERT_NEAR(buf[(size_t(y) * 70 + x) * 4 + c], want, 1) << x << "," << y;
    }
}

// A source update announced with a new transaction marks its area, snapped
// to 64 and scaled per level, dirty in the transformed planes; the same
// transaction again does nothing; the next tile read transforms the new
// pixels.
TEST(CacheEntry, NoteUpdateMarksTheChangedAreaOncePerTransaction) {
  auto src = pyramidOf(ids({2, 3, 4}), 300, 200, adobe(), sample);
  src->clearDirty();  // the construction's announcement
  Entry e(src.get(), 0x1C, srgb());
  ASSERT_EQ(e.mode, 1u);
  ASSERT_GT(e.planes.LevelCount(), 2);
  for (int i = 0; i < e.planes.LevelCount(); ++i) {
    const Rect b = e.planes.level(i).bounds();
    std::vector<uint8_t> buf(size_t(b.width()) * b.height() * 4);
    ASSERT_TRUE(e.UpdateTile(i, b, buf.data(), b.width() * 4));
    ASSERT_TRUE(e.planes.level(i).dirty.region(2).isEmpty()) << i;
  }
  // An old transaction number changes nothing.
  e.NoteUpdate(e.setupTransaction);

  std::vector<int> seen;
  bool repeatChanged = true;
  QObject::connect(src.get(), &DataPyramid::Updated, [&](int t) {
    seen.push_back(t);
    e.NoteUpdate(t);
    // What a second note of the same transaction would add shows on clean planes.
    PlanePyramid marked = e.planes;
    e.planes.ClearDirty();
    e.NoteUpdate(t);
    repeatChanged = false;
    for (int i = 0; i < e.planes.LevelCount(); ++i) repeatChanged |= !e.planes.level(i).dirty.region(2).isEmpty();
    e.planes = marked;
  });
  const uint8_t pixel[3] = {10, 200, 90};
  Tavro::Detail::Region changed;
  changed = Rect(70, 10, 80, 20);
  src->fill(changed, pixel, ids({2, 3, 4}));
  src->clearDirty();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(e.setupTransaction, seen[0]);
  EXPECT_FALSE(repeatChanged);

  // (70, 10, 80, 20) snaps to (64, 0, 128, 64); level i holds it with the
  // start divided by 2^i and the end divided upward.
  for (int i = 0; i < e.planes.LevelCount(); ++i) {
    const int d = 1 << i;
    const Rect want(64 / d, 0, (128 + d - 1) / d, (64 + d - 1) / d);
    const auto& rects = e.planes.level(i).dirty.region(2).rects();
    ASSERT_EQ(rects.size(), 1u) << i;
    EXPECT_EQ(rects[0], want) << i;
  }

  // The next read of the area brings the new pixel through the transform.
  std::vector<uint8_t> buf(10 * 10 * 4);
  ASSERT_TRUE(e.UpdateTile(0, Rect(70, 10, 80, 20), buf.data(), 40));
  uint8_t out[3];
  DataStorage::createDisplayProcessing(e.transform)->Process(pixel, out, 1);
  for (int i = 0; i < 100; ++i)
    for (int c = 0; c < 3; ++c) ASSERT_NEAR(buf[size_t(i) * 4 + c], out[c], 1) << i;
  Tavro::Detail::Region left = e.planes.level(0).dirty.region(2);
  EXPECT_FALSE(left.intersects(Rect(70, 10, 80, 20)));
}

TEST(CacheEntry, CopyInverted16Table) {
  const uint16_t src[] = {0, 1, 128, 129, 257, 32767, 65407, 65534, 65535};
  uint8_t dst[9] = {};
  CopyInverted16(dst, src, 9, 1, 1, 2, 9, 18);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(dst[i], (65662 - src[i]) / 257) << src[i];
  EXPECT_EQ(dst[0], 255);
  EXPECT_EQ(dst[8], 0);
  // Strided: every second destination byte, two rows.
  const uint16_t two[4] = {0, 65535, 65535, 0};
  uint8_t d2[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  CopyInverted16(d2, two, 2, 2, 2, 2, 4, 4);
  EXPECT_EQ(std::vector<uint8_t>(d2, d2 + 8), (std::vector<uint8_t>{255, 1, 0, 1, 0, 1, 255, 1}));
}

TEST(CacheEntry, CopyInvertedOtherTypes) {
  const uint8_t s8[3] = {0, 1, 255};
  uint8_t d[3] = {};
  CopyInverted8(d, s8, 3, 1, 1, 1, 3, 3);
  EXPECT_EQ(std::vector<uint8_t>(d, d + 3), (std::vector<uint8_t>{255, 254, 0}));
  const float sf[4] = {0.0f, 1.0f, 0.5f, 2.0f};
  uint8_t df[4] = {};
  CopyInvertedFloat(df, sf, 4, 1, 1, 4, 4, 16);
  EXPECT_EQ(df[0], 255);
  EXPECT_EQ(df[1], 0);
  EXPECT_EQ(df[2], 128);  // 127.5 + 0.5 truncated
  EXPECT_EQ(df[3], 0);    // out of range saturates instead of wrapping
  const double sd[2] = {0.25, 1.0};
  uint8_t dd[2] = {};
  CopyInvertedDouble(dd, sd, 2, 1, 1, 8, 2, 16);
  EXPECT_EQ(dd[0], 191);
  EXPECT_EQ(dd[1], 0);
}

}  // namespace
}  // namespace Tavro::GPU
