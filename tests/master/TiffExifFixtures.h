#pragma once
// TIFF files with EXIF, GPS and interoperability directories for the
// launcher's tests: made with libtiff's own directory writer, or byte by
// byte from TIFF's layout (for the interoperability directory, which
// libtiff does not write, and for damaged directories); and what libtiff
// reads of such directories, field by field, so that neither the making
// nor the checking goes through the launcher's code.

#include <gtest/gtest.h>

#include <tiffio.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Tavro::Test {

constexpr uint32_t kExifInteropTag = 40965;

// Every field of libtiff's current directory: tag to its type, count and
// value bytes as libtiff hands them out.
using TiffFieldDump = std::map<uint32_t, std::string>;

inline TiffFieldDump dumpTiffFields(TIFF* t) {
  TiffFieldDump dump;
  for (int i = 0, n = TIFFGetTagListCount(t); i < n; ++i) {
    const uint32_t tag = TIFFGetTagListEntry(t, i);
    const TIFFField* f = TIFFFieldWithTag(t, tag);
    if (!f) continue;
    const size_t size = size_t(TIFFFieldSetGetSize(f));
    std::string bytes;
    bool got = false;
    if (TIFFFieldPassCount(f)) {
      void* data = nullptr;
      uint64_t count = 0;
      if (TIFFFieldSetGetCountSize(f) == 4) {
        uint32_t c = 0;
        got = TIFFGetField(t, tag, &c, &data);
        count = c;
      } else {
        uint16_t c = 0;
        got = TIFFGetField(t, tag, &c, &data);
        count = c;
      }
      if (got && data) bytes.assign(static_cast<const char*>(data), size_t(count) * size);
    } else if (TIFFFieldDataType(f) == TIFF_ASCII) {
      char* text = nullptr;
      got = TIFFGetField(t, tag, &text);
      if (got && text) bytes = text;
    } else if (TIFFFieldReadCount(f) > 1) {
      void* data = nullptr;
      got = TIFFGetField(t, tag, &data);
      if (got && data) bytes.assign(static_cast<const char*>(data), size_t(TIFFFieldReadCount(f)) * size);
    } else {
      uint64_t value[2] = {0, 0};
      got = TIFFGetField(t, tag, value);
      bytes.assign(reinterpret_cast<const char*>(value), size);
    }
    std::ostringstream s;
    s << TIFFFieldName(f) << " type " << int(TIFFFieldDataType(f)) << (got ? "" : " (unread)") << ":";
    for (unsigned char c : bytes) s << ' ' << std::hex << int(c);
    dump[tag] = s.str();
  }
  return dump;
}

// The first page's EXIF, GPS and interoperability directories as libtiff
// reads them; the EXIF directory's pointer at the interoperability
// directory is left out of its fields (where it points differs from file
// to file), its presence is in hasInterop.
struct TiffSubDirs {
  bool hasExif = false, hasGps = false, hasInterop = false;
  TiffFieldDump exif, gps, interop;
};

inline std::string describe(const TiffFieldDump& d) {
  std::string s;
  for (const auto& [tag, text] : d) s += "  " + std::to_string(tag) + " " + text + "\n";
  return s;
}

inline TiffSubDirs readTiffSubDirs(const std::string& path) {
  TiffSubDirs r;
  TIFF* t = TIFFOpen(path.c_str(), "r");
  EXPECT_NE(t, nullptr) << path;
  if (!t) return r;
  uint64_t exif = 0, gps = 0;
  const bool hasExif = TIFFGetField(t, TIFFTAG_EXIFIFD, &exif);
  const bool hasGps = TIFFGetField(t, TIFFTAG_GPSIFD, &gps);
  if (hasExif) {
    r.hasExif = TIFFReadEXIFDirectory(t, exif);
    EXPECT_TRUE(r.hasExif) << path << ": libtiff cannot read its EXIF directory";
    if (r.hasExif) r.exif = dumpTiffFields(t);
    if (r.exif.count(kExifInteropTag)) {
      r.exif.erase(kExifInteropTag);
      uint32_t count = 0;
      void* data = nullptr;
      uint64_t interop = 0;
      if (TIFFGetField(t, kExifInteropTag, &count, &data) && data && count == 1) {
        const TIFFField* f = TIFFFieldWithTag(t, kExifInteropTag);
        if (TIFFFieldSetGetSize(f) == 8) {
          std::memcpy(&interop, data, 8);
        } else {
          uint32_t v = 0;
          std::memcpy(&v, data, 4);
          interop = v;
        }
      }
      // Read as an EXIF directory: its fields are none of EXIF's, and
      // libtiff reads unknown fields as they are.
      r.hasInterop = interop != 0 && TIFFReadEXIFDirectory(t, interop);
      EXPECT_TRUE(r.hasInterop) << path << ": libtiff cannot read its interoperability directory";
      if (r.hasInterop) r.interop = dumpTiffFields(t);
    }
  }
  if (hasGps) {
    r.hasGps = TIFFReadGPSDirectory(t, gps);
    EXPECT_TRUE(r.hasGps) << path << ": libtiff cannot read its GPS directory";
    if (r.hasGps) r.gps = dumpTiffFields(t);
  }
  TIFFClose(t);
  return r;
}

// A 4x3 RGB image with an EXIF directory (values inline and out of line:
// rationals, ASCII, UNDEFINED, a maker note) and, when gps, a GPS
// directory, written by libtiff in mode ("wl", "wb", "wl8", "wb8").
inline void writeTiffWithExif(const std::string& path, const char* mode, bool gps) {
  TIFF* t = TIFFOpen(path.c_str(), mode);
  ASSERT_NE(t, nullptr) << path;
  auto page = [&]() {
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 4u);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, 3u);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(t, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_NONE));
    TIFFSetField(t, TIFFTAG_MAKE, "Maker");
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 3u);
  };
  page();
  TIFFSetField(t, TIFFTAG_EXIFIFD, uint64_t(0));
  if (gps) TIFFSetField(t, TIFFTAG_GPSIFD, uint64_t(0));
  uint8_t line[12];
  for (uint32_t y = 0; y < 3; ++y) {
    for (int i = 0; i < 12; ++i) line[i] = uint8_t(y * 40 + uint32_t(i) * 7);
    ASSERT_GE(TIFFWriteScanline(t, line, y, 0), 0);
  }
  ASSERT_TRUE(TIFFWriteDirectory(t));

  ASSERT_EQ(TIFFCreateEXIFDirectory(t), 0);
  TIFFSetField(t, EXIFTAG_EXPOSURETIME, 1.0 / 250);
  TIFFSetField(t, EXIFTAG_FNUMBER, 2.8);
  TIFFSetField(t, EXIFTAG_EXPOSUREBIASVALUE, -0.5);
  TIFFSetField(t, EXIFTAG_FOCALLENGTH, 85.0);
  const uint16_t iso[1] = {400};
  TIFFSetField(t, EXIFTAG_ISOSPEEDRATINGS, uint16_t(1), iso);
  TIFFSetField(t, EXIFTAG_DATETIMEORIGINAL, "2026:06:01 10:20:30");
  TIFFSetField(t, EXIFTAG_LENSMODEL, "85mm f/1.4 portrait lens");
  TIFFSetField(t, EXIFTAG_EXIFVERSION, "0231");
  TIFFSetField(t, EXIFTAG_FLASH, uint16_t(16));
  TIFFSetField(t, EXIFTAG_PIXELXDIMENSION, uint32_t(4));
  TIFFSetField(t, EXIFTAG_PIXELYDIMENSION, uint32_t(3));
  std::string maker = "MKNT";
  for (int i = 0; i < 60; ++i) maker += char(i * 37 + 11);
  TIFFSetField(t, EXIFTAG_MAKERNOTE, uint16_t(maker.size()), maker.data());
  uint64_t exifAt = 0;
  ASSERT_TRUE(TIFFWriteCustomDirectory(t, &exifAt));

  uint64_t gpsAt = 0;
  if (gps) {
    ASSERT_EQ(TIFFCreateGPSDirectory(t), 0);
    const uint8_t version[4] = {2, 3, 0, 0};
    TIFFSetField(t, GPSTAG_VERSIONID, version);
    TIFFSetField(t, GPSTAG_LATITUDEREF, "N");
    const double latitude[3] = {48, 51, 29.5}, longitude[3] = {2, 17, 40.25}, time[3] = {9, 20, 30};
    TIFFSetField(t, GPSTAG_LATITUDE, latitude);
    TIFFSetField(t, GPSTAG_LONGITUDEREF, "E");
    TIFFSetField(t, GPSTAG_LONGITUDE, longitude);
    TIFFSetField(t, GPSTAG_ALTITUDEREF, uint8_t(0));
    TIFFSetField(t, GPSTAG_ALTITUDE, 35.5);
    TIFFSetField(t, GPSTAG_TIMESTAMP, time);
    TIFFSetField(t, GPSTAG_DATESTAMP, "2026:06:01");
    ASSERT_TRUE(TIFFWriteCustomDirectory(t, &gpsAt));
  }
  // The first page again, now that it knows where its directories are.
  ASSERT_TRUE(TIFFSetDirectory(t, 0));
  TIFFSetField(t, TIFFTAG_EXIFIFD, exifAt);
  if (gps) TIFFSetField(t, TIFFTAG_GPSIFD, gpsAt);
  ASSERT_TRUE(TIFFRewriteDirectory(t));
  TIFFClose(t);
}

// A TIFF laid out byte by byte: a 2x2 grey page and directories that its
// fields point at, each field's value inline or out of line as TIFF lays
// them. damage, when given, changes the bytes once they are laid, knowing
// where everything lies.
struct RawTiff {
  struct Field {
    uint16_t tag = 0, type = 0;
    uint64_t count = 0;
    std::string value;  // in the file's byte order; a pointer's is filled in
    int pointsAt = -1;  // the directory (index into dirs) a pointer field points at
  };
  struct Layout {
    std::vector<uint64_t> dirAt;                 // where each directory starts
    std::vector<std::vector<uint64_t>> valueAt;  // where each field's value (or its offset) lies
    std::vector<std::vector<uint64_t>> dataAt;   // where each out-of-line value lies, else 0
  };

  bool bigEndian = false, bigTiff = false;
  std::vector<std::vector<Field>> dirs;  // dirs[0] is the page

  std::string num(uint64_t v, size_t n) const {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[bigEndian ? n - 1 - i : i] = char(uint8_t(v >> (8 * i)));
    return s;
  }
  size_t offsetBytes() const { return bigTiff ? 8 : 4; }

  Field numbers(uint16_t tag, uint16_t type, size_t unit, const std::vector<uint64_t>& values) const {
    Field f{tag, type, values.size(), {}, -1};
    for (uint64_t v : values) f.value += num(v, unit);
    return f;
  }
  Field shorts(uint16_t tag, const std::vector<uint64_t>& v) const { return numbers(tag, 3, 2, v); }
  Field longs(uint16_t tag, const std::vector<uint64_t>& v) const { return numbers(tag, 4, 4, v); }
  Field bytes(uint16_t tag, uint16_t type, const std::string& v) const { return {tag, type, v.size(), v, -1}; }
  Field ascii(uint16_t tag, const std::string& text) const { return bytes(tag, 2, text + '\0'); }
  Field rationals(uint16_t tag, const std::vector<std::pair<uint32_t, uint32_t>>& v) const {
    Field f{tag, 5, v.size(), {}, -1};
    for (const auto& [n, d] : v) f.value += num(n, 4) + num(d, 4);
    return f;
  }
  // A pointer at directory dir: LONG in a classic file, IFD8 in a BigTIFF.
  Field pointer(uint16_t tag, int dir) const {
    Field f{tag, uint16_t(bigTiff ? 18 : 4), 1, std::string(bigTiff ? 8 : 4, '\0'), dir};
    return f;
  }

  // The page's own fields for its 2x2 grey samples at offset at.
  std::vector<Field> pageFields(uint64_t at) const {
    return {shorts(256, {2}), shorts(257, {2}), shorts(258, {8}),
            shorts(259, {1}), shorts(262, {1}), bigTiff ? numbers(273, 16, 8, {at}) : longs(273, {at}),
            shorts(277, {1}), shorts(278, {2}), longs(279, {4})};
  }
  uint64_t pixelsAt() const { return bigTiff ? 16 : 8; }

  std::string build(const std::function<void(std::string&, const Layout&)>& damage = {}) const {
    std::string b = bigEndian ? "MM" : "II";
    if (bigTiff)
      b += num(43, 2) + num(8, 2) + num(0, 2) + num(0, 8);
    else
      b += num(42, 2) + num(0, 4);
    b += std::string("\x10\x50\x90\xD0", 4);  // the page's samples
    Layout l;
    l.dirAt.resize(dirs.size());
    l.valueAt.resize(dirs.size());
    l.dataAt.resize(dirs.size());
    const size_t countBytes = bigTiff ? 8 : 2;
    for (size_t d = dirs.size(); d-- > 0;) {
      std::vector<uint64_t> data(dirs[d].size(), 0);
      for (size_t i = 0; i < dirs[d].size(); ++i)
        if (dirs[d][i].value.size() > offsetBytes()) {
          b += std::string(b.size() & 1, '\0');
          data[i] = b.size();
          b += dirs[d][i].value;
        }
      b += std::string(b.size() & 1, '\0');
      l.dirAt[d] = b.size();
      b += num(dirs[d].size(), countBytes);
      for (size_t i = 0; i < dirs[d].size(); ++i) {
        const Field& f = dirs[d][i];
        b += num(f.tag, 2) + num(f.type, 2) + num(f.count, offsetBytes());
        l.valueAt[d].push_back(b.size());
        if (data[i])
          b += num(data[i], offsetBytes());
        else
          b += f.value + std::string(offsetBytes() - f.value.size(), '\0');
      }
      b += num(0, offsetBytes());
      l.dataAt[d] = data;
    }
    b.replace(bigTiff ? 8 : 4, offsetBytes(), num(l.dirAt[0], offsetBytes()));
    for (size_t d = 0; d < dirs.size(); ++d)
      for (size_t i = 0; i < dirs[d].size(); ++i)
        if (dirs[d][i].pointsAt >= 0)
          b.replace(l.valueAt[d][i], dirs[d][i].value.size(),
                    num(l.dirAt[size_t(dirs[d][i].pointsAt)], dirs[d][i].value.size()));
    if (damage) damage(b, l);
    return b;
  }
};

}  // namespace Tavro::Test
