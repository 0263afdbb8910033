// A JPEG of several pictures (an MPF index in APP2 listing pictures after
// the end of the first) keeps them when written as JPEG: a large thumbnail
// of the picture is made anew from the result at its size, any other
// picture (a second view) comes back byte for byte, and the index points
// at them where they now lie. A file whose index cannot be carried is
// never written over itself, by whatever name it is given.

#include "tests/master/JpegFixtures.h"
#include "tests/master/LaunchRuns.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace Tavro::Test;
using ::testing::HasSubstr;
using ::testing::Not;

namespace mpf_pictures {

constexpr int kWidth = 160, kHeight = 120;
constexpr int kPreviewWidth = 40, kPreviewHeight = 30;  // a quarter each way
constexpr uint32_t kPrimary = 0x20030000;               // representative, baseline primary picture
constexpr uint32_t kLargeThumbnail = 0x00010001, kDisparity = 0x00020002;

void putBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string big(uint32_t v, int n) {
  std::string s;
  for (int i = n - 1; i >= 0; --i) s += char((v >> (8 * i)) & 0xFF);
  return s;
}

uint32_t bigAt(const std::string& s, size_t at, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | uint8_t(s[at + size_t(i)]);
  return v;
}

QImage picture(int width, int height, bool inverted) {
  QImage p = QImage(QString::fromStdString(sourcePath("samples/portrait-512.png")))
                 .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                 .convertToFormat(QImage::Format_RGB888);
  if (inverted) p.invertPixels();
  return p;
}

std::string jpegOf(const TempDir& dir, const QImage& p, const JpegForm& form) {
  writeJpeg(dir.file("piece.jpg"), p, form);
  return launchFileText(dir.file("piece.jpg"));
}

// The MPF segment's payload of an index (big-endian, as cameras write it)
// of entries (attribute, size, offset), its offsets counted from the TIFF
// header after "MPF\0".
std::string mpfIndex(const std::vector<std::array<uint32_t, 3>>& entries) {
  const uint32_t n = uint32_t(entries.size());
  std::string t = "MM" + big(42, 2) + big(8, 4) + big(3, 2);
  t += big(0xB000, 2) + big(7, 2) + big(4, 4) + "0100";
  t += big(0xB001, 2) + big(4, 2) + big(1, 4) + big(n, 4);
  t += big(0xB002, 2) + big(7, 2) + big(16 * n, 4) + big(8 + 2 + 3 * 12 + 4, 4);
  t += big(0, 4);  // no attribute directory
  for (const auto& e : entries) t += big(e[0], 4) + big(e[1], 4) + big(e[2], 4) + big(0, 2) + big(0, 2);
  return std::string("MPF\0", 4) + t;
}

// An MPF index found in a file: where its TIFF header lies, and its
// entries.
struct FoundIndex {
  size_t base = 0;
  std::vector<std::array<uint32_t, 3>> entries;
};

FoundIndex findIndex(const std::string& file) {
  FoundIndex found;
  const size_t at = file.find(std::string("\xFF\xE2\x00", 3));
  for (size_t s = at; s != std::string::npos; s = file.find(std::string("\xFF\xE2", 2), s + 2)) {
    if (file.compare(s + 4, 4, std::string("MPF\0", 4)) != 0) continue;
    found.base = s + 8;
    const size_t entries = found.base + bigAt(file, found.base + 8 + 2 + 2 * 12 + 8, 4);
    const uint32_t n = bigAt(file, found.base + 8 + 2 + 12 + 8, 4);
    for (uint32_t i = 0; i < n; ++i)
      found.entries.push_back({bigAt(file, entries + 16 * i, 4), bigAt(file, entries + 16 * i + 4, 4),
                               bigAt(file, entries + 16 * i + 8, 4)});
    break;
  }
  return found;
}

// A file of three pictures: the portrait, a large thumbnail of it that is
// not it (inverted, so that one carried unchanged shows) and a second view;
// with damaged, the index lists the second view past the file's end.
std::string mpfFile(const TempDir& dir, bool damaged, std::string& secondView) {
  JpegForm previewForm;
  previewForm.jfif = false;
  previewForm.quality = 95;
  previewForm.h0 = previewForm.v0 = 1;  // no chroma subsampling to blur a small picture's colours
  previewForm.markers = {{0xE2, std::string("MPF\0MM\0\x2A\0\0\0\x08\0\0\0\0\0\0", 18)}};
  const std::string preview = jpegOf(dir, picture(kPreviewWidth, kPreviewHeight, true), previewForm);
  secondView = jpegOf(dir, picture(kWidth / 2, kHeight / 2, false), previewForm);
  JpegForm form;
  form.quality = 90;
  form.markers = {{0xE2, mpfIndex({{kPrimary, 0, 0}, {kLargeThumbnail, 0, 0}, {kDisparity, 0, 0}})}};
  std::string primary = jpegOf(dir, picture(kWidth, kHeight, false), form);
  // The index's numbers, now that its place is known.
  const FoundIndex placed = findIndex(primary);
  const size_t entries = placed.base + 8 + 2 + 3 * 12 + 4;
  const auto put = [&](size_t at, uint32_t v) { primary.replace(at, 4, big(v, 4)); };
  put(entries + 4, uint32_t(primary.size()));
  put(entries + 16 + 4, uint32_t(preview.size()));
  put(entries + 16 + 8, uint32_t(primary.size() - placed.base));
  put(entries + 32 + 4, uint32_t(secondView.size()));
  put(entries + 32 + 8, uint32_t(primary.size() + preview.size() - placed.base + (damaged ? 4096 : 0)));
  return primary + preview + secondView;
}

// The pictures after the first that the file's index lists, cut out where
// it says they lie.
std::vector<std::string> listedPictures(const std::string& file, FoundIndex& index) {
  index = findIndex(file);
  std::vector<std::string> pictures;
  for (size_t i = 1; i < index.entries.size(); ++i) {
    const size_t from = index.base + index.entries[i][2];
    pictures.push_back(from <= file.size() ? file.substr(from, index.entries[i][1]) : std::string());
  }
  return pictures;
}

// Checks that file carries the three pictures: its index at their places,
// the second view as it came, and the preview the mean of the written
// picture over each 4 x 4 block.
void expectCarried(const std::string& file, const std::string& secondView) {
  FoundIndex index;
  const std::vector<std::string> pictures = listedPictures(file, index);
  ASSERT_EQ(index.entries.size(), 3u) << "the MPF index is not carried";
  EXPECT_EQ(index.entries[0][0], kPrimary);
  EXPECT_EQ(index.entries[1][0], kLargeThumbnail);
  EXPECT_EQ(index.entries[2][0], kDisparity);
  EXPECT_EQ(index.entries[0][2], 0u);
  EXPECT_EQ(index.entries[0][1] + index.entries[1][1] + index.entries[2][1], file.size());
  EXPECT_EQ(index.base + index.entries[1][2], index.entries[0][1]) << "the preview follows the picture";
  EXPECT_TRUE(pictures[1] == secondView) << "the second view changed";
  const JpegPixels preview = decodeJpegFile(pictures[0]);
  ASSERT_EQ(preview.width, kPreviewWidth);
  ASSERT_EQ(preview.height, kPreviewHeight);
  expectBlockMeans(decodeJpegFile(file.substr(0, index.entries[0][1])), preview, kWidth / kPreviewWidth);
}

TEST(MpfPictures, PicturesAfterTheFirstAreCarriedToAnotherFile) {
  TempDir dir;
  std::string secondView;
  const std::string in = dir.file("in.jpg");
  putBytes(in, mpfFile(dir, false, secondView));
  const LaunchResult r = neutralBatchRun(dir, in, dir.file("out.jpg"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, Not(HasSubstr("warning"))) << "nothing is left out";
  expectCarried(launchFileText(dir.file("out.jpg")), secondView);
}

// Another format holds no pictures beside its own: written as PNG or TIFF,
// the index and its pictures are left out with a word.
TEST(MpfPictures, AnotherFormatLeavesThemOutWithAWord) {
  TempDir dir;
  std::string secondView;
  const std::string in = dir.file("in.jpg");
  putBytes(in, mpfFile(dir, false, secondView));
  for (const char* format : {"png", "tif"}) {
    SCOPED_TRACE(format);
    const LaunchResult r = neutralBatchRun(dir, in, dir.file(std::string("out.") + format));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("the MPF index with the 2 pictures it lists after the first of the read file has no "
                                 "place in a " +
                                 std::string(format == std::string("png") ? "PNG" : "TIFF") + " file and is left out"))
        << r.err;
  }
}

// The same file by every name it may be given: written over itself with
// its pictures where all of them can come back, else refused, untouched.
TEST(MpfPictures, OverItselfByAnyNameOnlyWhereEveryPictureComesBack) {
  for (const bool damaged : {false, true}) {
    for (const char* form : {"name", "symbolic link", "hard link", "./", ".."}) {
      SCOPED_TRACE(std::string(damaged ? "damaged index, " : "") + form);
      TempDir dir;
      std::string secondView;
      const std::string in = dir.file("in.jpg");
      const std::string bytes = mpfFile(dir, damaged, secondView);
      putBytes(in, bytes);
      ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0700), 0);
      const std::string f = form;
      std::string out = in;
      if (f == "symbolic link") {
        ASSERT_EQ(::symlink(in.c_str(), (out = dir.file("link.jpg")).c_str()), 0);
      }
      if (f == "hard link") {
        ASSERT_EQ(::link(in.c_str(), (out = dir.file("hard.jpg")).c_str()), 0);
      }
      if (f == "./") out = dir.file("./in.jpg");
      if (f == "..") out = dir.file("sub/../in.jpg");
      const LaunchResult r = neutralBatchRun(dir, in, out, damaged ? dir.file("no-engine") : "");
      if (!damaged) {
        ASSERT_EQ(r.status, 0) << r.err;
        expectCarried(launchFileText(out), secondView);
        continue;
      }
      EXPECT_EQ(r.status, 4) << r.err;
      EXPECT_THAT(r.err, HasSubstr("brisel: warning: " + in +
                                   ": the MPF index (APP2) lists picture 3 outside the file; it and the pictures it "
                                   "lists are left out of the written file\n"));
      EXPECT_THAT(r.err, HasSubstr(": this is the image itself, and the written file would be without what the "
                                   "warning above names; name another output file\n"));
      EXPECT_THAT(r.err, Not(HasSubstr("no-engine")));
      EXPECT_TRUE(launchFileText(in) == bytes) << "the input changed";
    }
  }
}

// The payload of the file's JFXX segment (APP0, "JFXX\0"); empty without
// one.
std::string jfxxOf(const std::string& file) {
  for (size_t at = 2; at + 4 <= file.size() && uint8_t(file[at]) == 0xFF && uint8_t(file[at + 1]) != 0xDA;) {
    const size_t length = bigAt(file, at + 2, 2);
    if (uint8_t(file[at + 1]) == 0xE0 && file.compare(at + 4, 5, std::string("JFXX\0", 5)) == 0)
      return file.substr(at + 4, length - 2);
    at += 2 + length;
  }
  return {};
}

// A JFXX thumbnail shows the result: made anew at its size, in its kind, or
// left out with a word (and then the file is not written over itself).
TEST(JfxxThumbnail, IsMadeAnewOrLeftOutWithAWord) {
  TempDir dir;
  const QImage thumbnail = picture(kPreviewWidth, kPreviewHeight, true);
  JpegForm thumbnailForm;
  thumbnailForm.jfif = false;
  thumbnailForm.h0 = thumbnailForm.v0 = 1;
  thumbnailForm.quality = 95;
  const std::string coded = jpegOf(dir, thumbnail, thumbnailForm);
  std::string rgb = std::string(1, char(kPreviewWidth)) + char(kPreviewHeight);
  for (int y = 0; y < kPreviewHeight; ++y)
    rgb.append(reinterpret_cast<const char*>(thumbnail.constScanLine(y)), size_t(kPreviewWidth) * 3);
  const std::string palette = std::string(1, char(2)) + char(2) + std::string(768, '\x40') + std::string(4, '\0');
  struct Case {
    const char* what;
    int kind;
    std::string data;
  };
  const Case cases[] = {{"JPEG-coded", 0x10, coded}, {"RGB", 0x13, rgb}, {"of a palette", 0x11, palette}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string in = dir.file("in.jpg"), out = dir.file("out.jpg");
    JpegForm form;
    form.quality = 90;
    form.markers = {{0xE0, std::string("JFXX\0", 5) + char(c.kind) + c.data}};
    writeJpeg(in, picture(kWidth, kHeight, false), form);
    ASSERT_FALSE(jfxxOf(launchFileText(in)).empty());
    const std::string bytes = launchFileText(in);
    LaunchResult r = neutralBatchRun(dir, in, out);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string written = launchFileText(out);
    const std::string jfxx = jfxxOf(written);
    if (c.kind == 0x11) {
      const std::string warning = "brisel: warning: " + in +
                                  ": the JFXX thumbnail (APP0) is one of a palette, which is not made anew; it is "
                                  "left out of the written file\n";
      EXPECT_THAT(r.err, HasSubstr(warning));
      EXPECT_EQ(jfxx, "");
      r = neutralBatchRun(dir, in, in, dir.file("no-engine"));
      EXPECT_EQ(r.status, 4);
      EXPECT_THAT(r.err, HasSubstr(warning));
      EXPECT_TRUE(launchFileText(in) == bytes) << "the input changed";
      continue;
    }
    EXPECT_THAT(r.err, Not(HasSubstr("warning")));
    ASSERT_GE(jfxx.size(), 6u);
    ASSERT_EQ(int(uint8_t(jfxx[5])), c.kind) << "of another kind";
    JpegPixels small;
    if (c.kind == 0x10) {
      small = decodeJpegFile(jfxx.substr(6));
    } else {
      small.width = uint8_t(jfxx[6]);
      small.height = uint8_t(jfxx[7]);
      small.components = 3;
      small.samples.assign(jfxx.begin() + 8, jfxx.end());
      ASSERT_EQ(small.samples.size(), size_t(small.width) * size_t(small.height) * 3);
    }
    expectBlockMeans(decodeJpegFile(written), small, kWidth / kPreviewWidth);
  }
}

}  // namespace mpf_pictures
