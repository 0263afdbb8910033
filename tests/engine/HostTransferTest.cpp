// The interactive load and save stages over a real link: what is loaded,
// converted and reduced, what is converted, rescaled and sent, in which
// order, with which stage messages, and where a cancel stops them.

#include "engine/HostExchange.h"
#include "engine/HostTransfer.h"
#include "storage/ChannelTraits.h"
#include "tests/engine/HostLink.h"

#include <gtest/gtest.h>

#include <cmath>

using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeU8;
using namespace Tavro;
using namespace Tavro::Test;
using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::PixelPlane;
using Tavro::DataStorage::ProgressData;

namespace {

// The value is written to every byte, not to every sample. With two bytes a channel, 77 would give
// samples of 0x4D4D; the callers here use one byte a channel, where byte and sample are the same.
HostImage uniformImage(int8_t mode, int bytes, bool alpha, int width, int height, uint8_t value) {
  HostImage img = blankHostImage(mode, bytes, alpha, width, height);
  for (uint8_t code : img.channels())
    for (int y = 0; y < height; ++y) std::memset(img.row(code, y), value, img.rowBytes());
  return img;
}

// The capture also holds whatever else was logged during the run, so just the warnings whose text
// begins with "host" are kept. mid(5) drops the five characters of "wrn: ": "wrn: hostLoad():
// loading..." is compared as "hostLoad(): loading...".
QStringList stageMessages(const QStringList& all) {
  QStringList out;
  for (const QString& m : all)
    if (m.startsWith(QLatin1String("wrn: host"))) out << m.mid(5).trimmed();
  return out;
}

// Rows come packed, without padding, so in a one-byte channel pixel (x, y) is at y * width + x.
// The channel must exist, since its pointer is dereferenced unchecked.
std::vector<uint8_t> planeBytes(const PixelPlane& p, int id) {
  return channelBytes(*p.channel(id), Rect(0, 0, p.width(), p.height()));
}

// The outcome records fetched bands and sent ones in the same list; put tells them apart.
size_t putBands(const RunOutcome& o) {
  size_t n = 0;
  for (const BandRecord& b : o.bands) n += b.put ? 1 : 0;
  return n;
}

}  // namespace

// A megapixel is 1024 * 1024 pixels here. Both sides are scaled by sqrt(limit / size) and rounded
// to the nearest pixel: 6000 x 4000 is 22.89 MP, so a limit of 0.5 gives a factor of 0.1478 and
// 887 x 591. A limit of zero or below means no limit, and an image is never enlarged to reach one.
TEST(HostTransfer, ReducedSizeAndColourModelTables) {
  const struct {
    int w, h;
    double limit;
    int rw, rh;
  } sizes[] = {
      {4000, 3000, 2.0, 1672, 1254},  // 11.44 MP: f = 0.418
      {4000, 3000, 0.0, 4000, 3000},  {4000, 3000, -1.0, 4000, 3000},
      {4000, 3000, 20.0, 4000, 3000}, {1024, 1024, 1.0, 1024, 1024},  // exactly at the limit
      {2048, 1024, 1.0, 1448, 724},                                   // f = sqrt(1/2)
      {6000, 4000, 0.5, 887, 591},
  };
  for (const auto& s : sizes)
    EXPECT_EQ(reducedSize(s.w, s.h, s.limit), QSize(s.rw, s.rh)) << s.w << "x" << s.h << " at " << s.limit;

  // Bit n of the mask stands for channel n. Bit 13, the alpha, does not change the model: 0x2 and
  // 0x2002 both give 1. A model needs its whole set and nothing of another: 0xC lacks a channel of
  // 0x1C, and 0x1E mixes two models, so both give 0. The last row shows that bits 25 and 26 are
  // ignored too.
  const struct {
    uint32_t mask;
    int model;
  } models[] = {{0x2, 1},    {0x2002, 1}, {0x1C, 2}, {0x201C, 2}, {0x1E0, 3}, {0xE00, 4},
                {0x1000, 5}, {0x2000, 0}, {0x0, 0},  {0xC, 0},    {0x1E, 0},  {0x6000E00, 4}};
  for (const auto& m : models) EXPECT_EQ(colorModelOfChannels(m.mask), m.model) << std::hex << m.mask;
}

TEST(HostTransfer, PlainLoadFetchesWithAlphaAndSharesThePreview) {
  // 70 pixels are wider than one 64-pixel tile, so the comparison of the samples also crosses a
  // tile border.
  const HostImage source = makeImage(HostGrey, 2, false, 70, 50);
  PixelPlane full, preview;
  bool ok = false;
  QStringList messages;
  // The starting values -1 and 99 are ones that a finished load cannot leave, so a body that never
  // ran fails the checks below.
  double position = -1;
  size_t depth = 99;
  CMM::cProfile::ptr_t document;
  // The body runs on the engine thread and copies its results into the variables outside.
  // runWithEngine joins that thread before it returns, so they can be read afterwards without a
  // lock.
  runWithEngine(source, [&] {
    MessageCapture capture;
    ProgressData progress;
    ok = hostLoad(full, preview, HostTransferOptions(), &progress);
    position = progress.position();
    depth = progress.depth();
    document = DocumentProfile();
    messages = g_messages;
  });
  ASSERT_TRUE(ok);
  EXPECT_EQ(stageMessages(messages), QStringList({"hostLoad(): loading..."}));
  EXPECT_DOUBLE_EQ(position, 1.0);  // the load is the whole run
  EXPECT_EQ(depth, 0u);
  // The host image has no alpha, yet the plane has channel 13 besides the grey: 0x2000 + 0x2.
  EXPECT_EQ(full.channelMask(), 0x2002u);
  // Pointers are compared, not contents: the plane must carry the document's own profile object,
  // because a save treats any other object as a reason to convert.
  EXPECT_EQ(full.profile().get(), document.get());
  EXPECT_EQ(full.profile().get(), builtinModelProfile(1).get());
  EXPECT_EQ(planeBytes(full, 1), hostBytes(source, Master::HostGreyChannel, Rect(0, 0, 70, 50)));
  uint16_t opaque = 65535;
  EXPECT_TRUE(full.channel(13)->isUniform(&opaque));
  // The preview is the same image, sharing its channels.
  EXPECT_EQ(preview.channel(1), full.channel(1));
  EXPECT_EQ(preview.width(), 70);
}

TEST(HostTransfer, LargeImageGivesAReducedPreview) {
  // A uniform image keeps its value whatever filter reduces it, so the preview can be checked for
  // exactly 77 without knowing the resampling.
  const HostImage source = uniformImage(HostGrey, 1, false, 4000, 3000, 77);
  PixelPlane full, preview;
  bool ok = false;
  QStringList messages;
  double position = -1;
  runWithEngine(source, [&] {
    MessageCapture capture;
    ProgressData progress;
    HostTransferOptions options;
    // 4000 x 3000 is 11.44 MP, above this limit, which is what brings in the rescaling stage. The
    // full plane keeps its size; the preview alone is reduced.
    options.maxMegapixels = 2;
    ok = hostLoad(full, preview, options, &progress);
    position = progress.position();
    messages = g_messages;
  });
  ASSERT_TRUE(ok);
  EXPECT_EQ(stageMessages(messages), QStringList({"hostLoad(): loading...", "hostLoad(): rescaling..."}));
  // With two stages sharing the progress, the end position is allowed a small rounding error.
  EXPECT_NEAR(position, 1.0, 1e-9);
  EXPECT_EQ(QSize(full.width(), full.height()), QSize(4000, 3000));
  EXPECT_EQ(QSize(preview.width(), preview.height()), QSize(1672, 1254));
  EXPECT_EQ(preview.channelMask(), 0x2002u);
  uint8_t value = 0;
  ASSERT_TRUE(preview.channel(1)->isUniform(&value));
  EXPECT_EQ(value, 77);
  uint8_t grey = 0;
  ASSERT_TRUE(full.channel(1)->isUniform(&grey));
  EXPECT_EQ(grey, 77);
}

TEST(HostTransfer, LoadConvertsUnlessTheModelOrTypeIsAccepted) {
  // A model or type of 0 asks for nothing. An accepted list names what may stay as it is: the Lab
  // row asks for model 2 but keeps 4, because 4 is in its list, while the CMYK row is not covered
  // by {1} and becomes 2. In the same way 8-bit stays when -1 is accepted and becomes -3 when just
  // -2 is.
  const struct {
    int8_t mode;
    int bytes;
    int colorModel, channelType;
    QList<int> acceptedModels, acceptedTypes;
    uint32_t mask;
    int type;
    int profileModel;  // built-in profile the result carries
  } rows[] = {
      {HostGrey, 1, 2, 0, {1}, {}, 0x2002, -1, 1},  // grey is accepted
      {HostCMYK, 1, 2, 0, {1}, {}, 0x201C, -1, 2},  // CMYK becomes RGB
      {HostLab, 2, 2, 0, {1, 4}, {}, 0x2E00, -2, 4},
      {HostRGB, 1, 0, -2, {}, {-1, -2}, 0x201C, -1, 0},  // 8-bit is accepted
      {HostRGB, 1, 0, -3, {}, {-2}, 0x201C, -3, 0},
      {HostGrey, 2, 3, -1, {}, {}, 0x21E0, -1, 3},
  };
  for (const auto& r : rows) {
    const HostImage source = makeImage(r.mode, r.bytes, true, 40, 30);
    PixelPlane full, preview;
    bool ok = false;
    QStringList messages;
    runWithEngine(source, [&] {
      MessageCapture capture;
      HostTransferOptions options;
      options.colorModel = r.colorModel;
      options.channelType = r.channelType;
      options.acceptedModels = r.acceptedModels;
      options.acceptedTypes = r.acceptedTypes;
      ok = hostLoad(full, preview, options, nullptr);
      messages = g_messages;
    });
    const std::string what = std::string(HostImage::colorModeName(r.mode)) + " to " + std::to_string(r.colorModel) +
                             "/" + std::to_string(r.channelType);
    ASSERT_TRUE(ok) << what;
    // The converting message is expected in the accepted rows as well: asking for a model or type
    // enters the stage, even if it then leaves the format alone.
    EXPECT_EQ(stageMessages(messages), QStringList({"hostLoad(): loading...", "hostLoad(): converting..."})) << what;
    EXPECT_EQ(full.channelMask(), r.mask) << what;
    EXPECT_EQ(full.channelType(0), r.type) << what;
    // A 0 in the table leaves the profile unchecked; those rows ask for a type and no model.
    if (r.profileModel) {
      EXPECT_EQ(full.profile().get(), builtinModelProfile(r.profileModel).get()) << what;
    }
    // No size limit is set, so the preview shares the channels of the converted plane, not those
    // of the plane as fetched.
    EXPECT_EQ(preview.channel(13), full.channel(13)) << what;
  }
}

TEST(HostTransfer, LoadConvertsSamplesToTheAskedType) {
  const HostImage source = makeImage(HostRGB, 1, false, 40, 30);
  PixelPlane full, preview;
  runWithEngine(source, [&] {
    HostTransferOptions options;
    options.channelType = kTypeF32;
    EXPECT_TRUE(hostLoad(full, preview, options, nullptr));
  });
  ASSERT_EQ(full.channelType(3), -3);
  const std::vector<uint8_t> host = hostBytes(source, Master::HostGreen, Rect(0, 0, 40, 30));
  const std::vector<uint8_t> got = planeBytes(full, 3);
  ASSERT_EQ(got.size(), host.size() * 4);
  // Each host byte became four bytes, so host sample 10 is compared with bytes 40 to 43. memcpy
  // reads the float without assuming that the byte buffer is aligned for one. The comparison has
  // no tolerance: the result must be the very float that one multiplication by the scale gives.
  for (size_t i = 0; i < host.size(); ++i) {
    float v;
    std::memcpy(&v, &got[4 * i], 4);
    ASSERT_EQ(v, float(host[i]) * DataStorage::kScaleU8ToF32) << i;
  }
}

TEST(HostTransfer, SaveOfTheLoadedImageOnlySends) {
  const HostImage source = makeImage(HostRGB, 2, true, 60, 40);
  HostImage target = source;
  target.allocate();
  Master::RunOrder order = batchOrder();
  bool ok = false;
  QStringList messages;
  double position = -1;
  const RunOutcome o = runWithEngine(source, target, order, [&] {
    PixelPlane full, preview;
    // A failed ASSERT leaves just this body, not the test. ok is then still false, so the check
    // after the run fails too.
    ASSERT_TRUE(hostLoad(full, preview, HostTransferOptions(), nullptr));
    // The capture starts after the load, which keeps the load's own messages out of the list.
    MessageCapture capture;
    ProgressData progress;
    ok = hostSave(full, HostTransferOptions(), &progress);
    position = progress.position();
    messages = g_messages;
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(stageMessages(messages), QStringList({"hostSave(): saving..."}));
  EXPECT_DOUBLE_EQ(position, 1.0);
  // Three colour channels and the alpha, each sent as a single band at this size.
  EXPECT_EQ(putBands(o), 4u);
  for (uint8_t code : source.channels())
    EXPECT_EQ(hostBytes(target, code, Rect(0, 0, 60, 40)), hostBytes(source, code, Rect(0, 0, 60, 40)));
}

TEST(HostTransfer, SaveConvertsThenRescalesToTheHost) {
  // A float plane of half the host's size and no profile: converted to the
  // host's 8-bit grey and the document profile, then brought to its size.
  const HostImage source = uniformImage(HostGrey, 1, false, 64, 48, 0);
  HostImage target = source;
  Master::RunOrder order = batchOrder();
  bool ok = false;
  QStringList messages;
  double position = -1;
  const RunOutcome o = runWithEngine(source, target, order, [&] {
    PixelPlane small(DataStorage::ChannelSet(0x2002), DataStorage::kTypeF32, 32, 24);
    // 200 / 255 is chosen to land on a whole 8-bit value, so every byte that reaches the host must
    // be 200, through both the conversion and the enlargement from 32 x 24 to 64 x 48.
    const float grey = 200.0f / 255.0f, alpha = 1.0f;
    small.writableChannel(1)->fill(Rect(0, 0, 32, 24), &grey);
    small.writableChannel(13)->fill(Rect(0, 0, 32, 24), &alpha);
    MessageCapture capture;
    ProgressData progress;
    ok = hostSave(small, HostTransferOptions(), &progress);
    position = progress.position();
    messages = g_messages;
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(stageMessages(messages),
            QStringList({"hostSave(): converting...", "hostSave(): rescaling...", "hostSave(): saving..."}));
  EXPECT_NEAR(position, 1.0, 1e-9);
  // The host has no alpha, so none is sent.
  ASSERT_EQ(putBands(o), 1u);
  // Nothing is loaded in this test, so the save's one band is also the last record.
  EXPECT_EQ(o.bands.back().code, Master::HostGreyChannel);
  EXPECT_EQ(hostBytes(target, Master::HostGreyChannel, Rect(0, 0, 64, 48)), std::vector<uint8_t>(64 * 48, 200));
}

TEST(HostTransfer, AnotherProfileObjectIsConvertedEvenWithTheSameFormat) {
  const HostImage source = uniformImage(HostGrey, 1, false, 16, 16, 9);
  HostImage target = source;
  Master::RunOrder order = batchOrder();
  QStringList messages;
  runWithEngine(source, target, order, [&] {
    PixelPlane full, preview;
    ASSERT_TRUE(hostLoad(full, preview, HostTransferOptions(), nullptr));
    // The host has no alpha, so the channel added by the load is taken out. The profile is then
    // the one difference left between plane and host.
    full.removeChannel(13);
    full.setProfile(CMM::cProfile::ptr_t(new CMM::cProfile));
    MessageCapture capture;
    // Both saves run under the same capture, which is why four messages are expected at the end,
    // two from each.
    EXPECT_TRUE(hostSave(full, HostTransferOptions(), nullptr));
    // Options asking for a conversion make the save convert too.
    full.setProfile(DocumentProfile());
    HostTransferOptions options;
    // The plane is 8-bit already; the request alone brings in the converting stage.
    options.channelType = kTypeU8;
    EXPECT_TRUE(hostSave(full, options, nullptr));
    messages = g_messages;
  });
  EXPECT_EQ(stageMessages(messages), QStringList({"hostSave(): converting...", "hostSave(): saving...",
                                                  "hostSave(): converting...", "hostSave(): saving..."}));
}

TEST(HostTransfer, CancelStopsAtTheNextCheck) {
  const HostImage source = makeImage(HostRGB, 1, false, 40, 30);
  HostImage target = source;
  Master::RunOrder order = batchOrder();
  // They start as true, so a body that stopped early cannot pass for three cancelled calls.
  bool results[3] = {true, true, true};
  const RunOutcome o = runWithEngine(source, target, order, [&] {
    ProgressData progress;
    progress.cancel();
    PixelPlane full, preview;
    // The fetch runs, the check after it stops the load.
    results[0] = hostLoad(full, preview, HostTransferOptions(), &progress);
    // A save that converts stops before anything is sent.
    PixelPlane other(DataStorage::ChannelSet(0x1C), DataStorage::kTypeU16, 40, 30);
    // This plane is 16-bit and the host 8-bit, so the save has to convert and meets a check before
    // it sends.
    results[1] = hostSave(other, HostTransferOptions(), &progress);
    // A save that only sends reports the cancel after sending.
    full.removeChannel(13);
    // The cancelled load has still filled full with the fetched channels, which is what this save
    // sends.
    results[2] = hostSave(full, HostTransferOptions(), &progress);
  });
  EXPECT_FALSE(results[0]);
  EXPECT_FALSE(results[1]);
  EXPECT_FALSE(results[2]);
  EXPECT_EQ(o.bands.size(), 6u);  // three fetched, three sent by the last save
  EXPECT_EQ(putBands(o), 3u);
}

TEST(HostTransfer, LoadConvertsBeforeReducing) {
  // Paper white above, full black ink below.
  HostImage source = uniformImage(HostCMYK, 1, false, 1000, 800, 0);
  // In the host's CMYK bytes 0 is no ink and 255 full ink, so the lower half is black through one
  // channel alone.
  for (int y = 400; y < 800; ++y) std::memset(source.row(Master::HostBlack, y), 255, source.rowBytes());
  PixelPlane full, preview;
  bool ok = false;
  QStringList messages;
  runWithEngine(source, [&] {
    MessageCapture capture;
    ProgressData progress;
    HostTransferOptions options;
    options.maxMegapixels = 0.25;
    options.colorModel = 2;
    ok = hostLoad(full, preview, options, &progress);
    messages = g_messages;
  });
  ASSERT_TRUE(ok);
  EXPECT_EQ(stageMessages(messages),
            QStringList({"hostLoad(): loading...", "hostLoad(): converting...", "hostLoad(): rescaling..."}));
  EXPECT_EQ(full.channelMask(), 0x201Cu);
  EXPECT_EQ(QSize(full.width(), full.height()), QSize(1000, 800));
  // The preview is reduced from the converted image.
  EXPECT_EQ(preview.channelMask(), 0x201Cu);
  // 800,000 pixels against 0.25 * 1048576 = 262,144 give a factor of sqrt(0.3277) = 0.5724, hence
  // 572 x 458.
  EXPECT_EQ(QSize(preview.width(), preview.height()), QSize(572, 458));
  EXPECT_EQ(preview.profile().get(), builtinModelProfile(2).get());
  for (int id : {2, 3, 4}) {
    const std::vector<uint8_t> f = planeBytes(full, id);
    const std::vector<uint8_t> p = planeBytes(preview, id);
    // Row 10 lies in the white half and row 700 in the black one. In the preview, row 400
    // corresponds to about row 699 of the full image, far from the edge at row 229, so blending
    // there cannot reach it. The limits are loose because a profile conversion need not give
    // exactly 255 for paper or 0 for black ink.
    EXPECT_GE(f[10 * 1000 + 10], 240) << id;
    EXPECT_LE(f[700 * 1000 + 10], 80) << id;
    EXPECT_GE(p[10 * 572 + 10], 240) << id;
    EXPECT_LE(p[400 * 572 + 10], 80) << id;
  }
}

TEST(HostTransfer, SaveConvertsToTheHostsModel) {
  // A white RGB plane saved to a CMYK host lands as (almost) no ink.
  const HostImage source = uniformImage(HostCMYK, 1, false, 32, 32, 128);
  HostImage target = source;
  Master::RunOrder order = batchOrder();
  bool ok = false;
  runWithEngine(source, target, order, [&] {
    PixelPlane white(DataStorage::ChannelSet(0x1C), DataStorage::kTypeU8, 32, 32, builtinModelProfile(2));
    const uint8_t full = 255;
    for (int id : {2, 3, 4}) white.writableChannel(id)->fill(Rect(0, 0, 32, 32), &full);
    ok = hostSave(white, HostTransferOptions(), nullptr);
  });
  EXPECT_TRUE(ok);
  // Some ink is allowed, since white need not map to exactly zero through the profiles. ASSERT
  // ends the test at the first bad byte instead of reporting thousands of them.
  for (uint8_t code : source.channels())
    for (uint8_t v : hostBytes(target, code, Rect(0, 0, 32, 32))) ASSERT_LE(v, 15) << int(code);
}
