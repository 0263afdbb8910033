// The EXIF thumbnail of a written file, through the real launcher: it shows
// the picture written, never the one read. The read file's thumbnail (a
// solid colour the picture is not) is laid byte by byte in its EXIF block;
// the written file's thumbnail and picture are decoded with libjpeg and
// libpng, and the thumbnail compared with the exact mean of the picture
// over the area each of its pixels covers.

#include "tests/master/ExifFixtures.h"
#include "tests/master/LaunchRuns.h"
#include "tests/master/LibpngRead.h"
#include "tests/master/TiffFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace Tavro::Test;

namespace {

// 8-bit RGB pixels, rows top to bottom.
struct Rgb {
  int width = 0, height = 0;
  std::vector<uint8_t> samples;
  int at(int x, int y, int c) const { return samples[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(c)]; }
};

struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

Rgb decodedJpeg(const std::string& bytes) {
  Rgb out;
  jpeg_decompress_struct d;
  JpegFailure e;
  d.err = jpeg_std_error(&e.manager);
  e.manager.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegFailure*>(c->err)->back, 1); };
  jpeg_create_decompress(&d);
  if (setjmp(e.back)) {
    jpeg_destroy_decompress(&d);
    ADD_FAILURE() << "libjpeg cannot decode it";
    return {};
  }
  jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&d, TRUE);
  d.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d);
  out.width = int(d.output_width);
  out.height = int(d.output_height);
  out.samples.resize(size_t(out.width) * size_t(out.height) * 3);
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = out.samples.data() + size_t(d.output_scanline) * size_t(out.width) * 3;
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return out;
}

// The PNG's picture as 8-bit RGB, and its eXIf block.
Rgb decodedPng(const std::string& path, std::string& exif) {
  Rgb out;
  readWithLibpng(path, PNG_TRANSFORM_STRIP_16 | PNG_TRANSFORM_STRIP_ALPHA | PNG_TRANSFORM_GRAY_TO_RGB,
                 [&](png_structp png, png_infop info) {
                   out.width = int(png_get_image_width(png, info));
                   out.height = int(png_get_image_height(png, info));
                   png_bytepp rows = png_get_rows(png, info);
                   for (int y = 0; y < out.height; ++y)
                     out.samples.insert(out.samples.end(), rows[y], rows[y] + out.width * 3);
                   png_bytep block = nullptr;
                   png_uint_32 size = 0;
                   if (png_get_eXIf_1(png, info, &size, &block) && block)
                     exif.assign(reinterpret_cast<const char*>(block), size);
                 });
  return out;
}

// The thumbnail a block's second directory points at; empty where it has
// none.
std::string thumbnailIn(const std::string& block) {
  const RawTiffTree tree = rawTiffTree(block);
  if (tree.pages.size() < 2) return {};
  const RawTiffDirectory& d = tree.pages[1];
  if (!d.count(0x0201) || !d.count(0x0202)) return {};
  auto little = [](const std::string& v) {
    uint32_t n = 0;
    for (size_t i = v.size(); i-- > 0;) n = n << 8 | uint8_t(v[i]);
    return n;
  };
  const uint32_t at = little(d.at(0x0201).value), size = little(d.at(0x0202).value);
  return at + uint64_t(size) <= block.size() ? block.substr(at, size) : std::string();
}

// The largest and the mean difference between the thumbnail and the
// picture's mean over the area of each of its pixels (the sizes divide
// whole).
struct FromMean {
  int worst = 0;
  double mean = 0;
};

FromMean differenceFromMean(const Rgb& thumbnail, const Rgb& picture) {
  const int sx = picture.width / thumbnail.width, sy = picture.height / thumbnail.height;
  FromMean d;
  for (int y = 0; y < thumbnail.height; ++y)
    for (int x = 0; x < thumbnail.width; ++x)
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int j = 0; j < sy; ++j)
          for (int i = 0; i < sx; ++i) sum += picture.at(x * sx + i, y * sy + j, c);
        const int n = sx * sy, mean = (2 * sum + n) / (2 * n);
        const int off = std::abs(mean - thumbnail.at(x, y, c));
        d.worst = std::max(d.worst, off);
        d.mean += off;
      }
  d.mean /= double(thumbnail.width * thumbnail.height * 3);
  return d;
}

// A 64x48 picture, ramps across and down with a dark square off the
// middle (a thumbnail turned the wrong way shows at once), and a thumbnail
// of it, 16x12, that is solid red: what the read file's thumbnail showed
// is told apart at once.
QImage thumbnailPicture() {
  QImage picture(64, 48, QImage::Format_RGB888);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const bool square = x >= 8 && x < 24 && y >= 8 && y < 24;
      picture.setPixel(x, y, square ? qRgb(90, 80, 110) : qRgb(60 + x * 3, 40 + y * 4, 200 - x - y));
    }
  return picture;
}

std::string redThumbnail() {
  QImage red(16, 12, QImage::Format_RGB888);
  red.fill(qRgb(255, 0, 0));
  return toolkitJpeg(red, 90);
}

}  // namespace

// After a retouch the written file's thumbnail is the written picture at
// the thumbnail's size, in the file's orientation (the picture and the
// thumbnail both as the file stores them), in a JPEG's Exif segment and a
// PNG's eXIf chunk alike.
TEST(Thumbnail, IsMadeAnewOfTheWrittenPicture) {
  struct Row {
    int orientation;
    const char* ending;
  };
  for (const Row& row : {Row{1, ".jpg"}, Row{6, ".jpg"}, Row{1, ".png"}, Row{8, ".png"}}) {
    SCOPED_TRACE("orientation " + std::to_string(row.orientation) + " to " + row.ending);
    TempDir dir;
    const std::string in = dir.file("in.jpg"), out = dir.file(std::string("out") + row.ending);
    const std::string old = redThumbnail();
    const std::string block = exifBlockOf({exifShort(0x0112, uint16_t(row.orientation)), exifShort(0x0128, 2)}, old);
    std::ofstream(in, std::ios::binary) << withExifSegment(toolkitJpeg(thumbnailPicture(), 95), block);
    const LaunchResult r = neutralBatchRun(dir, in, out);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::string exif;
    const Rgb picture = std::string(row.ending) == ".jpg" ? decodedJpeg(launchFileText(out)) : decodedPng(out, exif);
    if (std::string(row.ending) == ".jpg") exif = exifBlockInJpeg(launchFileText(out));
    ASSERT_EQ(picture.width, 64);
    ASSERT_EQ(picture.height, 48);
    const std::string made = thumbnailIn(exif);
    ASSERT_FALSE(made.empty());
    EXPECT_NE(made, old);
    const Rgb thumbnail = decodedJpeg(made);
    ASSERT_EQ(thumbnail.width, 16);
    ASSERT_EQ(thumbnail.height, 12);
    // Within what coding a picture this small as a JPEG costs, at the
    // square's edges most; the read file's red is hundreds of levels off.
    const FromMean d = differenceFromMean(thumbnail, picture);
    EXPECT_LE(d.worst, 12);
    EXPECT_LE(d.mean, 2.0);
  }
}

// A thumbnail that cannot be made anew (its bytes are no JPEG, so its size
// is not known) is left out with a word, not carried as it came.
TEST(Thumbnail, OneThatCannotBeMadeIsLeftOutWithAWord) {
  TempDir dir;
  const std::string in = dir.file("in.jpg"), out = dir.file("out.jpg");
  std::string old = redThumbnail();
  old[1] = 'X';  // no start of image
  const std::string block = exifBlockOf({exifShort(0x0112, 1)}, old);
  std::ofstream(in, std::ios::binary) << withExifSegment(toolkitJpeg(thumbnailPicture(), 95), block);
  const LaunchResult r = neutralBatchRun(dir, in, out);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "brisel: warning: " + out +
                       ": the EXIF thumbnail of the read file is not a JPEG one; it is left out, as it would show the "
                       "picture before the retouch\n");
  const std::string exif = exifBlockInJpeg(launchFileText(out));
  EXPECT_EQ(rawTiffTree(exif).pages.size(), 1u);
  EXPECT_EQ(exif.find(old.substr(2, 200)), std::string::npos);
}
