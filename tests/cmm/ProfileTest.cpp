/*
 * Builds small ICC profiles in memory and checks what cProfile makes of them: header fields, typed
 * tags, the return value, the stream status and the wording of the messages. Most tests describe a
 * few tags, let loadTags() lay them out with makeProfile() and pass the bytes to loadBytes(),
 * which returns the outcome as a Loaded. That helper reads the bytes twice, from a stream and from
 * memory, and the two must agree on success. Other tests need no bytes and drive a new cProfile
 * through its setters, load() or static functions.
 */
#include "cmm/Profile.h"
#include "tests/cmm/IccBuilder.h"
#include "tests/cmm/MessageCapture.h"

#include <QBuffer>
#include <QDataStream>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Tavro::CMM;
using Tavro::Test::Bytes;
using Tavro::Test::MessageCapture;
using Tavro::Test::ProfileLayout;
using Tavro::Test::Tag;

namespace {

// The outcome of one stream read. The profile is handed back after a failed read too, so look at
// ok before using its tags.
struct Loaded {
  cProfile::ptr_t profile;
  bool ok;
  QDataStream::Status status;
  QStringList messages;
};

// Reads the bytes as a profile named 'Test', the name that the expected messages quote.
Loaded loadBytes(const std::vector<uint8_t>& bytes) {
  auto capture = std::make_unique<MessageCapture>();
  cProfile::ptr_t p(new cProfile);
  // The buffer below reads from this array without owning it, so the array has to outlive the
  // stream.
  QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QDataStream s(&buffer);
  // ICC numbers are big-endian. QDataStream starts that way as well, but the tests should not hang
  // on its default.
  s.setByteOrder(QDataStream::BigEndian);
  const bool ok = p->read(s, QStringLiteral("Test"));
  const QStringList messages = capture->messages();
  // The messages were copied out above because the capture ends here; the second load then runs
  // without it.
  capture.reset();
  // loadFromMemory must agree with reading the same bytes from a stream.
  cProfile::ptr_t q(new cProfile);
  // Compares the verdict, not the parsed tags.
  EXPECT_EQ(q->loadFromMemory(bytes.data(), bytes.size()), ok);
  return {p, ok, s.status(), messages};
}

// Puts the tags into its own copy of the layout. Tags already set in the layout are replaced, so
// callers use it for header and directory overrides.
Loaded loadTags(std::vector<Tag> tags, ProfileLayout layout = {}) {
  layout.tags = std::move(tags);
  return loadBytes(makeProfile(layout));
}

// A sound D50 white point. Tests that look at something else use it as the one good tag, since a
// profile without tags is refused.
std::vector<uint8_t> wtpt() {
  return Tavro::Test::xyzElem(0.9642, 1.0, 0.8249);
}

}  // namespace

TEST(cProfile, DefaultsOfANewProfile) {
  // A second of slack at both ends lets a creation time kept in whole seconds pass.
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  cProfile::ptr_t p(new cProfile);
  EXPECT_EQ(p->refCount(), 1);
  // All bits set is no four-letter signature, so a new profile counts as no device class until it
  // is given one.
  EXPECT_EQ(p->deviceClass, 0xFFFFFFFFu);
  EXPECT_EQ(p->colorSpace, iccSig("RGB "));
  EXPECT_EQ(p->pcs, iccSig("XYZ "));
  EXPECT_EQ(p->version, 0x02300000u);
  EXPECT_EQ(p->cmmType, iccSig("TVRO"));
  EXPECT_EQ(p->manufacturer, iccSig("TVRO"));
  EXPECT_EQ(p->creator, iccSig("TVRO"));
  EXPECT_EQ(p->platform, iccSig("*nih"));
  EXPECT_EQ(p->model, 0u);
  for (uint8_t b : p->profileId) EXPECT_EQ(b, 0);
  EXPECT_GE(p->created, before);
  EXPECT_LE(p->created, QDateTime::currentDateTime().addSecs(1));
  EXPECT_FLOAT_EQ(p->mediaWhite.X, 0.9642f);
  EXPECT_FLOAT_EQ(p->mediaBlack.Y, 0.0f);
}

TEST(cProfile, HeaderFieldsAreCopied) {
  ProfileLayout layout;
  // A bit in each 16-bit half shows that the whole field is read.
  layout.flags = 0x10001;
  const Loaded l = loadTags({{"wtpt", wtpt()}}, layout);
  ASSERT_TRUE(l.ok) << l.messages.join(QStringLiteral(" | ")).toStdString();
  const cProfile& p = *l.profile;
  EXPECT_EQ(p.version, 0x02100000u);
  EXPECT_EQ(p.deviceClass, iccSig("mntr"));
  EXPECT_EQ(p.cmmType, iccSig("lcms"));
  EXPECT_EQ(p.platform, iccSig("APPL"));
  EXPECT_EQ(p.flags, 0x10001u);
  EXPECT_EQ(p.manufacturer, iccSig("none"));
  EXPECT_EQ(p.model, 7u);
  EXPECT_EQ(p.attributes, 0x11223344u);
  EXPECT_EQ(p.renderingIntent, 1u);
  EXPECT_EQ(p.creator, iccSig("test"));
  EXPECT_EQ(p.created, QDateTime(QDate(2020, 5, 17), QTime(13, 14, 15)));
  // The header stores fixed-point numbers in steps of 1/65536, about 0.000015, so 1e-4 leaves room
  // for rounding.
  EXPECT_NEAR(p.illuminant.Z, 0.8249f, 1e-4);
  // First and last of the sixteen bytes: the ID is copied whole and in order.
  EXPECT_EQ(p.profileId[0], 1);
  EXPECT_EQ(p.profileId[15], 16);
}

// Each row spoils one thing in an otherwise sound profile. The messages are compared as a list, so
// their order counts: the particular complaint comes before the general one, and a bad size gives
// the general one alone.
TEST(cProfile, HeaderChecksAndTheirMessages) {
  struct Row {
    const char* what;
    ProfileLayout layout;
    QStringList messages;
  };
  ProfileLayout small;
  // One byte less than the 128-byte header.
  small.sizeOverride = 127;
  ProfileLayout magic;
  magic.magic = "acsq";
  ProfileLayout shortHeader;
  // The bytes end inside the header, so the stream runs dry while its fields are being read.
  shortHeader.truncateTo = 100;
  const QString invalid = QStringLiteral("Invalid 'Test' profile header\n");
  const QString corrupted = QStringLiteral("Corrupted profile header\n");
  std::vector<Row> rows = {
      {"size 127", small, {invalid}},
      {"magic", magic, {corrupted, invalid}},
      {"short", shortHeader, {corrupted, invalid}},
  };
  for (Row& r : rows) {
    r.layout.tags = {{"wtpt", wtpt()}};
    const Loaded l = loadBytes(makeProfile(r.layout));
    EXPECT_FALSE(l.ok) << r.what;
    EXPECT_EQ(l.status, QDataStream::ReadCorruptData) << r.what;
    EXPECT_EQ(l.messages, r.messages) << r.what << ": " << l.messages.join(QStringLiteral(" | ")).toStdString();
  }
}

TEST(cProfile, DirectoryRules) {
  const QString corrupt = QStringLiteral("Corrupted 'Test' profile structure\n");
  {
    // A directory with no entries is refused, although its header is sound.
    const Loaded l = loadTags({});
    EXPECT_FALSE(l.ok);
    EXPECT_EQ(l.messages, QStringList{corrupt});
    EXPECT_EQ(l.status, QDataStream::ReadCorruptData);
  }
  {
    ProfileLayout layout;
    // A directory entry takes 12 bytes, so 1000 of them need 12000, far more than a profile with
    // one 20-byte tag has.
    layout.countOverride = 1000;  // directory would end past the profile
    const Loaded l = loadTags({{"wtpt", wtpt()}}, layout);
    EXPECT_FALSE(l.ok);
    EXPECT_EQ(l.messages, QStringList{corrupt});
  }
  {
    ProfileLayout layout;
    // At 12 bytes an entry, 0x7FFFFFFF entries wrap to -12 in 32 bits and 0x80000000 entries to 0.
    // A limit worked out in 32 bits would let both counts through.
    layout.countOverride = 0x7FFFFFFF;  // nothing may be sized from the count
    EXPECT_FALSE(loadTags({{"wtpt", wtpt()}}, layout).ok);
    layout.countOverride = 0x80000000;  // negative
    EXPECT_FALSE(loadTags({{"wtpt", wtpt()}}, layout).ok);
  }
  // The first pair points the tag into the 128-byte header, the second gives it no bytes. A -1
  // marks the field that the case does not spoil, and the checks below skip it.
  for (auto [offset, size] : {std::pair<int64_t, int64_t>{100, -1}, {-1, 0}}) {
    Tag t{"wtpt", wtpt()};
    t.offset = offset;
    t.size = size;
    const Loaded l = loadTags({{"desc", Tavro::Test::textElem("x")}, t});
    EXPECT_FALSE(l.ok);
    // Fatal, because the lines below index both messages.
    ASSERT_EQ(l.messages.size(), 2) << l.messages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(l.messages[0].startsWith(QStringLiteral("Invalid icTags2[")));
    // The bracketed number may be any hex value; the form of the message is what counts.
    const QRegularExpression form(QStringLiteral("^Invalid icTags2\\[0x[0-9a-f]+\\], offset: \\d+, size: \\d+\n$"));
    EXPECT_TRUE(form.match(l.messages[0]).hasMatch()) << l.messages[0].toStdString();
    if (offset >= 0) {
      EXPECT_TRUE(l.messages[0].contains(QStringLiteral("offset: 100,")));
    }
    if (size >= 0) {
      EXPECT_TRUE(l.messages[0].endsWith(QStringLiteral("size: 0\n")));
    }
    EXPECT_EQ(l.messages[1], corrupt);
  }
}

TEST(cProfile, TagsMustLieInsideTheProfileAndTheBytes) {
  // A tag running past the header's size or past the bytes given is a bad
  // directory entry, not a read of whatever follows.
  for (int64_t extra : {4, 1000000}) {
    Tag t{"wtpt", wtpt()};
    // The element is 20 bytes: an 8-byte head and three 4-byte numbers. Claiming 24 tests the
    // limit closely, claiming 1000020 tests it from far off.
    t.size = 20 + extra;
    const Loaded l = loadTags({{"desc", Tavro::Test::textElem("x")}, t});
    EXPECT_FALSE(l.ok) << extra;
    EXPECT_EQ(l.status, QDataStream::ReadCorruptData);
  }
  ProfileLayout cut;
  cut.tags = {{"desc", Tavro::Test::textElem("abc")}, {"wtpt", wtpt()}};
  std::vector<uint8_t> bytes = makeProfile(cut);
  // The directory still agrees with the header's size here, so a check against that size alone
  // would pass.
  bytes.resize(bytes.size() - 8);  // header size now claims more than is there
  EXPECT_FALSE(loadBytes(bytes).ok);
}

// Two entries with one signature are no error. The second replaces the first, and the media white
// must come from the survivor too.
TEST(cProfile, DuplicateSignatureKeepsTheLaterTag) {
  const Loaded l =
      loadTags({{"wtpt", Tavro::Test::xyzElem(0.5, 0.6, 0.7)}, {"wtpt", Tavro::Test::xyzElem(0.1, 0.2, 0.3)}});
  ASSERT_TRUE(l.ok);
  EXPECT_NEAR(l.profile->tagAs<sXYZ>(iccSig("wtpt"))->X, 0.1f, 1e-4);
  EXPECT_NEAR(l.profile->mediaWhite.Z, 0.3f, 1e-4);
}

// Sends sound and broken elements through the reader of each tag. A broken one must fail the whole
// load with exactly one message, the reader's own.
TEST(cProfile, TagHandlers) {
  using namespace Tavro::Test;
  struct Row {
    const char* sig;
    std::vector<uint8_t> data;
    bool ok;
    QString message;
  };
  Bytes bigCurv = head("curv");
  // The count alone must be refused: no samples follow it. The next curve holds 65535 entries, the
  // largest count allowed.
  bigCurv.u32(65536);
  Bytes maxCurv = head("curv");
  maxCurv.u32(65535);
  for (int i = 0; i < 65535; ++i) maxCurv.u16(i);
  // Nine numbers of 4 bytes after the 8-byte head make 44 bytes. The 56-byte variant adds 12 zero
  // bytes, which is three numbers too many.
  Bytes chad44 = head("sf32");
  for (int i = 0; i < 9; ++i) chad44.s15(i == 0 || i == 4 || i == 8 ? 1.0 : 0.0);
  Bytes chad56 = chad44;
  chad56.zeros(12);
  Bytes chrm4 = head("chrm");
  // The four x, y pairs are all there, so the refusal is about the channel count and not about
  // missing data.
  chrm4.u16(4).u16(0);
  for (int i = 0; i < 8; ++i) chrm4.s15(0.3);
  // Sound numbers behind a type signature of zero.
  Bytes zeroBase;
  zeroBase.u32(0).u32(0).s15(1).s15(1).s15(1);
  Bytes shortDesc = head("desc");
  // Claims 100 characters and supplies three.
  shortDesc.u32(100).str("abc");

  // 'Bad tag signature' prints the element's type as hex ASCII: 58595a20 is 'XYZ ' and 74657874 is
  // 'text'.
  std::vector<Row> rows = {
      {"rTRC", curvElem({}), true, {}},
      {"rTRC", maxCurv.b, true, {}},
      {"rTRC", bigCurv.b, false, QStringLiteral("Too large curve table: 65536 items.\n")},
      {"rTRC", paraElem(4, {2.4, 0.9, 0.1, 0.5, 0.1, 0.02, 0.03}), true, {}},
      {"rTRC", paraElem(5, {2.4}), false, QStringLiteral("Unknown parametric curve type '5' found.\n")},
      {"rTRC", xyzElem(1, 1, 1), false, QStringLiteral("Bad tag signature 58595a20 found\n")},
      {"chad", chad44.b, true, {}},
      {"chad", chad56.b, false, QStringLiteral("Bad array size of 4 entries.\n")},
      {"chrm", chrm4.b, false, QStringLiteral("Bad channels count 4.\n")},
      {"wtpt", zeroBase.b, false, QStringLiteral("Bad icTagBase\n")},
      {"desc", shortDesc.b, false, QStringLiteral("Invalid TextDescriptionType structure\n")},
      {"A2B0", textElem("nope"), false, QStringLiteral("Bad tag signature 74657874 found\n")},
  };
  for (const Row& r : rows) {
    // In the 'wtpt' row the profile holds that tag twice, the sound one first, and the broken
    // second one still fails the load.
    const Loaded l = loadTags({{"wtpt", wtpt()}, {r.sig, r.data}});
    EXPECT_EQ(l.ok, r.ok) << r.sig << " " << r.message.toStdString();
    if (!r.ok) {
      EXPECT_EQ(l.status, QDataStream::ReadCorruptData) << r.sig;
      ASSERT_FALSE(l.messages.isEmpty()) << r.sig;
      EXPECT_EQ(l.messages.first(), r.message) << l.messages.join(QStringLiteral(" | ")).toStdString();
      EXPECT_EQ(l.messages.size(), 1) << "no structure message after a handler's own";
    }
  }
}

TEST(cProfile, CurveTags) {
  using namespace Tavro::Test;
  // Each read alone as 'kTRC', so that nothing evens the lengths out.
  auto read = [](const std::vector<uint8_t>& element) {
    const Loaded l = loadTags({{"kTRC", element}});
    EXPECT_TRUE(l.ok) << l.messages;
    const sCurve* c = l.ok ? l.profile->tagAs<sCurve>(iccSig("kTRC")) : nullptr;
    // Returns a copy, since the profile goes away with the lambda. After a failed load an empty
    // curve makes the comparisons fail without a null pointer being followed.
    return c ? *c : sCurve();
  };
  // A curve without entries means identity and becomes a two-point line.
  EXPECT_EQ(read(curvElem({})).samples, (std::vector<uint16_t>{0, 65535}));
  // A single entry is a gamma in 8.8 fixed point: 0x01CD is 461, and 461 / 256 = 1.80078125. It is
  // kept as a parameter and also sampled at 4096 points.
  const sCurve g = read(curvElem({0x01CD}));
  EXPECT_EQ(g.type, 1);
  EXPECT_FLOAT_EQ(g.params[0], 1.80078125f);
  EXPECT_EQ(g.samples.size(), 4096u);
  EXPECT_EQ(g.hash, curveHash(g));
  // Two or more entries are a table, which keeps its own length and gets type 0.
  const sCurve t = read(curvElem({0, 100, 65535}));
  EXPECT_EQ(t.type, 0);
  EXPECT_EQ(t.samples, (std::vector<uint16_t>{0, 100, 65535}));
  EXPECT_EQ(t.hash, curveHash(t));
  // The stored type is one above the file's: function 3 becomes 4 here, and function 4 becomes 5
  // below. The parameters are those of the sRGB curve.
  const sCurve k = read(paraElem(3, {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045}));
  EXPECT_EQ(k.type, 4);
  EXPECT_EQ(k.samples.size(), 4096u);
  EXPECT_NEAR(k.params[4], 0.04045f, 1e-4);
  const sCurve p7 = read(paraElem(4, {2.4, 0.9, 0.1, 0.5, 0.1, 0.02, 0.03}));
  EXPECT_EQ(p7.type, 5);
  EXPECT_NEAR(p7.params[6], 0.03f, 1e-4);
}

TEST(cProfile, XYZNormalisation) {
  using namespace Tavro::Test;
  // The first colorant is written on a scale of 0 to 100 and must come back divided by 100. The
  // second, with 3.0 as its largest value, is bright but plausible and must stay as it is.
  const Loaded l = loadTags({{"rXYZ", xyzElem(96.42, 100.0, 82.49)}, {"gXYZ", xyzElem(1.5, 3.0, 3.0)}});
  ASSERT_TRUE(l.ok);
  const sXYZ* r = l.profile->tagAs<sXYZ>(iccSig("rXYZ"));
  EXPECT_NEAR(r->X, 0.9642f, 1e-5);
  EXPECT_NEAR(r->Y, 1.0f, 1e-5);
  EXPECT_NEAR(r->Z, 0.8249f, 1e-5);
  const sXYZ* g = l.profile->tagAs<sXYZ>(iccSig("gXYZ"));
  EXPECT_FLOAT_EQ(g->X, 1.5f);
  EXPECT_FLOAT_EQ(g->Y, 3.0f);
}

TEST(cProfile, TextTags) {
  using namespace Tavro::Test;
  struct Row {
    std::vector<uint8_t> data;
    QString text;
  };
  // Among translations the first with language 'en' or country 'US' is taken: en-GB wins over a
  // later de-US, and es-US over a later en-GB. With neither, as for de-DE alone, the text there is
  // used. Plain text ends at its first zero byte; the explicit length of 9 is what carries "rest"
  // past it.
  std::vector<Row> rows = {
      {mlucElem({{"fr", "FR", "Bonjour"}, {"en", "GB", "Hello"}, {"de", "US", "Hallo"}}), "Hello"},
      {mlucElem({{"es", "US", "Hola"}, {"en", "GB", "Hello"}}), "Hola"},
      {mlucElem({{"en", "US", "Hi"}}, 16), ""},
      {mlucElem({{"de", "DE", QString::fromUtf8("Grüße")}}), QString::fromUtf8("Grüße")},
      {descElem("ignored", true), ""},
      {descElem("Display profile"), "Display profile"},
      {head("text").b, ""},
      {textElem(std::string("copy\0rest", 9)), "copy"},
  };
  for (const Row& r : rows) {
    const Loaded l = loadTags({{"desc", r.data}});
    ASSERT_TRUE(l.ok) << r.text.toStdString() << l.messages.join(QStringLiteral("|")).toStdString();
    const QString* t = l.profile->tagAs<QString>(iccSig("desc"));
    // A tag with empty text is still present, so the pointer must be set even where the string is
    // empty.
    ASSERT_TRUE(t);
    EXPECT_EQ(*t, r.text);
  }
}

TEST(cProfile, OtherTypedTags) {
  using namespace Tavro::Test;
  Bytes chrm = head("chrm");
  chrm.u16(3).u16(1).s15(0.64).s15(0.33).s15(0.3).s15(0.6).s15(0.15).s15(0.06);
  Bytes dtim = head("dtim");
  dtim.u16(2019).u16(12).u16(31).u16(23).u16(59).u16(58);
  Bytes lumi = head("XYZ ");
  lumi.s15(80).s15(80).s15(80);
  const Loaded l = loadTags({{"chrm", chrm.b}, {"calt", dtim.b}, {"lumi", lumi.b}});
  ASSERT_TRUE(l.ok);
  const auto* c = l.profile->tagAs<sChromaticities>(iccSig("chrm"));
  ASSERT_TRUE(c);
  EXPECT_NEAR(c->c[1].y, 0.6f, 1e-4);
  // The element holds x and y only; Y is filled in as 1.
  EXPECT_EQ(c->c[2].Y, 1.0f);
  EXPECT_EQ(*l.profile->tagAs<QDateTime>(iccSig("calt")), QDateTime(QDate(2019, 12, 31), QTime(23, 59, 58)));
  // 'lumi' has no typed form here even though its element is an ordinary 'XYZ '. It is kept raw,
  // all 20 bytes with the type signature in front.
  const auto* raw = l.profile->tagAs<sUnknownTag>(iccSig("lumi"));
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->marker, 0x5A5AECECu);
  EXPECT_EQ(raw->size, 20u);
  EXPECT_EQ(raw->bytes.left(4), QByteArray("XYZ "));
}

TEST(cProfile, MediaPointsFollowVersionAndAdaptation) {
  using namespace Tavro::Test;
  // Bradford D65 -> D50.
  sMat3 chadM;
  adaptationMatrix(chadM, {0.9505f, 1.0f, 1.0891f}, kD50);
  Bytes chad = head("sf32");
  for (float v : chadM) chad.s15(v);
  // The same tags under both versions. Version 4 stores media points adapted to D50, so the loader
  // has to undo 'chad' and arrive back at D65; version 2 values stand as written.
  for (uint32_t version : {0x04200000u, 0x02100000u}) {
    ProfileLayout layout;
    layout.version = version;
    const Loaded l = loadTags({{"wtpt", wtpt()}, {"chad", chad.b}, {"bkpt", xyzElem(0.01, 0.01, 0.01)}}, layout);
    ASSERT_TRUE(l.ok);
    const sXYZ w = l.profile->mediaWhite;
    if (version >= 0x04000000u) {
      EXPECT_NEAR(w.X, 0.9505f, 2e-3);
      EXPECT_NEAR(w.Z, 1.0891f, 2e-3);
      // Undoing the adaptation raises Z by about a third, from 0.01 to roughly 0.013.
      EXPECT_GT(l.profile->mediaBlack.Z, 0.0105f);
    } else {
      EXPECT_NEAR(w.X, 0.9642f, 1e-4);
      EXPECT_NEAR(w.Z, 0.8249f, 1e-4);
      EXPECT_NEAR(l.profile->mediaBlack.Z, 0.01f, 1e-4);
    }
  }
  // v2 display profile without 'chad' whose white is the illuminant.
  const Loaded d = loadTags({{"wtpt", wtpt()}});
  sMat3 m;
  EXPECT_TRUE(d.profile->chromaticAdaptation(m));
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(m[i], kIdentity3[i], 1e-5);
  // A display white other than the illuminant gets a Bradford matrix.
  cProfile::ptr_t p(new cProfile);
  p->deviceClass = kSigMonitor;
  p->setXYZTag(iccSig("wtpt"), {0.9505f, 1.0f, 1.0891f});
  p->chromaticAdaptation(m);
  EXPECT_NEAR(m[0], chadM[0], 1e-5);
  // Same white, other class: a printer gets the identity. The matrix still holds the Bradford
  // result from before, so this also shows that it is overwritten.
  p->deviceClass = iccSig("prtr");
  p->chromaticAdaptation(m);
  EXPECT_EQ(m, kIdentity3);
}

TEST(cProfile, ColorSpaceCodes) {
  // For the n-colour spaces the code is the hex digit plus 9: MCH6 gives 15, MCHA 19 and FCLR 24.
  // Fewer than six colours, like an unknown signature, give 0.
  struct Row {
    const char* sig;
    int code;
  } rows[] = {{"XYZ ", 3},  {"Lab ", 4},  {"GRAY", 5},  {"RGB ", 6},  {"CMY ", 7},  {"CMYK", 8},  {"YCbr", 9},
              {"Luv ", 10}, {"LuvK", 11}, {"HSV ", 12}, {"HLS ", 13}, {"Yxy ", 14}, {"MCH6", 15}, {"9CLR", 18},
              {"MCHA", 19}, {"FCLR", 24}, {"MCH3", 0},  {"2CLR", 0},  {"5CLR", 0},  {"nope", 0}};
  for (const Row& r : rows) {
    // Packs the first letter highest, so 'RGB ' becomes 0x52474220. The uint8_t casts keep a
    // signed char from spreading its sign bit.
    const uint32_t sig = (uint32_t(uint8_t(r.sig[0])) << 24) | (uint32_t(uint8_t(r.sig[1])) << 16) |
                         (uint32_t(uint8_t(r.sig[2])) << 8) | uint8_t(r.sig[3]);
    EXPECT_EQ(cProfile::colorSpaceCode(sig), r.code) << r.sig;
  }
}

TEST(cProfile, SettersReplaceAndUpdateMediaPoints) {
  cProfile::ptr_t p(new cProfile);
  p->setTextTag(iccSig("desc"), QStringLiteral("one"));
  p->setTextTag(iccSig("desc"), QStringLiteral("two"));
  EXPECT_EQ(*p->tagAs<QString>(iccSig("desc")), QStringLiteral("two"));
  p->setXYZTag(iccSig("bkpt"), {0.1f, 0.2f, 0.3f});
  EXPECT_FLOAT_EQ(p->mediaBlack.Y, 0.2f);
  // The last argument puts off the media point update, so mediaWhite keeps its default until
  // updateMediaPoints() runs. setXYZTag() above updates at once.
  p->setTag(iccSig("wtpt"), std::make_unique<cTagValue>(sXYZ{0.5f, 0.5f, 0.5f}), true);
  EXPECT_FLOAT_EQ(p->mediaWhite.X, 0.9642f);  // deferred
  p->updateMediaPoints();
  EXPECT_FLOAT_EQ(p->mediaWhite.X, 0.5f);
  EXPECT_EQ(p->findTag(iccSig("none")), nullptr);
}

TEST(cProfile, LoadReportsFilesThatCannotBeOpened) {
  MessageCapture capture;
  cProfile::ptr_t p(new cProfile);
  EXPECT_FALSE(p->load(QStringLiteral("/nonexistent/x.icc")));
  ASSERT_EQ(capture.messages().size(), 1);
  // The reason after the colon comes from the system and may vary, so just the two ends of the
  // message are checked.
  EXPECT_TRUE(capture.messages()[0].startsWith(QStringLiteral("Failed to open file /nonexistent/x.icc: ")));
  EXPECT_TRUE(capture.messages()[0].endsWith(QLatin1Char('\n')));
}

// Red, green and blue curves of 256, 4096 and 2 samples must end up with the largest of these
// counts.
TEST(cProfile, ShaperCurvesOfUnequalLengthShareOneCount) {
  using namespace Tavro::Test;
  std::vector<uint16_t> t256(256);
  // 255 * 257 = 65535, so the table runs exactly from 0 to full scale.
  for (int i = 0; i < 256; ++i) t256[i] = static_cast<uint16_t>(i * 257);
  const Loaded l = loadTags({{"rTRC", curvElem(t256)}, {"gTRC", curvElem({0x0233})}, {"bTRC", curvElem({0, 65535})}});
  ASSERT_TRUE(l.ok);
  const sCurve* r = l.profile->tagAs<sCurve>(iccSig("rTRC"));
  const sCurve* g = l.profile->tagAs<sCurve>(iccSig("gTRC"));
  const sCurve* b = l.profile->tagAs<sCurve>(iccSig("bTRC"));
  ASSERT_EQ(g->samples.size(), 4096u);
  EXPECT_EQ(g->type, 1);  // the longest stays as read
  EXPECT_EQ(r->samples.size(), 4096u);
  EXPECT_EQ(b->samples.size(), 4096u);
  // Sample i of 4096 stands for the input i * 65535 / 4095, so sample 2048 is the two-point line
  // evaluated at 32776.
  EXPECT_EQ(b->samples[2048], eval16(sCurveIndex{2, 1}, static_cast<uint16_t>(std::lround(2048 * 65535.0 / 4095)),
                                     std::vector<uint16_t>{0, 65535}.data()));
  EXPECT_EQ(r->samples[4095], 65535);
}
