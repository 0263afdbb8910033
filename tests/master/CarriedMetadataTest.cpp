// What a file says of its picture beyond EXIF and XMP, through the real
// launcher between TIFF, PNG and JPEG: its IPTC (a TIFF's field 33723, a
// PNG's raw profile text, a JPEG's image resources), its comment (a TIFF's
// description, a PNG's Comment text, a JPEG's COM segments) and what is its
// writer's own (a TIFF's private field, a PNG's private chunk, a JPEG's
// private APP segments) reach the written file in that format's place for
// them, or are named on standard error; and what a PNG's reading leaves out
// (an animation's further frames, a text that inflates beyond the cap) is
// named. Inputs are laid byte by byte or made with libjpeg; outputs are read
// with libpng and libjpeg or from their bytes, never through the launcher's
// own readers.

#include "tests/master/JpegFixtures.h"
#include "tests/master/LaunchRuns.h"
#include "tests/master/LibpngRead.h"
#include "tests/master/PngBytes.h"
#include "tests/master/TiffExifFixtures.h"
#include "tests/master/TiffFixtures.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>

#include <png.h>
#include <tiffio.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

using namespace Tavro;
using namespace Tavro::Test;
using Tavro::Test::PngBytes::big32;
using Tavro::Test::PngBytes::Chunk;
using Tavro::Test::PngBytes::pngFromFilteredRows;
using ::testing::HasSubstr;

namespace {

enum class Kind { Tiff, Png, Jpeg };

const char* kindName(Kind k) {
  return k == Kind::Tiff ? "TIFF" : k == Kind::Png ? "PNG" : "JPEG";
}
const char* kindEnding(Kind k) {
  return k == Kind::Tiff ? ".tif" : k == Kind::Png ? ".png" : ".jpg";
}

void putCarriedFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The one result line, and nothing else, on standard output.
void expectOneResultLine(const LaunchResult& r) {
  EXPECT_EQ(r.out.rfind("brisel: result 0 (done) for ", 0), 0u) << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  EXPECT_EQ(r.out.back(), '\n');
}

// IIM datasets: record 2's version, two keywords and a city.
std::string iimDataset(int record, int number, const std::string& data) {
  return std::string{char(0x1C), char(record), char(number), char(data.size() >> 8), char(data.size() & 0xFF)} + data;
}
const std::string kIptc = iimDataset(2, 0, std::string("\0\4", 2)) + iimDataset(2, 25, "portrait") +
                          iimDataset(2, 25, "studio B") + iimDataset(2, 90, "Lyon");

// The datasets at the start of bytes, up to the first byte that starts
// none (a TIFF field's padding, say).
std::string leadingDatasets(const std::string& b) {
  size_t at = 0;
  while (at + 5 <= b.size() && uint8_t(b[at]) == 0x1C) {
    const size_t length = size_t(uint8_t(b[at + 3])) << 8 | uint8_t(b[at + 4]);
    if (at + 5 + length > b.size()) break;
    at += 5 + length;
  }
  return b.substr(0, at);
}

// An image resource: "8BIM", its id, an empty name, its size, its data
// padded to even.
std::string imageResourceOf(int id, const std::string& data) {
  std::string r = "8BIM" + std::string{char(id >> 8), char(id & 0xFF), '\0', '\0'};
  for (int i = 3; i >= 0; --i) r += char(data.size() >> (8 * i) & 0xFF);
  return r + data + std::string(data.size() & 1, '\0');
}

// The data of resource id in a resource block; empty where it has none.
std::string resourceOf(const std::string& block, int id) {
  for (size_t at = 0; at + 12 <= block.size() && block.compare(at, 4, "8BIM") == 0;) {
    const int rid = uint8_t(block[at + 4]) << 8 | uint8_t(block[at + 5]);
    const size_t name = 1 + uint8_t(block[at + 6]);
    const size_t sizeAt = at + 6 + name + (name & 1);
    if (sizeAt + 4 > block.size()) break;
    size_t size = 0;
    for (int i = 0; i < 4; ++i) size = size << 8 | uint8_t(block[sizeAt + size_t(i)]);
    if (rid == id) return block.substr(sizeAt + 4, size);
    at = sizeAt + 4 + size + (size & 1);
  }
  return {};
}

// The bytes of a raw profile's text: a newline, a name, a newline, the
// count, a newline, then hexadecimal digits broken into lines.
std::string rawProfileOf(const std::string& text) {
  const size_t name = text.find('\n', 1), count = text.find('\n', name + 1);
  if (text.empty() || text[0] != '\n' || name == std::string::npos || count == std::string::npos) return {};
  const size_t bytes = std::stoul(text.substr(name + 1, count - name - 1));
  std::string hex;
  for (size_t i = count + 1; i < text.size(); ++i)
    if (std::isxdigit(uint8_t(text[i]))) hex += text[i];
  if (hex.size() != 2 * bytes) return {};
  std::string out;
  for (size_t i = 0; i < hex.size(); i += 2) out += char(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// A raw profile's text as the common tools lay it: kind's name, the count
// in eight places, lines of 36 bytes in lower-case hexadecimal; with
// blankFirst a blank line before the digits, upper-case digits.
std::string rawProfileText(const std::string& name, const std::string& bytes, bool blankFirst = false) {
  char count[16];
  std::snprintf(count, sizeof count, "%8zu", bytes.size());
  std::string text = "\n" + name + "\n" + count + "\n" + (blankFirst ? "\n" : "");
  const char* digits = blankFirst ? "0123456789ABCDEF" : "0123456789abcdef";
  for (size_t i = 0; i < bytes.size(); ++i) {
    text += digits[uint8_t(bytes[i]) >> 4];
    text += digits[uint8_t(bytes[i]) & 0xF];
    if (i % 36 == 35 || i + 1 == bytes.size()) text += '\n';
  }
  return text;
}

std::string zlibOf(const std::string& s) {
  uLongf size = compressBound(uLong(s.size()));
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(s.data()), uLong(s.size()));
  out.resize(size);
  return out;
}

// A 2x2 grey PNG with chunks before and after its image data.
std::string greyPngWith(const std::vector<Chunk>& before, const std::vector<Chunk>& after = {}) {
  return pngFromFilteredRows(2, 2, 0, 8, std::string("\0\x10\x50\0\x90\xD0", 6), before, after);
}

// An 8x8 JPEG with further segments.
void writeJpegWith(const std::string& path, const std::vector<std::pair<int, std::string>>& markers) {
  QImage picture(8, 8, QImage::Format_RGB888);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) picture.setPixel(x, y, qRgb(x * 30, y * 30, 90));
  JpegForm form;
  form.markers = markers;
  writeJpeg(path, picture, form);
}

// What a written file says, wherever its format keeps it, read by libpng,
// libjpeg or from the file's bytes.
struct Said {
  std::string iptc;                   // IIM datasets
  std::vector<std::string> comments;  // TIFF: its description; PNG: Comment texts; JPEG: COM segments
  std::string exifDescription;        // the ImageDescription of the EXIF block of a PNG or JPEG
  std::vector<std::string> own;  // TIFF: its field 65000; PNG: its chunks libpng does not know; JPEG: APP3 to APP15
  std::vector<int> commentCompression;  // PNG: libpng's word for each Comment's chunk
};

std::string asciiValue(const RawTiffDirectory& d, uint16_t tag) {
  const auto it = d.find(tag);
  if (it == d.end()) return {};
  std::string v = it->second.value;
  while (!v.empty() && v.back() == '\0') v.pop_back();
  return v;
}

Said saidByTiff(const std::string& path) {
  Said s;
  const RawTiffTree tree = rawTiffTree(launchFileText(path));
  EXPECT_FALSE(tree.pages.empty());
  if (tree.pages.empty()) return s;
  const RawTiffDirectory& page = tree.pages[0];
  if (page.count(33723)) s.iptc = leadingDatasets(page.at(33723).value);
  if (page.count(270)) s.comments.push_back(asciiValue(page, 270));
  if (page.count(65000)) s.own.push_back("65000");
  return s;
}

Said saidByPng(const std::string& path) {
  Said s;
  readWithLibpng(
      path, PNG_TRANSFORM_IDENTITY,
      [&](png_structp png, png_infop info) {
        png_textp texts = nullptr;
        const int count = png_get_text(png, info, &texts, nullptr);
        for (int i = 0; i < count; ++i) {
          const std::string key = texts[i].key;
          const std::string text(texts[i].text, texts[i].itxt_length ? texts[i].itxt_length : texts[i].text_length);
          if (key == "Comment") {
            s.comments.push_back(text);
            s.commentCompression.push_back(texts[i].compression);
          }
          if (key == "Raw profile type iptc") {
            const std::string bytes = rawProfileOf(text);
            s.iptc = leadingDatasets(bytes.compare(0, 4, "8BIM") == 0 ? resourceOf(bytes, 0x0404) : bytes);
          }
        }
        png_bytep exif = nullptr;
        png_uint_32 exifSize = 0;
        if (png_get_eXIf_1(png, info, &exifSize, &exif) && exif) {
          const RawTiffTree block = rawTiffTree(std::string(reinterpret_cast<const char*>(exif), exifSize));
          if (!block.pages.empty()) s.exifDescription = asciiValue(block.pages[0], 270);
        }
        png_unknown_chunkp unknown = nullptr;
        const int unknowns = png_get_unknown_chunks(png, info, &unknown);
        for (int i = 0; i < unknowns; ++i) s.own.emplace_back(reinterpret_cast<const char*>(unknown[i].name), 4);
      },
      /*keepUnknownChunks=*/true);
  return s;
}

Said saidByJpeg(const std::string& path) {
  Said s;
  const JpegHeader h = readJpegHeader(path);
  const std::string resources("Photoshop 3.0\0", 14), exif("Exif\0\0", 6);
  for (const auto& [marker, data] : h.markers) {
    if (marker == JPEG_COM) {
      s.comments.push_back(data);
    } else if (marker == JPEG_APP0 + 13 && data.compare(0, resources.size(), resources) == 0) {
      s.iptc = leadingDatasets(resourceOf(data.substr(resources.size()), 0x0404));
    } else if (marker == JPEG_APP0 + 1 && data.compare(0, exif.size(), exif) == 0) {
      const RawTiffTree block = rawTiffTree(data.substr(exif.size()));
      if (!block.pages.empty()) s.exifDescription = asciiValue(block.pages[0], 270);
    } else if (marker >= JPEG_APP0 + 3) {
      s.own.push_back("APP" + std::to_string(marker - JPEG_APP0));
    }
  }
  return s;
}

Said saidBy(Kind k, const std::string& path) {
  return k == Kind::Tiff ? saidByTiff(path) : k == Kind::Png ? saidByPng(path) : saidByJpeg(path);
}

const std::string kComment = "Window light, session 12";

// Each format's input with the IPTC, the comment and something of its
// writer's own.
void writeTiffInput(const std::string& path) {
  RawTiff raw;
  std::vector<RawTiff::Field> page = raw.pageFields(raw.pixelsAt());
  page.push_back(raw.ascii(270, kComment));
  const std::string iptc = kIptc + std::string((4 - kIptc.size() % 4) % 4, '\0');
  page.push_back(raw.bytes(33723, 4, iptc));
  page.back().count = iptc.size() / 4;
  page.push_back(raw.shorts(65000, {7, 70, 700}));
  std::sort(page.begin(), page.end(), [](const RawTiff::Field& a, const RawTiff::Field& b) { return a.tag < b.tag; });
  raw.dirs = {page};
  putCarriedFile(path, raw.build());
}

// The IPTC as the common tools keep it in a PNG: a zTXt raw profile
// holding its image resource.
Chunk iptcProfileChunk() {
  return {"zTXt", "Raw profile type iptc" + std::string(2, '\0') +
                      zlibOf(rawProfileText("IPTC profile", imageResourceOf(0x0404, kIptc)))};
}

void writePngInput(const std::string& path) {
  putCarriedFile(path, greyPngWith({iptcProfileChunk(),
                                    {"tEXt", "Comment" + std::string(1, '\0') + kComment},
                                    {"prVt", "the writer's own"}}));
}

const std::vector<std::pair<int, std::string>> kPrivateSegments = {
    {JPEG_APP0 + 3, std::string("META\0three", 10)},
    {JPEG_APP0 + 9, "nine"},
    {JPEG_APP0 + 12, std::string("Ducky\0\1\0\4\0\0\0\x50", 13)},
    {JPEG_APP0 + 15, "fifteen"}};

void writeJpegInput(const std::string& path) {
  const auto& p = kPrivateSegments;
  writeJpegWith(path, {p[0],
                       {JPEG_APP0 + 13, std::string("Photoshop 3.0\0", 14) + imageResourceOf(0x0404, kIptc)},
                       p[1],
                       {JPEG_COM, kComment},
                       p[2],
                       p[3]});
}

void writeInput(Kind k, const std::string& path) {
  if (k == Kind::Tiff) writeTiffInput(path);
  if (k == Kind::Png) writePngInput(path);
  if (k == Kind::Jpeg) writeJpegInput(path);
}

}  // namespace

// Every pair of formats: the IPTC always reaches its place; the comment
// goes to the written format's place for it (a TIFF's description reaches
// a PNG or JPEG in the EXIF block, where its description lies); what is a
// writer's own comes back within its format, in order, and is named
// across formats; the result line stays one line.
TEST(CarriedMetadata, IptcCommentsAndPrivatePartsReachEveryFormatOrAreNamed) {
  struct Row {
    Kind from, to;
    bool commentInExif;  // the comment in the EXIF block's description rather than the format's own place
    std::vector<std::string> own;
    std::string named;  // the warning on standard error, after "brisel: warning: OUT: "
  };
  const std::string jpegOwn = "the JPEG segments APP3 (META), APP9, APP12 (Ducky) and APP15 of the read file have no "
                              "place in a ";
  const Row rows[] = {
      {Kind::Tiff, Kind::Tiff, false, {"65000"}, ""},
      {Kind::Tiff,
       Kind::Png,
       true,
       {},
       "the TIFF field 65000 of the read file has no place in a PNG file and is left out"},
      {Kind::Tiff,
       Kind::Jpeg,
       true,
       {},
       "the TIFF field 65000 of the read file has no place in a JPEG file and is left out"},
      {Kind::Png,
       Kind::Tiff,
       false,
       {},
       "the PNG chunk prVt of the read file has no place in a TIFF file and is left out"},
      {Kind::Png, Kind::Png, false, {"prVt"}, ""},
      {Kind::Png,
       Kind::Jpeg,
       false,
       {},
       "the PNG chunk prVt of the read file has no place in a JPEG file and is left out"},
      {Kind::Jpeg, Kind::Tiff, false, {}, jpegOwn + "TIFF file and are left out"},
      {Kind::Jpeg, Kind::Png, false, {}, jpegOwn + "PNG file and are left out"},
      {Kind::Jpeg, Kind::Jpeg, false, {"APP3", "APP9", "APP12", "APP15"}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(kindName(row.from)) + " to " + kindName(row.to));
    TempDir dir;
    const std::string in = dir.file(std::string("in") + kindEnding(row.from));
    const std::string out = dir.file(std::string("out") + kindEnding(row.to));
    writeInput(row.from, in);
    const LaunchResult r = neutralBatchRun(dir, in, out);
    ASSERT_EQ(r.status, 0) << r.err;
    expectOneResultLine(r);
    EXPECT_EQ(r.err, row.named.empty() ? std::string() : "brisel: warning: " + out + ": " + row.named + "\n");
    const Said said = saidBy(row.to, out);
    EXPECT_EQ(said.iptc, kIptc);
    if (row.commentInExif) {
      EXPECT_EQ(said.exifDescription, kComment);
      EXPECT_TRUE(said.comments.empty());
    } else {
      EXPECT_EQ(said.comments, std::vector<std::string>{kComment});
    }
    EXPECT_EQ(said.own, row.own);
  }
}

// The raw profile's two common layouts (its image resource, or the bare
// datasets after a blank line in upper-case digits), in each kind of text
// chunk, reach a JPEG and a TIFF; one whose digits fall short of its count,
// or whose bytes are neither, is named with its keyword.
TEST(CarriedMetadata, PngIptcInEveryLayoutOfTheCommonToolsIsRead) {
  const std::string keyword = "Raw profile type iptc";
  const std::string wrapped = rawProfileText("IPTC profile", imageResourceOf(0x0404, kIptc));
  const std::string bare = rawProfileText("iptc", kIptc, true);
  std::string short_ = bare;
  short_.erase(short_.size() - 3, 2);
  struct Row {
    const char* what;
    Chunk chunk;
    bool read;
  };
  const Row rows[] = {
      {"image resource in zTXt", {"zTXt", keyword + std::string(2, '\0') + zlibOf(wrapped)}, true},
      {"bare datasets in tEXt", {"tEXt", keyword + std::string(1, '\0') + bare}, true},
      {"bare datasets in compressed iTXt", {"iTXt", keyword + std::string("\0\1\0\0\0", 5) + zlibOf(bare)}, true},
      {"image resource in iTXt", {"iTXt", keyword + std::string("\0\0\0\0\0", 5) + wrapped}, true},
      {"digits short of the count", {"tEXt", keyword + std::string(1, '\0') + short_}, false},
      {"bytes that are neither", {"tEXt", keyword + std::string(1, '\0') + rawProfileText("iptc", "not IPTC")}, false},
  };
  for (const Row& row : rows) {
    for (const Kind to : {Kind::Jpeg, Kind::Tiff}) {
      SCOPED_TRACE(std::string(row.what) + " to " + kindName(to));
      TempDir dir;
      const std::string in = dir.file("in.png"), out = dir.file(std::string("out") + kindEnding(to));
      putCarriedFile(in, greyPngWith({row.chunk}));
      const LaunchResult r = neutralBatchRun(dir, in, out);
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(saidBy(to, out).iptc, row.read ? kIptc : "");
      EXPECT_EQ(r.err, row.read
                           ? std::string()
                           : "brisel: warning: " + out + ": the PNG text chunk \"" + keyword +
                                 "\" of the read file has no place in a " + kindName(to) + " file and is left out\n");
    }
  }
}

// A comment keeps its characters: Latin-1 text (a PNG's tEXt, an old JPEG
// writer's COM) becomes UTF-8, UTF-8 stays it (a PNG's iTXt), ASCII stays
// in tEXt; a JPEG comment's ending zero byte is not part of it. What a
// format cannot hold is named: a second comment where a TIFF holds one, a
// zero byte inside a comment where a PNG's text holds none.
TEST(CarriedMetadata, CommentsKeepTheirCharactersOrAreNamed) {
  const std::string nul(1, '\0');
  struct Row {
    const char* what;
    Kind from, to;
    std::vector<std::string> in;  // a PNG's Comment chunks (type, then data) or a JPEG's COM payloads
    std::vector<std::string> out;
    std::vector<int> compression;  // PNG: tEXt (-1) or iTXt (1) for each
    std::string named;
  };
  const Row rows[] = {
      {"Latin-1 tEXt to COM", Kind::Png, Kind::Jpeg, {"tEXt", "Comment" + nul + "caf\xE9"}, {"caf\xC3\xA9"}, {}, ""},
      {"UTF-8 iTXt to COM",
       Kind::Png,
       Kind::Jpeg,
       {"iTXt", "Comment" + nul + nul + nul + "fr" + nul + nul + "caf\xC3\xA9 \xE2\x98\x95"},
       {"caf\xC3\xA9 \xE2\x98\x95"},
       {},
       ""},
      {"UTF-8 COM to iTXt", Kind::Jpeg, Kind::Png, {"caf\xC3\xA9"}, {"caf\xC3\xA9"}, {PNG_ITXT_COMPRESSION_NONE}, ""},
      {"Latin-1 COM to iTXt", Kind::Jpeg, Kind::Png, {"caf\xE9"}, {"caf\xC3\xA9"}, {PNG_ITXT_COMPRESSION_NONE}, ""},
      {"ASCII COM ending in zero to tEXt",
       Kind::Jpeg,
       Kind::Png,
       {"note" + nul},
       {"note"},
       {PNG_TEXT_COMPRESSION_NONE},
       ""},
      {"two COMs to a TIFF",
       Kind::Jpeg,
       Kind::Tiff,
       {"first", "second"},
       {"first"},
       {},
       "a comment of the read file is left out: a TIFF file holds one, as its ImageDescription, and that holds the "
       "first comment"},
      {"a zero byte inside a COM to PNG",
       Kind::Jpeg,
       Kind::Png,
       {"a" + nul + "b", "kept"},
       {"kept"},
       {PNG_TEXT_COMPRESSION_NONE},
       "a comment of the read file holds a zero byte, which a PNG file's text cannot; it is left out"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    const std::string in = dir.file(std::string("in") + kindEnding(row.from));
    const std::string out = dir.file(std::string("out") + kindEnding(row.to));
    if (row.from == Kind::Png) {
      putCarriedFile(in, greyPngWith({{row.in[0], row.in[1]}}));
    } else {
      std::vector<std::pair<int, std::string>> markers;
      for (const std::string& c : row.in) markers.emplace_back(JPEG_COM, c);
      writeJpegWith(in, markers);
    }
    const LaunchResult r = neutralBatchRun(dir, in, out);
    ASSERT_EQ(r.status, 0) << r.err;
    const Said said = saidBy(row.to, out);
    EXPECT_EQ(said.comments, row.out);
    if (row.to == Kind::Png) {
      EXPECT_EQ(said.commentCompression, row.compression);
    }
    EXPECT_EQ(r.err, row.named.empty() ? std::string() : "brisel: warning: " + out + ": " + row.named + "\n");
  }
}

// A PNG's pixel size (pHYs, pixels a metre) is a TIFF's resolution in
// pixels a centimetre; a JPEG written anew has no place for it, and says so.
TEST(CarriedMetadata, PngPixelSizeIsATiffsResolutionAndAJpegsDensity) {
  TempDir dir;
  const std::string in = dir.file("in.png");
  putCarriedFile(in, greyPngWith({{"pHYs", big32(2835) + big32(5670) + '\1'}}));
  const std::string tif = dir.file("out.tif");
  LaunchResult r = neutralBatchRun(dir, in, tif);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  TIFF* t = TIFFOpen(tif.c_str(), "r");
  ASSERT_NE(t, nullptr);
  float x = 0, y = 0;
  uint16_t unit = 0;
  EXPECT_TRUE(TIFFGetField(t, TIFFTAG_XRESOLUTION, &x) && TIFFGetField(t, TIFFTAG_YRESOLUTION, &y));
  EXPECT_TRUE(TIFFGetField(t, TIFFTAG_RESOLUTIONUNIT, &unit));
  TIFFClose(t);
  EXPECT_FLOAT_EQ(x, 28.35f);
  EXPECT_FLOAT_EQ(y, 56.7f);
  EXPECT_EQ(unit, RESUNIT_CENTIMETER);

  // In a JPEG, the JFIF segment's density in dots an inch: 2835 and 5670
  // pixels a metre are 72 and 144.
  const std::string jpg = dir.file("out.jpg");
  r = neutralBatchRun(dir, in, jpg);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string bytes = launchFileText(jpg);
  const size_t app0 = bytes.find(std::string("\xFF\xE0", 2));
  ASSERT_NE(app0, std::string::npos);
  ASSERT_EQ(bytes.compare(app0 + 4, 5, std::string("JFIF\0", 5)), 0);
  const auto byte = [&](size_t at) { return int(uint8_t(bytes[app0 + at])); };
  EXPECT_EQ(byte(11), 1) << "dots an inch";
  EXPECT_EQ(byte(12) * 256 + byte(13), 72);
  EXPECT_EQ(byte(14) * 256 + byte(15), 144);
}

namespace {

// An animated PNG's frame control (sequence number, a 2x2 frame at the
// origin, a tenth of a second) and frame data.
Chunk frameControl(uint32_t sequence) {
  return {"fcTL", big32(sequence) + big32(2) + big32(2) + big32(0) + big32(0) + std::string("\0\1\0\x0A\0\0", 6)};
}
Chunk frameData(uint32_t sequence) {
  return {"fdAT", big32(sequence) + zlibOf(std::string("\0\x20\x20\0\x20\x20", 6))};
}
Chunk animationControl(uint32_t frames) {
  return {"acTL", big32(frames) + big32(0)};
}

}  // namespace

// An animated PNG is read as its image data: the frames beyond it are named
// with their count, whatever the written format, and the written PNG holds
// no piece of the animation.
TEST(CarriedMetadata, AnimatedPngNamesTheFramesLeftOut) {
  struct Row {
    const char* what;
    std::vector<Chunk> before, after;
    std::string named;
  };
  const Row rows[] = {
      {"the image as the first of three frames",
       {animationControl(3), frameControl(0)},
       {frameControl(1), frameData(2), frameControl(3), frameData(4)},
       "the PNG is animated: its frames 2-3 are left out; only the first of its 3 frames is read"},
      {"the image as the first of two frames",
       {animationControl(2), frameControl(0)},
       {frameControl(1), frameData(2)},
       "the PNG is animated: its frame 2 is left out; only the first of its 2 frames is read"},
      {"a still image beside two frames",
       {animationControl(2)},
       {frameControl(0), frameData(1), frameControl(2), frameData(3)},
       "the PNG is animated: its 2 frames beside the still image are left out; only the still image is read"},
  };
  for (const Row& row : rows) {
    for (const Kind to : {Kind::Png, Kind::Jpeg}) {
      SCOPED_TRACE(std::string(row.what) + " to " + kindName(to));
      TempDir dir;
      const std::string in = dir.file("in.png"), out = dir.file(std::string("out") + kindEnding(to));
      putCarriedFile(in, greyPngWith(row.before, row.after));
      const LaunchResult r = neutralBatchRun(dir, in, out);
      ASSERT_EQ(r.status, 0) << r.err;
      expectOneResultLine(r);
      EXPECT_EQ(r.err, "brisel: warning: " + in + ": " + row.named + "\n");
      if (to == Kind::Png) {
        EXPECT_TRUE(saidByPng(out).own.empty());
      }
    }
  }
}

// A compressed text that inflates beyond the cap costs its own chunk,
// named by its keyword (a control character in it shown as '?', so that
// the warning stays one line), not the image: the rest of the file comes
// back.
TEST(CarriedMetadata, TextInflatingBeyondTheCapIsLeftOutAndTheImageRead) {
  const std::string bomb = zlibOf(std::string((size_t(1) << 24) + 1, 'x'));
  struct Row {
    std::string type, keyword, shown;
  };
  const Row rows[] = {{"zTXt", "Session log", "Session log"},
                      {"iTXt", "Session log", "Session log"},
                      {"zTXt", "Log\nbrisel: result 0 (done)", "Log?brisel: result 0 (done)"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type + " " + row.shown);
    TempDir dir;
    const std::string in = dir.file("in.png"), out = dir.file("out.png");
    const std::string head = row.type == "zTXt" ? std::string("\0\0", 2) : std::string("\0\1\0\0\0", 5);
    putCarriedFile(in, greyPngWith({{"tEXt", "Comment" + std::string(1, '\0') + kComment}},
                                   {{row.type, row.keyword + head + bomb}}));
    const LaunchResult r = neutralBatchRun(dir, in, out);
    ASSERT_EQ(r.status, 0) << r.err;
    expectOneResultLine(r);
    EXPECT_EQ(r.err, "brisel: warning: " + in + ": the PNG text chunk \"" + row.shown +
                         "\" inflates beyond 16777216 bytes and is left out\n");
    const Said said = saidByPng(out);
    EXPECT_EQ(said.comments, std::vector<std::string>{kComment});
    EXPECT_EQ(launchFileText(out).find(row.keyword), std::string::npos);
  }
}
