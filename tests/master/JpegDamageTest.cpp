// A JPEG whose data ends before its picture does (a download that stopped)
// is read with a word for what of it is not decoded, and never written
// over itself, however its data is coded: a progressive file cut between
// two scans or inside one, a sequential file cut in its Huffman or its
// arithmetic-coded data. A file that lacks only its end marker costs the
// picture nothing.

#include "tests/master/JpegFixtures.h"
#include "tests/master/LaunchRuns.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <fstream>
#include <functional>
#include <string>

using namespace Tavro::Test;
using ::testing::HasSubstr;
using ::testing::Not;

namespace jpeg_damage {

void putBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

QImage portrait(int width, int height) {
  return QImage(QString::fromStdString(sourcePath("samples/portrait-512.png")))
      .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_RGB888);
}

// The first of the picture's rows (counted from 0) where the library's own
// decoding of cut differs from that of whole.
int firstRowChanged(const std::string& whole, const std::string& cut) {
  const JpegPixels a = decodeJpegFile(whole), b = decodeJpegFile(cut);
  const size_t row = size_t(a.width) * size_t(a.components);
  for (int y = 0; y < a.height; ++y)
    if (!std::equal(a.samples.begin() + long(row * size_t(y)), a.samples.begin() + long(row * size_t(y + 1)),
                    b.samples.begin() + long(row * size_t(y))))
      return y;
  return a.height;
}

constexpr int kWidth = 160, kHeight = 120;

struct CutCase {
  const char* what;
  JpegForm form;
  // Where the file is cut, from its whole bytes.
  std::function<size_t(const std::string&)> cutAt;
  // The warning's words after the file's name; rows counted from 1. The
  // rows' first is given by the library's own decoding of the cut file.
  std::function<std::string(const std::string& whole, const std::string& cut)> warning;
};

JpegForm formOf(bool progressive, bool arithmetic, int sampling) {
  JpegForm f;
  f.quality = 90;
  f.progressive = progressive;
  f.arithmetic = arithmetic;
  f.h0 = f.v0 = sampling;
  return f;
}

// Sequential files: the rows from the first whole row of blocks (eight
// rows at 4:4:4) that the cut reaches.
std::string rowsFromCut(const std::string& whole, const std::string& cut) {
  const int first = firstRowChanged(whole, cut) / 8 * 8 + 1;
  return "the image data ends early (Premature end of JPEG file): rows " + std::to_string(first) + " to " +
         std::to_string(kHeight) + " are not decoded\n";
}

TEST(JpegDamage, CutFileIsReadWithAWordAndNeverWrittenOverItself) {
  const CutCase cases[] = {
      {"progressive, cut where scan 2 begins", formOf(true, false, 2),
       [](const std::string& b) { return jpegScanStarts(b).at(1); },
       [](const std::string&, const std::string&) {
         return std::string(
             "the image data ends early (Premature end of JPEG file): the scans after scan 1 are not decoded\n");
       }},
      {"progressive arithmetic-coded, cut where scan 3 begins", formOf(true, true, 2),
       [](const std::string& b) { return jpegScanStarts(b).at(2); },
       [](const std::string&, const std::string&) {
         return std::string(
             "the image data ends early (Premature end of JPEG file): the scans after scan 2 are not decoded\n");
       }},
      {"progressive, cut inside scan 2", formOf(true, false, 2),
       [](const std::string& b) { return (jpegScanStarts(b).at(1) + jpegScanStarts(b).at(2)) / 2; },
       [](const std::string&, const std::string&) {
         return std::string(" of scan 2 and any scans after it are not decoded\n");
       }},
      {"arithmetic-coded, cut at half its bytes", formOf(false, true, 1),
       [](const std::string& b) { return b.size() / 2; }, rowsFromCut},
      {"Huffman-coded, cut at half its bytes", formOf(false, false, 1),
       [](const std::string& b) { return b.size() / 2; }, rowsFromCut},
      {"Huffman-coded, cut a tenth in", formOf(false, false, 1), [](const std::string& b) { return b.size() / 10; },
       rowsFromCut},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    writeJpeg(dir.file("whole.jpg"), portrait(kWidth, kHeight), c.form);
    const std::string whole = launchFileText(dir.file("whole.jpg"));
    const std::string cut = whole.substr(0, c.cutAt(whole));
    const std::string in = dir.file("cut.jpg");
    putBytes(in, cut);
    const std::string warning = c.warning(whole, cut);

    // Into another file: what was decoded, and a word for the rest.
    LaunchResult r = neutralBatchRun(dir, in, dir.file("out.jpg"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("brisel: warning: " + in + ": "));
    EXPECT_THAT(r.err, HasSubstr(warning));

    // Over the file itself: refused before any work (the missing engine is
    // never started), the file as it was.
    r = neutralBatchRun(dir, in, in, dir.file("no-engine"));
    EXPECT_EQ(r.status, 4);
    EXPECT_THAT(r.err, HasSubstr(warning));
    EXPECT_THAT(r.err, HasSubstr("brisel: " + in +
                                 ": this is the image itself, and part of its picture cannot be decoded (see the "
                                 "warning above): the written file would keep only what was; name another output "
                                 "file\n"));
    EXPECT_THAT(r.err, Not(HasSubstr("no-engine")));
    EXPECT_TRUE(launchFileText(in) == cut) << "the input changed";
  }
}

// Nothing is missing from a file that lacks only its end marker: a word,
// and it goes over itself; a whole file gets no word at all.
TEST(JpegDamage, FileWithoutOnlyItsEndMarkerGoesOverItself) {
  for (const bool progressive : {false, true}) {
    for (const bool arithmetic : {false, true}) {
      SCOPED_TRACE(std::string(progressive ? "progressive" : "sequential") + (arithmetic ? ", arithmetic" : ""));
      TempDir dir;
      const std::string in = dir.file("in.jpg");
      writeJpeg(in, portrait(kWidth, kHeight), formOf(progressive, arithmetic, 2));
      LaunchResult r = neutralBatchRun(dir, in, dir.file("out.jpg"));
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_THAT(r.err, Not(HasSubstr("warning"))) << "a whole file";

      const std::string bytes = launchFileText(in);
      putBytes(in, bytes.substr(0, bytes.size() - 2));
      r = neutralBatchRun(dir, in, in);
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_THAT(r.err, HasSubstr("brisel: warning: " + in +
                                   ": the image data ends without its end marker (Premature end of JPEG file); all "
                                   "of the picture is decoded\n"));
      EXPECT_FALSE(launchFileText(in) == bytes.substr(0, bytes.size() - 2)) << "not written";
    }
  }
}

}  // namespace jpeg_damage
