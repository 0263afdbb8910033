#include "master/TiffFile.h"

#include "master/OutputFile.h"
#include "master/ReadHold.h"
#include "master/ShrunkImage.h"
#include "master/TiffCoders.h"
#include "master/TiffCompression.h"
#include "master/TiffPages.h"
#include "master/TiffSamples.h"
#include "master/TiffSubDirectories.h"

#include <tiffio.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Tavro::Master {

namespace {

// The largest single buffer, libtiff's or the reader's: bookkeeping, plus
// per pixel the reader admits enough for a whole uncompressed float RGBA
// image in one strip.
constexpr uint64_t kTiffBookkeepingBudget = uint64_t(1) << 24;
constexpr uint64_t kTiffBytesPerPixelBudget = 16;
// More samples per pixel than any colour model with alpha and spot
// channels has.
constexpr uint16_t kMaxTiffSamples = 64;

struct TiffOptionsFree {
  void operator()(TIFFOpenOptions* o) const { TIFFOpenOptionsFree(o); }
};

using TiffCoders::coderThreads;
using TiffCoders::kLargestParallelStrip;
using TiffCoders::kParallelFromBytes;
using TiffCoders::runTasks;
using TiffCoders::StripCoder;
using TiffCoders::TiffPtr;

[[noreturn]] void fail(const std::string& path, const std::string& what) {
  throw std::runtime_error(path + ": " + what);
}

}  // namespace

namespace {

// "64-bit floating-point", "8-bit signed integer": what a file's samples are.
std::string sampleKind(uint16_t bits, uint16_t format) {
  const std::string size = std::to_string(bits) + "-bit ";
  switch (format) {
  case SAMPLEFORMAT_UINT: return size + "unsigned integer";
  case SAMPLEFORMAT_INT: return size + "signed integer";
  case SAMPLEFORMAT_IEEEFP: return size + "floating-point";
  case SAMPLEFORMAT_COMPLEXINT: return size + "complex integer";
  case SAMPLEFORMAT_COMPLEXIEEEFP: return size + "complex floating-point";
  default: return size + "samples of an unknown format (" + std::to_string(format) + ")";
  }
}

}  // namespace

bool looksLikeTiff(const std::string& head) {
  return head.size() >= 4 && ((head.compare(0, 4, "II*\0", 4) == 0) || (head.compare(0, 4, "MM\0*", 4) == 0) ||
                              (head.compare(0, 4, "II+\0", 4) == 0) || (head.compare(0, 4, "MM\0+", 4) == 0));
}

namespace {

// The image's planes in the file's sample order: base[s] is the first row
// of the plane that sample s of every pixel goes to.
struct SamplePlanes {
  std::vector<uint8_t*> base;
  size_t rowBytes = 0;
  uint8_t* row(size_t s, uint32_t y) const { return base[s] + size_t(y) * rowBytes; }
};

// takeRow(decoded row, plane p of the file, row y) copies the samples of
// a decoded row into their planes.
template <class TakeRow>
void readRowByRow(TIFF* t, const std::string& path, uint32_t height, size_t planes, size_t scanline,
                  const TakeRow& takeRow) {
  std::vector<uint8_t> line(scanline);
  for (size_t p = 0; p < planes; ++p)
    for (uint32_t y = 0; y < height; ++y) {
      if (TIFFReadScanline(t, line.data(), y, uint16_t(p)) < 0)
        fail(path, "cannot read TIFF row " + std::to_string(y) + " (" + TiffCoders::lastError() + ")");
      takeRow(line.data(), p, y);
    }
}

// The entries of a page that say what its image is, beyond its samples.
constexpr uint32_t kTextTags[] = {TIFFTAG_DOCUMENTNAME, TIFFTAG_IMAGEDESCRIPTION, TIFFTAG_MAKE,
                                  TIFFTAG_MODEL,        TIFFTAG_PAGENAME,         TIFFTAG_DATETIME,
                                  TIFFTAG_ARTIST,       TIFFTAG_HOSTCOMPUTER,     TIFFTAG_COPYRIGHT};

void readDescription(TIFF* t, TiffStorage& storage) {
  float x = 0, y = 0;
  if (TIFFGetField(t, TIFFTAG_XRESOLUTION, &x) && TIFFGetField(t, TIFFTAG_YRESOLUTION, &y) && std::isfinite(x) &&
      std::isfinite(y) && x > 0 && y > 0) {
    storage.xResolution = x;
    storage.yResolution = y;
    storage.resolutionUnit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(t, TIFFTAG_RESOLUTIONUNIT, &storage.resolutionUnit);
  }
  for (uint32_t tag : kTextTags) {
    const char* text = nullptr;
    if (TIFFGetField(t, tag, &text) && text) storage.texts.emplace_back(tag, text);
  }
  uint32_t size = 0;
  const void* data = nullptr;
  if (TIFFGetField(t, TIFFTAG_XMLPACKET, &size, &data) && data)
    storage.xmp.assign(static_cast<const char*>(data), size);
  size = 0;
  data = nullptr;
  if (TIFFGetField(t, TIFFTAG_PHOTOSHOP, &size, &data) && data)
    storage.imageResources.assign(static_cast<const char*>(data), size);
}

// A strip or tile whose bytes lie past the end of the file: said in words
// before any decoder meets it (libtiff would report a short read of a
// negative size). An uncompressed one is read only as far as its samples
// go, which some writers' byte counts overshoot.
void checkStrilesWithinFile(TIFF* t, const std::string& path) {
  struct stat st;
  if (::fstat(TIFFFileno(t), &st) != 0) return;
  const uint64_t fileSize = uint64_t(st.st_size);
  const bool tiled = TIFFIsTiled(t);
  uint16_t compression = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &compression);
  uint32_t height = 0, rowsPerStrip = 0;
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &height);
  TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
  rowsPerStrip = std::max(1u, std::min(rowsPerStrip, height));
  const uint32_t stripsPerPlane = (height + rowsPerStrip - 1) / rowsPerStrip;
  const uint32_t count = tiled ? TIFFNumberOfTiles(t) : TIFFNumberOfStrips(t);
  const uint64_t headerBytes = TIFFIsBigTIFF(t) ? 16 : 8;
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t offset = TIFFGetStrileOffset(t, i);
    uint64_t bytes = TIFFGetStrileByteCount(t, i);
    if (compression == COMPRESSION_NONE) {
      const uint32_t first = i % stripsPerPlane * rowsPerStrip;
      const uint64_t samples =
          uint64_t(tiled ? TIFFTileSize64(t) : TIFFVStripSize64(t, std::min(rowsPerStrip, height - first)));
      bytes = std::min(bytes, samples);
    }
    const std::string what = std::string(tiled ? "tile " : "strip ") + std::to_string(i);
    // An offset inside the header is no strip's: a count of offsets short
    // of the strips leaves the rest 0 in libtiff, which would read the
    // header's bytes as samples.
    if (offset < headerBytes || offset >= fileSize)
      fail(path, what + " lies outside the file (offset " + std::to_string(offset) + ", file size " +
                     std::to_string(fileSize) + ")");
    if (bytes > fileSize - offset)
      fail(path, what + " runs past the end of the file (offset " + std::to_string(offset) + ", " +
                     std::to_string(bytes) + " bytes, file size " + std::to_string(fileSize) + ")");
  }
}

void writeDescription(TIFF* t, const TiffStorage& stored) {
  if (stored.xResolution > 0) {
    TIFFSetField(t, TIFFTAG_XRESOLUTION, double(stored.xResolution));
    TIFFSetField(t, TIFFTAG_YRESOLUTION, double(stored.yResolution));
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, stored.resolutionUnit);
  }
  for (const auto& [tag, text] : stored.texts) TIFFSetField(t, tag, text.c_str());
  if (!stored.xmp.empty()) TIFFSetField(t, TIFFTAG_XMLPACKET, uint32_t(stored.xmp.size()), stored.xmp.data());
  if (!stored.imageResources.empty())
    TIFFSetField(t, TIFFTAG_PHOTOSHOP, uint32_t(stored.imageResources.size()), stored.imageResources.data());
}

// The first directory's shape: its size and how its samples are stored.
struct TiffLayout {
  uint32_t width = 0, height = 0;
  uint16_t bits = 1, samples = 1, photometric = 0, format = SAMPLEFORMAT_UINT, planar = PLANARCONFIG_CONTIG;
};

TiffLayout readLayout(TIFF* t, const std::string& path, uint64_t maxPixels) {
  TiffLayout l;
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &l.width);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &l.height);
  TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &l.bits);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &l.samples);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLEFORMAT, &l.format);
  TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &l.planar);
  if (!TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &l.photometric)) fail(path, "TIFF without a photometric interpretation");

  if (l.width == 0 || l.height == 0 || l.width > 0x7FFFFFFF || l.height > 0x7FFFFFFF) fail(path, "bad TIFF image size");
  if (uint64_t(l.width) * l.height > maxPixels)
    fail(path, "image too large (" + std::to_string(l.width) + "x" + std::to_string(l.height) + " pixels; at most " +
                   std::to_string(maxPixels) + " are read)");
  if (l.samples > kMaxTiffSamples) fail(path, "TIFF with " + std::to_string(l.samples) + " samples per pixel");
  return l;
}

int bytesPerSample(const TiffLayout& l, const std::string& path) {
  if (l.bits == 8 && l.format == SAMPLEFORMAT_UINT) return 1;
  if (l.bits == 16 && l.format == SAMPLEFORMAT_UINT) return 2;
  if (l.bits == 32 && l.format == SAMPLEFORMAT_IEEEFP) return 4;
  fail(path, "unsupported TIFF samples (" + sampleKind(l.bits, l.format) +
                 "); 8-bit and 16-bit unsigned integer and 32-bit floating-point samples are read");
}

// The colour model of the photometric interpretation, and what the samples
// need before the engine takes them.
struct TiffColours {
  int count = 0;
  bool invert = false, signedLab = false;
};

TiffColours readColours(TIFF* t, const TiffLayout& l, HostImage& image, const std::string& path) {
  TiffColours c;
  switch (l.photometric) {
  case PHOTOMETRIC_MINISWHITE: c.invert = true; [[fallthrough]];
  case PHOTOMETRIC_MINISBLACK:
    image.colorMode = HostGrey;
    c.count = 1;
    break;
  case PHOTOMETRIC_RGB:
    image.colorMode = HostRGB;
    c.count = 3;
    break;
  case PHOTOMETRIC_SEPARATED: {
    uint16_t inkset = INKSET_CMYK;
    TIFFGetFieldDefaulted(t, TIFFTAG_INKSET, &inkset);
    if (inkset != INKSET_CMYK || l.samples < 4) fail(path, "separated TIFF that is not CMYK");
    image.colorMode = HostCMYK;
    c.count = 4;
    break;
  }
  case PHOTOMETRIC_CIELAB: c.signedLab = true; [[fallthrough]];
  case PHOTOMETRIC_ICCLAB:
    image.colorMode = HostLab;
    c.count = 3;
    break;
  default:
    fail(path, "unsupported TIFF photometric interpretation " + std::to_string(l.photometric) +
                   "; grey, RGB, CMYK and CIE Lab are read");
  }
  if (l.samples < c.count) fail(path, "TIFF has fewer samples than its colour model needs");
  image.iccLab = l.photometric == PHOTOMETRIC_ICCLAB;
  return c;
}

// The kinds of the extra samples. The first extra sample that is alpha goes
// to the engine as the alpha; the others (spot colours, masks, data the
// file leaves unspecified) are kept aside as they are.
std::vector<uint16_t> readExtraKinds(TIFF* t, size_t extras, HostImage& image) {
  uint16_t kindCount = 0;
  uint16_t* kinds = nullptr;
  TIFFGetFieldDefaulted(t, TIFFTAG_EXTRASAMPLES, &kindCount, &kinds);
  std::vector<uint16_t> extraKinds(extras, EXTRASAMPLE_UNSPECIFIED);
  for (size_t i = 0; i < extras && i < kindCount && kinds; ++i) extraKinds[i] = kinds[i];
  const auto alphaAt = std::find_if(extraKinds.begin(), extraKinds.end(), [](uint16_t k) {
    return k == EXTRASAMPLE_ASSOCALPHA || k == EXTRASAMPLE_UNASSALPHA;
  });
  image.hasAlpha = alphaAt != extraKinds.end();
  image.associatedAlpha = image.hasAlpha && *alphaAt == EXTRASAMPLE_ASSOCALPHA;
  image.keptBeforeAlpha = image.hasAlpha ? size_t(alphaAt - extraKinds.begin()) : 0;
  return extraKinds;
}

// The profile, how the file stores its samples (for the written file to
// store them so), the orientation and the pages after the first.
void readStoredForm(TIFF* t, const TiffLayout& l, HostImage& image, const std::string& path, TIFFOpenOptions* options) {
  uint32_t iccLength = 0;
  void* iccData = nullptr;
  if (TIFFGetField(t, TIFFTAG_ICCPROFILE, &iccLength, &iccData) && iccData && iccLength)
    image.iccProfile.assign(static_cast<const char*>(iccData), iccLength);

  TiffStorage storage;
  TiffCompression::read(t, storage);
  storage.separatePlanes = l.planar == PLANARCONFIG_SEPARATE;
  storage.bigEndian = TIFFIsBigEndian(t);
  storage.bigTiff = TIFFIsBigTIFF(t);
  if (!TIFFIsTiled(t)) {
    storage.rowsPerStrip = l.height;
    TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &storage.rowsPerStrip);
  } else {
    TIFFGetField(t, TIFFTAG_TILEWIDTH, &storage.tileWidth);
    TIFFGetField(t, TIFFTAG_TILELENGTH, &storage.tileLength);
  }
  readDescription(t, storage);
  storage.subDirectories = TiffSubDirectories::read(path, image.stored.leftOut);
  image.stored.tiff = storage;
  uint16_t orientation = 0;
  if (TIFFGetField(t, TIFFTAG_ORIENTATION, &orientation) && orientation >= 1 && orientation <= 8)
    image.stored.orientation = orientation;
  // Pages after the first come back as they are, or the file is refused
  // now, before any work on it; those after a break in their chain are left
  // out, with a word.
  image.stored.tiffPages = TiffPages::read(path, options, image.stored);
}

// Where the file's decoded samples go in the image's planes.
struct SampleCopy {
  SamplePlanes planesOf;
  uint32_t width = 0;
  uint16_t samples = 1;
  int bpc = 1;
  bool contig = true;
  size_t stride = 1;  // samples from one pixel to the next
  size_t planes = 1;  // the file's planes

  // Sample c of count pixels of a buffer of interleaved (contig) or
  // single-sample (separate) pixels.
  void take(const uint8_t* in, size_t c, size_t count, uint8_t* out) const {
    TiffSamples::gather(in, contig ? c : 0, stride, count, bpc, out);
  }

  // The samples of one decoded row (all of them, or those of plane p of a
  // separate-planes file) into the planes' row y.
  void takeRow(const uint8_t* in, size_t p, uint32_t y) const {
    if (contig && samples == 3 && bpc <= 2) {
      uint8_t* const rows[3] = {planesOf.row(0, y), planesOf.row(1, y), planesOf.row(2, y)};
      TiffSamples::splitThree(in, size_t(width), bpc, rows);
      return;
    }
    for (size_t s = contig ? 0 : p; s < (contig ? size_t(samples) : p + 1); ++s)
      take(in, s, size_t(width), planesOf.row(s, y));
  }
};

// The planes for the colours, then the extra samples in file order: the
// alpha's, and new planes for those kept aside.
SampleCopy sampleCopyOf(HostImage& image, const TiffLayout& l, int colorCount,
                        const std::vector<uint16_t>& extraKinds) {
  const auto codes = image.channels();
  SampleCopy copy;
  copy.planesOf.rowBytes = image.rowBytes();
  for (int c = 0; c < colorCount; ++c) copy.planesOf.base.push_back(image.row(codes[size_t(c)], 0));
  for (size_t i = 0; i < extraKinds.size(); ++i) {
    if (image.hasAlpha && i == image.keptBeforeAlpha) {
      copy.planesOf.base.push_back(image.row(HostAlpha, 0));
      continue;
    }
    auto plane = std::make_shared<PlaneBuffer>(image.planeBytes());
    copy.planesOf.base.push_back(plane->data());
    image.keptChannels.push_back({extraKinds[i], std::move(plane)});
  }
  copy.width = l.width;
  copy.samples = l.samples;
  copy.bpc = image.bytesPerChannel;
  copy.contig = l.planar == PLANARCONFIG_CONTIG;
  copy.stride = copy.contig ? size_t(l.samples) : 1;
  copy.planes = copy.contig ? 1 : size_t(l.samples);
  return copy;
}

void readTiles(TIFF* t, const std::string& path, const TiffLayout& l, const SampleCopy& copy, uint64_t maxPixels,
               uint64_t bufferBudget, ReadHold& hold) {
  const uint32_t width = l.width, height = l.height;
  const size_t stride = copy.stride;
  const int bpc = copy.bpc;
  uint32_t tw = 0, th = 0;
  TIFFGetField(t, TIFFTAG_TILEWIDTH, &tw);
  TIFFGetField(t, TIFFTAG_TILELENGTH, &th);
  const tmsize_t tileSize = TIFFTileSize(t);
  if (tw == 0 || th == 0 || uint64_t(tw) * th > maxPixels || uint64_t(tileSize) > bufferBudget ||
      tileSize < tmsize_t(uint64_t(tw) * th * stride * bpc))
    fail(path, "bad TIFF tiles");
  checkStrilesWithinFile(t, path);
  std::vector<uint8_t> tile(static_cast<size_t>(tileSize));
  for (size_t p = 0; p < copy.planes; ++p)
    for (uint32_t ty = 0; ty < height; ty += th)
      for (uint32_t tx = 0; tx < width; tx += tw) {
        if (TIFFReadTile(t, tile.data(), tx, ty, 0, uint16_t(p)) < 0)
          fail(path, "cannot read a TIFF tile (" + TiffCoders::lastError() + ")");
        const uint32_t w = std::min(tw, width - tx), h = std::min(th, height - ty);
        for (uint32_t y = 0; y < h; ++y) {
          if (p == 0 && tx == 0) hold.reach(ty + y);
          const uint8_t* in = tile.data() + size_t(y) * tw * stride * bpc;
          for (size_t c = copy.contig ? 0 : p; c < (copy.contig ? size_t(l.samples) : p + 1); ++c)
            copy.take(in, c, w, copy.planesOf.row(c, ty + y) + size_t(tx) * bpc);
        }
      }
}

// Strips row by row, or decoded on several threads when the image is large
// and its strips are many and small enough.
void readStrips(TIFF* t, const std::string& path, TIFFOpenOptions* options, const TiffLayout& l, const SampleCopy& copy,
                uint64_t bufferBudget, ReadHold& hold) {
  const uint32_t width = l.width, height = l.height;
  const int bpc = copy.bpc;
  const tmsize_t scanline = TIFFScanlineSize(t);
  if (scanline < tmsize_t(size_t(width) * copy.stride * bpc)) fail(path, "TIFF scanline shorter than its width");
  if (uint64_t(scanline) > bufferBudget) fail(path, "TIFF rows too long to read");
  checkStrilesWithinFile(t, path);
  uint32_t rowsPerStrip = height;
  TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
  rowsPerStrip = std::max(1u, std::min(rowsPerStrip, height));
  const uint64_t stripBytes = uint64_t(rowsPerStrip) * uint64_t(scanline);
  const uint64_t imageBytes = uint64_t(width) * height * l.samples * uint64_t(bpc);
  const unsigned threads = coderThreads();
  const auto takeRow = [&copy, &hold](const uint8_t* in, size_t p, uint32_t y) {
    if (p == 0) hold.reach(y);
    copy.takeRow(in, p, y);
  };
  if (threads > 1 && rowsPerStrip < height && imageBytes >= kParallelFromBytes && stripBytes <= kLargestParallelStrip) {
    TiffCoders::readStripsInParallel(path, options, height, rowsPerStrip, copy.planes, threads,
                                     TiffCoders::ownLzwStrips(t), takeRow);
  } else {
    readRowByRow(t, path, height, copy.planes, size_t(scanline), takeRow);
  }
}

// What tells a file's bytes from those of the same file changed: where it
// lies, its size and when it was last written.
struct FileState {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec written{};
};

FileState fileStateOf(const struct stat& st) {
  return {st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

FileState fileStateOf(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return {};
  return fileStateOf(st);
}

// Why the file open on fd, and the one its path names, are no longer the
// file as it was when opened, or empty when they are: samples read from a
// file that another program writes, cuts or replaces meanwhile are not its
// picture.
std::string changedSince(const FileState& opened, int fd, const std::string& path) {
  const std::string again = "; read it again once no other program writes to it";
  struct stat st;
  if (::fstat(fd, &st) != 0) return {};
  const FileState now = fileStateOf(st);
  if (now.size < opened.size)
    return "the file was cut while it was read (from " + std::to_string(opened.size) + " to " +
           std::to_string(now.size) + " bytes)" + again;
  if (now.size > opened.size)
    return "the file grew while it was read (from " + std::to_string(opened.size) + " to " + std::to_string(now.size) +
           " bytes)" + again;
  if (now.written.tv_sec != opened.written.tv_sec || now.written.tv_nsec != opened.written.tv_nsec)
    return "the file was written to while it was read" + again;
  if (::stat(path.c_str(), &st) != 0 || st.st_dev != opened.device || st.st_ino != opened.inode)
    return "another file took the file's name while it was read" + again;
  return {};
}

// The samples as the engine takes them: alpha unassociated, white-is-zero
// grey inverted, signed Lab made offset, ICC Lab lightness rescaled.
void toHostSamples(HostImage& image, const TiffColours& colours) {
  const auto codes = image.channels();
  const int bpc = image.bytesPerChannel;
  const size_t width = size_t(image.width);
  for (int y = 0; y < image.height; ++y) {
    if (image.associatedAlpha)
      for (int c = 0; c < colours.count; ++c)
        TiffSamples::unpremultiply(image.row(codes[size_t(c)], y), image.row(HostAlpha, y), width, size_t(bpc), bpc,
                                   colours.signedLab && c > 0);
    if (colours.invert) TiffSamples::invert(image.row(HostGreyChannel, y), width, bpc);
    if (colours.signedLab && bpc != 4) {
      TiffSamples::flipSignBit(image.row(HostLabA, y), width, bpc);
      TiffSamples::flipSignBit(image.row(HostLabB, y), width, bpc);
    }
    if (image.iccLab && bpc == 2)
      image.lightnessAbove100 += TiffSamples::iccLightnessToHost(image.row(HostLabL, y), width);
  }
}

}  // namespace

HostImage readTiffFile(const std::string& path, uint64_t maxPixels,
                       const std::function<void(const HostImage& image)>& shaped) {
  TiffCoders::installHandlers();
  TiffCoders::lastError().clear();
  std::unique_ptr<TIFFOpenOptions, TiffOptionsFree> options(TIFFOpenOptionsAlloc());
  if (!options) fail(path, "cannot open as TIFF (out of memory)");
  const uint64_t pixels = std::min<uint64_t>(maxPixels, uint64_t(INT64_MAX) / kTiffBytesPerPixelBudget / 2);
  const uint64_t bufferBudget = kTiffBookkeepingBudget + pixels * kTiffBytesPerPixelBudget;
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), tmsize_t(bufferBudget));
  // Read, not mapped: a file that another program cuts while it is mapped
  // ends the process with a bus error at the first page past its new end;
  // read, the short read is an error like any other.
  TiffPtr tif(TIFFOpenExt(path.c_str(), "rm", options.get()));
  if (!tif)
    fail(path, "cannot open as TIFF" + (TiffCoders::lastError().empty() ? "" : " (" + TiffCoders::lastError() + ")"));
  TIFF* t = tif.get();
  const FileState opened = fileStateOf(TIFFFileno(t));
  ReadHold hold;

  HostImage image;
  TiffColours colours;
  try {
    const TiffLayout layout = readLayout(t, path, maxPixels);
    image.width = int(layout.width);
    image.height = int(layout.height);
    image.bytesPerChannel = bytesPerSample(layout, path);
    colours = readColours(t, layout, image, path);
    const std::vector<uint16_t> extraKinds = readExtraKinds(t, size_t(layout.samples - colours.count), image);
    readStoredForm(t, layout, image, path, options.get());
    image.stored.tiff->minIsWhite = colours.invert;

    image.allocate();
    if (shaped) shaped(image);
    const SampleCopy copy = sampleCopyOf(image, layout, colours.count, extraKinds);
    if (TIFFIsTiled(t))
      readTiles(t, path, layout, copy, maxPixels, bufferBudget, hold);
    else
      readStrips(t, path, options.get(), layout, copy, bufferBudget, hold);
  } catch (const std::runtime_error&) {
    // A failure that a change to the file caused is said as that change.
    if (const std::string why = changedSince(opened, TIFFFileno(t), path); !why.empty()) fail(path, why);
    throw;
  }
  if (const std::string why = changedSince(opened, TIFFFileno(t), path); !why.empty()) fail(path, why);
  toHostSamples(image, colours);
  return image;
}

namespace {

// The file a TIFF is written to, through a buffer: libtiff sends every
// strip with a seek and a write of its own, and thousands of small system
// calls cost more than the bytes they carry. A write anywhere but at the
// buffer's end, a read and a close send the buffered bytes first, so the
// file reads as if it had been written directly. The file stays open
// after libtiff closes it, for the pages that follow the first; the
// descriptor is the caller's to close.
class BufferedOutput {
public:
  static constexpr size_t kCapacity = size_t(1) << 20;

  explicit BufferedOutput(int fd) : m_fd(fd) { m_buffer.reserve(kCapacity); }
  BufferedOutput(const BufferedOutput&) = delete;
  BufferedOutput& operator=(const BufferedOutput&) = delete;

  // Sends the buffered bytes; false (errno set) when the file took them not.
  bool flush() {
    if (!writeAt(m_buffer.data(), m_buffer.size(), m_start)) return false;
    m_buffer.clear();
    return true;
  }

  static tmsize_t write(thandle_t h, void* data, tmsize_t n) {
    auto* f = static_cast<BufferedOutput*>(h);
    const size_t size = size_t(n);
    if (!f->m_buffer.empty() &&
        (f->m_position != f->m_start + f->m_buffer.size() || f->m_buffer.size() + size > kCapacity) && !f->flush())
      return 0;  // libtiff reports the short write
    if (size >= kCapacity) {
      // Large enough to go as it is.
      if (!f->writeAt(static_cast<const uint8_t*>(data), size, f->m_position)) return 0;
      f->m_position += size;
      return n;
    }
    if (f->m_buffer.empty()) f->m_start = f->m_position;
    f->m_buffer.insert(f->m_buffer.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    f->m_position += size;
    return n;
  }
  static tmsize_t read(thandle_t h, void* data, tmsize_t n) {
    auto* f = static_cast<BufferedOutput*>(h);
    if (!f->flush()) return -1;
    const ssize_t got = ::pread(f->m_fd, data, size_t(n), off_t(f->m_position));
    if (got > 0) f->m_position += uint64_t(got);
    return tmsize_t(got);
  }
  static toff_t seek(thandle_t h, toff_t offset, int whence) {
    auto* f = static_cast<BufferedOutput*>(h);
    const uint64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->m_position : f->size();
    f->m_position = base + offset;
    return f->m_position;
  }
  static int close(thandle_t h) { return static_cast<BufferedOutput*>(h)->flush() ? 0 : -1; }
  static toff_t fileSize(thandle_t h) { return static_cast<BufferedOutput*>(h)->size(); }
  static int map(thandle_t, void**, toff_t*) { return 0; }
  static void unmap(thandle_t, void*, toff_t) {}

private:
  bool writeAt(const uint8_t* data, size_t size, uint64_t offset) {
    size_t done = 0;
    while (done < size) {
      const ssize_t n = ::pwrite(m_fd, data + done, size - done, off_t(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n == 0) errno = EIO;
      if (n <= 0) {
        TiffCoders::noteWriteError(errno);
        return false;
      }
      done += size_t(n);
    }
    m_fileSize = std::max(m_fileSize, offset + size);
    return true;
  }
  uint64_t size() const { return std::max(m_fileSize, m_start + m_buffer.size()); }

  int m_fd;
  std::vector<uint8_t> m_buffer;  // the bytes of [m_start, m_start + size) not yet sent
  uint64_t m_start = 0;
  uint64_t m_position = 0;
  uint64_t m_fileSize = 0;  // what the file holds already
};

// The read file's strip height where such a strip stays small enough to
// hold in memory and to code on several threads beside others; else the
// writer's own (strips of about 8 kB). Strips as the file had them keep a
// compressed file about its size: a coder starts afresh at every strip.
uint32_t rowsPerStripFor(TIFF* t, const TiffStorage& stored, int width, int height, uint16_t samples, int bpc,
                         bool separate) {
  const uint64_t lineBytes = uint64_t(width) * (separate ? 1u : samples) * uint64_t(bpc);
  const uint32_t rows = std::min(stored.rowsPerStrip, uint32_t(height));
  if (rows > 0 && rows * lineBytes <= kLargestParallelStrip) return rows;
  return TIFFDefaultStripSize(t, 0);
}

// Horizontal differencing over one row of `count` samples `stride` apart,
// on the samples' values, as the predictor defines it.
template <class T>
void differenceRow(uint8_t* row, size_t count, size_t stride) {
  for (size_t i = count; i-- > stride;) {
    T v, left;
    std::memcpy(&v, row + i * sizeof(T), sizeof(T));
    std::memcpy(&left, row + (i - stride) * sizeof(T), sizeof(T));
    v = T(v - left);
    std::memcpy(row + i * sizeof(T), &v, sizeof(T));
  }
}

void swapSamples(uint8_t* p, size_t count, int bytes) {
  for (size_t i = 0; i < count; ++i, p += bytes) std::reverse(p, p + bytes);
}

struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

namespace {

// The file's samples in order: colours, then the extra samples as the read
// file had them, the alpha among them in its place.
struct FileSamples {
  std::vector<const uint8_t*> base;  // each sample's plane, its first row
  std::vector<uint16_t> extraKinds;
  size_t alphaAt = 0;  // the alpha's place among the extra samples
};

FileSamples fileSamplesOf(const HostImage& image, const std::vector<uint8_t>& colours, const std::string& path) {
  FileSamples f;
  for (uint8_t code : colours) f.base.push_back(image.row(code, 0));
  f.alphaAt = std::min(image.keptBeforeAlpha, image.keptChannels.size());
  for (size_t i = 0; i <= image.keptChannels.size(); ++i) {
    if (image.hasAlpha && i == f.alphaAt) {
      f.base.push_back(image.row(HostAlpha, 0));
      f.extraKinds.push_back(image.associatedAlpha ? EXTRASAMPLE_ASSOCALPHA : EXTRASAMPLE_UNASSALPHA);
    }
    if (i == image.keptChannels.size()) break;
    const KeptChannel& kept = image.keptChannels[i];
    if (!kept.plane || kept.plane->size() != image.planeBytes()) fail(path, "extra channel of another size");
    f.base.push_back(kept.plane->data());
    f.extraKinds.push_back(kept.kind);
  }
  if (f.base.size() > kMaxTiffSamples) fail(path, "too many channels for a TIFF file");
  return f;
}

uint16_t photometricOf(const HostImage& image, const TiffStorage& stored, const std::string& path) {
  switch (image.colorMode) {
  case HostGrey: return stored.minIsWhite ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK;
  case HostRGB: return PHOTOMETRIC_RGB;
  case HostCMYK: return PHOTOMETRIC_SEPARATED;
  case HostLab: return image.iccLab ? PHOTOMETRIC_ICCLAB : PHOTOMETRIC_CIELAB;
  default: fail(path, "image without a colour model");
  }
}

// The file's rows made from the image's planes: interleaved or one plane
// at a time, and for the launcher's own coders differenced and in the
// file's byte order, which libtiff's coders do themselves.
struct TiffRowMaker {
  const std::vector<const uint8_t*>& sampleBase;
  size_t colourCount = 0;
  size_t alphaSample = 0;
  uint16_t samples = 1;
  int bpc = 1;
  bool separate = false;
  bool signedLab = false, iccLab16 = false, associated = false, whiteIsZero = false;
  size_t width = 0, rowBytes = 0;
  size_t perRow = 1;  // samples of a pixel in one of the file's rows
  size_t lineBytes = 0, pixelBytes = 0;
  uint16_t predictor = PREDICTOR_NONE;
  bool own = false, swapped = false;

  // One row of the file: the planes' samples interleaved, CIE Lab's a and b
  // signed, white-is-zero grey inverted, associated colours multiplied by
  // their alpha (as the file had them: after the inversion).
  void interleave(int y, uint8_t* line) const {
    const bool three = samples == 3 && bpc <= 2;
    if (three) {
      const uint8_t* const rows[3] = {sampleBase[0] + size_t(y) * rowBytes, sampleBase[1] + size_t(y) * rowBytes,
                                      sampleBase[2] + size_t(y) * rowBytes};
      TiffSamples::joinThree(rows, width, bpc, line);
    }
    for (size_t s = 0; s < samples; ++s) {
      const uint8_t* in = sampleBase[s] + size_t(y) * rowBytes;
      if (!three) TiffSamples::scatter(in, s, samples, width, bpc, line);
      if (signedLab && (s == 1 || s == 2)) TiffSamples::flipSignBit(line + s * size_t(bpc), width, bpc, samples);
    }
    if (iccLab16) TiffSamples::hostLightnessToIcc(line, width, pixelBytes);
    if (whiteIsZero) TiffSamples::invert(line, width, bpc, samples);
    if (associated)
      for (size_t c = 0; c < colourCount; ++c)
        TiffSamples::premultiply(line + c * size_t(bpc), line + alphaSample * size_t(bpc), width, pixelBytes, bpc,
                                 signedLab && c > 0);
  }

  // The same for one sample s alone, for a file of separate planes.
  void planeRow(size_t s, int y, uint8_t* line) const {
    std::memcpy(line, sampleBase[s] + size_t(y) * rowBytes, rowBytes);
    if (signedLab && (s == 1 || s == 2)) TiffSamples::flipSignBit(line, width, bpc);
    if (iccLab16 && s == 0) TiffSamples::hostLightnessToIcc(line, width, 2);
    if (whiteIsZero && s == 0) TiffSamples::invert(line, width, bpc);
    if (associated && s < colourCount)
      TiffSamples::premultiply(line, sampleBase[alphaSample] + size_t(y) * rowBytes, width, size_t(bpc), bpc,
                               signedLab && s > 0);
  }

  // Row y of plane p (of the only plane when the samples are interleaved).
  void row(size_t p, int y, uint8_t* line) const {
    if (separate)
      planeRow(p, y, line);
    else
      interleave(y, line);
  }

  // count samples of a row as the own coders take them.
  void encode(uint8_t* line, size_t count) const {
    if (predictor == PREDICTOR_HORIZONTAL) switch (bpc) {
      case 1: differenceRow<uint8_t>(line, count, perRow); break;
      case 2: differenceRow<uint16_t>(line, count, perRow); break;
      default: differenceRow<uint32_t>(line, count, perRow); break;
      }
    if (swapped) swapSamples(line, count, bpc);
  }
};

// The strips' geometry of the file being written.
struct StripLayout {
  uint32_t height = 0, rowsPerStrip = 0, stripsPerPlane = 0, strips = 0;
  size_t stripBytes = 0;
};

// A band of a tile's height at a time, its rows made on several threads,
// then cut into its tiles: the own coders' tiles differenced, ordered and
// coded on several threads and handed to libtiff raw, the others coded by
// libtiff.
void writeTiles(TIFF* t, const std::string& path, const TiffRowMaker& rows, const TiffStorage& stored,
                uint16_t compression, uint32_t height, unsigned threads) {
  const bool own = rows.own;
  const size_t width = rows.width, perRow = rows.perRow, lineBytes = rows.lineBytes;
  const int bpc = rows.bpc;
  const uint32_t tw = stored.tileWidth, th = stored.tileLength;
  const uint32_t across = (uint32_t(width) + tw - 1) / tw;
  const size_t tileRowBytes = size_t(tw) * perRow * size_t(bpc);
  const size_t tileBytes = size_t(th) * tileRowBytes;
  std::vector<uint8_t> band(size_t(th) * lineBytes);
  std::vector<std::vector<uint8_t>> tiles(across, std::vector<uint8_t>(tileBytes));
  std::vector<std::vector<uint8_t>> coded(own ? across : 0,
                                          std::vector<uint8_t>(StripCoder::boundFor(compression, tileBytes)));
  std::vector<size_t> codedBytes(across, 0);
  std::vector<std::unique_ptr<StripCoder>> coders(threads);
  std::atomic<bool> codingFailed{false};
  auto cut = [&](unsigned worker, uint32_t k, uint32_t bandRows) {
    std::vector<uint8_t>& tile = tiles[k];
    const size_t tx = size_t(k) * tw, taken = std::min<size_t>(tw, width - tx) * perRow * size_t(bpc);
    // The rows below overwrite a whole tile; one the image's edge cuts
    // keeps bytes they miss, zeroed first.
    if (taken < tileRowBytes || bandRows < th) std::fill(tile.begin(), tile.end(), uint8_t(0));
    for (uint32_t r = 0; r < bandRows; ++r) {
      uint8_t* line = tile.data() + size_t(r) * tileRowBytes;
      std::memcpy(line, band.data() + size_t(r) * lineBytes + tx * perRow * size_t(bpc), taken);
    }
    if (!own) return;
    for (uint32_t r = 0; r < th; ++r) rows.encode(tile.data() + size_t(r) * tileRowBytes, size_t(tw) * perRow);
    try {
      if (!coders[worker]) coders[worker] = std::make_unique<StripCoder>(compression);
      codedBytes[k] = coders[worker]->code(tile.data(), tileBytes, coded[k].data());
    } catch (const std::bad_alloc&) {
      codingFailed = true;
    }
  };
  for (size_t p = 0; p < (rows.separate ? size_t(rows.samples) : 1); ++p)
    for (uint32_t ty = 0; ty < height; ty += th) {
      const uint32_t bandRows = std::min(th, height - ty);
      runTasks(bandRows, threads,
               [&](unsigned, uint32_t r) { rows.row(p, int(ty + r), band.data() + size_t(r) * lineBytes); });
      runTasks(across, threads, [&](unsigned worker, uint32_t k) { cut(worker, k, bandRows); });
      if (codingFailed) fail(path, "cannot write TIFF row " + std::to_string(ty) + " (" + std::strerror(ENOMEM) + ")");
      for (uint32_t k = 0; k < across; ++k) {
        const uint32_t index = TIFFComputeTile(t, k * tw, ty, 0, uint16_t(p));
        const bool written = own ? TIFFWriteRawTile(t, index, coded[k].data(), tmsize_t(codedBytes[k])) >= 0
                                 : TIFFWriteEncodedTile(t, index, tiles[k].data(), tmsize_t(tileBytes)) >= 0;
        if (!written)
          fail(path, "cannot write TIFF row " + std::to_string(ty) + " (" + TiffCoders::failureText() + ")");
      }
    }
}

// The strips on several threads where they are many and the image large,
// else strip by strip on this thread: the own coders' strips go raw, the
// others through libtiff's coder.
void writeStrips(TIFF* t, const std::string& path, const TiffRowMaker& rows, const StripLayout& l, uint16_t compression,
                 unsigned threads) {
  const bool own = rows.own;
  const size_t lineBytes = rows.lineBytes;
  // A strip's rows as the file holds them.
  auto fill = [&](uint32_t strip, uint8_t* out) {
    const uint32_t first = strip % l.stripsPerPlane * l.rowsPerStrip, n = std::min(l.rowsPerStrip, l.height - first);
    for (uint32_t r = 0; r < n; ++r) {
      uint8_t* line = out + size_t(r) * lineBytes;
      rows.row(strip / l.stripsPerPlane, int(first + r), line);
      if (!own) continue;
      rows.encode(line, rows.width * rows.perRow);
    }
    return size_t(n) * lineBytes;
  };
  if (own && threads > 1 && l.strips > 1 &&
      uint64_t(lineBytes) * l.height * (rows.separate ? rows.samples : 1) >= kParallelFromBytes &&
      l.stripBytes <= kLargestParallelStrip) {
    TiffCoders::writeStripsInParallel(t, path, l.strips, l.stripsPerPlane, l.rowsPerStrip, l.stripBytes, compression,
                                      threads, fill);
    return;
  }
  std::vector<uint8_t> buffer(l.stripBytes);
  std::vector<uint8_t> coded(own ? StripCoder::boundFor(compression, l.stripBytes) : 0);
  StripCoder coder(compression);
  for (uint32_t s = 0; s < l.strips; ++s) {
    const size_t n = fill(s, buffer.data());
    const bool written =
        own ? TIFFWriteRawStrip(t, s, coded.data(), tmsize_t(coder.code(buffer.data(), n, coded.data()))) >= 0
            : TIFFWriteEncodedStrip(t, s, buffer.data(), tmsize_t(n)) >= 0;
    if (!written)
      fail(path, "cannot write TIFF row " + std::to_string(s % l.stripsPerPlane * l.rowsPerStrip) + " (" +
                     TiffCoders::failureText() + ")");
  }
}

// The directory's fields for the image; true when it is written in tiles.
bool setImageFields(TIFF* t, const HostImage& image, const TiffStorage& stored, const TiffCompression::Coding& coding,
                    uint16_t photometric, const FileSamples& f, bool separate) {
  const TiffSubDirectories* subs = stored.subDirectories.get();
  const int bpc = image.bytesPerChannel;
  const uint16_t samples = uint16_t(f.base.size());
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(image.width));
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(image.height));
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(bpc * 8));
  TIFFSetField(t, TIFFTAG_SAMPLEFORMAT, uint16_t(bpc == 4 ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT));
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric);
  if (photometric == PHOTOMETRIC_SEPARATED) TIFFSetField(t, TIFFTAG_INKSET, uint16_t(INKSET_CMYK));
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(separate ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG));
  TIFFSetField(t, TIFFTAG_COMPRESSION, coding.compression);
  if (coding.predictor != PREDICTOR_NONE) TIFFSetField(t, TIFFTAG_PREDICTOR, coding.predictor);
  TiffCompression::setCoderFields(t, stored, coding);
  if (image.stored.orientation != 0) TIFFSetField(t, TIFFTAG_ORIENTATION, uint16_t(image.stored.orientation));
  writeDescription(t, stored);
  // The directories go after the page, so where they lie is known only
  // once it is written: the entries hold 0 until they are pointed there.
  if (subs && subs->hasExif()) TIFFSetField(t, TIFFTAG_EXIFIFD, uint64_t(0));
  if (subs && subs->hasGps()) TIFFSetField(t, TIFFTAG_GPSIFD, uint64_t(0));
  // Tiles as the read file had them, where TIFF allows their size (a
  // multiple of 16 each way) and a tile stays small enough to hold.
  const bool tiled = stored.tileWidth > 0 && stored.tileLength > 0 && stored.tileWidth % 16 == 0 &&
                     stored.tileLength % 16 == 0 &&
                     uint64_t(stored.tileWidth) * stored.tileLength * (separate ? 1u : samples) * uint64_t(bpc) <=
                         kLargestParallelStrip;
  if (tiled) {
    TIFFSetField(t, TIFFTAG_TILEWIDTH, stored.tileWidth);
    TIFFSetField(t, TIFFTAG_TILELENGTH, stored.tileLength);
  } else {
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP,
                 rowsPerStripFor(t, stored, image.width, image.height, samples, bpc, separate));
  }
  if (!f.extraKinds.empty()) TIFFSetField(t, TIFFTAG_EXTRASAMPLES, uint16_t(f.extraKinds.size()), f.extraKinds.data());
  if (!image.iccProfile.empty())
    TIFFSetField(t, TIFFTAG_ICCPROFILE, uint32_t(image.iccProfile.size()), image.iccProfile.data());
  return tiled;
}

}  // namespace

namespace {

// The image as a TIFF file into the file open on fd (empty), named path in
// messages; the note writeTiffFile returns.
std::string writeTiffTo(const HostImage& image, int fd, const std::string& path) {
  TiffCoders::installHandlers();
  TiffCoders::clearErrors();
  const TiffStorage stored = image.stored.tiff.value_or(TiffStorage());
  const TiffPages* pages = image.stored.tiffPages.get();
  if (pages && (pages->bigEndian() != stored.bigEndian || pages->bigTiff() != stored.bigTiff))
    fail(path, "the later pages are of another byte order or offset size");
  const TiffSubDirectories* subs = stored.subDirectories.get();
  if (subs && (subs->bigEndian() != stored.bigEndian || subs->bigTiff() != stored.bigTiff))
    fail(path, "the EXIF and GPS directories are of another byte order or offset size");
  BufferedOutput output(fd);
  // The read file's byte order and offset size: its later pages are
  // carried over as their bytes lie.
  const std::string mode = std::string("w") + (stored.bigEndian ? "b" : "l") + (stored.bigTiff ? "8" : "");
  TiffPtr tif(TIFFClientOpen(path.c_str(), mode.c_str(), &output, BufferedOutput::read, BufferedOutput::write,
                             BufferedOutput::seek, BufferedOutput::close, BufferedOutput::fileSize, BufferedOutput::map,
                             BufferedOutput::unmap));
  if (!tif)
    fail(path,
         "cannot create TIFF" + (TiffCoders::failureText().empty() ? "" : " (" + TiffCoders::failureText() + ")"));
  TIFF* t = tif.get();

  const auto colours = HostImage::colorChannels(image.colorMode);
  const int bpc = image.bytesPerChannel;
  const FileSamples f = fileSamplesOf(image, colours, path);
  const uint16_t samples = uint16_t(f.base.size());
  const uint16_t photometric = photometricOf(image, stored, path);
  const TiffCompression::Coding coding = TiffCompression::codingFor(stored, bpc, photometric, samples);
  const bool separate = stored.separatePlanes && samples > 1;
  const bool tiled = setImageFields(t, image, stored, coding, photometric, f, separate);

  TiffRowMaker rows{f.base};
  rows.colourCount = colours.size();
  rows.alphaSample = colours.size() + f.alphaAt;
  rows.samples = samples;
  rows.bpc = bpc;
  rows.separate = separate;
  rows.signedLab = photometric == PHOTOMETRIC_CIELAB && bpc != 4;
  rows.iccLab16 = photometric == PHOTOMETRIC_ICCLAB && bpc == 2;
  rows.whiteIsZero = photometric == PHOTOMETRIC_MINISWHITE;
  rows.associated = image.hasAlpha && image.associatedAlpha;
  rows.width = size_t(image.width);
  rows.rowBytes = image.rowBytes();
  rows.perRow = separate ? 1 : samples;
  rows.lineBytes = rows.width * rows.perRow * size_t(bpc);
  rows.pixelBytes = size_t(samples) * size_t(bpc);
  rows.predictor = coding.predictor;
  // The floating-point predictor is left to libtiff's coders.
  rows.own = TiffCoders::ownCoder(coding.compression) && coding.predictor != PREDICTOR_FLOATINGPOINT;
  rows.swapped = TIFFIsByteSwapped(t) && bpc > 1;

  StripLayout strips;
  TIFFGetField(t, TIFFTAG_ROWSPERSTRIP, &strips.rowsPerStrip);
  strips.height = uint32_t(image.height);
  strips.rowsPerStrip = std::max(1u, std::min(strips.rowsPerStrip, strips.height));
  strips.stripsPerPlane = (strips.height + strips.rowsPerStrip - 1) / strips.rowsPerStrip;
  strips.strips = strips.stripsPerPlane * uint32_t(separate ? samples : 1);
  strips.stripBytes = size_t(strips.rowsPerStrip) * rows.lineBytes;

  const unsigned threads = coderThreads();
  if (tiled)
    writeTiles(t, path, rows, stored, coding.compression, strips.height, threads);
  else
    writeStrips(t, path, rows, strips, coding.compression, threads);
  if (!TIFFFlush(t)) fail(path, "cannot finish the TIFF file (" + TiffCoders::failureText() + ")");
  tif.reset();
  if (!output.flush()) fail(path, std::string("cannot finish the TIFF file (") + std::strerror(errno) + ")");
  if (subs) subs->appendTo(fd, path);
  if (pages) {
    // A reduced-resolution copy of the first page is made anew from the
    // image, at its size and coding, in the image's colours and depth.
    const auto makeCopy = [&](int copyFd, const TiffPages::ReducedCopy& copy) {
      HostImage small = shrunkImage(image, int(copy.width), int(copy.height));
      if (!copy.profile) small.iccProfile.clear();
      TiffStorage coding = copy.coding;
      coding.bigEndian = stored.bigEndian;
      coding.bigTiff = stored.bigTiff;
      coding.minIsWhite = stored.minIsWhite;
      small.stored.tiff = coding;
      small.stored.orientation = image.stored.orientation;
      writeTiffTo(small, copyFd, path);
    };
    pages->appendTo(fd, path, makeCopy);
  }
  return coding.note;
}

}  // namespace

std::string writeTiffFile(const HostImage& image, OutputFile& out) {
  const std::string& path = out.name();
  FdCloser file{out.open(true)};
  if (file.fd < 0) fail(path, std::string("cannot create TIFF (") + std::strerror(errno) + ")");
  const std::string note = writeTiffTo(image, file.fd, path);
  const int fd = file.fd;
  file.fd = -1;
  if (::close(fd) != 0) fail(path, std::string("cannot finish the TIFF file (") + std::strerror(errno) + ")");
  return note;
}

}  // namespace Tavro::Master
