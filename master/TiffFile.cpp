#include "master/TiffFile.h"

#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Tavro::Master {

namespace {

// libtiff reports through a process-wide handler; the last text is kept for
// the exception, and nothing is printed on its own.
thread_local std::string t_lastTiffError;

void tiffErrorHandler(const char* module, const char* format, va_list args) {
  char buffer[1024];
  std::vsnprintf(buffer, sizeof buffer, format, args);
  t_lastTiffError = module ? std::string(module) + ": " + buffer : std::string(buffer);
}

void tiffWarningHandler(const char*, const char*, va_list) {}

void installHandlers() {
  TIFFSetErrorHandler(tiffErrorHandler);
  TIFFSetWarningHandler(tiffWarningHandler);
}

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

struct TiffCloser {
  void operator()(TIFF* t) const { TIFFClose(t); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

[[noreturn]] void fail(const std::string& path, const std::string& what) {
  throw std::runtime_error(path + ": " + what);
}

// CIE Lab TIFF stores a and b as signed samples; the host keeps them with
// an offset of half the range, which is the same bits with the top one flipped.
void flipSignBit(uint8_t* p, size_t count, int bytes) {
  for (size_t i = 0; i < count; ++i) {
    if (bytes == 1)
      p[i] ^= 0x80;
    else
      reinterpret_cast<uint16_t*>(p)[i] ^= 0x8000;
  }
}

void invertSamples(uint8_t* p, size_t count, int bytes) {
  for (size_t i = 0; i < count; ++i) {
    if (bytes == 1)
      p[i] = uint8_t(255 - p[i]);
    else if (bytes == 2)
      reinterpret_cast<uint16_t*>(p)[i] = uint16_t(65535 - reinterpret_cast<uint16_t*>(p)[i]);
    else
      reinterpret_cast<float*>(p)[i] = 1.0f - reinterpret_cast<float*>(p)[i];
  }
}

// Sample `first` of every pixel of `stride` samples into a packed plane row,
// and back: fixed-size copies the compiler turns into plain moves.
template <size_t Bytes>
void gather(const uint8_t* in, size_t first, size_t stride, size_t count, uint8_t* out) {
  for (size_t x = 0; x < count; ++x) std::memcpy(out + x * Bytes, in + (x * stride + first) * Bytes, Bytes);
}
template <size_t Bytes>
void scatter(const uint8_t* in, size_t first, size_t stride, size_t count, uint8_t* out) {
  for (size_t x = 0; x < count; ++x) std::memcpy(out + (x * stride + first) * Bytes, in + x * Bytes, Bytes);
}

}  // namespace

bool looksLikeTiff(const std::string& head) {
  return head.size() >= 4 && ((head.compare(0, 4, "II*\0", 4) == 0) || (head.compare(0, 4, "MM\0*", 4) == 0) ||
                              (head.compare(0, 4, "II+\0", 4) == 0) || (head.compare(0, 4, "MM\0+", 4) == 0));
}

HostImage readTiffFile(const std::string& path, uint64_t maxPixels) {
  installHandlers();
  t_lastTiffError.clear();
  std::unique_ptr<TIFFOpenOptions, TiffOptionsFree> options(TIFFOpenOptionsAlloc());
  if (!options) fail(path, "cannot open as TIFF (out of memory)");
  const uint64_t pixels = std::min<uint64_t>(maxPixels, uint64_t(INT64_MAX) / kTiffBytesPerPixelBudget / 2);
  const uint64_t bufferBudget = kTiffBookkeepingBudget + pixels * kTiffBytesPerPixelBudget;
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), tmsize_t(bufferBudget));
  TiffPtr tif(TIFFOpenExt(path.c_str(), "r", options.get()));
  if (!tif) fail(path, "cannot open as TIFF" + (t_lastTiffError.empty() ? "" : " (" + t_lastTiffError + ")"));
  TIFF* t = tif.get();

  uint32_t width = 0, height = 0;
  uint16_t bits = 1, samples = 1, photometric = 0, format = SAMPLEFORMAT_UINT, planar = PLANARCONFIG_CONTIG;
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &height);
  TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLEFORMAT, &format);
  TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
  if (!TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric)) fail(path, "TIFF without a photometric interpretation");

  if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) fail(path, "bad TIFF image size");
  if (uint64_t(width) * height > maxPixels)
    fail(path, "image too large (" + std::to_string(width) + "x" + std::to_string(height) + " pixels; at most " +
                   std::to_string(maxPixels) + " are read)");
  if (samples > kMaxTiffSamples) fail(path, "TIFF with " + std::to_string(samples) + " samples per pixel");

  HostImage image;
  image.width = int(width);
  image.height = int(height);
  if (bits == 8 && format == SAMPLEFORMAT_UINT)
    image.bytesPerChannel = 1;
  else if (bits == 16 && format == SAMPLEFORMAT_UINT)
    image.bytesPerChannel = 2;
  else if (bits == 32 && format == SAMPLEFORMAT_IEEEFP)
    image.bytesPerChannel = 4;
  else
    fail(path, "unsupported TIFF samples (" + std::to_string(bits) + " bits, format " + std::to_string(format) +
                   "); 8-bit, 16-bit and float are read");

  int colorCount = 0;
  bool invert = false, signedLab = false;
  switch (photometric) {
    case PHOTOMETRIC_MINISWHITE:
      invert = true;
      [[fallthrough]];
    case PHOTOMETRIC_MINISBLACK:
      image.colorMode = HostGrey;
      colorCount = 1;
      break;
    case PHOTOMETRIC_RGB:
      image.colorMode = HostRGB;
      colorCount = 3;
      break;
    case PHOTOMETRIC_SEPARATED: {
      uint16_t inkset = INKSET_CMYK;
      TIFFGetFieldDefaulted(t, TIFFTAG_INKSET, &inkset);
      if (inkset != INKSET_CMYK || samples < 4) fail(path, "separated TIFF that is not CMYK");
      image.colorMode = HostCMYK;
      colorCount = 4;
      break;
    }
    case PHOTOMETRIC_CIELAB:
      signedLab = true;
      [[fallthrough]];
    case PHOTOMETRIC_ICCLAB:
      image.colorMode = HostLab;
      colorCount = 3;
      break;
    default:
      fail(path, "unsupported TIFF photometric interpretation " + std::to_string(photometric) +
                     "; grey, RGB, CMYK and CIE Lab are read");
  }
  if (samples < colorCount) fail(path, "TIFF has fewer samples than its colour model needs");
  // The first extra sample is taken as alpha; any further ones are dropped.
  image.hasAlpha = samples > colorCount;

  uint32_t iccLength = 0;
  void* iccData = nullptr;
  if (TIFFGetField(t, TIFFTAG_ICCPROFILE, &iccLength, &iccData) && iccData && iccLength)
    image.iccProfile.assign(static_cast<const char*>(iccData), iccLength);

  image.allocate();
  const auto codes = image.channels();
  const int bpc = image.bytesPerChannel;
  // Sample c of pixel x in a buffer of interleaved (contig) or single-sample
  // (separate) pixels.
  const bool contig = planar == PLANARCONFIG_CONTIG;
  const size_t stride = contig ? size_t(samples) : 1;
  auto take = [&](const uint8_t* in, size_t c, size_t count, uint8_t* out) {
    const size_t first = contig ? c : 0;
    switch (bpc) {
      case 1: gather<1>(in, first, stride, count, out); break;
      case 2: gather<2>(in, first, stride, count, out); break;
      default: gather<4>(in, first, stride, count, out); break;
    }
  };
  const size_t planes = contig ? 1 : codes.size();

  if (TIFFIsTiled(t)) {
    uint32_t tw = 0, th = 0;
    TIFFGetField(t, TIFFTAG_TILEWIDTH, &tw);
    TIFFGetField(t, TIFFTAG_TILELENGTH, &th);
    const tmsize_t tileSize = TIFFTileSize(t);
    if (tw == 0 || th == 0 || uint64_t(tw) * th > maxPixels || uint64_t(tileSize) > bufferBudget ||
        tileSize < tmsize_t(uint64_t(tw) * th * stride * bpc))
      fail(path, "bad TIFF tiles");
    std::vector<uint8_t> tile(static_cast<size_t>(tileSize));
    for (size_t p = 0; p < planes; ++p)
      for (uint32_t ty = 0; ty < height; ty += th)
        for (uint32_t tx = 0; tx < width; tx += tw) {
          if (TIFFReadTile(t, tile.data(), tx, ty, 0, uint16_t(p)) < 0)
            fail(path, "cannot read a TIFF tile (" + t_lastTiffError + ")");
          const uint32_t w = std::min(tw, width - tx), h = std::min(th, height - ty);
          for (uint32_t y = 0; y < h; ++y) {
            const uint8_t* in = tile.data() + size_t(y) * tw * stride * bpc;
            for (size_t c = contig ? 0 : p; c < (contig ? codes.size() : p + 1); ++c)
              take(in, c, w, image.row(codes[c], int(ty + y)) + size_t(tx) * bpc);
          }
        }
  } else {
    const tmsize_t scanline = TIFFScanlineSize(t);
    if (scanline < tmsize_t(size_t(width) * stride * bpc)) fail(path, "TIFF scanline shorter than its width");
    if (uint64_t(scanline) > bufferBudget) fail(path, "TIFF rows too long to read");
    std::vector<uint8_t> line(static_cast<size_t>(scanline));
    for (size_t p = 0; p < planes; ++p)
      for (uint32_t y = 0; y < height; ++y) {
        if (TIFFReadScanline(t, line.data(), y, uint16_t(p)) < 0)
          fail(path, "cannot read TIFF row " + std::to_string(y) + " (" + t_lastTiffError + ")");
        for (size_t c = contig ? 0 : p; c < (contig ? codes.size() : p + 1); ++c)
          take(line.data(), c, width, image.row(codes[c], int(y)));
      }
  }

  for (int y = 0; y < image.height; ++y) {
    if (invert) invertSamples(image.row(HostGreyChannel, y), size_t(width), bpc);
    if (signedLab && bpc != 4) {
      flipSignBit(image.row(HostLabA, y), size_t(width), bpc);
      flipSignBit(image.row(HostLabB, y), size_t(width), bpc);
    }
  }
  return image;
}

void writeTiffFile(const HostImage& image, const std::string& path) {
  installHandlers();
  t_lastTiffError.clear();
  TiffPtr tif(TIFFOpen(path.c_str(), "w"));
  if (!tif) fail(path, "cannot create TIFF" + (t_lastTiffError.empty() ? "" : " (" + t_lastTiffError + ")"));
  TIFF* t = tif.get();

  const auto codes = image.channels();
  const int bpc = image.bytesPerChannel;
  const uint16_t samples = uint16_t(codes.size());
  uint16_t photometric = PHOTOMETRIC_RGB;
  switch (image.colorMode) {
    case HostGrey:
      photometric = PHOTOMETRIC_MINISBLACK;
      break;
    case HostRGB:
      photometric = PHOTOMETRIC_RGB;
      break;
    case HostCMYK:
      photometric = PHOTOMETRIC_SEPARATED;
      break;
    case HostLab:
      photometric = PHOTOMETRIC_CIELAB;
      break;
    default:
      fail(path, "image without a colour model");
  }
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(image.width));
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(image.height));
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(bpc * 8));
  TIFFSetField(t, TIFFTAG_SAMPLEFORMAT, uint16_t(bpc == 4 ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT));
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric);
  if (photometric == PHOTOMETRIC_SEPARATED) TIFFSetField(t, TIFFTAG_INKSET, uint16_t(INKSET_CMYK));
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
  TIFFSetField(t, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
  if (image.hasAlpha) {
    uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(t, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra);
  }
  if (!image.iccProfile.empty())
    TIFFSetField(t, TIFFTAG_ICCPROFILE, uint32_t(image.iccProfile.size()), image.iccProfile.data());

  const bool signedLab = image.colorMode == HostLab && bpc != 4;
  std::vector<uint8_t> line(size_t(image.width) * samples * size_t(bpc));
  for (int y = 0; y < image.height; ++y) {
    for (size_t c = 0; c < codes.size(); ++c) {
      const uint8_t* in = image.row(codes[c], y);
      switch (bpc) {
        case 1: scatter<1>(in, c, samples, size_t(image.width), line.data()); break;
        case 2: scatter<2>(in, c, samples, size_t(image.width), line.data()); break;
        default: scatter<4>(in, c, samples, size_t(image.width), line.data()); break;
      }
      if (signedLab && (codes[c] == HostLabA || codes[c] == HostLabB)) {
        for (int x = 0; x < image.width; ++x) flipSignBit(line.data() + (size_t(x) * samples + c) * bpc, 1, bpc);
      }
    }
    if (TIFFWriteScanline(t, line.data(), uint32_t(y), 0) < 0)
      fail(path, "cannot write TIFF row " + std::to_string(y) + " (" + t_lastTiffError + ")");
  }
  if (!TIFFFlush(t)) fail(path, "cannot finish the TIFF file (" + t_lastTiffError + ")");
}

}  // namespace Tavro::Master
