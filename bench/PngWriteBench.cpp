// The launcher's PNG writer (rows filtered and deflated by libdeflate in
// pieces over the job pool) against its TIFF writer (LZW, the launcher's
// default) on the same image, 24 megapixels at 8 bits and 48 at 16, both
// written in every iteration so the ratio comes from one run; and the
// reference PNG of libpng with its default settings, one row at a time on
// one thread, as the launcher wrote PNGs before, for its time and size.
//
// The image is the sample portrait mirrored to the size, as the batch
// benchmark grows it. Counters (best of the iterations):
//   BM_PngAgainstTiff   png_ms, tif_ms, png_over_tif, png_MB
//   BM_LibpngDefault    libpng_ms, ours_over_libpng (time), size_over_libpng

#include "bench/PortraitSizes.h"
#include "master/HostImage.h"
#include "master/ImageFile.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace Tavro::Master;

namespace {

// The portrait mirrored to the size, made once per size and depth.
const HostImage& benchImage(int megapixels, int bits) {
  static std::map<int, HostImage> made;
  HostImage& target = made[megapixels * 100 + bits];
  if (target.width) return target;
  target = Tavro::Bench::portraitOfMegapixels(megapixels, bits);
  return target;
}

std::string scratch(const char* ending) {
  return "/tmp/brisel-png-bench-" + std::to_string(getpid()) + ending;
}

double seconds(const std::chrono::steady_clock::time_point& t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

uint64_t fileBytes(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? uint64_t(st.st_size) : 0;
}

void BM_PngAgainstTiff(benchmark::State& state) {
  const int megapixels = int(state.range(0)), bits = int(state.range(1));
  const HostImage& image = benchImage(megapixels, bits);
  const std::string png = scratch(".png"), tif = scratch(".tif");
  double bestPng = 1e30, bestTif = 1e30;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    writeImageFile(image, tif);
    bestTif = std::min(bestTif, seconds(t0));
    t0 = std::chrono::steady_clock::now();
    writeImageFile(image, png);
    const double s = seconds(t0);
    bestPng = std::min(bestPng, s);
    state.SetIterationTime(s);
  }
  state.counters["png_ms"] = bestPng * 1e3;
  state.counters["tif_ms"] = bestTif * 1e3;
  state.counters["png_over_tif"] = bestPng / bestTif;
  state.counters["png_MB"] = double(fileBytes(png)) / 1e6;
  std::remove(png.c_str());
  std::remove(tif.c_str());
}

// libpng's writer with its defaults: zlib level 6, every filter tried per
// row.
void writeLibpngDefault(const HostImage& image, const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return;
  }
  png_init_io(png, file);
  const std::vector<uint8_t> codes = image.channels();
  const int bytes = image.bytesPerChannel;
  png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), bytes * 8,
               image.colorMode == Tavro::HostGrey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  if (bytes == 2) png_set_swap(png);
  const size_t pixel = codes.size() * size_t(bytes);
  std::vector<png_byte> row(size_t(image.width) * pixel);
  for (int y = 0; y < image.height; ++y) {
    for (size_t s = 0; s < codes.size(); ++s) {
      const uint8_t* in = image.row(codes[s], y);
      for (int x = 0; x < image.width; ++x)
        std::memcpy(&row[size_t(x) * pixel + s * size_t(bytes)], in + size_t(x) * size_t(bytes), size_t(bytes));
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

void BM_LibpngDefault(benchmark::State& state) {
  const int megapixels = int(state.range(0)), bits = int(state.range(1));
  const HostImage& image = benchImage(megapixels, bits);
  const std::string reference = scratch("-libpng.png"), ours = scratch(".png");
  double libpng = 1e30;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    writeLibpngDefault(image, reference);
    const double s = seconds(t0);
    libpng = std::min(libpng, s);
    state.SetIterationTime(s);
  }
  const auto t0 = std::chrono::steady_clock::now();
  writeImageFile(image, ours);
  const double own = seconds(t0);
  state.counters["libpng_ms"] = libpng * 1e3;
  state.counters["ours_over_libpng"] = own / libpng;
  state.counters["size_over_libpng"] = double(fileBytes(ours)) / double(fileBytes(reference));
  std::remove(reference.c_str());
  std::remove(ours.c_str());
}

BENCHMARK(BM_PngAgainstTiff)->Apply(Tavro::Bench::portraitSizeArgs)->Iterations(3);
BENCHMARK(BM_LibpngDefault)->Apply(Tavro::Bench::portraitSizeArgs)->Iterations(1);

}  // namespace
