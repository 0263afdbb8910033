/*
 * Checks the conversions from planes, single channels and images to the QImages used for display
 * and thumbnails. Expected pixels come from small models written here, or from Little CMS run
 * directly on the same bytes. Sizes follow one rounding rule throughout, but scaling an image may
 * enlarge it while a plane thumbnail stays at the plane's own size. The cursor tests need a
 * running QGuiApplication, which their fixture provides, and two tests skip their remaining checks
 * when an outside tool or profile file is absent.
 */
#include "storage/QImageConversion.h"

#include "tests/storage/ChannelSamples.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QGuiApplication>
#include <QProcess>
#include <QResource>
#include <gtest/gtest.h>

using namespace Tavro::DataStorage;

using Tavro::Test::put;
using Tavro::Test::put8;

namespace {

TEST(QImageConversion, ThumbnailSizes) {
  // The longer side becomes s and the other side is scaled by the same factor, then rounded to the
  // nearest whole number.
  struct Row {
    int w, h, s, tw, th;
  } rows[] = {
      {300, 200, 128, 128, 85},                                           // 128 / 1.5 = 85.33
      {200, 300, 128, 85, 128}, {1000, 10, 64, 64, 1},                    // 0.64 rounds to 1
      {10, 1000, 64, 1, 64},    {100, 100, 64, 64, 64}, {3, 2, 5, 5, 3},  // 3.33 rounds to 3
      {4, 5, 10, 8, 10},                                                  // 0.8 x 10 = 8
      {8, 10, 5, 4, 5},                                                   // 4.0
      {2, 3, 5, 3, 5},                                                    // 3.333
      {6, 5, 3, 3, 3},                                                    // 2.5 rounds away from zero to 3
  };
  for (const Row& r : rows) {
    QSize s = thumbnailSize(r.w, r.h, r.s);
    EXPECT_EQ(s, QSize(r.tw, r.th)) << r.w << "x" << r.h << " S=" << r.s;
  }
}

// Writes one uint32_t per pixel, so f has to be a 32-bit format. The pixel source is a plain
// function pointer, so a lambda passed here cannot capture anything.
QImage imageOf(int w, int h, QImage::Format f, uint32_t (*pix)(int, int)) {
  QImage im(w, h, f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) reinterpret_cast<uint32_t*>(im.scanLine(y))[x] = pix(x, y);
  return im;
}

// Averages two pixels byte by byte and rounds down. Each byte is taken out before adding, so a sum
// of up to 510 cannot carry into its neighbour.
uint32_t floorMean(uint32_t p, uint32_t q) {
  uint32_t r = 0;
  for (int b = 0; b < 32; b += 8) r |= ((((p >> b) & 255) + ((q >> b) & 255)) / 2) << b;
  return r;
}

TEST(QImageConversion, ScaleTwoByTwoToOneAveragesFour) {
  QImage im = imageOf(2, 2, QImage::Format_ARGB32, [](int x, int y) -> uint32_t {
    static const uint32_t v[] = {0xFF000001u, 0xFF000002u, 0x80FF4010u, 0x01020304u};
    return v[y * 2 + x];
  });
  QImage out = scaleImage(im, 1, 1);
  ASSERT_EQ(out.size(), QSize(1, 1));
  EXPECT_EQ(out.format(), QImage::Format_ARGB32);
  // The columns are averaged within each row first, then the two rows, rounding down each time.
  // Alpha is averaged like any other byte and does not weight the colours: (255 + 64) / 2 = 159.
  const uint32_t want = floorMean(floorMean(0xFF000001u, 0xFF000002u), floorMean(0x80FF4010u, 0x01020304u));
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(out.constScanLine(0))[0], want);
  // Mean of blue bytes 1 and 2 keeps 1.
  EXPECT_EQ(floorMean(1, 2) & 0xFF, 1u);
  // The lower row gives (16 + 4) / 2 = 10 in blue, and with the 1 from the upper row (1 + 10) / 2
  // = 5.
  EXPECT_EQ(want & 0xFF, floorMean(1, floorMean(0x10, 0x04)) & 0xFF);
}

TEST(QImageConversion, ScaleHalvesByBlocks) {
  // The largest value is 3 x 40 + 3 x 7 = 141, so the pattern stays inside the blue byte. The
  // first block holds 0, 40, 7, 47, which gives 20 and 27, then 23.
  QImage im = imageOf(4, 4, QImage::Format_RGB32,
                      [](int x, int y) -> uint32_t { return 0xFF000000u | uint32_t(x * 40 + y * 7); });
  QImage out = scaleImage(im, 2, 2);
  ASSERT_EQ(out.size(), QSize(2, 2));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) {
      auto at = [&](int xx, int yy) { return reinterpret_cast<const uint32_t*>(im.constScanLine(yy))[xx]; };
      uint32_t want = floorMean(floorMean(at(2 * x, 2 * y), at(2 * x + 1, 2 * y)),
                                floorMean(at(2 * x, 2 * y + 1), at(2 * x + 1, 2 * y + 1)));
      EXPECT_EQ(reinterpret_cast<const uint32_t*>(out.constScanLine(y))[x], want) << x << "," << y;
    }
}

TEST(QImageConversion, ScaleConvertsOtherFormatsAndClampsSize) {
  QImage gray(4, 4, QImage::Format_Grayscale8);
  gray.fill(100);
  // Sides of 0 and -3 are both raised to 1. The output format depends on whether the input format
  // has an alpha channel: grey gives RGB32, RGBA8888 gives ARGB32.
  QImage out = scaleImage(gray, 0, -3);
  EXPECT_EQ(out.size(), QSize(1, 1));
  EXPECT_EQ(out.format(), QImage::Format_RGB32);
  EXPECT_EQ(qGray(out.pixel(0, 0)), 100);
  QImage alpha(4, 4, QImage::Format_RGBA8888);
  alpha.fill(Qt::transparent);
  EXPECT_EQ(scaleImage(alpha, 2, 2).format(), QImage::Format_ARGB32);
}

TEST(QImageConversion, ScaleToMaxSide) {
  QImage im(300, 200, QImage::Format_RGB32);
  im.fill(0xFF336699u);
  EXPECT_EQ(scaleImageToMaxSide(im, 128).size(), QSize(128, 85));
  EXPECT_EQ(scaleImageToMaxSide(im, 600).size(), QSize(600, 400));  // enlarges too
  // The longer side already equals the limit, so size and pixels come back unchanged.
  QImage same = scaleImageToMaxSide(im, 300);
  EXPECT_EQ(same.size(), QSize(300, 200));
  EXPECT_EQ(same.pixel(10, 10), 0xFF336699u);
}

// Pixmaps and cursors need a QGuiApplication, so one is created before the first test of the suite
// unless the process already has an application object.
class CursorTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (!QCoreApplication::instance()) {
      // QGuiApplication takes argc by reference and needs argc and argv for its whole life. Static
      // storage keeps them valid after this function returns.
      static int argc = 1;
      static char arg0[] = "test_storage";
      static char* argv[] = {arg0, nullptr};
      new QGuiApplication(argc, argv);
    }
  }
};

TEST_F(CursorTest, MissingCursorLogsAndGivesArrow) {
  QCursor c = loadCursor("no-such-cursor.png", 3, 4);
  // An unknown name still gives a usable cursor, and the hot spot asked for does not change that.
  EXPECT_EQ(c.shape(), Qt::ArrowCursor);
}

TEST_F(CursorTest, FindsCursorUnderResourcesFolder) {
  // Build a resource file that has the cursor only under :/cursors/Resources/.
  Tavro::Test::TempDir dir;
  QImage im(8, 8, QImage::Format_ARGB32);
  im.fill(Qt::red);
  // Saving an image does not create folders, so the folder has to exist first.
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir.file("Resources"))));
  ASSERT_TRUE(im.save(QString::fromStdString(dir.file("Resources/pen.png"))));
  QFile qrc(QString::fromStdString(dir.file("c.qrc")));
  ASSERT_TRUE(qrc.open(QIODevice::WriteOnly));
  qrc.write("<RCC><qresource prefix=\"/cursors\"><file>Resources/pen.png</file></qresource></RCC>");
  // Closing flushes the buffered text, which must be on disk before rcc reads it.
  qrc.close();
  const QString rccFile = QString::fromStdString(dir.file("c.rcc"));
  QProcess rcc;
  // The relative name c.qrc and the path inside it are resolved from this folder.
  rcc.setWorkingDirectory(QString::fromStdString(dir.path()));
  rcc.start("rcc", {"--binary", "c.qrc", "-o", rccFile});
  // The wait also fails when rcc cannot be started or runs for more than 20 seconds, so a machine
  // without the tool skips the test instead of failing it.
  if (!rcc.waitForFinished(20000) || rcc.exitCode() != 0) GTEST_SKIP() << "rcc not usable";
  ASSERT_TRUE(QResource::registerResource(rccFile));
  // The bare name is enough, although the resource lies under :/cursors/Resources/. The hot spot
  // is passed through to the cursor.
  QCursor c = loadCursor("pen.png", 2, 5);
  EXPECT_EQ(c.shape(), Qt::BitmapCursor);
  EXPECT_EQ(c.hotSpot(), QPoint(2, 5));
  EXPECT_EQ(c.pixmap().size(), QSize(8, 8));
  QResource::unregisterResource(rccFile);
}

}  // namespace

#include "storage/PixelPlane.h"
#include "tests/storage/ChannelSamples.h"
#include "tests/storage/CmmFixtures.h"

#include <lcms2.h>
#include <algorithm>

namespace {

using Rect = Tavro::Detail::RectT<int>;

TEST(QImageConversion, PlaneThumbnailSizes) {
  PixelPlane p(0x1C, kTypeU8, 300, 200);
  QImage out;
  ASSERT_TRUE(planeThumbnail(out, p, 128));
  EXPECT_EQ(out.size(), QSize(128, 85));
  ASSERT_TRUE(planeThumbnail(out, p, 300));
  EXPECT_EQ(out.size(), QSize(300, 200));
  ASSERT_TRUE(planeThumbnail(out, p, 500));
  EXPECT_EQ(out.size(), QSize(300, 200));  // not enlarged
  PixelPlane mixed(0x201C, kTypeU8, 300, 200);
  // Giving one channel another type than the rest sends the plane down a different path. The
  // intermediate is exactly twice the final 64 x 43, where 64 / 1.5 = 42.67 rounds to 43.
  mixed.setChannelType(13, -2);
  ASSERT_TRUE(planeThumbnail(out, mixed, 64));  // through an intermediate of 128 x 86
  EXPECT_EQ(out.size(), QSize(64, 43));
  PixelPlane wide(0x1C, kTypeU8, 1000, 10);
  ASSERT_TRUE(planeThumbnail(out, wide, 64));
  EXPECT_EQ(out.size(), QSize(64, 1));
}

// Channel 13 is alpha when colour channels are present, but on its own it is shown as grey. The
// plane is smaller than the limit, so pixels keep their positions and can be compared directly.
TEST(QImageConversion, SingleChannelPlaneGivesGrey) {
  PixelPlane p(0x2000, kTypeU8, 10, 10);
  put<uint8_t>(*p.writableChannel(13), 3, 4, 77);
  QImage out;
  ASSERT_TRUE(planeThumbnail(out, p, 64));
  EXPECT_EQ(out.pixel(3, 4), qRgb(77, 77, 77));
  EXPECT_EQ(out.pixel(0, 0), qRgb(0, 0, 0));
}

// What the display sees of each kind of plane: samples in blue, green, red,
// alpha order, alpha only when asked and present.
TEST(QImageConversion, PlaneToImage) {
  QImage out;
  // A plane without pixels counts as success and yields a null image, so callers cannot rely on
  // the return value alone.
  ASSERT_TRUE(toQImage(out, PixelPlane(0x201C, kTypeU8, 0, 0), true));
  EXPECT_TRUE(out.isNull());

  // Mask bits 2, 3, 4 and 13 stand for red, green, blue and alpha here. Four different values show
  // up any swap of channels.
  PixelPlane rgba(0x201C, kTypeU8, 3, 2);
  put8(*rgba.writableChannel(2), 1, 1, 10);
  put8(*rgba.writableChannel(3), 1, 1, 20);
  put8(*rgba.writableChannel(4), 1, 1, 30);
  put8(*rgba.writableChannel(13), 1, 1, 40);
  ASSERT_TRUE(toQImage(out, rgba, true));
  EXPECT_EQ(out.format(), QImage::Format_ARGB32);
  EXPECT_EQ(out.pixel(1, 1), qRgba(10, 20, 30, 40));
  // Leaving alpha out changes the format as well, and the pixel then reads as opaque.
  ASSERT_TRUE(toQImage(out, rgba, false));
  EXPECT_EQ(out.format(), QImage::Format_RGB32);
  EXPECT_EQ(out.pixel(1, 1), qRgba(10, 20, 30, 255));

  // Bit 1 is a single grey channel whose sample is repeated in red, green and blue.
  PixelPlane grey(0x2002, kTypeU8, 3, 2);
  put8(*grey.writableChannel(1), 2, 0, 99);
  put8(*grey.writableChannel(13), 2, 0, 128);
  ASSERT_TRUE(toQImage(out, grey, true));
  EXPECT_EQ(out.pixel(2, 0), qRgba(99, 99, 99, 128));
  ASSERT_TRUE(toQImage(out, grey, false));
  EXPECT_EQ(out.pixel(2, 0), qRgba(99, 99, 99, 255));

  // Lab 50/0/0 is the sRGB grey 119 (CIE L* 50 is 18.42 % luminance).
  PixelPlane lab(0x0E00, kTypeU8, 2, 2);
  // In 8 bits, 128 of 255 is an L* of about 50.2, and 128 is the neutral value of both colour
  // axes.
  const uint8_t L = 128, ab = 128;
  lab.writableChannel(9)->fill(Rect(0, 0, 2, 2), &L);
  lab.writableChannel(10)->fill(Rect(0, 0, 2, 2), &ab);
  lab.writableChannel(11)->fill(Rect(0, 0, 2, 2), &ab);
  // Alpha is asked for, but the plane has none, so the format is RGB32.
  ASSERT_TRUE(toQImage(out, lab, true));
  EXPECT_EQ(out.format(), QImage::Format_RGB32);
  for (int c : {qRed(out.pixel(1, 1)), qGreen(out.pixel(1, 1)), qBlue(out.pixel(1, 1))}) EXPECT_NEAR(c, 119, 2);
}

TEST(QImageConversion, ChannelSamplesToTableEntries) {
  DataChannel c16(4, 1, kTypeU16);
  put<uint16_t>(c16, 0, 0, 65535);
  // 16-bit samples are scaled by the full range and rounded down. 256 x 255 / 65535 is just under
  // 1 and gives 0, where dropping the low byte would give 1; 257 is the first sample that reaches
  // 1.
  put<uint16_t>(c16, 1, 0, 256);
  put<uint16_t>(c16, 2, 0, 257);
  QImage out;
  channelToImage(out, c16, Qt::black, Qt::white);
  EXPECT_EQ(out.format(), QImage::Format_RGB32);
  EXPECT_EQ(qRed(out.pixel(0, 0)), 255);
  EXPECT_EQ(qRed(out.pixel(1, 0)), 0);
  EXPECT_EQ(qRed(out.pixel(2, 0)), 1);
  DataChannel cf(2, 1, kTypeF32);
  // Float samples outside 0 to 1 are clamped to the ends of the table.
  put<float>(cf, 0, 0, 1.2f);
  put<float>(cf, 1, 0, -0.3f);
  channelToImage(out, cf, Qt::black, Qt::white);
  EXPECT_EQ(qRed(out.pixel(0, 0)), 255);
  EXPECT_EQ(qRed(out.pixel(1, 0)), 0);
  // The ramp: entry i = (a x 255 + 127 + i x (b - a)) / 255.
  DataChannel c8(1, 1, kTypeU8);
  put<uint8_t>(c8, 0, 0, 100);
  channelToImage(out, c8, QColor(10, 200, 0), QColor(250, 0, 0));
  // Red is 26677 / 255 = 104 and green is 31127 / 255 = 122. The ramp has to work downwards too,
  // since green falls from 200 to 0.
  EXPECT_EQ(qRed(out.pixel(0, 0)), (10 * 255 + 127 + 100 * 240) / 255);
  EXPECT_EQ(qGreen(out.pixel(0, 0)), (200 * 255 + 127 + 100 * -200) / 255);
  // The image still holds the previous result here, so an empty channel has to reset it.
  DataChannel empty;
  channelToImage(out, empty, Qt::black, Qt::white);
  EXPECT_TRUE(out.isNull());
}

TEST(QImageConversion, ChannelThumbnailScales) {
  DataChannel c(300, 200, kTypeU8);
  QImage out;
  EXPECT_TRUE(channelThumbnail(out, c, Qt::red, 64));
  EXPECT_EQ(out.size(), QSize(64, 43));
}

TEST(QImageConversion, ImageToProfile) {
  QImage indexed(2, 1, QImage::Format_Indexed8);
  indexed.setColor(0, qRgb(10, 20, 30));
  indexed.fill(0);
  // An indexed image becomes RGB32 even though the profile is empty, because its palette is
  // resolved first.
  convertImageToProfile(indexed, {});
  EXPECT_EQ(indexed.format(), QImage::Format_RGB32);
  EXPECT_EQ(indexed.pixel(1, 0), qRgb(10, 20, 30));
  QImage im(3, 2, QImage::Format_ARGB32);
  im.fill(qRgba(10, 20, 30, 128));
  convertImageToProfile(im, Tavro::Test::builtinProfile(2));  // the default RGB profile: nothing to do
  EXPECT_EQ(im.pixel(2, 1), qRgba(10, 20, 30, 128));
  convertImageToProfile(im, Tavro::Test::profileOf(Tavro::CMM::kSigRgb));  // no transform from an empty profile
  EXPECT_EQ(im.pixel(2, 1), qRgba(10, 20, 30, 128));
  const char* const adobe = "/usr/share/color/icc/colord/AdobeRGB1998.icc";
  // The checks above have already run by now; only the comparison with Little CMS depends on the
  // file.
  if (!Tavro::Test::fileProfile(adobe)) GTEST_SKIP() << "colord-data is not installed";
  // Into another RGB space, in place: Little CMS on the same BGRA bytes.
  QImage ramp(256, 3, QImage::Format_ARGB32);
  // The rows cover mixed colours with every alpha value, opaque greys, and colours under zero
  // alpha, which must be converted as well.
  for (int x = 0; x < 256; ++x) {
    ramp.setPixel(x, 0, qRgba(x, 255 - x, (x * 7) & 255, x));
    ramp.setPixel(x, 1, qRgba(x, x, x, 255));
    ramp.setPixel(x, 2, qRgba(255 - x, (x * 3) & 255, x, 0));
  }
  QImage want = ramp.copy();
  cmsHPROFILE from = cmsCreate_sRGBProfile(), to = cmsOpenProfileFromFile(adobe, "r");
  // In memory a little-endian ARGB32 pixel is laid out as B, G, R, A, which matches TYPE_BGRA_8.
  // Little CMS leaves the extra channel alone unless cmsFLAGS_COPY_ALPHA is set.
  cmsHTRANSFORM t = cmsCreateTransform(from, TYPE_BGRA_8, to, TYPE_BGRA_8, INTENT_PERCEPTUAL, cmsFLAGS_COPY_ALPHA);
  ASSERT_TRUE(t);
  for (int y = 0; y < want.height(); ++y) cmsDoTransform(t, want.scanLine(y), want.scanLine(y), 256);
  cmsDeleteTransform(t);
  cmsCloseProfile(from);
  cmsCloseProfile(to);
  convertImageToProfile(ramp, Tavro::Test::fileProfile(adobe));
  int worst = 0;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 256; ++x) {
      const QRgb a = ramp.pixel(x, y), b = want.pixel(x, y);
      // Alpha must match exactly; only the colours get a tolerance.
      ASSERT_EQ(qAlpha(a), qAlpha(b));
      worst = std::max(
          {worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
    }
  EXPECT_LE(worst, 3);  // both 8-bit pipelines round on their own
}

}  // namespace
