// The channel exchange with the master: the code tables, the band rule, the
// host format, the document profile, and fetches and sends over a real link
// to the launcher's session, which serves them from an image of its own.

#include "TVB/TVBBroker.h"
#include "cmm/IccTags.h"
#include "engine/DocumentProfile.h"
#include "engine/HostExchange.h"
#include "engine/RunNotes.h"
#include "engine/RunRequest.h"
#include "engine/mainTVB.h"
#include "master/HostSession.h"
#include "storage/ChannelCopy.h"
#include "tests/TVB/LinkPair.h"
#include "tests/cmm/IccBuilder.h"
#include "tests/engine/HostLink.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

using Tavro::DataStorage::kTypeU16;
using namespace Tavro;
using namespace Tavro::Test;
using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::PixelFormat;
using Tavro::DataStorage::PixelPlane;

// ---- Tables -------------------------------------------------------------------

TEST(HostExchange, ChannelCodes) {
  const struct {
    int id;
    uint8_t code;
  } rows[] = {{1, 10}, {2, 4}, {3, 5},  {4, 6},  {5, 11}, {6, 12}, {7, 13},
              {8, 14}, {9, 7}, {10, 8}, {11, 9}, {13, 1}, {14, 2}, {15, 3}};
  for (const auto& r : rows) EXPECT_EQ(channel_ds2tvb(r.id), r.code) << r.id;

  for (int id : {0, 12, 16, 30}) {
    MessageCapture capture;
    EXPECT_EQ(channel_ds2tvb(id), 0) << id;
    ASSERT_EQ(g_messages.size(), 1);
    EXPECT_EQ(g_messages[0], QStringLiteral("crt: channel_ds2tvb() - unknown channel: %1\n").arg(id));
  }
}

TEST(HostExchange, ColourModelsChannelSetsAndTypes) {
  const int models[][2] = {{HostRGB, 2}, {HostLab, 4}, {HostGrey, 1}, {HostCMYK, 3}, {0, 0}, {5, 0}, {-1, 0}};
  for (const auto& m : models) EXPECT_EQ(colorModelFromHostMode(m[0]), m[1]) << m[0];

  const uint32_t sets[][3] = {{0, 0, 0},          {1, 0x2, 0x2002},    {2, 0x1C, 0x201C}, {3, 0x1E0, 0x21E0},
                              {4, 0xE00, 0x2E00}, {5, 0x1000, 0x1000}, {6, 0, 0}};
  for (const auto& s : sets) {
    EXPECT_EQ(channelSetOfModel(int(s[0]), false), s[1]) << s[0];
    EXPECT_EQ(channelSetOfModel(int(s[0]), true), s[2]) << s[0];
  }

  const int types[][2] = {{1, -1}, {2, -2}, {4, -3}, {3, 0}, {8, 0}, {0, 0}};
  for (const auto& t : types) EXPECT_EQ(channelTypeFromHostBytes(t[0]), t[1]) << t[0];
}

TEST(HostExchange, StripHeightFollowsThePayloadInWholeTileRows) {
  const struct {
    int width, bytes, height, strip;
  } rows[] = {
      {100, 1, 100, 100},       // far below a message: capped by the height
      {6000, 1, 20000, 11200},  // q = 11185, rounded up to 64 rows
      {6000, 1, 5000, 5000},
      {70000, 4, 1000, 256},  // q = 239
      {70000, 4, 100, 100},
      {2000000, 1, 500, 64},   // q = 33: at least one tile row
      {1032491, 1, 500, 128},  // q = 65 exactly
      {1032492, 1, 500, 64},   // q = 64
      {8000, 2, 6000, 4224},   // q = 4194
      {1, 1, 0, 0},
  };
  for (const auto& r : rows)
    EXPECT_EQ(hostStripHeight(r.width, r.bytes, r.height), r.strip) << r.width << "x" << r.bytes << " h " << r.height;
}

TEST(HostExchange, HostFormatRectAndFileName) {
  hostHeader = header(HostCMYK, 2, false, 640, 480);
  EXPECT_EQ(hostImageRect(), Rect(0, 0, 640, 480));

  PixelFormat f = dsChannelType(false);
  ASSERT_EQ(f.count, 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(f.channels[i].id, 5 + i);
    EXPECT_EQ(f.channels[i].type, -2);
  }
  EXPECT_EQ(dsChannelType(true).channelMask(), 0x21E0u);
  hostHeader.hasAlpha = 1;
  EXPECT_EQ(dsChannelType(false).channelMask(), 0x21E0u);

  hostHeader = header(HostLab, 4, false);
  EXPECT_EQ(dsChannelType(false).channelMask(), 0xE00u);
  EXPECT_EQ(dsChannelType(false).commonType, -3);

  hostHeader = header(9, 1, true);
  EXPECT_EQ(dsChannelType(true).count, 0);

  {
    MessageCapture capture;
    hostHeader = header(HostGrey, 3, false);
    const PixelFormat odd = dsChannelType(false);
    EXPECT_EQ(odd.count, 1);
    EXPECT_EQ(odd.channels[0].type, 0);
    EXPECT_TRUE(g_messages.contains(QStringLiteral("crt: dsChannelType() : Unknown host channel size: 3\n")));
  }

  EXPECT_EQ(documentFileName(), QString());
  {
    const std::string name = "/photos/\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE.tif", noProfile;
    RequestTextsScope texts(name, noProfile);
    EXPECT_EQ(documentFileName(), QStringLiteral("/photos/Фото.tif"));
  }
  EXPECT_EQ(documentFileName(), QString());
}

// ---- Document profile ---------------------------------------------------------

namespace {

// A 'mft2' table from `in` to `out` channels over two grid points a side,
// the nodes' outputs (0 to 1) from their corners (0 or 1 per input, the
// first input varying slowest).
std::vector<uint8_t> lut16Elem(int in, int out, const std::function<double(const std::vector<int>&, int)>& node) {
  Bytes e = head("mft2");
  e.u8(uint32_t(in)).u8(uint32_t(out)).u8(2).u8(0);
  for (int i = 0; i < 9; ++i) e.s15(i % 4 == 0 ? 1.0 : 0.0);
  e.u16(2).u16(2);
  for (int c = 0; c < in; ++c) e.u16(0).u16(0xFFFF);
  for (int n = 0; n < (1 << in); ++n) {
    std::vector<int> corner(size_t(in), 0);
    for (int c = 0; c < in; ++c) corner[size_t(c)] = (n >> (in - 1 - c)) & 1;
    for (int o = 0; o < out; ++o) e.u16(uint32_t(std::lround(node(corner, o) * 65535.0)));
  }
  for (int c = 0; c < out; ++c) e.u16(0).u16(0xFFFF);
  return e.b;
}

// Lightness from the inks, no hue; and inks from the lightness alone.
double inksToLab(const std::vector<int>& inks, int o) {
  if (o > 0) return 0.5;
  return 1.0 - (inks[0] + inks[1] + inks[2] + inks[3]) / 4.0;
}
double labToInks(const std::vector<int>& lab, int o) {
  return o < 3 ? 1.0 - lab[0] : 0.0;
}

enum class Tables { BothWays, InOnly, None };

// A profile of the space and class with the description (a copyright text
// in its place when empty) and the tables or colorants the engine takes the
// space's colours through: both ways, only in, or none.
std::string profileBytes(const char* space, const char* deviceClass, const std::string& description,
                         Tables tables = Tables::BothWays) {
  ProfileLayout layout;
  layout.colorSpace = space;
  layout.deviceClass = deviceClass;
  layout.pcs = "Lab ";
  if (description.empty())
    layout.tags.push_back({"cprt", textElem("no description")});
  else
    layout.tags.push_back({"desc", descElem(description)});
  const std::string sp = space;
  const std::vector<uint8_t> gamma = curvElem({0x0233});
  if (tables == Tables::None) {
  } else if (sp == "RGB ") {
    layout.pcs = "XYZ ";
    layout.tags.push_back({"rXYZ", xyzElem(0.4361, 0.2225, 0.0139)});
    layout.tags.push_back({"gXYZ", xyzElem(0.3851, 0.7169, 0.0971)});
    layout.tags.push_back({"bXYZ", xyzElem(0.1431, 0.0606, 0.7141)});
    for (const char* t : {"rTRC", "gTRC", "bTRC"}) layout.tags.push_back({t, gamma});
  } else if (sp == "GRAY") {
    layout.pcs = "XYZ ";
    layout.tags.push_back({"kTRC", gamma});
  } else if (sp == "CMYK") {
    layout.tags.push_back({"A2B0", lut16Elem(4, 3, inksToLab)});
    if (tables == Tables::BothWays) layout.tags.push_back({"B2A0", lut16Elem(3, 4, labToInks)});
  } else if (sp == "Lab ") {
    const auto same = [](const std::vector<int>& lab, int o) { return double(lab[size_t(o)]); };
    layout.tags.push_back({"A2B0", lut16Elem(3, 3, same)});
    if (tables == Tables::BothWays) layout.tags.push_back({"B2A0", lut16Elem(3, 3, same)});
  }
  const std::vector<uint8_t> b = makeProfile(layout);
  return std::string(b.begin(), b.end());
}

QString description(const CMM::cProfile::ptr_t& p) {
  const QString* text = p ? p->tagAs<QString>(CMM::iccSig("desc")) : nullptr;
  return text ? *text : QString();
}

}  // namespace

TEST(HostExchange, DocumentProfileChoices) {
  const std::string own = "own profile";
  const struct {
    int8_t mode;
    std::string bytes;
    int expectBuiltin;        // model whose built-in comes back; 0: not a built-in
    const char* description;  // of the profile that comes back (the built-in's own when
                              // empty with expectBuiltin); null: no profile at all
  } rows[] = {
      {HostRGB, "", 0, nullptr},
      {HostGrey, "", 1, "Gray D50 virtual profile"},
      {HostCMYK, "", 3, ""},
      {HostLab, "", 4, "Lab D50 identity"},
      {HostRGB, "not a profile", 0, nullptr},
      {HostGrey, "not a profile", 1, "Gray D50 virtual profile"},
      // A profile of the document's own model is kept.
      {HostRGB, profileBytes("RGB ", "mntr", "Wide Gamut"), 0, "Wide Gamut"},
      {HostCMYK, profileBytes("CMYK", "prtr", "Coated press"), 0, "Coated press"},
      {HostGrey, profileBytes("GRAY", "mntr", "Dot gain 20%"), 0, "Dot gain 20%"},
      {HostGrey, profileBytes("GRAY", "mntr", ""), 0, ""},
      // The master's stand-ins for "the model's default".
      {HostRGB, profileBytes("RGB ", "mntr", "sRGB IEC61966-2.1"), 2, "sRGB IEC61966-2.1"},
      {HostRGB, profileBytes("RGB ", "mntr", "sRGB-like"), 2, "sRGB IEC61966-2.1"},
      {HostRGB, profileBytes("RGB ", "mntr", "srgb"), 0, "srgb"},
      {HostGrey, profileBytes("GRAY", "mntr", "Gray D50 virtual profile"), 1, "Gray D50 virtual profile"},
      {HostCMYK, profileBytes("CMYK", "prtr", "CMYK virtual profile"), 3, ""},
      {HostLab, profileBytes("Lab ", "abst", "Lab D50 identity"), 4, "Lab D50 identity"},
      {HostCMYK, profileBytes("CMYK", "prtr", "CMYK virtual profile "), 0, "CMYK virtual profile "},
      // A profile of another model gives way to the document model's default.
      {HostRGB, profileBytes("GRAY", "mntr", "Dot gain 20%"), 2, "sRGB IEC61966-2.1"},
      {HostCMYK, profileBytes("RGB ", "mntr", "Wide Gamut"), 3, ""},
      // One the engine cannot take the image's colours through both ways
      // gives way too: without the way back the image would come back as
      // it went.
      {HostLab, profileBytes("Lab ", "scnr", "Lab camera", Tables::InOnly), 4, "Lab D50 identity"},
      {HostCMYK, profileBytes("CMYK", "prtr", "Press, no way back", Tables::InOnly), 3, ""},
      {HostCMYK, profileBytes("CMYK", "prtr", "Press, no tables", Tables::None), 3, ""},
      {HostRGB, profileBytes("RGB ", "mntr", "Wide Gamut, no colorants", Tables::None), 2, "sRGB IEC61966-2.1"},
      {HostRGB, profileBytes("RGB ", "link", "Link"), 2, "sRGB IEC61966-2.1"},
      {HostRGB, profileBytes("RGB ", "nmcl", "Named"), 2, "sRGB IEC61966-2.1"},
      {HostLab, profileBytes("Lab ", "abst", "Lab effect"), 4, "Lab D50 identity"},
      {HostLab, profileBytes("Lab ", "spac", "Lab both ways"), 0, "Lab both ways"},
      // An unknown colour mode keeps what the bytes give.
      {7, profileBytes("RGB ", "mntr", "Wide Gamut"), 0, "Wide Gamut"},
      {7, "", 0, nullptr},
  };
  for (const auto& r : rows) {
    hostHeader = header(r.mode, 1, false);
    const std::string noName;
    RequestTextsScope texts(noName, r.bytes);
    const CMM::cProfile::ptr_t p = DocumentProfile();
    const std::string what = std::to_string(r.mode) + " / " + (r.description ? r.description : "(none)");
    if (!r.description) {
      EXPECT_FALSE(p) << what;
      continue;
    }
    ASSERT_TRUE(p) << what;
    const QString expected = r.expectBuiltin && !*r.description ? description(builtinModelProfile(r.expectBuiltin))
                                                                : QString::fromUtf8(r.description);
    EXPECT_EQ(description(p), expected) << what;
    if (r.expectBuiltin)
      EXPECT_EQ(p.get(), builtinModelProfile(r.expectBuiltin).get()) << what;
    else
      EXPECT_NE(p.get(), builtinModelProfile(colorModelFromHostMode(r.mode)).get()) << what;
    // Within one request every call gives the same object.
    EXPECT_EQ(DocumentProfile().get(), p.get()) << what;
  }
}

// A profile the run could not use is set aside, and the master hears it
// once, whatever the calls; a profile used, or the master's stand-in for the
// built-in, is no news.
// A profile whose header counts more bytes than it holds: cut short.
std::string cutShort(std::string bytes) {
  const uint32_t claimed = uint32_t(bytes.size() + 100);
  for (int i = 0; i < 4; ++i) bytes[size_t(i)] = char(claimed >> (24 - 8 * i));
  return bytes;
}

TEST(HostExchange, ASetAsideDocumentProfileIsNotedForTheMaster) {
  const std::string tail = ": the engine worked with its built-in profile of the image's colour model";
  const std::string cut = "the document's profile is damaged (it is cut short: its header counts 100 bytes more than "
                          "there are)" +
                          tail;
  const struct {
    int8_t mode;
    std::string bytes;
    std::string note;
  } rows[] = {
      {HostLab, profileBytes("Lab ", "scnr", "Lab camera", Tables::InOnly),
       "the document's profile only reads colours in" + tail},
      {HostCMYK, profileBytes("CMYK", "prtr", "Press", Tables::None),
       "the document's profile has no way from the image's colours" + tail},
      {HostRGB, profileBytes("RGB ", "link", "Link"), "the document's profile describes no device's colours" + tail},
      {HostRGB, "not a profile", "the document's profile cannot be read" + tail},
      {HostGrey, "not a profile", "the document's profile cannot be read" + tail},
      {HostCMYK, profileBytes("RGB ", "mntr", "Wide Gamut"),
       "the document's profile is for another colour space" + tail},
      {HostCMYK, cutShort(profileBytes("CMYK", "prtr", "Press")), cut},
      {HostRGB, cutShort(profileBytes("RGB ", "mntr", "Wide Gamut")), cut},
      {HostRGB, profileBytes("RGB ", "mntr", "Wide Gamut"), ""},
      {HostCMYK, profileBytes("CMYK", "prtr", "Press"), ""},
      {HostCMYK, profileBytes("CMYK", "prtr", "CMYK virtual profile", Tables::None), ""},
      {HostRGB, "", ""},
  };
  const std::string noName;
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.mode) + " / " + r.bytes.substr(0, 20));
    hostHeader = header(r.mode, 1, false);
    takeNotesForMaster();
    {
      RequestTextsScope texts(noName, r.bytes);
      DocumentProfile();
      DocumentProfile();
      EXPECT_EQ(takeNotesForMaster(), r.note);
    }
  }
}

TEST(HostExchange, EachRequestDecidesItsOwnDocumentProfile) {
  // The scope points into the request's texts: they outlive it.
  const std::string noName, wide = profileBytes("RGB ", "mntr", "Wide Gamut"),
                            studio = profileBytes("RGB ", "mntr", "Studio");
  hostHeader = header(HostRGB, 1, false);
  {
    RequestTextsScope texts(noName, wide);
    EXPECT_EQ(description(DocumentProfile()), QStringLiteral("Wide Gamut"));
  }
  {
    // Another profile in the next request is not hidden by the first.
    RequestTextsScope texts(noName, studio);
    EXPECT_EQ(description(DocumentProfile()), QStringLiteral("Studio"));
  }
  {
    // Nor is a grey document after an RGB one, even one that comes with the
    // RGB profile of the request before.
    hostHeader = header(HostGrey, 1, false);
    RequestTextsScope texts(noName, studio);
    EXPECT_EQ(DocumentProfile().get(), builtinModelProfile(1).get());
  }
  EXPECT_EQ(builtinModelProfile(1)->colorSpace, CMM::kSigGray);
  EXPECT_EQ(builtinModelProfile(5).get(), builtinModelProfile(2).get());
  EXPECT_FALSE(builtinModelProfile(0));
}

// ---- Over the link --------------------------------------------------------------

TEST(HostExchangeLink, FetchClipsAndKeepsTheTargetsType) {
  const HostImage source = makeImage(HostRGB, 1, true, 130, 70);
  std::vector<uint8_t> clipped, converted, alpha;
  Rect clippedSize, convertedSize;
  bool ok[3] = {};
  const RunOutcome o = runWithEngine(source, [&] {
    DataChannel t8(1, 1, DataStorage::kTypeU8);
    ok[0] = getChannel(t8, 3, Rect(100, 60, 200, 100));
    clippedSize = t8.bounds();
    clipped = channelBytes(t8, t8.bounds());
    DataChannel t16(1, 1, DataStorage::kTypeU16);
    ok[1] = getChannel(t16, 2, Rect(-5, -5, 10, 10));
    convertedSize = t16.bounds();
    converted = channelBytes(t16, t16.bounds());
    DataChannel a(1, 1, DataStorage::kTypeU8);
    ok[2] = getChannel(a, 13, Rect(0, 0, 130, 70));
    alpha = channelBytes(a, a.bounds());
  });
  EXPECT_TRUE(ok[0] && ok[1] && ok[2]);
  EXPECT_EQ(clippedSize, Rect(0, 0, 30, 10));
  EXPECT_EQ(clipped, hostBytes(source, Master::HostGreen, Rect(100, 60, 130, 70)));
  EXPECT_EQ(convertedSize, Rect(0, 0, 10, 10));
  const std::vector<uint8_t> red = hostBytes(source, Master::HostRed, Rect(0, 0, 10, 10));
  ASSERT_EQ(converted.size(), red.size() * 2);
  for (size_t i = 0; i < red.size(); ++i) {
    uint16_t v;
    std::memcpy(&v, &converted[2 * i], 2);
    EXPECT_EQ(v, red[i] * 257) << i;
  }
  EXPECT_EQ(alpha, hostBytes(source, Master::HostAlpha, Rect(0, 0, 130, 70)));

  ASSERT_EQ(o.bands.size(), 3u);
  EXPECT_TRUE(sameRect(o.bands[0].rect, Rect(100, 60, 130, 70)));
  EXPECT_EQ(o.bands[0].code, Master::HostGreen);
  EXPECT_TRUE(sameRect(o.bands[1].rect, Rect(0, 0, 10, 10)));
  EXPECT_EQ(o.bands[2].code, Master::HostAlpha);
  for (const BandRecord& b : o.bands) EXPECT_FALSE(b.put);
}

TEST(HostExchangeLink, MissingAlphaIsOpaqueWithoutAsking) {
  for (int bytes : {1, 2, 4}) {
    const HostImage source = makeImage(HostGrey, bytes, false, 70, 66);
    std::vector<uint8_t> alpha;
    bool ok = false;
    PixelPlane plane;
    const RunOutcome o = runWithEngine(source, [&] {
      DataChannel a(1, 1, channelTypeFromHostBytes(bytes));
      ok = getChannel(a, 13, Rect(0, 0, 70, 66));
      alpha = channelBytes(a, Rect(60, 60, 70, 66));
      getFromHost(plane, hostImageRect(), true);
    });
    EXPECT_TRUE(ok);
    const uint8_t one8 = 255;
    const uint16_t one16 = 65535;
    const float one32 = 1.0f;
    const void* one = bytes == 1   ? static_cast<const void*>(&one8)
                      : bytes == 2 ? static_cast<const void*>(&one16)
                                   : static_cast<const void*>(&one32);
    for (size_t i = 0; i < alpha.size(); i += size_t(bytes))
      ASSERT_EQ(std::memcmp(&alpha[i], one, size_t(bytes)), 0) << bytes << " at " << i;
    // Only the grey channel went over the link.
    ASSERT_EQ(o.bands.size(), 1u) << bytes;
    EXPECT_EQ(o.bands[0].code, Master::HostGreyChannel);
    EXPECT_EQ(plane.channelMask(), 0x2002u);
    ASSERT_TRUE(plane.channel(13));
    EXPECT_TRUE(plane.channel(13)->isUniform(const_cast<void*>(static_cast<const void*>(alpha.data()))));
    EXPECT_EQ(plane.channelType(13), channelTypeFromHostBytes(bytes));
    EXPECT_EQ(plane.width(), 70);
  }
}

TEST(HostExchangeLink, SendsClipConvertAndRespectLockedAlpha) {
  const HostImage source = makeImage(HostRGB, 1, true, 130, 70);
  HostImage target = source;
  Master::RunOrder order = batchOrder();
  order.alphaLocked = true;
  bool ok[4] = {};
  const RunOutcome o = runWithEngine(source, target, order, [&] {
    // Float samples k / 255 go out as the 8-bit k.
    DataChannel f(20, 20, DataStorage::kTypeF32);
    std::vector<float> values(400);
    for (int i = 0; i < 400; ++i) values[size_t(i)] = float(i % 256) / 255.0f;
    DataStorage::setData(f, f.bounds(), values.data(), 20 * 4);
    ok[0] = putChannel(f, 4, Rect(120, 60, 200, 100));
    ok[1] = putChannel(f, 13, Rect(0, 0, 130, 70));
    ok[2] = !putChannel(f, 2, Rect(200, 200, 300, 300));
    ok[3] = !putChannel(f, 2, Rect(10, 10, 10, 20));
  });
  EXPECT_TRUE(ok[0] && ok[1] && ok[2] && ok[3]);
  ASSERT_EQ(o.bands.size(), 1u);
  EXPECT_TRUE(o.bands[0].put);
  EXPECT_EQ(o.bands[0].code, Master::HostBlue);
  EXPECT_TRUE(sameRect(o.bands[0].rect, Rect(120, 60, 130, 70)));
  std::vector<uint8_t> expected;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) expected.push_back(uint8_t((y * 20 + x) % 256));
  EXPECT_EQ(hostBytes(target, Master::HostBlue, Rect(120, 60, 130, 70)), expected);
  // Nothing else changed.
  EXPECT_EQ(hostBytes(target, Master::HostBlue, Rect(0, 0, 120, 70)),
            hostBytes(source, Master::HostBlue, Rect(0, 0, 120, 70)));
  EXPECT_EQ(hostBytes(target, Master::HostAlpha, Rect(0, 0, 130, 70)),
            hostBytes(source, Master::HostAlpha, Rect(0, 0, 130, 70)));
}

TEST(HostExchangeLink, EmptyRequestsFailWithoutAsking) {
  const HostImage source = makeImage(HostGrey, 2, false, 40, 30);
  bool failed[3] = {};
  QStringList messages;
  const RunOutcome o = runWithEngine(source, [&] {
    MessageCapture capture;
    DataChannel t(1, 1, DataStorage::kTypeU16);
    failed[0] = !getChannel(t, 1, Rect(5, 5, 5, 10));
    failed[1] = !getChannel(t, 1, Rect(50, 0, 60, 10));
    failed[2] = !getChannel(t, 1, Rect(10, 10, 0, 0));
    messages = g_messages;
  });
  EXPECT_TRUE(failed[0] && failed[1] && failed[2]);
  EXPECT_EQ(messages.count(QStringLiteral("dbg: Empty rect in getChannel()\n")), 3);
  EXPECT_TRUE(o.bands.empty());
}

TEST(HostExchangeLink, SmallImageTravelsAsOneBandPerChannel) {
  const HostImage source = makeImage(HostCMYK, 2, true, 100, 100);
  HostImage target = source;
  target.allocate();  // zero, so the round trip must bring every byte back
  Master::RunOrder order = batchOrder();
  PixelPlane plane;
  bool ok = false;
  const RunOutcome o = runWithEngine(source, target, order, [&] {
    ok = getFromHost(plane, hostImageRect(), false) && putToHost(plane, hostImageRect());
  });
  EXPECT_TRUE(ok);
  ASSERT_EQ(o.bands.size(), 10u);
  const uint8_t order5[] = {Master::HostCyan, Master::HostMagenta, Master::HostYellow, Master::HostBlack,
                            Master::HostAlpha};
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(o.bands[i].put, i >= 5);
    EXPECT_EQ(o.bands[i].code, order5[i % 5]);
    EXPECT_TRUE(sameRect(o.bands[i].rect, Rect(0, 0, 100, 100)));
  }
  for (uint8_t code : source.channels())
    EXPECT_EQ(hostBytes(target, code, Rect(0, 0, 100, 100)), hostBytes(source, code, Rect(0, 0, 100, 100)));
  EXPECT_EQ(plane.channelMask(), 0x21E0u);
  EXPECT_EQ(plane.channelType(0), kTypeU16);
}

// Bands of many tile rows, the last one cut, are copied between the pad and
// the tiles a few tile rows at a time on several threads: every row must
// land in its place both ways, whatever the sample size.
TEST(HostExchangeLink, TallBandsRoundTripRowForRow) {
  const struct {
    int8_t mode;
    int bytes, width, height;
  } cases[] = {
      {HostGrey, 1, 67, 1000},  // 16 tile rows, the last of 40 rows
      {HostRGB, 2, 130, 700},
      {HostGrey, 4, 64, 641},  // one row in the last tile row
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.bytes << "-byte " << c.width << "x" << c.height);
    const HostImage source = makeImage(c.mode, c.bytes, false, c.width, c.height);
    HostImage target = source;
    target.allocate();  // zero, so the round trip must bring every byte back
    PixelPlane plane;
    std::vector<std::vector<uint8_t>> fetched;
    bool ok = false;
    const RunOutcome o = runWithEngine(source, target, batchOrder(), [&] {
      ok = getFromHost(plane, hostImageRect(), false);
      for (int id = 1; id <= 4; ++id)
        if (const DataChannel* ch = plane.channel(id)) fetched.push_back(channelBytes(*ch, ch->bounds()));
      ok = ok && putToHost(plane, hostImageRect());
    });
    EXPECT_TRUE(ok);
    const Rect all(0, 0, c.width, c.height);
    const std::vector<uint8_t> codes = source.channels();
    ASSERT_EQ(fetched.size(), codes.size());
    for (size_t i = 0; i < codes.size(); ++i) {
      EXPECT_EQ(fetched[i], hostBytes(source, codes[i], all));
      EXPECT_EQ(hostBytes(target, codes[i], all), hostBytes(source, codes[i], all));
    }
    EXPECT_EQ(o.bands.size(), 2 * codes.size());
  }
}

// A fetch into a plane that holds an older image writes over that image's
// tiles: the result is the host's image whatever the plane held, and a copy
// of the old plane made before keeps the old pixels.
TEST(HostExchangeLink, FetchOverAnOldImageLeavesItsCopiesAlone) {
  struct Case {
    int bytes, width, height;
    int oldWidth, oldHeight, oldType;  // the old image's size and type (0: the host's)
  };
  const Case cases[] = {
      {1, 130, 70, 130, 70, 0},                      // edge tiles cut on both sides
      {2, 200, 128, 200, 128, 0},                    // 16-bit, whole tile rows
      {1, 128, 64, 128, 64, 0},                      // whole tiles only
      {1, 130, 70, 64, 64, 0},                       // old image of another size
      {1, 130, 70, 130, 70, DataStorage::kTypeU16},  // old image of another type
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.bytes << "-byte " << c.width << "x" << c.height << " over " << c.oldWidth
                                      << "x" << c.oldHeight << " type " << c.oldType);
    // Green is one value everywhere: every tile of the result is uniform.
    HostImage source = makeImage(HostRGB, c.bytes, false, c.width, c.height);
    for (int y = 0; y < c.height; ++y) std::memset(source.row(Master::HostGreen, y), 77, source.rowBytes());
    std::vector<std::vector<uint8_t>> fetched, kept, keptExpected;
    bool ok = true, greenUniform = false;
    const RunOutcome o = runWithEngine(source, [&] {
      const PixelFormat format = dsChannelType(false);
      PixelPlane plane(0x1C, c.oldType ? c.oldType : channelTypeFromHostBytes(c.bytes), c.oldWidth, c.oldHeight);
      for (int i = 0; i < format.count; ++i) {
        DataChannel* ch = plane.writableChannel(format.channels[i].id);
        std::vector<uint8_t> junk(size_t(c.oldWidth) * c.oldHeight * ch->elementSize());
        for (size_t k = 0; k < junk.size(); ++k) junk[k] = uint8_t(k * 13 + i * 5 + 1);
        DataStorage::setData(*ch, ch->bounds(), junk.data(), int32_t(size_t(c.oldWidth) * ch->elementSize()));
        keptExpected.push_back(junk);
      }
      const PixelPlane copy = plane;
      ok = getFromHost(plane, hostImageRect(), false);
      for (int i = 0; i < format.count; ++i) {
        const int id = format.channels[i].id;
        fetched.push_back(channelBytes(*plane.channel(id), plane.channel(id)->bounds()));
        kept.push_back(channelBytes(*copy.channel(id), copy.channel(id)->bounds()));
      }
      uint8_t value[4] = {};
      greenUniform = plane.channel(3)->isUniform(value);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(o.bands.size(), 3u);
    const Rect all(0, 0, c.width, c.height);
    ASSERT_EQ(fetched.size(), 3u);
    EXPECT_EQ(fetched[0], hostBytes(source, Master::HostRed, all));
    EXPECT_EQ(fetched[1], hostBytes(source, Master::HostGreen, all));
    EXPECT_EQ(fetched[2], hostBytes(source, Master::HostBlue, all));
    EXPECT_EQ(kept, keptExpected);
    EXPECT_TRUE(greenUniform);
  }
}

// 16-bit Lab: the host holds a and b centred on 0x8000 with 256 steps a unit,
// planes centred on 0x8080 with 257 (what the colour transforms and the view
// read). Every host value goes over once, as a 256 x 256 image holding each
// value in a, b and L: the plane holds the same a* and b* to the nearest
// 1/257, L as it came, and sending the plane back gives the host's value
// again up to a* = 127, the plane's largest.
TEST(HostExchangeLink, SixteenBitLabABAreReencodedBothWays) {
  constexpr int kSide = 256;
  HostImage source = blankHostImage(HostLab, 2, false, kSide, kSide);
  for (uint8_t code : source.channels())
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const uint16_t v = uint16_t(y * kSide + x);
        std::memcpy(source.row(code, y) + 2 * x, &v, 2);
      }
  HostImage target = source;
  target.allocate();
  PixelPlane plane;
  bool ok = false;
  const RunOutcome o = runWithEngine(source, target, batchOrder(), [&] {
    ok = getFromHost(plane, hostImageRect(), false) && putToHost(plane, hostImageRect());
  });
  ASSERT_TRUE(ok);
  ASSERT_EQ(o.bands.size(), 6u);
  auto sampleAt = [](const std::vector<uint8_t>& bytes, int i) {
    uint16_t v;
    std::memcpy(&v, &bytes[size_t(i) * 2], 2);
    return int(v);
  };
  const Rect all(0, 0, kSide, kSide);
  const std::vector<uint8_t> L = channelBytes(*plane.channel(9), all);
  for (int id : {10, 11}) {
    SCOPED_TRACE(id);
    const std::vector<uint8_t> inPlane = channelBytes(*plane.channel(id), all);
    const std::vector<uint8_t> back = hostBytes(target, id == 10 ? Master::HostLabA : Master::HostLabB, all);
    int wrong = 0;
    for (int x = 0; x < kSide * kSide && wrong < 5; ++x) {
      // a* = x / 256 - 128 in the host; the plane's value of that a*,
      // (a* + 128) x 257, rounded, at most 65535.
      const int want = int(std::min<long>(std::lround(std::min(x, 65280) * 257.0 / 256.0), 65535));
      const int wantBack = std::min(x, 65280);
      if (sampleAt(inPlane, x) != want || sampleAt(back, x) != wantBack) {
        ++wrong;
        ADD_FAILURE() << "host " << x << ": plane " << sampleAt(inPlane, x) << " (want " << want << "), back "
                      << sampleAt(back, x);
      }
    }
  }
  for (int x = 0; x < kSide * kSide; x += 257) ASSERT_EQ(sampleAt(L, x), x);
  EXPECT_EQ(hostBytes(target, Master::HostLabL, all), hostBytes(source, Master::HostLabL, all));

  // The worked values: a* 0, +20 and -30 (b*), and the ends.
  const struct {
    int host, plane;
  } rows[] = {{0x8000, 0x8080},
              {0x8000 + 20 * 256, (128 + 20) * 257},
              {0x8000 - 30 * 256, (128 - 30) * 257},
              {0, 0},
              {65280, 65535},
              {65535, 65535}};
  const std::vector<uint8_t> a = channelBytes(*plane.channel(10), all);
  for (const auto& r : rows) EXPECT_EQ(sampleAt(a, r.host), r.plane) << r.host;
}

// Other depths and colour modes go over as they are: 8-bit Lab is the same
// in host and plane, and an RGB image's 16-bit samples are never touched.
TEST(HostExchangeLink, OnlySixteenBitLabIsReencoded) {
  for (const auto& c : {std::pair<int8_t, int>{HostLab, 1}, {HostRGB, 2}, {HostLab, 4}}) {
    const HostImage source = makeImage(c.first, c.second, false, 40, 30);
    PixelPlane plane;
    bool ok = false;
    runWithEngine(source, [&] { ok = getFromHost(plane, hostImageRect(), false); });
    ASSERT_TRUE(ok);
    const int second = c.first == HostLab ? 10 : 3;
    EXPECT_EQ(channelBytes(*plane.channel(second), Rect(0, 0, 40, 30)),
              hostBytes(source, c.first == HostLab ? Master::HostLabA : Master::HostGreen, Rect(0, 0, 40, 30)))
        << int(c.first) << "/" << c.second;
  }
}
