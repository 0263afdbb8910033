// Every file back as it came, through the real launcher: the orientation
// (the pixels upright for the engine, back as stored in the file), every
// page of a TIFF, a TIFF's compression, predictor, planar configuration and
// byte order, a PNG's chunks that describe the image, and the decoders' own
// words when a file cannot be read. The files are made, and the results
// read, with libtiff, zlib, the toolkit and the formats' own byte layouts.

#include "master/ImageFile.h"
#include "master/PngColourProfile.h"
#include "tests/master/EngineDriver.h"
#include "tests/master/ExifFixtures.h"
#include "tests/master/JpegFixtures.h"
#include "tests/master/PngBytes.h"
#include "tests/master/TiffExifFixtures.h"
#include "tests/master/TiffFixtures.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>

#include <tiffio.h>
#include <zlib.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace Tavro;
using namespace Tavro::Test;
using ::testing::HasSubstr;
using ::testing::Not;

// Files made with libtiff, zlib and the toolkit, or byte by byte from the
// formats' layouts, and the launcher run on them.
class FileForm : public ::testing::Test {
protected:
  static constexpr const char* kNeutral = "z\n{\n    n kSSm\n    v 0\n}\n";

  struct Launch {
    int status = -1;
    std::string out, err;
  };

  static std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }

  // Every run is a batch run, whose engine is told to draw nowhere: on the
  // display it would load the X and GL libraries and show its progress
  // window, half its time, for nothing these cases look at (the display's
  // batch run is the launcher's and the batch window's suites' to try).
  static Launch brisel(const TempDir& dir, const std::vector<std::string>& args) {
    std::string cmd = "QT_QPA_PLATFORM=offscreen " + quoted(buildPath("brisel"));
    for (const std::string& a : args) cmd += " " + quoted(a);
    cmd += " >" + quoted(dir.file("stdout")) + " 2>" + quoted(dir.file("stderr")) + " </dev/null";
    Launch r;
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readTextFile(dir.file("stdout"));
    r.err = readTextFile(dir.file("stderr"));
    return r;
  }

  // A neutral batch run of in into out.
  static Launch neutralRun(const TempDir& dir, const std::string& in, const std::string& out) {
    std::ofstream(dir.file("neutral.info")) << kNeutral;
    return brisel(dir, {"--batch", in, "-p", dir.file("neutral.info"), "-o", out});
  }

  static std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  static void putBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  static std::string big32(uint32_t v) { return PngBytes::big32(v); }

  // The Orientation of an EXIF block's first directory, 0 when it has none.
  static int exifBlockOrientation(const std::string& b) {
    if (b.size() < 8) return 0;
    const bool big = b[0] == 'M';
    auto n = [&](size_t at, int bytes) {
      uint32_t v = 0;
      for (int i = 0; i < bytes; ++i) v |= uint32_t(uint8_t(b.at(at + size_t(i)))) << (8 * (big ? bytes - 1 - i : i));
      return v;
    };
    const size_t dir = n(4, 4);
    for (uint32_t i = 0, count = n(dir, 2); i < count; ++i)
      if (n(dir + 2 + 12 * i, 2) == 0x0112) return int(n(dir + 2 + 12 * i + 8, 2));
    return 0;
  }

  // The Orientation the JPEG's Exif segment gives, as the toolkit reads it.
  static int jpegOrientation(const std::string& path) {
    QImageReader reader(QString::fromStdString(path));
    switch (int(reader.transformation())) {
    case QImageIOHandler::TransformationNone: return 1;
    case QImageIOHandler::TransformationMirror: return 2;
    case QImageIOHandler::TransformationRotate180: return 3;
    case QImageIOHandler::TransformationFlip: return 4;
    case QImageIOHandler::TransformationFlipAndRotate90: return 5;
    case QImageIOHandler::TransformationRotate90: return 6;
    case QImageIOHandler::TransformationMirrorAndRotate90: return 7;
    case QImageIOHandler::TransformationRotate270: return 8;
    default: return 0;
    }
  }

  static QImage storedPixels(const std::string& path) {
    QImageReader reader(QString::fromStdString(path));
    reader.setAutoTransform(false);
    return reader.read().convertToFormat(QImage::Format_RGB888);
  }

  static QImage uprightPixels(const std::string& path) {
    QImageReader reader(QString::fromStdString(path));
    reader.setAutoTransform(true);
    return reader.read().convertToFormat(QImage::Format_RGB888);
  }

  // The portrait cut to a landscape 512 x 384, the face upright.
  static QImage uprightPortrait() {
    return QImage(QString::fromStdString(sourcePath("samples/portrait-512.png")))
        .copy(0, 64, 512, 384)
        .convertToFormat(QImage::Format_RGB888);
  }

  // A TIFF's pixels and Orientation tag.
  static uint16_t tiffOrientation(const std::string& path) {
    TIFF* t = TIFFOpen(path.c_str(), "r");
    EXPECT_NE(t, nullptr);
    uint16_t o = 0;
    if (t && !TIFFGetField(t, TIFFTAG_ORIENTATION, &o)) o = 0;
    if (t) TIFFClose(t);
    return o;
  }

  // ---- PNG, as its byte layout gives it.
  using Chunk = PngBytes::Chunk;
  static std::string pngChunk(const std::string& type, const std::string& data) {
    return PngBytes::pngChunk(type, data);
  }

  // An 8-bit RGB PNG of w x h, the chunks before and after its image data.
  static std::string pngFile(int w, int h, const std::vector<Chunk>& before, const std::vector<Chunk>& after) {
    std::string raw;
    for (int y = 0; y < h; ++y) {
      raw += '\0';  // no filter
      for (int x = 0; x < w; ++x) raw += {char(x * 7 + y), char(y * 5), char(x ^ y)};
    }
    return pngFile(w, h, 2, 8, raw, before, after);
  }

  // A PNG of colour type and depth from its filtered rows.
  static std::string pngFile(int w, int h, int colourType, int depth, const std::string& raw,
                             const std::vector<Chunk>& before, const std::vector<Chunk>& after) {
    return PngBytes::pngFromFilteredRows(w, h, colourType, depth, raw, before, after);
  }

  // Every chunk of a PNG but the header, the image data and the end, in
  // order, and where the image data lay among them.
  static std::vector<Chunk> ancillaryChunks(const std::string& bytes, size_t* imageAt = nullptr) {
    std::vector<Chunk> chunks;
    for (size_t at = 8; at + 12 <= bytes.size();) {
      const uint32_t length = uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
                              uint32_t(uint8_t(bytes[at + 2])) << 8 | uint8_t(bytes[at + 3]);
      const std::string type = bytes.substr(at + 4, 4);
      if (type == "IDAT" && imageAt && *imageAt == std::string::npos) *imageAt = chunks.size();
      if (type != "IHDR" && type != "IDAT" && type != "IEND") chunks.push_back({type, bytes.substr(at + 8, length)});
      at += 12 + length;
    }
    return chunks;
  }

  static std::string zlibbed(const std::string& text) {
    uLongf size = compressBound(uLong(text.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
             uLong(text.size()));
    packed.resize(size);
    return packed;
  }

  // ---- TIFF pages made with libtiff, each with its own size and coding.
  struct PageSpec {
    int width, height;
    uint16_t compression;
    uint16_t photometric;
    int bits;
  };

  static uint32_t pageSample(int page, int x, int y, int s) { return uint32_t(page * 40 + x * 3 + y * 5 + s * 70); }

  static void writePages(const std::string& path, const char* mode, const std::vector<PageSpec>& pages) {
    TIFF* t = TIFFOpen(path.c_str(), mode);
    ASSERT_NE(t, nullptr);
    for (size_t p = 0; p < pages.size(); ++p) {
      const PageSpec& spec = pages[p];
      const int samples = tiffColourSamples(spec.photometric);
      TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(spec.width));
      TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(spec.height));
      TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(spec.bits));
      TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
      TIFFSetField(t, TIFFTAG_PHOTOMETRIC, spec.photometric);
      TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
      TIFFSetField(t, TIFFTAG_COMPRESSION, spec.compression);
      TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(4));
      if (p > 0) {
        TIFFSetField(t, TIFFTAG_SUBFILETYPE, uint32_t(FILETYPE_PAGE));
        TIFFSetField(t, TIFFTAG_PAGENUMBER, uint16_t(p), uint16_t(pages.size()));
        TIFFSetField(t, TIFFTAG_IMAGEDESCRIPTION, ("page " + std::to_string(p + 1) + " of the scan").c_str());
        TIFFSetField(t, TIFFTAG_XRESOLUTION, 300.0f);
        TIFFSetField(t, TIFFTAG_YRESOLUTION, 300.0f);
      }
      const int bytes = spec.bits / 8;
      std::vector<uint8_t> line(size_t(spec.width) * samples * bytes);
      for (int y = 0; y < spec.height; ++y) {
        for (int x = 0; x < spec.width; ++x)
          for (int s = 0; s < samples; ++s)
            storeTiffSample(line.data() + (size_t(x) * samples + s) * bytes, spec.bits, pageSample(int(p), x, y, s));
        ASSERT_GE(TIFFWriteScanline(t, line.data(), uint32_t(y), 0), 0);
      }
      ASSERT_TRUE(TIFFWriteDirectory(t));
    }
    TIFFClose(t);
  }

  // What a page of a TIFF holds, as libtiff reads it: its fields of note and
  // its strips as they lie in the file.
  struct PageContents {
    uint32_t width = 0, height = 0;
    uint16_t compression = 0, photometric = 0, bits = 0, pageNumber = 0, pages = 0;
    std::string description;
    float xResolution = 0;
    std::vector<std::string> rawStrips;
    bool operator==(const PageContents& o) const {
      return width == o.width && height == o.height && compression == o.compression && photometric == o.photometric &&
             bits == o.bits && pageNumber == o.pageNumber && pages == o.pages && description == o.description &&
             xResolution == o.xResolution && rawStrips == o.rawStrips;
    }
  };

  static std::vector<PageContents> tiffPages(const std::string& path) {
    std::vector<PageContents> all;
    TIFF* t = TIFFOpen(path.c_str(), "r");
    EXPECT_NE(t, nullptr) << path;
    if (!t) return all;
    do {
      PageContents c;
      TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &c.width);
      TIFFGetField(t, TIFFTAG_IMAGELENGTH, &c.height);
      TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &c.compression);
      TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &c.photometric);
      TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &c.bits);
      TIFFGetField(t, TIFFTAG_PAGENUMBER, &c.pageNumber, &c.pages);
      char* text = nullptr;
      if (TIFFGetField(t, TIFFTAG_IMAGEDESCRIPTION, &text) && text) c.description = text;
      TIFFGetField(t, TIFFTAG_XRESOLUTION, &c.xResolution);
      for (uint32_t s = 0; s < TIFFNumberOfStrips(t); ++s) {
        std::string raw(size_t(TIFFGetStrileByteCount(t, s)), '\0');
        EXPECT_EQ(TIFFReadRawStrip(t, s, raw.data(), tmsize_t(raw.size())), tmsize_t(raw.size()));
        c.rawStrips.push_back(raw);
      }
      all.push_back(c);
    } while (TIFFReadDirectory(t));
    TIFFClose(t);
    return all;
  }
};

// The pixels reach the engine upright, as the toolkit shows the file; the
// written file holds them as the read one stored them, under the same
// orientation, whatever format it is.
TEST_F(FileForm, OrientationTurnsThePixelsUprightForTheEngineAndBackInTheFile) {
  const QImage upright = uprightPortrait();
  for (const int orientation : {3, 6, 8}) {
    for (const bool bigEndian : {false, true}) {
      SCOPED_TRACE("EXIF orientation " + std::to_string(orientation) + (bigEndian ? " MM" : " II"));
      TempDir dir;
      const std::string in = dir.file("phone.jpg");
      putBytes(in, jpegWithExif(storedFor(upright, orientation), orientation, bigEndian));
      ASSERT_EQ(jpegOrientation(in), orientation);

      // As read: the toolkit's upright picture, sample for sample.
      const Master::HostImage read = Master::readImageFile(in);
      const QImage oracle = uprightPixels(in);
      ASSERT_EQ(QSize(read.width, read.height), oracle.size());
      int wrong = 0;
      for (int y = 0; y < read.height; ++y)
        for (int x = 0; x < read.width; ++x) {
          const uint8_t* px = oracle.constScanLine(y) + 3 * x;
          wrong += read.row(Master::HostRed, y)[x] != px[0] || read.row(Master::HostGreen, y)[x] != px[1] ||
                   read.row(Master::HostBlue, y)[x] != px[2];
        }
      EXPECT_EQ(wrong, 0) << "pixels not where the toolkit shows them";

      // Through the launcher: the engine is given the upright 512 x 384.
      for (const char* name : {"out.png", "out.tif", "out.jpg"}) {
        SCOPED_TRACE(name);
        const std::string out = dir.file(name);
        const Launch r = neutralRun(dir, in, out);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_THAT(r.out, HasSubstr("(512x384 RGB 8-bit)"));
        const QImage stored = storedPixels(in);
        if (std::string(name) == "out.jpg") {
          EXPECT_EQ(jpegOrientation(out), orientation);
          EXPECT_EQ(storedPixels(out).size(), stored.size());
          // The Exif segment as it came, the camera's field too.
          EXPECT_THAT(fileBytes(out), HasSubstr(exifBlock(orientation, bigEndian)));
        } else if (std::string(name) == "out.tif") {
          EXPECT_EQ(tiffOrientation(out), orientation);
          // A neutral run gives the stored pixels back exactly.
          const TiffContents back = readTiff(out);
          std::vector<uint8_t> expected;
          for (int y = 0; y < stored.height(); ++y)
            expected.insert(expected.end(), stored.constScanLine(y), stored.constScanLine(y) + 3 * stored.width());
          EXPECT_TRUE(back.pixels == expected) << "pixels changed";
        } else {
          // The PNG says the orientation in an eXIf chunk.
          int said = 0;
          for (const Chunk& c : ancillaryChunks(fileBytes(out)))
            if (c.type == "eXIf") said = exifBlockOrientation(c.data);
          EXPECT_EQ(said, orientation);
          EXPECT_TRUE(storedPixels(out) == stored) << "pixels changed";
        }
      }
    }
  }
}

// A TIFF whose Orientation says its rows run down the right-hand side:
// the engine gets the picture upright, the written file the rows as
// stored and the same Orientation.
TEST_F(FileForm, TiffOrientationComesBackWithThePixelsAsStored) {
  TempDir dir;
  TiffSpec spec;
  spec.width = 7;
  spec.height = 4;
  const TiffSampleRule rule = [](int x, int y, int s) { return uint32_t(x * 30 + y * 7 + s * 90); };
  writeTiff(dir.file("plain.tif"), spec, rule);
  // The same file with Orientation 6, set in place.
  TIFF* t = TIFFOpen(dir.file("plain.tif").c_str(), "r+");
  ASSERT_NE(t, nullptr);
  TIFFSetField(t, TIFFTAG_ORIENTATION, uint16_t(ORIENTATION_RIGHTTOP));
  TIFFRewriteDirectory(t);
  TIFFClose(t);
  const std::string in = dir.file("plain.tif");
  ASSERT_EQ(tiffOrientation(in), 6);

  // Row 0 is the right-hand side, column 0 the top: upright (x, y) is
  // stored (y, height - 1 - x), 4 x 7.
  const Master::HostImage read = Master::readImageFile(in);
  ASSERT_EQ(read.width, 4);
  ASSERT_EQ(read.height, 7);
  int wrong = 0;
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 4; ++x) wrong += read.row(Master::HostRed, y)[x] != uint8_t(rule(y, spec.height - 1 - x, 0));
  EXPECT_EQ(wrong, 0);

  const Launch r = neutralRun(dir, in, dir.file("out.tif"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("(4x7 RGB 8-bit)"));
  EXPECT_EQ(tiffOrientation(dir.file("out.tif")), 6);
  const TiffContents back = readTiff(dir.file("out.tif")), before = readTiff(in);
  EXPECT_EQ(back.pixels, before.pixels);

  // A file without the field gets none.
  writeTiff(dir.file("none.tif"), spec, rule);
  ASSERT_EQ(neutralRun(dir, dir.file("none.tif"), dir.file("none-out.tif")).status, 0);
  EXPECT_EQ(tiffOrientation(dir.file("none-out.tif")), 0);
}

// The pages after the first come back as they lay in the read file: the
// same fields and the same strips, byte for byte, in order, whatever the
// byte order and offset size of the file.
TEST_F(FileForm, LaterPagesOfATiffComeBackUnchanged) {
  const std::vector<PageSpec> pages = {{40, 24, COMPRESSION_LZW, PHOTOMETRIC_RGB, 8},
                                       {17, 9, COMPRESSION_NONE, PHOTOMETRIC_MINISBLACK, 16},
                                       {33, 12, COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_RGB, 8}};
  for (const char* mode : {"wl", "wb", "w8"}) {
    SCOPED_TRACE(mode);
    TempDir dir;
    const std::string in = dir.file("scan.tif"), out = dir.file("out.tif");
    writePages(in, mode, pages);
    const std::vector<PageContents> before = tiffPages(in);
    ASSERT_EQ(before.size(), 3u);
    const Launch r = neutralRun(dir, in, out);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<PageContents> after = tiffPages(out);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_TRUE(after[1] == before[1]) << "page 2";
    EXPECT_TRUE(after[2] == before[2]) << "page 3";
    EXPECT_EQ(after[0].width, before[0].width);
    // The first page's pixels too: the run changed nothing.
    TIFF* a = TIFFOpen(in.c_str(), "r");
    TIFF* b = TIFFOpen(out.c_str(), "r");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(TIFFIsBigEndian(a), TIFFIsBigEndian(b));
    EXPECT_EQ(TIFFIsBigTIFF(a), TIFFIsBigTIFF(b));
    std::vector<uint8_t> la(size_t(TIFFScanlineSize(a))), lb(la.size());
    for (uint32_t y = 0; y < before[0].height; ++y) {
      TIFFReadScanline(a, la.data(), y, 0);
      TIFFReadScanline(b, lb.data(), y, 0);
      EXPECT_TRUE(la == lb) << "row " << y;
    }
    TIFFClose(a);
    TIFFClose(b);
  }
}

// A photographer's TIFF keeps its camera, exposure, date and place: the
// first page's EXIF and GPS directories come back field for field beside
// the later pages; a damaged one is left out with a warning and the run
// goes on.
TEST_F(FileForm, TiffExifAndGpsDirectoriesComeBackWithTheLaterPages) {
  for (const char* mode : {"wl", "wb8"}) {
    SCOPED_TRACE(mode);
    TempDir dir;
    const std::string in = dir.file("photo.tif"), out = dir.file("out.tif");
    writeTiffWithExif(in, mode, true);
    TIFF* t = TIFFOpen(in.c_str(), "a");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 3u);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, 2u);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_MINISBLACK));
    TIFFSetField(t, TIFFTAG_IMAGEDESCRIPTION, "a preview");
    const uint8_t line[3] = {9, 99, 199};
    for (uint32_t y = 0; y < 2; ++y) ASSERT_GE(TIFFWriteScanline(t, const_cast<uint8_t*>(line), y, 0), 0);
    TIFFClose(t);
    const TiffSubDirs before = readTiffSubDirs(in);
    const std::vector<PageContents> pagesBefore = tiffPages(in);
    ASSERT_TRUE(before.hasExif && before.hasGps);
    ASSERT_EQ(pagesBefore.size(), 2u);

    const Launch r = neutralRun(dir, in, out);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, Not(HasSubstr("warning")));
    const TiffSubDirs after = readTiffSubDirs(out);
    ASSERT_TRUE(after.hasExif && after.hasGps);
    EXPECT_EQ(after.exif, before.exif) << describe(before.exif) << "written:\n" << describe(after.exif);
    EXPECT_EQ(after.gps, before.gps) << describe(before.gps) << "written:\n" << describe(after.gps);
    const std::vector<PageContents> pagesAfter = tiffPages(out);
    ASSERT_EQ(pagesAfter.size(), 2u);
    EXPECT_TRUE(pagesAfter[1] == pagesBefore[1]);
    EXPECT_EQ(readTiff(out).pixels, readTiff(in).pixels);
  }

  TempDir dir;
  const std::string in = dir.file("damaged.tif"), out = dir.file("out.tif");
  RawTiff raw;
  std::vector<RawTiff::Field> page = raw.pageFields(raw.pixelsAt());
  page.push_back(raw.pointer(34665, 1));
  page.push_back(raw.pointer(34853, 2));
  raw.dirs = {page, {raw.ascii(36867, "2026:05:04 03:02:01")}, {raw.ascii(1, "N")}};
  putBytes(dir.file("whole.tif"), raw.build());
  putBytes(in, raw.build([&](std::string& b, const RawTiff::Layout& l) { b.replace(l.dirAt[2], 2, raw.num(0, 2)); }));
  const Launch r = neutralRun(dir, in, out);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("brisel: warning: " + in +
                               ": the GPS directory is damaged; it is left out of the written file\n"));
  const TiffSubDirs after = readTiffSubDirs(out);
  EXPECT_TRUE(after.hasExif);
  EXPECT_FALSE(after.hasGps);
  EXPECT_EQ(after.exif, readTiffSubDirs(dir.file("whole.tif")).exif);
}

// What cannot come back is refused before any work: a later page that
// points into the file beyond its strips, and any output but a TIFF.
TEST_F(FileForm, PagesThatCannotComeBackAreRefusedBeforeAnyWork) {
  // Refused before the run is sent: the missing engine is never noticed.
  TempDir dir;
  const std::string engine = dir.file("no-engine");
  writePages(dir.file("scan.tif"), "w",
             {{8, 8, COMPRESSION_NONE, PHOTOMETRIC_RGB, 8}, {8, 8, COMPRESSION_NONE, PHOTOMETRIC_RGB, 8}});
  Launch r = brisel(dir, {"--batch", "--engine", engine, dir.file("scan.tif"), "-o", dir.file("out.png")});
  EXPECT_EQ(r.status, 4);
  EXPECT_THAT(r.err, HasSubstr("the TIFF has 2 pages, and only a TIFF file keeps the pages after the first"));
  EXPECT_THAT(r.err, Not(HasSubstr("no-engine")));

  // A second page with an EXIF directory of its own.
  TIFF* t = TIFFOpen(dir.file("exif.tif").c_str(), "w");
  ASSERT_NE(t, nullptr);
  for (int p = 0; p < 2; ++p) {
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 4u);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, 4u);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_MINISBLACK));
    if (p == 1) TIFFSetField(t, TIFFTAG_EXIFIFD, uint64_t(8));
    uint8_t line[4] = {1, 2, 3, 4};
    for (uint32_t y = 0; y < 4; ++y) TIFFWriteScanline(t, line, y, 0);
    TIFFWriteDirectory(t);
  }
  TIFFClose(t);
  r = brisel(dir, {"--batch", "--engine", engine, dir.file("exif.tif"), "-o", dir.file("out.tif")});
  EXPECT_EQ(r.status, 4);
  EXPECT_THAT(r.err, HasSubstr(dir.file("exif.tif") + ": page 2 holds an EXIF directory (tag 34665), which cannot be "
                                                      "carried over"));
  EXPECT_THAT(r.err, Not(HasSubstr("no-engine")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.tif")));
}

// A TIFF is written with the read file's compression, predictor, planar
// configuration, byte order and strip height (where a strip is at most
// 4 MiB); its pixels come back as they were.
TEST_F(FileForm, TiffCodingComesBackAsTheInputHadIt) {
  struct Row {
    const char* what;
    uint16_t compression, predictor;
    int bits;
    bool planar;
    const char* mode;
    int width, height;
    uint16_t written;           // compression of the written file
    uint32_t rowsPerStrip = 0;  // of the read file; 0: libtiff's default
    bool stripKept = true;      // whether the written file has it
  };
  const Row rows[] = {
      {"none", COMPRESSION_NONE, PREDICTOR_NONE, 8, false, "w", 61, 37, COMPRESSION_NONE},
      {"LZW", COMPRESSION_LZW, PREDICTOR_NONE, 8, false, "w", 61, 37, COMPRESSION_LZW},
      {"LZW, horizontal predictor", COMPRESSION_LZW, PREDICTOR_HORIZONTAL, 8, false, "w", 61, 37, COMPRESSION_LZW},
      {"LZW, predictor, 16-bit", COMPRESSION_LZW, PREDICTOR_HORIZONTAL, 16, false, "w", 61, 37, COMPRESSION_LZW},
      {"LZW, predictor, big-endian 16-bit, strips on several threads", COMPRESSION_LZW, PREDICTOR_HORIZONTAL, 16, false,
       "wb", 700, 500, COMPRESSION_LZW},
      {"Adobe Deflate, predictor", COMPRESSION_ADOBE_DEFLATE, PREDICTOR_HORIZONTAL, 8, false, "w", 61, 37,
       COMPRESSION_ADOBE_DEFLATE},
      {"Deflate, separate planes, several threads", COMPRESSION_DEFLATE, PREDICTOR_NONE, 8, true, "w", 700, 600,
       COMPRESSION_DEFLATE},
      {"Deflate, predictor, separate planes, big-endian 16-bit", COMPRESSION_ADOBE_DEFLATE, PREDICTOR_HORIZONTAL, 16,
       true, "wb", 61, 37, COMPRESSION_ADOBE_DEFLATE},
      {"none, big-endian 16-bit", COMPRESSION_NONE, PREDICTOR_NONE, 16, false, "wb", 61, 37, COMPRESSION_NONE},
      {"PackBits", COMPRESSION_PACKBITS, PREDICTOR_NONE, 8, false, "w", 61, 37, COMPRESSION_PACKBITS},
      {"ZSTD, predictor", COMPRESSION_ZSTD, PREDICTOR_HORIZONTAL, 16, false, "w", 61, 37, COMPRESSION_ZSTD},
      {"LZMA", COMPRESSION_LZMA, PREDICTOR_NONE, 8, true, "w", 61, 37, COMPRESSION_LZMA},
      {"float, floating-point predictor", COMPRESSION_LZW, PREDICTOR_FLOATINGPOINT, 32, false, "w", 61, 37,
       COMPRESSION_LZW},
      {"float, horizontal predictor, big-endian", COMPRESSION_ADOBE_DEFLATE, PREDICTOR_HORIZONTAL, 32, false, "wb", 61,
       37, COMPRESSION_ADOBE_DEFLATE},
      {"BigTIFF", COMPRESSION_LZW, PREDICTOR_HORIZONTAL, 8, false, "w8", 61, 37, COMPRESSION_LZW},
      {"PixarLog, which is read but not written", COMPRESSION_PIXARLOG, PREDICTOR_NONE, 8, false, "w", 61, 37,
       COMPRESSION_LZW},
      {"Deflate, strips of 5 rows", COMPRESSION_ADOBE_DEFLATE, PREDICTOR_HORIZONTAL, 8, false, "w", 61, 37,
       COMPRESSION_ADOBE_DEFLATE, 5},
      {"LZW, one strip", COMPRESSION_LZW, PREDICTOR_NONE, 16, false, "w", 61, 37, COMPRESSION_LZW, 37},
      {"LZW, strips of 200 rows on several threads", COMPRESSION_LZW, PREDICTOR_HORIZONTAL, 8, false, "w", 700, 500,
       COMPRESSION_LZW, 200},
      {"Deflate, separate planes, strips of 9 rows", COMPRESSION_DEFLATE, PREDICTOR_NONE, 16, true, "w", 61, 37,
       COMPRESSION_DEFLATE, 9},
      {"none, one strip of 4.5 MiB, which goes in the writer's own strips", COMPRESSION_NONE, PREDICTOR_NONE, 8, false,
       "w", 1600, 1000, COMPRESSION_NONE, 1000, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    const std::string in = dir.file("in.tif"), out = dir.file("out.tif");
    {
      TIFF* t = TIFFOpen(in.c_str(), row.mode);
      ASSERT_NE(t, nullptr);
      const int bytes = row.bits / 8;
      TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(row.width));
      TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(row.height));
      TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(row.bits));
      TIFFSetField(t, TIFFTAG_SAMPLEFORMAT, uint16_t(row.bits == 32 ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT));
      TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
      TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
      TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(row.planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG));
      TIFFSetField(t, TIFFTAG_COMPRESSION, row.compression);
      if (row.predictor != PREDICTOR_NONE) TIFFSetField(t, TIFFTAG_PREDICTOR, row.predictor);
      TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, row.rowsPerStrip ? row.rowsPerStrip : TIFFDefaultStripSize(t, 0));
      const int planes = row.planar ? 3 : 1, perLine = row.planar ? 1 : 3;
      std::vector<uint8_t> line(size_t(row.width) * perLine * bytes);
      for (int p = 0; p < planes; ++p)
        for (int y = 0; y < row.height; ++y) {
          for (int x = 0; x < row.width; ++x)
            for (int k = 0; k < perLine; ++k) {
              const int s = row.planar ? p : k;
              // Smooth ramps, as photographs are: what a predictor is for.
              const double v = 0.5 + 0.45 * std::sin(x * 0.05 + s) * std::cos(y * 0.04);
              uint8_t* at = line.data() + (size_t(x) * perLine + k) * bytes;
              if (bytes == 1) *at = uint8_t(v * 255);
              if (bytes == 2) {
                const uint16_t u = uint16_t(v * 65535);
                std::memcpy(at, &u, 2);
              }
              if (bytes == 4) {
                const float f = float(v);
                std::memcpy(at, &f, 4);
              }
            }
          ASSERT_GE(TIFFWriteScanline(t, line.data(), uint32_t(y), uint16_t(p)), 0);
        }
      TIFFClose(t);
    }
    const Launch r = neutralRun(dir, in, out);
    ASSERT_EQ(r.status, 0) << r.err;
    TIFF* a = TIFFOpen(in.c_str(), "r");
    TIFF* b = TIFFOpen(out.c_str(), "r");
    ASSERT_TRUE(a && b);
    // A coding without a predictor has no field for it.
    uint16_t compression = 0, predictor = PREDICTOR_NONE, planar = 0;
    TIFFGetFieldDefaulted(b, TIFFTAG_COMPRESSION, &compression);
    if (!TIFFGetFieldDefaulted(b, TIFFTAG_PREDICTOR, &predictor) || predictor == 0) predictor = PREDICTOR_NONE;
    TIFFGetFieldDefaulted(b, TIFFTAG_PLANARCONFIG, &planar);
    EXPECT_EQ(compression, row.written);
    EXPECT_EQ(predictor, row.written == row.compression ? row.predictor : PREDICTOR_NONE);
    EXPECT_EQ(planar, row.planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    EXPECT_EQ(TIFFIsBigEndian(b), TIFFIsBigEndian(a));
    EXPECT_EQ(TIFFIsBigTIFF(b), TIFFIsBigTIFF(a));
    uint32_t readRows = 0, writtenRows = 0;
    TIFFGetFieldDefaulted(a, TIFFTAG_ROWSPERSTRIP, &readRows);
    TIFFGetFieldDefaulted(b, TIFFTAG_ROWSPERSTRIP, &writtenRows);
    if (row.stripKept) {
      // More rows than the image has mean one strip.
      EXPECT_EQ(writtenRows, std::min(readRows, uint32_t(row.height)));
    } else {
      // Strips of about 8 kB, as a file made anew gets.
      EXPECT_LT(uint64_t(writtenRows) * uint64_t(TIFFScanlineSize64(b)), uint64_t(64) << 10);
    }
    TIFFClose(a);
    TIFFClose(b);
    EXPECT_EQ(readTiff(out).pixels, readTiff(in).pixels);
    if (row.written != row.compression) {
      EXPECT_THAT(r.err, HasSubstr("brisel: warning: " + out +
                                   ": the read file's compression (PixarLog) cannot be written for this image; "
                                   "written with LZW\n"));
    } else {
      EXPECT_THAT(r.err, Not(HasSubstr("cannot be written")));
    }
  }
}

// What a TIFF's first page says of itself (resolution, texts, XMP, image
// resources) comes back as it came, and nothing is said where it said
// nothing.
TEST_F(FileForm, TiffDescriptionComesBackAsItCame) {
  struct Row {
    const char* what;
    float x, y;  // resolution; 0: none
    uint16_t unit;
    std::vector<std::pair<uint32_t, std::string>> texts;
    std::string xmp, resources;
  };
  const Row rows[] = {
      {"300 dpi, texts, XMP and image resources",
       300,
       300,
       RESUNIT_INCH,
       {{TIFFTAG_IMAGEDESCRIPTION, "Portrait, studio B"},
        {TIFFTAG_ARTIST, "A. Photographer"},
        {TIFFTAG_COPYRIGHT, "(c) 2026 the studio"},
        {TIFFTAG_DATETIME, "2026:12:01 10:11:12"},
        {TIFFTAG_MAKE, "Camera maker"},
        {TIFFTAG_MODEL, "Model 7"}},
       "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF/></x:xmpmeta>",
       std::string("8BIM\x04\x04\0\0\0\0\0\x04"
                   "abcd",
                   16)},
      {"118.5 by 120 dots a centimetre", 118.5f, 120, RESUNIT_CENTIMETER, {{TIFFTAG_DOCUMENTNAME, "sheet 4"}}, "", ""},
      {"resolution without a unit", 72, 72, 0, {}, "", ""},
      {"nothing", 0, 0, 0, {}, "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    const std::string in = dir.file("in.tif"), out = dir.file("out.tif");
    {
      TIFF* t = TIFFOpen(in.c_str(), "w");
      ASSERT_NE(t, nullptr);
      TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(40));
      TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(30));
      TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
      TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
      TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
      TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
      TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(30));
      if (row.x > 0) {
        TIFFSetField(t, TIFFTAG_XRESOLUTION, double(row.x));
        TIFFSetField(t, TIFFTAG_YRESOLUTION, double(row.y));
        if (row.unit) TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, row.unit);
      }
      for (const auto& [tag, text] : row.texts) TIFFSetField(t, tag, text.c_str());
      if (!row.xmp.empty()) TIFFSetField(t, TIFFTAG_XMLPACKET, uint32_t(row.xmp.size()), row.xmp.data());
      if (!row.resources.empty())
        TIFFSetField(t, TIFFTAG_PHOTOSHOP, uint32_t(row.resources.size()), row.resources.data());
      std::vector<uint8_t> line(40 * 3);
      for (uint32_t y = 0; y < 30; ++y) {
        for (size_t k = 0; k < line.size(); ++k) line[k] = uint8_t(k * 2 + y);
        ASSERT_GE(TIFFWriteScanline(t, line.data(), y, 0), 0);
      }
      TIFFClose(t);
    }
    const Launch r = neutralRun(dir, in, out);
    ASSERT_EQ(r.status, 0) << r.err;
    TIFF* b = TIFFOpen(out.c_str(), "r");
    ASSERT_NE(b, nullptr);
    float x = 0, y = 0;
    uint16_t unit = 0;
    const bool hasResolution = TIFFGetField(b, TIFFTAG_XRESOLUTION, &x) && TIFFGetField(b, TIFFTAG_YRESOLUTION, &y);
    EXPECT_EQ(hasResolution, row.x > 0);
    if (row.x > 0) {
      EXPECT_EQ(x, row.x);
      EXPECT_EQ(y, row.y);
      // A file without the unit means inches.
      TIFFGetFieldDefaulted(b, TIFFTAG_RESOLUTIONUNIT, &unit);
      EXPECT_EQ(unit, row.unit ? row.unit : RESUNIT_INCH);
    }
    for (uint32_t tag : {TIFFTAG_DOCUMENTNAME, TIFFTAG_IMAGEDESCRIPTION, TIFFTAG_MAKE, TIFFTAG_MODEL, TIFFTAG_DATETIME,
                         TIFFTAG_ARTIST, TIFFTAG_COPYRIGHT}) {
      std::string wanted;
      for (const auto& [t, text] : row.texts)
        if (t == tag) wanted = text;
      const char* text = nullptr;
      const bool has = TIFFGetField(b, tag, &text) && text;
      EXPECT_EQ(has ? std::string(text) : std::string(), wanted) << "tag " << tag;
    }
    uint32_t size = 0;
    const void* data = nullptr;
    const bool hasXmp = TIFFGetField(b, TIFFTAG_XMLPACKET, &size, &data) && data;
    EXPECT_EQ(hasXmp ? std::string(static_cast<const char*>(data), size) : std::string(), row.xmp);
    size = 0;
    data = nullptr;
    const bool hasResources = TIFFGetField(b, TIFFTAG_PHOTOSHOP, &size, &data) && data;
    EXPECT_EQ(hasResources ? std::string(static_cast<const char*>(data), size) : std::string(), row.resources);
    TIFFClose(b);
    EXPECT_EQ(readTiff(out).pixels, readTiff(in).pixels);
  }
}

// A JPEG is written with the quantisation tables, chroma sampling, scans
// and density it came with, so that it keeps its quality and about its
// size, and with the XMP, image resources and comments it had (a
// multi-picture index, whose offsets the new file would belie, is left
// out); a CMYK one keeps its inks (the toolkit's reader would turn them
// into colours); any other image becomes a JPEG of quality 95 as before.
TEST_F(FileForm, JpegCodingComesBackAsTheInputHadIt) {
  struct Row {
    const char* what;
    int quality;
    int h0, v0;  // the first component's sampling; the others 1 x 1
    bool grey, progressive, jfif;
    int unit, density;
    bool cmyk = false;
  };
  const Row rows[] = {
      {"quality 80, 4:2:0, 300 dpi", 80, 2, 2, false, false, true, 1, 300},
      {"quality 98, 4:4:4", 98, 1, 1, false, false, true, 0, 1},
      {"quality 60, 4:2:2, progressive, 50 dots a centimetre", 60, 2, 1, false, true, true, 2, 50},
      {"grey, quality 90", 90, 1, 1, true, false, true, 1, 72},
      {"no JFIF segment", 85, 2, 2, false, false, false, 0, 1},
      {"CMYK, inverted with an Adobe segment", 85, 1, 1, false, false, false, 0, 1, true},
  };
  const QImage portrait = QImage(QString::fromStdString(sourcePath("samples/portrait-512.png")))
                              .copy(100, 60, 200, 150)
                              .convertToFormat(QImage::Format_RGB888);
  ASSERT_FALSE(portrait.isNull());
  const std::vector<std::pair<int, std::string>> written = {
      {JPEG_APP0 + 1, std::string("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 41)},
      {JPEG_APP0 + 13, std::string("Photoshop 3.0\0"
                                   "8BIM\x04\x04\0\0\0\0\0\0",
                                   26)},
      {JPEG_COM, "retouched for the catalogue"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    const std::string in = dir.file("in.jpg"), out = dir.file("out.jpg");
    JpegForm form;
    form.quality = row.quality;
    form.h0 = row.h0;
    form.v0 = row.v0;
    form.progressive = row.progressive;
    form.jfif = row.jfif;
    form.unit = row.unit;
    form.density = row.density;
    form.cmyk = row.cmyk;
    form.markers = written;
    // A multi-picture index, which the written file must not carry.
    form.markers.emplace_back(JPEG_APP0 + 2, std::string("MPF\0II*\0", 8));
    writeJpeg(in, row.grey ? portrait.convertToFormat(QImage::Format_Grayscale8) : portrait, form);
    const Launch r = neutralRun(dir, in, out);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, Not(HasSubstr("cannot be written")));
    const JpegHeader a = readJpegHeader(in), b = readJpegHeader(out);
    ASSERT_EQ(b.components, a.components);
    for (int k = 0; k < a.components; ++k) {
      EXPECT_EQ(b.h[k], a.h[k]) << "component " << k;
      EXPECT_EQ(b.v[k], a.v[k]) << "component " << k;
      EXPECT_EQ(b.tables[size_t(k)], a.tables[size_t(k)]) << "component " << k;
    }
    EXPECT_EQ(b.markers, written);
    EXPECT_EQ(b.adobe, a.adobe);
    EXPECT_EQ(b.progressive, row.progressive);
    EXPECT_EQ(b.jfif, row.jfif);
    if (row.jfif) {
      EXPECT_EQ(b.unit, row.unit);
      EXPECT_EQ(b.xDensity, row.density);
      EXPECT_EQ(b.yDensity, row.density);
    }
    // Coded again with its own tables, the picture stays within a level or
    // two of what the read file showed.
    const QImage before = QImage(QString::fromStdString(in)).convertToFormat(QImage::Format_RGB888);
    const QImage after = QImage(QString::fromStdString(out)).convertToFormat(QImage::Format_RGB888);
    ASSERT_EQ(after.size(), before.size());
    double total = 0;
    for (int y = 0; y < before.height(); ++y)
      for (int x = 0; x < before.width() * 3; ++x)
        total += std::abs(int(before.constScanLine(y)[x]) - int(after.constScanLine(y)[x]));
    EXPECT_LT(total / (before.width() * 3.0 * before.height()), 1.0);
  }

  // A PNG becomes a JPEG of quality 95 with the chroma halved both ways,
  // the coding a file made anew gets.
  TempDir dir;
  const std::string in = dir.file("in.png"), out = dir.file("out.jpg");
  ASSERT_TRUE(portrait.save(QString::fromStdString(in)));
  ASSERT_EQ(neutralRun(dir, in, out).status, 0);
  const JpegHeader made = readJpegHeader(out);
  ASSERT_EQ(made.components, 3);
  EXPECT_EQ(made.h[0], 2);
  EXPECT_EQ(made.v[0], 2);
  // Quality 95 scales the standard luminance table by 10 %: its first step
  // of 16 becomes 2.
  EXPECT_EQ(made.tables[0][0], 2u);
}

// The chunks that describe the image come back as they came, where they
// came, and a PNG gets none it did not have (the toolkit's writer adds
// gamma and chromaticities for a profile).
TEST_F(FileForm, PngChunksComeBackAsTheyCameAndNoneIsAdded) {
  const std::string profile = fileBytes(sourcePath("tests/master/data/portrait-512.icc"));
  ASSERT_GT(profile.size(), 128u);
  const std::string iccp = std::string("portrait\0\0", 10) + zlibbed(profile);
  const Chunk gama{"gAMA", big32(45455)};
  const Chunk chrm{"cHRM", big32(31270) + big32(32900) + big32(64000) + big32(33000) + big32(30000) + big32(60000) +
                               big32(15000) + big32(6000)};
  const Chunk srgb{"sRGB", std::string(1, '\0')};
  const Chunk phys{"pHYs", big32(11811) + big32(11811) + std::string(1, '\1')};
  const Chunk text{"tEXt", std::string("Title\0Portrait", 14)};
  const Chunk ztxt{"zTXt", std::string("Comment\0\0", 9) + zlibbed("retouch me")};
  const Chunk itxt{"iTXt", std::string("Author\0\0\0de\0Autor\0", 18) + "J\xc3\xb6rg"};
  const Chunk time{"tIME", std::string("\x07\xea\x0c\x1c\x0b\x22\x05", 7)};
  const Chunk exif{"eXIf", exifBlock(1, false)};
  struct Row {
    const char* what;
    std::vector<Chunk> before, after;
  };
  const Row rows[] = {
      {"gamma and chromaticities, text after the image", {gama, chrm, phys}, {text, itxt, time}},
      {"a profile and no gamma: none is added", {{"iCCP", iccp}, phys}, {ztxt}},
      {"sRGB and EXIF", {srgb, gama, exif, text}, {}},
      {"nothing at all", {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    const std::string in = dir.file("in.png"), out = dir.file("out.png");
    putBytes(in, pngFile(23, 11, row.before, row.after));
    ASSERT_FALSE(QImage(QString::fromStdString(in)).isNull());
    const Launch r = neutralRun(dir, in, out);
    ASSERT_EQ(r.status, 0) << r.err;
    size_t imageAt = std::string::npos;
    const std::vector<Chunk> chunks = ancillaryChunks(fileBytes(out), &imageAt);
    std::vector<Chunk> expected = row.before;
    expected.insert(expected.end(), row.after.begin(), row.after.end());
    EXPECT_EQ(chunks, expected);
    EXPECT_EQ(imageAt, row.before.size()) << "a chunk moved across the image data";
    EXPECT_TRUE(QImage(QString::fromStdString(out)).convertToFormat(QImage::Format_RGB888) ==
                QImage(QString::fromStdString(in)).convertToFormat(QImage::Format_RGB888));
  }
}

// A PNG that names its colours only by gamma and chromaticities goes to
// the engine with the profile they stand for, which the engine and its
// window show it through (they took the samples for sRGB). Written back as
// a PNG it keeps its chunks and gains no iCCP; written as a TIFF, which has
// no other way to say it, it carries the profile. A profile or the sRGB
// chunk beside them says the colours itself.
TEST_F(FileForm, PngGammaAndChromaticitiesStandForAProfile) {
  const Chunk gama{"gAMA", big32(45455)};
  const Chunk chrm{"cHRM", big32(31270) + big32(32900) + big32(64000) + big32(33000) + big32(21000) + big32(71000) +
                               big32(15000) + big32(6000)};
  const Chunk srgb{"sRGB", std::string(1, '\0')};
  const auto asPngChunks = [](const std::vector<Chunk>& chunks) {
    std::vector<Master::PngChunk> c;
    for (const Chunk& k : chunks) c.push_back({k.type, k.data, false});
    return c;
  };
  struct Row {
    const char* what;
    std::vector<Chunk> chunks;
    bool described;
  };
  const Row rows[] = {
      {"gamma and chromaticities", {gama, chrm}, true},
      {"gamma alone", {gama}, true},
      {"the sRGB chunk beside them", {srgb, gama, chrm}, false},
      {"chromaticities alone", {chrm}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    const std::string in = dir.file("in.png");
    putBytes(in, pngFile(23, 11, row.chunks, {}));
    const std::string expected = Master::profileFromPngChunks(asPngChunks(row.chunks), false);
    ASSERT_EQ(expected.empty(), !row.described);
    const Launch png = neutralRun(dir, in, dir.file("out.png"));
    ASSERT_EQ(png.status, 0) << png.err;
    EXPECT_EQ(png.err, "");
    EXPECT_EQ(ancillaryChunks(fileBytes(dir.file("out.png"))), row.chunks);

    const Launch tif = neutralRun(dir, in, dir.file("out.tif"));
    ASSERT_EQ(tif.status, 0) << tif.err;
    const TiffContents back = readTiff(dir.file("out.tif"));
    EXPECT_EQ(back.hasIcc, row.described);
    EXPECT_TRUE(back.icc == expected) << "the TIFF's profile";
  }
}

// The background colour comes back as the written image holds colours:
// as it was for 8 and 16-bit grey or RGB, a palette index as its colour
// (the image comes back as RGB), a grey of 4 bits scaled to 8; one that
// names no colour is left out.
TEST_F(FileForm, PngBackgroundComesBackInTheWrittenImagesTerms) {
  const std::string palette = std::string("\x10\x20\x30\x40\x50\x60\xC8\x64\x0A", 9);
  struct Row {
    const char* what;
    int colourType, depth;
    std::string raw, plte, bkgd;
    std::string written;  // empty: no bKGD
  };
  auto rows8 = [](int bytesPerPixel, int w, int h) {
    std::string raw;
    for (int y = 0; y < h; ++y) {
      raw += '\0';
      for (int x = 0; x < w * bytesPerPixel; ++x) raw += char(x * 3 + y);
    }
    return raw;
  };
  std::string indices, grey4;
  for (int y = 0; y < 3; ++y) {
    indices += std::string(1, '\0') + std::string("\x00\x01\x02\x01", 4);
    grey4 += std::string(1, '\0') + std::string("\x1F\xA5", 2);  // four 4-bit greys
  }
  const Row rows[] = {
      {"RGB 8-bit", 2, 8, rows8(3, 4, 3), "", big32(0x00110022).substr(0, 4) + std::string("\x00\x33", 2),
       big32(0x00110022).substr(0, 4) + std::string("\x00\x33", 2)},
      {"RGB 16-bit", 2, 16, rows8(6, 4, 3), "", std::string("\x12\x34\x56\x78\x9A\xBC", 6),
       std::string("\x12\x34\x56\x78\x9A\xBC", 6)},
      {"grey 8-bit", 0, 8, rows8(1, 4, 3), "", std::string("\x00\x80", 2), std::string("\x00\x80", 2)},
      {"palette index 2", 3, 8, indices, palette, std::string(1, '\2'), std::string("\x00\xC8\x00\x64\x00\x0A", 6)},
      {"palette index past the palette", 3, 8, indices, palette, std::string(1, '\5'), ""},
      {"grey 4-bit 10", 0, 4, grey4, "", std::string("\x00\x0A", 2), std::string("\x00\xAA", 2)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    const std::string in = dir.file("in.png"), out = dir.file("out.png");
    std::vector<Chunk> before;
    if (!row.plte.empty()) before.push_back({"PLTE", row.plte});
    before.push_back({"bKGD", row.bkgd});
    putBytes(in, pngFile(4, 3, row.colourType, row.depth, row.raw, before, {}));
    ASSERT_FALSE(QImage(QString::fromStdString(in)).isNull());
    const Launch r = neutralRun(dir, in, out);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<Chunk> expected;
    if (!row.written.empty()) expected.push_back({"bKGD", row.written});
    EXPECT_EQ(ancillaryChunks(fileBytes(out)), expected);
    EXPECT_TRUE(QImage(QString::fromStdString(out)).convertToFormat(QImage::Format_RGB888) ==
                QImage(QString::fromStdString(in)).convertToFormat(QImage::Format_RGB888));
  }
}

// A file the decoder cannot read is refused in the decoder's own words,
// and samples the launcher does not read are named.
TEST_F(FileForm, UnreadableFilesAreRefusedInTheDecodersOwnWords) {
  TempDir dir;
  // A PNG header of width 0.
  putBytes(dir.file("zero.png"), "\x89PNG\r\n\x1a\n" +
                                     pngChunk("IHDR", big32(0) + big32(4) + std::string("\x08\x02\x00\x00\x00", 5)) +
                                     pngChunk("IEND", ""));
  // A JPEG whose quantisation table segment claims a length of 1.
  putBytes(dir.file("bogus.jpg"), std::string("\xFF\xD8\xFF\xDB\x00\x01\x00\x00\xFF\xD9", 10));
  // A 64-bit floating-point TIFF.
  {
    TIFF* t = TIFFOpen(dir.file("double.tif").c_str(), "w");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 2u);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, 1u);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(64));
    TIFFSetField(t, TIFFTAG_SAMPLEFORMAT, uint16_t(SAMPLEFORMAT_IEEEFP));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_MINISBLACK));
    const double line[2] = {0.25, 0.5};
    TIFFWriteScanline(t, const_cast<double*>(line), 0, 0);
    TIFFClose(t);
  }
  struct Row {
    const char* name;
    const char* message;
  };
  const Row rows[] = {
      {"zero.png", ": cannot read the image (Invalid IHDR data)\n"},
      {"bogus.jpg", ": cannot read the image (Bogus marker length)\n"},
      {"double.tif", ": unsupported TIFF samples (64-bit floating-point); 8-bit and 16-bit unsigned integer and "
                     "32-bit floating-point samples are read\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Launch r = brisel(dir, {"--batch", dir.file(row.name), "-o", dir.file("out.png")});
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.err, "brisel: " + dir.file(row.name) + row.message);
    EXPECT_THAT(r.err, Not(HasSubstr("Unknown error")));
  }
}
