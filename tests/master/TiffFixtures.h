/*
 * Makes uncompressed test TIFFs from a spec and a per-sample rule, and looks at TIFFs again in two
 * separate ways. The writer and the pixel reader go through libtiff and order samples alike:
 * interleaved rows, or one whole plane after another. The raw parser uses no libtiff at all: it
 * walks the bytes of a TIFF structure, so tests can compare a field's stored type, count and
 * bytes. Failures in the libtiff half are reported through GoogleTest, while the raw parser stays
 * silent and returns whatever it could read.
 */
#pragma once
// TIFF files made and read with libtiff itself for the launcher's tests, so
// that neither side of a check is the launcher's own reader or writer.

#include <gtest/gtest.h>

#include <tiffio.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace Tavro::Test {

struct TiffSpec {
  uint16_t photometric = PHOTOMETRIC_RGB;
  int bits = 8;                  // 8, 16 or 32 (float)
  std::vector<uint16_t> extras;  // the ExtraSamples kinds, in order
  bool planar = false;
  int width = 5;
  int height = 3;
  std::string icc;            // empty: no profile
  uint32_t rowsPerStrip = 0;  // 0: libtiff's default
  // When false, the extra samples are still written and counted in SamplesPerPixel; only the tag
  // naming their kinds is left out.
  bool writeExtraSamplesTag = true;
};

// Extras are not counted here. Any photometric not listed is taken to have three colour samples.
inline int tiffColourSamples(uint16_t photometric) {
  switch (photometric) {
  case PHOTOMETRIC_MINISBLACK:
  case PHOTOMETRIC_MINISWHITE: return 1;
  case PHOTOMETRIC_SEPARATED: return 4;
  default: return 3;
  }
}

inline int tiffSamples(const TiffSpec& spec) {
  return tiffColourSamples(spec.photometric) + int(spec.extras.size());
}

// The raw sample s of pixel (x, y): its low bits for 8 and 16 bits, a
// float's bits for 32.
using TiffSampleRule = std::function<uint32_t(int x, int y, int s)>;

// Multi-byte samples are copied in the host's byte order, which is what libtiff expects from a
// caller's buffer.
inline void storeTiffSample(uint8_t* p, int bits, uint32_t v) {
  if (bits == 8) {
    *p = uint8_t(v);
  } else if (bits == 16) {
    // Keeps the low 16 bits, so 0x12345 is stored as 0x2345.
    const uint16_t u = uint16_t(v);
    std::memcpy(p, &u, 2);
  } else {
    std::memcpy(p, &v, 4);
  }
}

// The ASSERTs need a void function and leave only this one, so a caller carries on after a failure
// unless it checks for it.
inline void writeTiff(const std::string& path, const TiffSpec& spec, const TiffSampleRule& rule) {
  TIFF* t = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(t, nullptr) << path;
  const int samples = tiffSamples(spec);
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(spec.width));
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(spec.height));
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(spec.bits));
  TIFFSetField(t, TIFFTAG_SAMPLEFORMAT, uint16_t(spec.bits == 32 ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT));
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, spec.photometric);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(spec.planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG));
  TIFFSetField(t, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_NONE));
  if (!spec.extras.empty() && spec.writeExtraSamplesTag)
    TIFFSetField(t, TIFFTAG_EXTRASAMPLES, uint16_t(spec.extras.size()), spec.extras.data());
  if (!spec.icc.empty()) TIFFSetField(t, TIFFTAG_ICCPROFILE, uint32_t(spec.icc.size()), spec.icc.data());
  // TIFFDefaultStripSize works from the scanline size, so the dimensions, bit depth, sample count
  // and planar layout must be set before this.
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, spec.rowsPerStrip ? spec.rowsPerStrip : TIFFDefaultStripSize(t, 0));
  const int bytes = spec.bits / 8;
  const int planes = spec.planar ? samples : 1;
  // For 5 pixels of 8-bit RGB with one extra, interleaved rows are 20 bytes in a single pass,
  // while separate planes take four passes with 5-byte rows. The rule gets the same sample number
  // s either way: k when interleaved, p when planar.
  const int perLine = spec.planar ? 1 : samples;
  std::vector<uint8_t> line(size_t(spec.width) * size_t(perLine) * size_t(bytes));
  for (int p = 0; p < planes; ++p)
    for (int y = 0; y < spec.height; ++y) {
      for (int x = 0; x < spec.width; ++x)
        for (int k = 0; k < perLine; ++k)
          storeTiffSample(line.data() + (size_t(x) * size_t(perLine) + size_t(k)) * size_t(bytes), spec.bits,
                          rule(x, y, spec.planar ? p : k));
      ASSERT_GE(TIFFWriteScanline(t, line.data(), uint32_t(y), uint16_t(p)), 0);
    }
  TIFFClose(t);
}

// What a TIFF file says and holds, as libtiff reads it.
struct TiffContents {
  uint16_t photometric = 0;
  uint16_t samples = 0;
  uint16_t bits = 0;
  std::vector<uint16_t> extras;
  bool planar = false;  // separate planes
  // Kept apart from icc so that a missing profile can be told from an empty one.
  bool hasIcc = false;
  std::string icc;
  std::vector<uint8_t> pixels;  // every plane's scanlines, plane after plane
};

// The pages libtiff counts in the file; 0 where it cannot open it.
inline int libtiffPages(const std::string& path) {
  TIFF* t = TIFFOpen(path.c_str(), "r");
  if (!t) return 0;
  const int n = TIFFNumberOfDirectories(t);
  TIFFClose(t);
  return n;
}

// Checks with EXPECT because it returns a value, which ASSERT does not allow. A file that won't
// open gives default contents after the reported failure.
inline TiffContents readTiff(const std::string& path) {
  TiffContents c;
  TIFF* t = TIFFOpen(path.c_str(), "r");
  EXPECT_NE(t, nullptr) << path;
  if (!t) return c;
  uint32_t h = 0;
  uint16_t planar = PLANARCONFIG_CONTIG;
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
  TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &c.photometric);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &c.samples);
  TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &c.bits);
  TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
  c.planar = planar == PLANARCONFIG_SEPARATE;
  uint16_t count = 0;
  uint16_t* kinds = nullptr;
  // The array belongs to libtiff, so it is copied before TIFFClose; the same goes for the profile
  // below.
  if (TIFFGetField(t, TIFFTAG_EXTRASAMPLES, &count, &kinds) && kinds) c.extras.assign(kinds, kinds + count);
  uint32_t iccLength = 0;
  void* iccData = nullptr;
  if (TIFFGetField(t, TIFFTAG_ICCPROFILE, &iccLength, &iccData)) {
    c.hasIcc = true;
    c.icc.assign(static_cast<const char*>(iccData), iccLength);
  }
  // With separate planes libtiff's scanline covers one plane only. A 5x3 RGB image at 16 bits has
  // 30-byte lines in one plane or 10-byte lines in three, 90 bytes in total both ways.
  const tmsize_t line = TIFFScanlineSize(t);
  const uint16_t planes = planar == PLANARCONFIG_SEPARATE ? c.samples : 1;
  c.pixels.resize(size_t(line) * h * planes);
  for (uint16_t p = 0; p < planes; ++p)
    for (uint32_t y = 0; y < h; ++y)
      EXPECT_GE(TIFFReadScanline(t, c.pixels.data() + size_t(line) * (size_t(p) * h + y), y, p), 0) << path;
  TIFFClose(t);
  return c;
}

// A directory's fields as a TIFF structure lays them, read from its bytes
// (a file's, or an EXIF block's): tag to type, count and value bytes in
// the structure's byte order, wherever the value lies.
struct RawTiffField {
  uint16_t type = 0;
  uint64_t count = 0;
  std::string value;
  // Values are compared as stored, so the same number in files of opposite byte order is unequal.
  bool operator==(const RawTiffField& o) const {
    return std::tie(type, count, value) == std::tie(o.type, o.count, o.value);
  }
  bool operator!=(const RawTiffField& o) const { return !(*this == o); }
};
using RawTiffDirectory = std::map<uint16_t, RawTiffField>;

// The directories of a TIFF structure: its pages in chain order, and the
// first page's EXIF and GPS directories (empty where it has none).
struct RawTiffTree {
  bool bigEndian = false, bigTiff = false;
  std::vector<RawTiffDirectory> pages;
  RawTiffDirectory exif, gps;
};

// Input under 8 bytes or without an II or MM mark gives an empty tree.
inline RawTiffTree rawTiffTree(const std::string& b) {
  RawTiffTree tree;
  if (b.size() < 8 || (b.compare(0, 2, "II") != 0 && b.compare(0, 2, "MM") != 0)) return tree;
  // Must be set before the first call of n, which reads it by reference to choose the byte order.
  tree.bigEndian = b[0] == 'M';
  // Reads past the end give 0, which also ends the page chain. In an II file the bytes 2A 00 are
  // taken last first, giving 42.
  auto n = [&](uint64_t at, size_t bytes) -> uint64_t {
    if (at + bytes > b.size()) return 0;
    uint64_t v = 0;
    for (size_t i = 0; i < bytes; ++i) v = v << 8 | uint8_t(b[size_t(at) + (tree.bigEndian ? i : bytes - 1 - i)]);
    return v;
  };
  tree.bigTiff = n(2, 2) == 43;
  // An entry is tag, type, count and value: 2+2+4+4 = 12 bytes in a classic file, 2+2+8+8 = 20 in
  // a BigTIFF.
  const size_t off = tree.bigTiff ? 8 : 4, countBytes = tree.bigTiff ? 8 : 2, entry = tree.bigTiff ? 20 : 12;
  // Bytes per value of each TIFF type; types not listed count as one byte.
  auto unit = [](uint16_t type) -> size_t {
    switch (type) {
    case 3:
    case 8: return 2;
    case 4:
    case 9:
    case 11:
    case 13: return 4;
    case 5:
    case 10:
    case 12:
    case 16:
    case 17:
    case 18: return 8;
    default: return 1;
    }
  };
  auto directory = [&](uint64_t at, uint64_t* next) {
    RawTiffDirectory d;
    const uint64_t count = n(at, countBytes);
    // Stops at the last entry that fits whole in the data, whatever count claims. If a tag is
    // repeated, the later entry replaces the earlier.
    for (uint64_t i = 0; i < count && at + countBytes + (i + 1) * entry <= b.size(); ++i) {
      const uint64_t e = at + countBytes + i * entry;
      RawTiffField f;
      const uint16_t tag = uint16_t(n(e, 2));
      f.type = uint16_t(n(e + 2, 2));
      f.count = n(e + 4, off);
      const uint64_t bytes = f.count * unit(f.type);
      // A value that fits the offset field lies in the entry itself. Three SHORTs take 6 bytes, so
      // they are out of line in a classic file but inline in a BigTIFF.
      const uint64_t valueAt = bytes <= off ? e + 4 + off : n(e + 4 + off, off);
      // A value reaching past the end is left empty, with its type and count still recorded.
      if (valueAt + bytes <= b.size()) f.value = b.substr(size_t(valueAt), size_t(bytes));
      d[tag] = f;
    }
    if (next) *next = n(at + countBytes + count * entry, off);
    return d;
  };
  // Decodes however many bytes the field holds, so 4-byte and 8-byte offsets both work. A missing
  // or empty field gives 0, which the callers take as no directory.
  auto pointer = [&](const RawTiffDirectory& d, uint16_t tag) -> uint64_t {
    const auto it = d.find(tag);
    if (it == d.end()) return 0;
    uint64_t v = 0;
    const std::string& s = it->second.value;
    for (size_t i = 0; i < s.size(); ++i) v = v << 8 | uint8_t(s[tree.bigEndian ? i : s.size() - 1 - i]);
    return v;
  };
  uint64_t at = n(tree.bigTiff ? 8 : 4, off);
  // The start is passed by value, so at can be overwritten with the next page's offset during the
  // call. The guard ends a chain that loops back on itself after 100 pages.
  for (int guard = 0; at != 0 && guard < 100; ++guard) tree.pages.push_back(directory(at, &at));
  if (!tree.pages.empty()) {
    if (const uint64_t e = pointer(tree.pages[0], 34665)) tree.exif = directory(e, nullptr);
    if (const uint64_t g = pointer(tree.pages[0], 34853)) tree.gps = directory(g, nullptr);
  }
  return tree;
}

inline std::string describe(const RawTiffDirectory& d) {
  std::string s;
  for (const auto& [tag, f] : d) {
    s += "  " + std::to_string(tag) + " type " + std::to_string(f.type) + " count " + std::to_string(f.count) + ":";
    // Only the first 48 bytes are shown, so two fields that differ later can print the same text.
    for (unsigned char c : f.value.substr(0, 48)) s += " " + std::to_string(int(c));
    s += "\n";
  }
  return s;
}

}  // namespace Tavro::Test
