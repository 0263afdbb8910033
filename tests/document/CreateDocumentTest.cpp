/*
 * Checks how CreateDocument turns a pixel plane into a one-layer document: its alpha, layer,
 * selection, standard metadata and thumbnails. The helper make seeds an old state and index, opens
 * the settings and runs the call, which rewrites the states and the index and may point the
 * caller's plane at a copy. Tests then read the outcome from the returned Made and from that
 * plane. Each test fills its own settings store, so no setting carries over.
 */
#include "document/CreateDocument.h"
#include "core/SettingsGroup.h"
#include "core/SettingsMap.h"
#include "storage/ChannelCopy.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

using namespace Tavro::Document;
namespace DS = Tavro::DataStorage;

// The index starts at 5 so that a reset to -1 is visible. The layer pointer does not own its
// object; the document held in states does, so states must be kept while the layer is used.
struct Made {
  UndoRedoTree::States states;
  int index = 5;
  RasterLayer* layer = nullptr;
  const DocumentData& doc() const { return *states.front().first; }
};

// The plane is taken by reference because the call can replace the pointer. The seeded state named
// "old" lets a test see that earlier states are dropped.
Made make(DS::PixelPlane::ptr_t& plane, int resolution, Tavro::SettingsMap* store, const QImage& preview = QImage()) {
  Made m;
  m.states.emplace_back(DocumentData::ptr_t(new DocumentData), QStringLiteral("old"));
  Tavro::SettingsGroupRO root(store, QString());
  m.layer = CreateDocument(m.states, m.index, plane, preview, resolution, &root);
  return m;
}

// Keeps the order that Values() gives, since the caller compares order as well as names. The
// section must exist; StandardSection asserts that first.
std::vector<std::string> keys(const DocumentData& d) {
  std::vector<std::string> out;
  for (const auto& e : d.MetaSection("/STD")->Values()) out.push_back(e.first.toStdString());
  return out;
}

// The user database's full-name field, read through the system's own tool.
QString gecosFromGetent() {
  const std::string cmd = "getent passwd " + std::to_string(getuid());
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return QString();
  char buf[4096] = {};
  // Reading one byte less than the zeroed buffer leaves a terminator in place.
  const size_t n = fread(buf, 1, sizeof buf - 1, p);
  pclose(p);
  // Fields are separated by colons and the full name is the fifth, index 4. A failed lookup gives
  // too few fields and so an empty string.
  const QStringList fields = QString::fromUtf8(buf, int(n)).trimmed().split(QLatin1Char(':'));
  return fields.size() > 4 ? fields[4] : QString();
}

TEST(CreateDocument, OpaqueAlphaPerType) {
  struct Case {
    int type;
    uint64_t opaque;
  };
  const float one = 1.0f;
  uint32_t oneBits = 0;
  // Copies the bits of 1.0f, because the stored pixel is compared as an integer below.
  std::memcpy(&oneBits, &one, 4);
  const Case cases[] = {{DS::kTypeU8, 255}, {DS::kTypeU16, 65535}, {DS::kTypeF32, oneBits}};
  for (const Case& c : cases) {
    Tavro::SettingsMap store;
    DS::PixelPlane::ptr_t plane(new DS::PixelPlane(0x1C, c.type, 70, 66));
    Made m = make(plane, 300, &store);
    ASSERT_TRUE(plane->hasChannel(13));
    // Starts at zero so that the bytes a narrow type does not fill cannot disturb the comparison.
    uint64_t v = 0;
    // The rectangle excludes its right and bottom edges, so this is the single last pixel of the
    // 70 by 66 plane.
    DS::getData(*plane->channel(13), {69, 65, 70, 66}, &v, 8);
    EXPECT_EQ(v, c.opaque) << c.type;
    EXPECT_TRUE(plane->channel(13)->isUniform(nullptr));
    // 0x1C plus bit 13 for the added alpha.
    EXPECT_EQ(m.doc().Channels(), 0x201Cu);
    EXPECT_EQ(m.doc().ChannelType(), c.type);
    EXPECT_EQ(m.doc().Width(), 70);
    EXPECT_EQ(m.doc().Height(), 66);
  }
}

TEST(CreateDocument, StateLayerAndSelection) {
  Tavro::SettingsMap store;
  DS::PixelPlane::ptr_t plane(new DS::PixelPlane(0x201C, DS::kTypeU8, 64, 64));
  const DS::DataChannel* alpha = plane->channel(13);
  DS::PixelPlane::ptr_t other = plane;  // another holder
  Made m = make(plane, -1, &store);
  EXPECT_NE(plane.get(), other.get());   // copied before anything changed
  EXPECT_EQ(plane->channel(13), alpha);  // its alpha kept, shared
  EXPECT_EQ(other->channel(13), alpha);
  ASSERT_EQ(m.states.size(), 1u);
  EXPECT_TRUE(m.states[0].second.isEmpty());
  EXPECT_EQ(m.index, -1);
  ASSERT_NE(m.layer, nullptr);
  EXPECT_EQ(m.layer->id(), 1u);
  EXPECT_EQ(m.layer->name(), QStringLiteral("Layer 1"));
  EXPECT_EQ(m.layer->channels(), 0x201Cu);
  EXPECT_EQ(m.layer->PlaneHolder().get(), plane.get());
  ASSERT_TRUE(m.layer->combiner());
  EXPECT_EQ(m.layer->combiner()->opacity, 1.0f);
  EXPECT_EQ(m.layer->combiner()->mode, 2);
  EXPECT_EQ(m.doc().FindLayer(1).get(), m.layer);
  EXPECT_EQ(m.doc().selection.layerIds, std::vector<uint32_t>{1});

  // A plane without alpha on another holder: that holder's plane stays without.
  DS::PixelPlane::ptr_t bare(new DS::PixelPlane(0x1C, DS::kTypeU8, 8, 8));
  // The second holder makes the plane shared, so adding alpha in place would show up through keep.
  DS::PixelPlane::ptr_t keep = bare;
  make(bare, 300, &store);
  EXPECT_FALSE(keep->hasChannel(13));
  EXPECT_TRUE(bare->hasChannel(13));
}

// A positive argument wins over the setting. With -1 or 0 the setting is used, and without a
// setting the result is 72.
TEST(CreateDocument, StandardSection) {
  struct Case {
    int argument;
    QVariant setting;
    int expected;
  };
  const Case cases[] = {{-1, QVariant(), 72}, {-1, 96, 96}, {300, 96, 300}, {0, 150, 150}};
  for (const Case& c : cases) {
    Tavro::SettingsMap store;
    // An invalid QVariant leaves the key out of the store altogether.
    if (c.setting.isValid()) store.setValue(QStringLiteral("Units/ScreenResolution"), c.setting);
    store.setValue(QStringLiteral("UserInfo/Author"), QStringLiteral("Ann Example"));
    store.setValue(QStringLiteral("UserInfo/Copyright"), QStringLiteral("(c) Ann"));
    DS::PixelPlane::ptr_t plane(new DS::PixelPlane(0x1C, DS::kTypeU8, 8, 8));
    const QDateTime before = QDateTime::currentDateTime();
    Made m = make(plane, c.argument, &store);
    const auto& s = m.doc().MetaSection("/STD");
    ASSERT_TRUE(s);
    EXPECT_EQ(keys(m.doc()), (std::vector<std::string>{"Author", "Copyright", "CreationDate", "XResolution",
                                                       "YResolution", "ResolutionUnit"}));
    EXPECT_EQ(s->Value("Author").toString(), QStringLiteral("Ann Example"));
    EXPECT_EQ(s->Value("XResolution").toInt(), c.expected);
    EXPECT_EQ(s->Value("YResolution").toInt(), c.expected);
    EXPECT_EQ(s->Value("ResolutionUnit").toInt(), 2);
    // The extra second allows for a date kept in whole seconds, which can read up to 999 ms
    // earlier than before.
    EXPECT_GE(s->Value("CreationDate").toDateTime().toMSecsSinceEpoch() + 1000, before.toMSecsSinceEpoch());
    double x = 0, y = 0;
    m.doc().Resolution(x, y);
    EXPECT_EQ(x, double(c.expected));
  }
}

// No author is set, so the name comes from the user database. If that is empty too, the key must
// be absent, not present with an empty value.
TEST(CreateDocument, AuthorFallsBackToFullName) {
  Tavro::SettingsMap store;
  DS::PixelPlane::ptr_t plane(new DS::PixelPlane(0x1C, DS::kTypeU8, 8, 8));
  Made m = make(plane, 72, &store);
  const QString full = gecosFromGetent();
  EXPECT_EQ(CurrentUserFullName(), full);
  const auto& s = m.doc().MetaSection("/STD");
  EXPECT_EQ(s->HasValue("Author"), !full.isEmpty());
  if (!full.isEmpty()) {
    EXPECT_EQ(s->Value("Author").toString(), full);
  }
  EXPECT_FALSE(s->HasValue("Copyright"));
}

TEST(CreateDocument, PreviewBecomesThumbnails) {
  Tavro::SettingsMap store;
  DS::PixelPlane::ptr_t plane(new DS::PixelPlane(0x1C, DS::kTypeU8, 8, 8));
  QImage preview(600, 300, QImage::Format_RGB32);
  preview.fill(Qt::gray);
  Made m = make(plane, 72, &store, preview);
  ASSERT_EQ(m.layer->thumbnails().size(), 1u);
  // The longer side is brought to 256 and the ratio kept: 300 * 256 / 600 = 128.
  EXPECT_EQ(m.layer->thumbnails()[0].size(), QSize(256, 128));
  EXPECT_FALSE(m.layer->ThumbnailText(false).isEmpty());
  ASSERT_EQ(m.doc().Root()->thumbnails().size(), 1u);
}

}  // namespace
