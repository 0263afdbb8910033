// The launcher's LZW strip coder against libtiff's own, side by side on the
// strips the launcher writes for the batch benchmark's image: one row of
// the sample portrait mirrored to 6000 pixels, RGB, 8-bit (18000 bytes) and
// 16-bit (36000 bytes), 64 different rows per iteration.
// Rows: BM_LzwOurs and BM_LzwLibtiff per depth, and BM_LzwRatio, which
// codes the rows with both in turn and gives libtiff's time over ours as
// its counter libtiff_over_ours (both give the same bytes). The decoding of
// the same rows as libtiff codes them: BM_LzwDecodeRatio decodes them with
// the launcher's LzwDecoder and with libtiff in turn (libtiff_over_ours).

#include "bench/SamplePortrait.h"
#include "master/HostImage.h"
#include "master/ImageFile.h"
#include "master/LzwDecoder.h"
#include "master/LzwEncoder.h"

#include <benchmark/benchmark.h>

#include <tiffio.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Tavro::Master;

using Tavro::Bench::mirrored;
using Tavro::Bench::samplePortrait;

namespace {

constexpr int kWidth = 6000;
constexpr int kRows = 64;

// kRows rows of the file as the launcher codes them, one after the other.
const std::vector<uint8_t>& rows(int bits) {
  static std::vector<uint8_t> made[2];
  std::vector<uint8_t>& out = made[bits == 16];
  if (!out.empty()) return out;
  const HostImage source = samplePortrait();
  const std::vector<uint8_t> codes = HostImage::colorChannels(source.colorMode);
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kWidth; ++x)
      for (uint8_t code : codes) {
        const uint32_t v = source.row(code, (y * 7) % source.height)[mirrored(x, source.width)];
        if (bits == 8) {
          out.push_back(uint8_t(v));
        } else {
          out.push_back(uint8_t(v * 257));
          out.push_back(uint8_t((v * 257) >> 8));
        }
      }
  return out;
}

size_t rowBytes(int bits) {
  return size_t(kWidth) * 3 * size_t(bits / 8);
}

void BM_LzwOurs(benchmark::State& state) {
  const int bits = int(state.range(0));
  const std::vector<uint8_t>& in = rows(bits);
  const size_t row = rowBytes(bits);
  LzwEncoder encoder;
  std::vector<uint8_t> out(LzwEncoder::boundFor(row));
  size_t coded = 0;
  for (auto _ : state)
    for (int y = 0; y < kRows; ++y) coded += encoder.encode(in.data() + row * size_t(y), row, out.data());
  benchmark::DoNotOptimize(coded);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
}

// libtiff codes into a TIFF whose bytes go nowhere: only the coding is timed.
struct Sink {
  uint64_t position = 0, size = 0;
  static tmsize_t read(thandle_t, void*, tmsize_t) { return 0; }
  static tmsize_t write(thandle_t h, void*, tmsize_t n) {
    auto* s = static_cast<Sink*>(h);
    s->position += uint64_t(n);
    s->size = std::max(s->size, s->position);
    return n;
  }
  static toff_t seek(thandle_t h, toff_t offset, int whence) {
    auto* s = static_cast<Sink*>(h);
    s->position = (whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s->position : s->size) + offset;
    return s->position;
  }
  static int close(thandle_t) { return 0; }
  static toff_t fileSize(thandle_t h) { return static_cast<Sink*>(h)->size; }
  static int map(thandle_t, void**, toff_t*) { return 0; }
  static void unmap(thandle_t, void*, toff_t) {}
};

constexpr uint32_t kStrips = 1u << 20;

// A TIFF of one-row LZW strips of the bench rows, written to `sink`.
// The tags of an RGB image of kWidth columns and the given rows, one
// LZW-coded row per strip.
void setRgbLzwFields(TIFF* t, int bits, uint32_t rows) {
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(kWidth));
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, rows);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(bits));
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
  TIFFSetField(t, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(1));
}

TIFF* openSink(Sink& sink, int bits) {
  TIFF* t = TIFFClientOpen("sink", "w", &sink, Sink::read, Sink::write, Sink::seek, Sink::close, Sink::fileSize,
                           Sink::map, Sink::unmap);
  if (!t) return nullptr;
  setRgbLzwFields(t, bits, kStrips);
  return t;
}

void BM_LzwLibtiff(benchmark::State& state) {
  const int bits = int(state.range(0));
  const std::vector<uint8_t>& in = rows(bits);
  const size_t row = rowBytes(bits);
  std::vector<uint8_t> copy(row);
  Sink sink;
  TIFF* t = openSink(sink, bits);
  if (!t) {
    state.SkipWithError("libtiff cannot open a TIFF in memory");
    return;
  }
  uint32_t strip = 0;
  for (auto _ : state)
    for (int y = 0; y < kRows; ++y) {
      // libtiff may change the buffer it codes, as the launcher's copy of
      // each row lets it.
      std::copy(in.begin() + std::ptrdiff_t(row * size_t(y)), in.begin() + std::ptrdiff_t(row * size_t(y + 1)),
                copy.begin());
      if (TIFFWriteEncodedStrip(t, strip++ % kStrips, copy.data(), tmsize_t(row)) < 0) {
        state.SkipWithError("libtiff cannot code a strip");
        break;
      }
    }
  TIFFCleanup(t);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
}

double secondsSince(const std::chrono::steady_clock::time_point& t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_LzwRatio(benchmark::State& state) {
  const int bits = int(state.range(0));
  const std::vector<uint8_t>& in = rows(bits);
  const size_t row = rowBytes(bits);
  LzwEncoder encoder;
  std::vector<uint8_t> out(LzwEncoder::boundFor(row)), copy(row);
  Sink sink;
  TIFF* t = openSink(sink, bits);
  if (!t) {
    state.SkipWithError("libtiff cannot open a TIFF in memory");
    return;
  }
  double ours = 0, theirs = 0;
  uint32_t strip = 0;
  size_t coded = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    for (int y = 0; y < kRows; ++y) coded += encoder.encode(in.data() + row * size_t(y), row, out.data());
    ours += secondsSince(t0);
    t0 = std::chrono::steady_clock::now();
    for (int y = 0; y < kRows; ++y) {
      std::copy(in.begin() + std::ptrdiff_t(row * size_t(y)), in.begin() + std::ptrdiff_t(row * size_t(y + 1)),
                copy.begin());
      TIFFWriteEncodedStrip(t, strip++ % kStrips, copy.data(), tmsize_t(row));
    }
    theirs += secondsSince(t0);
  }
  TIFFCleanup(t);
  benchmark::DoNotOptimize(coded);
  state.counters["libtiff_over_ours"] = ours > 0 ? theirs / ours : 0;
}

// A file of the rows as one-row strips, coded by libtiff; removed at exit.
struct DecodeFile {
  std::string path;
  explicit DecodeFile(int bits)
      : path("/tmp/brisel-lzw-bench-" + std::to_string(getpid()) + "-" + std::to_string(bits) + ".tif") {
    const std::vector<uint8_t>& in = rows(bits);
    const size_t row = rowBytes(bits);
    TIFF* t = TIFFOpen(path.c_str(), "w");
    if (!t) return;
    setRgbLzwFields(t, bits, uint32_t(kRows));
    std::vector<uint8_t> copy(row);
    for (int y = 0; y < kRows; ++y) {
      std::copy(in.begin() + std::ptrdiff_t(row * size_t(y)), in.begin() + std::ptrdiff_t(row * size_t(y + 1)),
                copy.begin());
      TIFFWriteEncodedStrip(t, uint32_t(y), copy.data(), tmsize_t(row));
    }
    TIFFClose(t);
  }
  ~DecodeFile() { std::remove(path.c_str()); }
};

void BM_LzwDecodeRatio(benchmark::State& state) {
  const int bits = int(state.range(0));
  const size_t row = rowBytes(bits);
  const DecodeFile file(bits);
  TIFF* t = TIFFOpen(file.path.c_str(), "r");
  if (!t) {
    state.SkipWithError("libtiff cannot open the coded rows");
    return;
  }
  std::vector<std::vector<uint8_t>> raw(kRows);
  for (int y = 0; y < kRows; ++y) {
    raw[size_t(y)].resize(size_t(TIFFRawStripSize(t, uint32_t(y))));
    TIFFReadRawStrip(t, uint32_t(y), raw[size_t(y)].data(), tmsize_t(raw[size_t(y)].size()));
  }
  LzwDecoder decoder;
  std::vector<uint8_t> out(row + LzwDecoder::kOutputSlack);
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    for (int y = 0; y < kRows; ++y)
      if (!decoder.decode(raw[size_t(y)].data(), raw[size_t(y)].size(), out.data(), row)) {
        state.SkipWithError("the decoder refuses libtiff's strip");
        break;
      }
    ours += secondsSince(t0);
    t0 = std::chrono::steady_clock::now();
    for (int y = 0; y < kRows; ++y) TIFFReadEncodedStrip(t, uint32_t(y), out.data(), tmsize_t(row));
    theirs += secondsSince(t0);
  }
  TIFFClose(t);
  state.counters["libtiff_over_ours"] = ours > 0 ? theirs / ours : 0;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(row) * kRows * 2);
}

BENCHMARK(BM_LzwOurs)->ArgName("bits")->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LzwLibtiff)->ArgName("bits")->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LzwRatio)->ArgName("bits")->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LzwDecodeRatio)->ArgName("bits")->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
