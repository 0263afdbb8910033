// Files back as they came, tag for tag, through the real launcher: a TIFF's
// fields the writer does not make (IPTC, Software, ImageSourceData, private
// fields) and its tiles; a JPEG's profile in a segment of count 0; a camera
// picture's EXIF, GPS, XMP and IPTC carried to another format's places for
// them and back; damaged TIFFs said in words. Files are made byte by byte
// from the formats' layouts or with libtiff and libjpeg, and read the same
// ways.

#include "tests/master/EngineDriver.h"
#include "tests/master/JpegFixtures.h"
#include "tests/master/TiffExifFixtures.h"
#include "tests/master/TiffFixtures.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>

#include <tiffio.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

using namespace Tavro;
using namespace Tavro::Test;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

struct TagsLaunch {
  int status = -1;
  std::string out, err;
};

std::string tagsQuoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A neutral batch run of in into out, the engine drawing nowhere.
TagsLaunch tagsRun(const TempDir& dir, const std::string& in, const std::string& out) {
  std::ofstream(dir.file("neutral.info")) << "z\n{\n    n kSSm\n    v 0\n}\n";
  const std::string cmd = "QT_QPA_PLATFORM=offscreen " + tagsQuoted(buildPath("brisel")) + " --batch " +
                          tagsQuoted(in) + " -p " + tagsQuoted(dir.file("neutral.info")) + " -o " + tagsQuoted(out) +
                          " >" + tagsQuoted(dir.file("stdout")) + " 2>" + tagsQuoted(dir.file("stderr")) +
                          " </dev/null";
  const int raw = std::system(cmd.c_str());
  TagsLaunch r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = readTextFile(dir.file("stdout"));
  r.err = readTextFile(dir.file("stderr"));
  return r;
}

std::string bytesOfFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void putFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// IPTC datasets (IIM): record 2's version, two keywords and a city.
std::string iptcDatasets() {
  auto dataset = [](int record, int number, const std::string& data) {
    return std::string{char(0x1C), char(record), char(number), char(data.size() >> 8), char(data.size() & 0xFF)} + data;
  };
  return dataset(2, 0, std::string("\0\4", 2)) + dataset(2, 25, "portrait") + dataset(2, 25, "studio B") +
         dataset(2, 90, "Lyon");
}

// An image resource ("8BIM", its id, an empty name, its size and data).
std::string imageResource(int id, const std::string& data) {
  std::string r = "8BIM" + std::string{char(id >> 8), char(id & 0xFF), '\0', '\0'};
  for (int i = 3; i >= 0; --i) r += char(data.size() >> (8 * i) & 0xFF);
  return r + data + std::string(data.size() & 1, '\0');
}

// The resolution resource (0x03ED): 72 dpi both ways.
std::string resolutionResource() {
  return imageResource(0x03ED, std::string("\0\x48\0\0\0\1\0\1\0\x48\0\0\0\1\0\1", 16));
}

const std::string kXmp =
    "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
    "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
    "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:creator>A. Photographer</dc:creator></rdf:Description>"
    "</rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
const std::string kXmpHeader("http://ns.adobe.com/xap/1.0/\0", 29);
const std::string kResourcesHeader("Photoshop 3.0\0", 14);

// A camera's EXIF block: its first directory with texts, resolution and
// orientation, an EXIF directory (exposure, date, a maker note) and a GPS
// directory (the place), in the byte order asked for.
std::string cameraExif(bool bigEndian, int orientation) {
  RawTiff raw;
  raw.bigEndian = bigEndian;
  std::string maker = "MKNT";
  for (int i = 0; i < 60; ++i) maker += char(i * 37 + 11);
  raw.dirs = {
      {raw.ascii(271, "Camera maker"), raw.ascii(272, "Model 7"), raw.shorts(274, {uint64_t(orientation)}),
       raw.rationals(282, {{300, 1}}), raw.rationals(283, {{300, 1}}), raw.shorts(296, {2}),
       raw.ascii(305, "Firmware 1.2"), raw.ascii(306, "2026:06:01 10:20:30"), raw.ascii(315, "A. Photographer"),
       raw.ascii(33432, "(c) 2026 the studio"), raw.pointer(34665, 1), raw.pointer(34853, 2)},
      {raw.rationals(33434, {{1, 250}}), raw.rationals(33437, {{28, 10}}), raw.shorts(34855, {400}),
       raw.bytes(36864, 7, "0231"), raw.ascii(36867, "2026:06:01 10:20:30"), raw.rationals(37386, {{85, 1}}),
       raw.bytes(37500, 7, maker)},
      {raw.bytes(0, 1, std::string("\2\3\0\0", 4)), raw.ascii(1, "N"), raw.rationals(2, {{48, 1}, {51, 1}, {295, 10}}),
       raw.ascii(3, "E"), raw.rationals(4, {{2, 1}, {17, 1}, {4025, 100}}), raw.bytes(5, 1, std::string(1, '\0')),
       raw.rationals(6, {{355, 10}})},
  };
  return raw.build();
}

// The ancillary chunks of a PNG file's bytes: type and data.
std::vector<std::pair<std::string, std::string>> pngChunkList(const std::string& b) {
  std::vector<std::pair<std::string, std::string>> chunks;
  for (size_t at = 8; at + 12 <= b.size();) {
    const size_t length = size_t(uint8_t(b[at])) << 24 | size_t(uint8_t(b[at + 1])) << 16 |
                          size_t(uint8_t(b[at + 2])) << 8 | uint8_t(b[at + 3]);
    chunks.emplace_back(b.substr(at + 4, 4), b.substr(at + 8, length));
    at += 12 + length;
  }
  return chunks;
}

// The JPEG's segment of that marker whose payload starts with head; empty
// where it has none.
std::string jpegSegment(const JpegHeader& h, int marker, const std::string& head) {
  for (const auto& [m, data] : h.markers)
    if (m == marker && data.compare(0, head.size(), head) == 0) return data;
  return {};
}

// The directory without the fields that point at others (where they
// point differs from file to file).
RawTiffDirectory withoutPointers(RawTiffDirectory d) {
  d.erase(34665);
  d.erase(34853);
  return d;
}

}  // namespace

// The fields of a TIFF's first page that the writer neither makes nor
// rewrites come back with their type, count and value, as the file lays
// them and as libtiff reads them: the IPTC, the software, Photoshop's
// layers, a private field; beside an EXIF directory, in both byte orders
// and offset sizes.
TEST(FileTags, TiffFieldsTheWriterDoesNotMakeComeBackAsTheyCame) {
  // What the writer makes anew for the pixels it writes.
  const std::set<uint16_t> remade = {256, 257, 258, 259, 262, 273, 277, 278, 279, 284, 339, 34665};
  const std::string iptc = iptcDatasets() + std::string(2, '\0');  // padded to whole LONGs
  for (const bool big : {false, true}) {
    SCOPED_TRACE(big ? "big-endian BigTIFF" : "little-endian classic");
    TempDir dir;
    const std::string in = dir.file("in.tif"), out = dir.file("out.tif");
    RawTiff raw;
    raw.bigEndian = big;
    raw.bigTiff = big;
    std::vector<RawTiff::Field> page = raw.pageFields(raw.pixelsAt());
    std::string layers = "Adobe Photoshop Document Data Block";
    layers += std::string(1, '\0') + "8BIMLr16" + std::string(12, '\x07');
    page.push_back(raw.ascii(305, "Studio retoucher 4.1"));
    page.push_back(raw.bytes(33723, 4, iptc));
    page.back().count = iptc.size() / 4;
    page.push_back(raw.pointer(34665, 1));
    page.push_back(raw.bytes(37724, 7, layers));
    page.push_back(raw.shorts(65000, {7, 70, 700}));
    page.push_back(raw.bytes(65001, 2, std::string("private text\0", 13)));
    raw.dirs = {page, {raw.ascii(36867, "2026:05:04 03:02:01")}};
    putFileBytes(in, raw.build());

    const TagsLaunch r = tagsRun(dir, in, out);
    ASSERT_EQ(r.status, 0) << r.err;
    // Photoshop's layers are the picture before the retouch: said, and
    // nothing else is.
    EXPECT_EQ(r.err, "brisel: warning: " + out +
                         ": the read file's Photoshop layers (ImageSourceData) come back as they were, without the "
                         "retouch\n");
    const RawTiffTree before = rawTiffTree(bytesOfFile(in)), after = rawTiffTree(bytesOfFile(out));
    ASSERT_EQ(after.pages.size(), 1u);
    RawTiffDirectory kept = before.pages[0], written = after.pages[0];
    for (uint16_t tag : remade) {
      kept.erase(tag);
      written.erase(tag);
    }
    EXPECT_EQ(written, kept) << "read:\n" << describe(kept) << "written:\n" << describe(written);
    EXPECT_EQ(after.exif, before.exif);

    // libtiff's listing of the same fields.
    TIFF* a = TIFFOpen(in.c_str(), "r");
    TIFF* b = TIFFOpen(out.c_str(), "r");
    ASSERT_TRUE(a && b);
    TiffFieldDump listedBefore = dumpTiffFields(a), listedAfter = dumpTiffFields(b);
    TIFFClose(a);
    TIFFClose(b);
    for (auto* listing : {&listedBefore, &listedAfter})
      for (auto it = listing->begin(); it != listing->end();)
        it = remade.count(uint16_t(it->first)) ? listing->erase(it) : std::next(it);
    EXPECT_EQ(listedAfter, listedBefore) << describe(listedBefore) << "written:\n" << describe(listedAfter);
    EXPECT_EQ(readTiff(out).pixels, readTiff(in).pixels);

    // Written as JPEG: the software in the EXIF block's first directory,
    // the IPTC among the image resources, and the fields JPEG has no place
    // for named.
    const std::string jpeg = dir.file("out.jpg");
    const TagsLaunch j = tagsRun(dir, in, jpeg);
    ASSERT_EQ(j.status, 0) << j.err;
    EXPECT_THAT(j.err, HasSubstr("brisel: warning: " + jpeg +
                                 ": the TIFF fields 37724 (ImageSourceData), 65000 and 65001 of the read file have no "
                                 "place in a JPEG file and are left out\n"));
    const JpegHeader h = readJpegHeader(jpeg);
    const std::string segment = jpegSegment(h, JPEG_APP0 + 1, std::string("Exif\0\0", 6));
    const RawTiffTree block = rawTiffTree(segment.substr(std::min<size_t>(6, segment.size())));
    ASSERT_FALSE(block.pages.empty());
    ASSERT_TRUE(block.pages[0].count(305));
    EXPECT_EQ(block.pages[0].at(305), before.pages[0].at(305));
    EXPECT_EQ(block.exif, before.exif);
    EXPECT_EQ(jpegSegment(h, JPEG_APP0 + 13, kResourcesHeader),
              kResourcesHeader + imageResource(0x0404, iptcDatasets()));
  }

  // A field that points at a directory of its own would point at nothing
  // in the written file: it is left out, and said.
  TempDir dir;
  const std::string in = dir.file("in.tif"), out = dir.file("out.tif");
  RawTiff raw;
  std::vector<RawTiff::Field> page = raw.pageFields(raw.pixelsAt());
  page.push_back(raw.pointer(330, 1));
  raw.dirs = {page, raw.pageFields(raw.pixelsAt())};
  putFileBytes(in, raw.build());
  const TagsLaunch r = tagsRun(dir, in, out);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("brisel: warning: " + in +
                               ": the first page holds directories of its own (SubIFDs) (tag 330), which cannot be "
                               "carried over; it is left out of the written file\n"));
  const RawTiffTree after = rawTiffTree(bytesOfFile(out));
  ASSERT_EQ(after.pages.size(), 1u);
  EXPECT_EQ(after.pages[0].count(330), 0u);
}

namespace {

// A tiled TIFF made by libtiff: samples from the position, edge tiles
// padded with zeros.
void writeTiledTiff(const std::string& path, const char* mode, uint16_t samples, int bits, bool planar,
                    uint16_t compression, uint16_t predictor, uint32_t tileWidth, uint32_t tileLength, uint32_t width,
                    uint32_t height) {
  TIFF* t = TIFFOpen(path.c_str(), mode);
  ASSERT_NE(t, nullptr);
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(bits));
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK));
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG));
  TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
  if (predictor != PREDICTOR_NONE) TIFFSetField(t, TIFFTAG_PREDICTOR, predictor);
  TIFFSetField(t, TIFFTAG_TILEWIDTH, tileWidth);
  TIFFSetField(t, TIFFTAG_TILELENGTH, tileLength);
  const size_t bytes = size_t(bits / 8), perPixel = planar ? 1 : samples;
  std::vector<uint8_t> tile(size_t(TIFFTileSize(t)));
  for (uint16_t p = 0; p < (planar ? samples : 1); ++p)
    for (uint32_t ty = 0; ty < height; ty += tileLength)
      for (uint32_t tx = 0; tx < width; tx += tileWidth) {
        std::fill(tile.begin(), tile.end(), uint8_t(0));
        for (uint32_t y = ty; y < std::min(height, ty + tileLength); ++y)
          for (uint32_t x = tx; x < std::min(width, tx + tileWidth); ++x)
            for (size_t s = 0; s < perPixel; ++s)
              for (size_t k = 0; k < bytes; ++k)
                tile[(((y - ty) * tileWidth + (x - tx)) * perPixel + s) * bytes + k] =
                    uint8_t(x * 7 + y * 13 + (s + p) * 50 + k * 91);
        ASSERT_GE(TIFFWriteEncodedTile(t, TIFFComputeTile(t, tx, ty, 0, p), tile.data(), TIFFTileSize(t)), 0);
      }
  TIFFClose(t);
}

struct TiledContents {
  bool tiled = false;
  uint32_t tileWidth = 0, tileLength = 0;
  uint16_t compression = 0, predictor = PREDICTOR_NONE;
  std::vector<uint8_t> pixels;  // the image's samples of every plane, tile padding left out
};

TiledContents readTiled(const std::string& path) {
  TiledContents c;
  TIFF* t = TIFFOpen(path.c_str(), "r");
  EXPECT_NE(t, nullptr);
  if (!t) return c;
  c.tiled = TIFFIsTiled(t);
  TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &c.compression);
  if (c.compression != COMPRESSION_NONE) TIFFGetFieldDefaulted(t, TIFFTAG_PREDICTOR, &c.predictor);
  if (c.tiled) {
    uint32_t width = 0, height = 0;
    uint16_t samples = 1, bits = 8, planar = PLANARCONFIG_CONTIG;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetField(t, TIFFTAG_TILEWIDTH, &c.tileWidth);
    TIFFGetField(t, TIFFTAG_TILELENGTH, &c.tileLength);
    const bool separate = planar == PLANARCONFIG_SEPARATE;
    const size_t pixel = size_t(separate ? 1 : samples) * bits / 8;
    std::vector<uint8_t> tile(size_t(TIFFTileSize(t)));
    for (uint16_t p = 0; p < (separate ? samples : 1); ++p)
      for (uint32_t y = 0; y < height; ++y)
        for (uint32_t tx = 0; tx < width; tx += c.tileWidth) {
          EXPECT_GE(TIFFReadTile(t, tile.data(), tx, y, 0, p), 0);
          const size_t row = size_t(y % c.tileLength) * c.tileWidth * pixel;
          c.pixels.insert(c.pixels.end(), tile.begin() + ptrdiff_t(row),
                          tile.begin() + ptrdiff_t(row + std::min(c.tileWidth, width - tx) * pixel));
        }
  }
  TIFFClose(t);
  return c;
}

}  // namespace

// A tiled TIFF comes back tiled, with its tile size and compression, and
// the same samples.
TEST(FileTags, TiledTiffComesBackTiled) {
  struct Row {
    const char* what;
    const char* mode;
    uint16_t samples;
    int bits;
    bool planar;
    uint16_t compression, predictor;
    uint32_t tileWidth, tileLength;
  };
  const Row rows[] = {
      {"8-bit RGB, LZW, 16 x 16 tiles", "w", 3, 8, false, COMPRESSION_LZW, PREDICTOR_NONE, 16, 16},
      {"16-bit RGB in planes, Deflate and differences, 32 x 16 tiles", "w", 3, 16, true, COMPRESSION_ADOBE_DEFLATE,
       PREDICTOR_HORIZONTAL, 32, 16},
      {"16-bit grey, big-endian, LZW and differences, 16 x 16 tiles", "wb", 1, 16, false, COMPRESSION_LZW,
       PREDICTOR_HORIZONTAL, 16, 16},
      {"8-bit grey, uncompressed, 16 x 48 tiles", "w", 1, 8, false, COMPRESSION_NONE, PREDICTOR_NONE, 16, 48},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    const std::string in = dir.file("tiled.tif"), out = dir.file("out.tif");
    writeTiledTiff(in, row.mode, row.samples, row.bits, row.planar, row.compression, row.predictor, row.tileWidth,
                   row.tileLength, 40, 35);
    const TagsLaunch r = tagsRun(dir, in, out);
    ASSERT_EQ(r.status, 0) << r.err;
    const TiledContents before = readTiled(in), after = readTiled(out);
    ASSERT_TRUE(after.tiled);
    EXPECT_EQ(after.tileWidth, row.tileWidth);
    EXPECT_EQ(after.tileLength, row.tileLength);
    EXPECT_EQ(after.compression, row.compression);
    EXPECT_EQ(after.predictor, row.predictor);
    EXPECT_EQ(after.pixels, before.pixels);
  }
}

// A JPEG's profile in one segment that says the profile takes 0 segments,
// as some writers make it: read as the whole profile (as other readers
// take it), so the written file has it back, in a segment of count 1.
TEST(FileTags, JpegProfileInASegmentOfCountZeroComesBack) {
  TempDir dir;
  const std::string profile = bytesOfFile(sourcePath("tests/master/data/portrait-512.icc"));
  ASSERT_GT(profile.size(), 128u);
  QImage picture(24, 16, QImage::Format_RGB888);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) picture.setPixel(x, y, qRgb(x * 10, y * 15, 90));
  JpegForm form;
  form.markers = {{JPEG_APP0 + 2, std::string("ICC_PROFILE\0\1\0", 14) + profile}};
  const std::string in = dir.file("in.jpg"), out = dir.file("out.jpg");
  writeJpeg(in, picture, form);
  ASSERT_TRUE(readJpegHeader(in).icc.empty());  // libjpeg's own reader refuses it

  const TagsLaunch r = tagsRun(dir, in, out);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, Not(HasSubstr("profile")));
  EXPECT_EQ(readJpegHeader(out).icc, profile);
}

// A camera's JPEG written as TIFF and as PNG, and each of those back as
// JPEG: every EXIF, GPS, XMP and IPTC field goes to the format's own place
// for it with its value (where the byte order allows, byte for byte);
// what PNG has no place for (the IPTC and the image resources) is said.
TEST(FileTags, CameraJpegTagsGoToTiffAndPngAndBack) {
  for (const bool big : {false, true}) {
    SCOPED_TRACE(big ? "big-endian EXIF, turned" : "little-endian EXIF");
    TempDir dir;
    const int orientation = big ? 6 : 1;
    const std::string exif = cameraExif(big, orientation), iptc = iptcDatasets();
    const std::string resources = resolutionResource() + imageResource(0x0404, iptc);
    QImage picture(32, 24, QImage::Format_RGB888);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 32; ++x) picture.setPixel(x, y, qRgb(x * 8, y * 10, 120));
    JpegForm form;
    form.markers = {{JPEG_APP0 + 1, std::string("Exif\0\0", 6) + exif},
                    {JPEG_APP0 + 1, kXmpHeader + kXmp},
                    {JPEG_APP0 + 13, kResourcesHeader + resources}};
    const std::string camera = dir.file("camera.jpg");
    writeJpeg(camera, picture, form);
    const RawTiffTree taken = rawTiffTree(exif);
    ASSERT_FALSE(taken.exif.empty());
    ASSERT_FALSE(taken.gps.empty());

    // As TIFF: the first directory's fields on the page, the EXIF and GPS
    // directories, the XMP, IPTC and image resources in their fields.
    const std::string tif = dir.file("camera.tif");
    TagsLaunch r = tagsRun(dir, camera, tif);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, Not(HasSubstr("left out")));
    const RawTiffTree asTiff = rawTiffTree(bytesOfFile(tif));
    ASSERT_FALSE(asTiff.pages.empty());
    for (const auto& [tag, field] : withoutPointers(taken.pages[0])) {
      SCOPED_TRACE("tag " + std::to_string(tag));
      ASSERT_TRUE(asTiff.pages[0].count(tag));
      EXPECT_EQ(asTiff.pages[0].at(tag), field);
    }
    EXPECT_EQ(asTiff.exif, taken.exif) << describe(taken.exif) << "written:\n" << describe(asTiff.exif);
    EXPECT_EQ(asTiff.gps, taken.gps) << describe(taken.gps) << "written:\n" << describe(asTiff.gps);
    ASSERT_TRUE(asTiff.pages[0].count(700) && asTiff.pages[0].count(33723) && asTiff.pages[0].count(34377));
    EXPECT_EQ(asTiff.pages[0].at(700).value, kXmp);
    EXPECT_EQ(asTiff.pages[0].at(33723).value.substr(0, iptc.size()), iptc);
    // The IPTC in its own field only.
    EXPECT_EQ(asTiff.pages[0].at(34377).value, resolutionResource());
    // libtiff reads the directories too.
    const TiffSubDirs libtiffSees = readTiffSubDirs(tif);
    EXPECT_TRUE(libtiffSees.hasExif && libtiffSees.hasGps);

    // As PNG: the block in eXIf, the XMP in its iTXt, the IPTC in a raw
    // profile; the other image resources have no place there.
    const std::string png = dir.file("camera.png");
    r = tagsRun(dir, camera, png);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("brisel: warning: " + png +
                                 ": the image resources of the read file have no place in a PNG file and are left "
                                 "out\n"));
    std::string exifChunk, xmpChunk;
    for (const auto& [type, data] : pngChunkList(bytesOfFile(png))) {
      if (type == "eXIf") exifChunk = data;
      if (type == "iTXt" && data.compare(0, 18, std::string("XML:com.adobe.xmp\0", 18)) == 0) xmpChunk = data;
    }
    EXPECT_EQ(exifChunk, exif);
    EXPECT_EQ(xmpChunk, std::string("XML:com.adobe.xmp\0\0\0\0\0", 22) + kXmp);

    // Both back as JPEG: the same segments again.
    for (const std::string& from : {tif, png}) {
      SCOPED_TRACE("back from " + from);
      const std::string back = dir.file("back.jpg");
      r = tagsRun(dir, from, back);
      ASSERT_EQ(r.status, 0) << r.err;
      const JpegHeader h = readJpegHeader(back);
      const std::string segment = jpegSegment(h, JPEG_APP0 + 1, std::string("Exif\0\0", 6));
      ASSERT_FALSE(segment.empty());
      const RawTiffTree again = rawTiffTree(segment.substr(6));
      ASSERT_FALSE(again.pages.empty());
      for (const auto& [tag, field] : withoutPointers(taken.pages[0])) {
        SCOPED_TRACE("tag " + std::to_string(tag));
        ASSERT_TRUE(again.pages[0].count(tag));
        EXPECT_EQ(again.pages[0].at(tag), field);
      }
      EXPECT_EQ(again.exif, taken.exif);
      EXPECT_EQ(again.gps, taken.gps);
      EXPECT_EQ(jpegSegment(h, JPEG_APP0 + 1, kXmpHeader), kXmpHeader + kXmp);
      EXPECT_EQ(jpegSegment(h, JPEG_APP0 + 13, kResourcesHeader),
                kResourcesHeader + (from == tif ? resources : imageResource(0x0404, iptc)));
    }
  }
}

// A TIFF whose image data lies outside the file is refused in words; a
// later page that no reader could decode goes over as it came, with a
// warning that names it.
TEST(FileTags, DamagedTiffsAreSaidInWords) {
  RawTiff raw;
  raw.dirs = {raw.pageFields(raw.pixelsAt())};
  // Where the page's StripOffsets value lies among its fields.
  const size_t offsetsField = 5;
  // A second page: no width, a compression no one knows, the first page's
  // samples.
  const auto withSecondPage = [&](std::string& b, const RawTiff::Layout& l) {
    b += std::string(b.size() & 1, '\0');
    const uint64_t at = b.size();
    const std::vector<RawTiff::Field> page = {raw.shorts(256, {0}),  raw.shorts(257, {2}), raw.shorts(258, {8}),
                                              raw.shorts(259, {99}), raw.shorts(262, {1}), raw.longs(273, {8}),
                                              raw.shorts(277, {1}),  raw.shorts(278, {2}), raw.longs(279, {4})};
    b += raw.num(page.size(), 2);
    for (const RawTiff::Field& f : page)
      b += raw.num(f.tag, 2) + raw.num(f.type, 2) + raw.num(f.count, 4) + f.value +
           std::string(4 - f.value.size(), '\0');
    b += raw.num(0, 4);
    b.replace(l.dirAt[0] + 2 + 12 * raw.dirs[0].size(), 4, raw.num(at, 4));
  };
  struct Row {
    const char* what;
    std::function<void(std::string&, const RawTiff::Layout&)> damage;
    int status;
    std::string message;  // %s for the file's size
  };
  const Row rows[] = {
      {"a strip past the end",
       [&](std::string& b, const RawTiff::Layout& l) {
         b.replace(l.valueAt[0][offsetsField], 4, raw.num(0x80000000u, 4));
       },
       4, "strip 0 lies outside the file (offset 2147483648, file size %s)"},
      {"a tile past the end",
       [&](std::string& b, const RawTiff::Layout&) {
         // The page again, in one 16 x 16 tile.
         b += std::string(b.size() & 1, '\0');
         const uint64_t at = b.size();
         const std::vector<RawTiff::Field> page = {
             raw.shorts(256, {2}),          raw.shorts(257, {2}), raw.shorts(258, {8}),  raw.shorts(259, {1}),
             raw.shorts(262, {1}),          raw.shorts(277, {1}), raw.shorts(322, {16}), raw.shorts(323, {16}),
             raw.longs(324, {0x90000000u}), raw.longs(325, {256})};
         b += raw.num(page.size(), 2);
         for (const RawTiff::Field& f : page)
           b += raw.num(f.tag, 2) + raw.num(f.type, 2) + raw.num(f.count, 4) + f.value +
                std::string(4 - f.value.size(), '\0');
         b += raw.num(0, 4);
         b.replace(4, 4, raw.num(at, 4));
       },
       4, "tile 0 lies outside the file (offset 2415919104, file size %s)"},
      {"a later page no reader could decode", withSecondPage, 0,
       "warning: %p: page 2 cannot be decoded (compression 99 is not one a reader here knows; its width is 0); it is "
       "carried over as it came"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    const std::string in = dir.file("damaged.tif"), out = dir.file("out.tif");
    const std::string bytes = raw.build(row.damage);
    putFileBytes(in, bytes);
    const TagsLaunch r = tagsRun(dir, in, out);
    EXPECT_EQ(r.status, row.status) << r.err;
    std::string message = row.message;
    if (const size_t at = message.find("%s"); at != std::string::npos)
      message.replace(at, 2, std::to_string(bytes.size()));
    if (const size_t at = message.find("%p"); at != std::string::npos) message.replace(at, 2, in);
    EXPECT_THAT(r.err, HasSubstr("brisel: " + (row.status == 0 ? std::string() : in + ": ") + message + "\n"));
    if (row.status != 0) {
      EXPECT_FALSE(std::ifstream(out).good());
      continue;
    }
    const RawTiffTree before = rawTiffTree(bytes), after = rawTiffTree(bytesOfFile(out));
    ASSERT_EQ(after.pages.size(), 2u);
    RawTiffDirectory page = before.pages[1], carried = after.pages[1];
    page.erase(273);
    carried.erase(273);
    EXPECT_EQ(carried, page);
  }
}
