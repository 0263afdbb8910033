// The launcher's reading of its input, tried from outside through the real
// launcher and engine: a PNG, JPEG or TIFF named in bytes that are not UTF-8
// (a Latin-1 name from an old archive, in a folder of such a name) reads as
// the same file under a plain name does; and an input whose embedded profile
// is damaged gets the launcher's own warning alone, without the decoders'
// words about it.

#include "master/HostImage.h"
#include "master/ImageFile.h"
#include "tests/master/JpegFixtures.h"
#include "tests/master/LaunchRuns.h"
#include "tests/master/PngBytes.h"
#include "tests/support/TestSupport.h"

#include <QImage>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace Tavro;
using namespace Tavro::Master;
using namespace Tavro::Test;
using ::testing::HasSubstr;

namespace LauncherReadCases {
namespace {

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

QImage portraitPicture() {
  return QImage(QString::fromStdString(sourcePath("samples/portrait-512.png"))).convertToFormat(QImage::Format_RGB888);
}

TEST(LauncherRead, InputsNamedInLatin1BytesReadAsUnderAPlainName) {
  TempDir dir;
  // "café/portrét" with é as Latin-1's one byte 0xE9, which is no UTF-8.
  const std::string folder = dir.file("caf\xE9");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  const std::string png = launchFileText(sourcePath("samples/portrait-512.png"));
  std::string jpeg, tiff;
  {
    writeJpeg(dir.file("plain.jpg"), portraitPicture(), JpegForm());
    jpeg = launchFileText(dir.file("plain.jpg"));
    writeImageFile(readImageFile(sourcePath("samples/portrait-512.png")), dir.file("plain.tif"));
    tiff = launchFileText(dir.file("plain.tif"));
  }
  struct Row {
    const char* ending;
    const std::string& bytes;
  };
  const Row rows[] = {{"png", png}, {"jpg", jpeg}, {"tif", tiff}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.ending);
    const std::string plain = dir.file(std::string("plain.") + row.ending);
    const std::string latin1 = folder + "/portr\xE9t." + row.ending;
    writeBytes(plain, row.bytes);
    writeBytes(latin1, row.bytes);
    const LaunchResult a = neutralBatchRun(dir, plain, dir.file("from-plain.tif"));
    ASSERT_EQ(a.status, 0) << a.err;
    const LaunchResult b = neutralBatchRun(dir, latin1, dir.file("from-latin1.tif"));
    EXPECT_EQ(b.status, 0) << b.err;
    EXPECT_THAT(b.out, HasSubstr("result 0 (done)"));
    EXPECT_TRUE(launchFileText(dir.file("from-latin1.tif")) == launchFileText(dir.file("from-plain.tif")))
        << "the same pixels and tags came back";
  }
}

// The sample portrait's profile with its red colorant's type made one no
// reader knows: its header and tag table still pass libpng's checks.
std::string damagedProfile() {
  std::string p = launchFileText(sourcePath("tests/master/data/portrait-512.icc"));
  auto big = [&](size_t at) {
    return uint32_t(uint8_t(p[at])) << 24 | uint32_t(uint8_t(p[at + 1])) << 16 | uint32_t(uint8_t(p[at + 2])) << 8 |
           uint8_t(p[at + 3]);
  };
  const uint32_t tags = big(128);
  for (uint32_t i = 0; i < tags; ++i)
    if (p.compare(132 + 12 * i, 4, "rXYZ") == 0) p.replace(big(132 + 12 * i + 4), 4, "junk");
  return p;
}

std::string deflated(const std::string& raw) {
  return PngBytes::zlibStream(raw, 9);
}

TEST(LauncherRead, ADamagedProfileGetsTheLaunchersWarningAlone) {
  TempDir dir;
  const std::string profile = damagedProfile();
  ASSERT_NE(profile, launchFileText(sourcePath("tests/master/data/portrait-512.icc")));
  // A 4 x 3 RGB PNG with the profile in its iCCP chunk.
  std::string raw;
  for (int y = 0; y < 3; ++y) {
    raw += '\0';
    for (int i = 0; i < 12; ++i) raw += char(y * 12 + i);
  }
  const PngBytes::Chunk iccp{"iCCP", std::string("ICC profile\0\0", 13) + deflated(profile)};
  writeBytes(dir.file("in.png"), PngBytes::pngFromFilteredRows(4, 3, 2, 8, raw, {iccp}, {}));
  JpegForm form;
  form.icc = profile;
  writeJpeg(dir.file("in.jpg"), portraitPicture().scaled(16, 16), form);
  for (const char* name : {"in.png", "in.jpg"}) {
    SCOPED_TRACE(name);
    const LaunchResult r = neutralBatchRun(dir, dir.file(name), dir.file("out.tif"));
    ASSERT_EQ(r.status, 0) << r.err;
    // The decoders' own words about the profile stay off the terminal.
    EXPECT_EQ(r.err, "brisel: warning: " + dir.file(name) +
                         ": the embedded profile cannot be read (it is damaged, or of a form the engine does not "
                         "read); the engine takes its built-in profile instead, and the file gets this one back "
                         "unchanged\n");
  }
}

}  // namespace
}  // namespace LauncherReadCases
