// The launcher's PNG reader against PIL's decoder (python3-pil) on the
// same file, alternated in every iteration so that both meet the same load
// of the machine; and the two PNG libraries the reader could stand on,
// libpng and libspng, each decoding the file's rows one at a time on one
// thread into one row buffer, as a reader with progress has to.
//
// The file is the sample portrait mirrored to 48 megapixels at 16 bits,
// with a little noise in the low byte as real 16-bit samples have (or
// 24 megapixels at 8 bits), written by the launcher's PNG writer. PIL's
// time is its own decode (Image.open and load), measured inside the
// Python process, without the interpreter's start. The interpreter is
// /usr/bin/python3 (Debian's, which holds python3-pil) unless
// BRISEL_BENCH_PYTHON names another. Counters (best of the iterations):
//   BM_PngReadAgainstPil  ours_ms, pil_ms, ours_over_pil
//   BM_PngLibraries       libpng_ms, spng_ms, spng_over_libpng (built where
//                         libspng is installed)

#include "bench/PortraitSizes.h"
#include "master/HostImage.h"
#include "master/ImageFile.h"

#include <benchmark/benchmark.h>
#include <png.h>
#ifdef BRISEL_HAVE_SPNG
#include <spng.h>
#endif

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Tavro::Master;

namespace {

// The file of the size and depth, made once per process and removed at
// its end.
const std::string& benchFile(int megapixels, int bits) {
  static std::map<int, std::string> made;
  std::string& path = made[megapixels * 100 + bits];
  if (!path.empty()) return path;
  path = "/tmp/brisel-png-read-bench-" + std::to_string(getpid()) + "-" + std::to_string(bits) + ".png";
  writeImageFile(Tavro::Bench::portraitOfMegapixels(megapixels, bits), path);
  return path;
}

struct Cleanup {
  ~Cleanup() {
    for (const int bits : {8, 16})
      std::remove(
          ("/tmp/brisel-png-read-bench-" + std::to_string(getpid()) + "-" + std::to_string(bits) + ".png").c_str());
  }
} cleanup;

double seconds(const std::chrono::steady_clock::time_point& t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// PIL's decode of path, in seconds, as the Python process measured it.
double pilDecode(const std::string& path) {
  const char* python = std::getenv("BRISEL_BENCH_PYTHON");
  const std::string cmd = std::string(python && *python ? python : "/usr/bin/python3") +
                          " -c 'import sys, time\nfrom PIL import Image\nt = time.perf_counter()\n"
                          "im = Image.open(sys.argv[1])\nim.load()\nprint(time.perf_counter() - t)' '" +
                          path + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(cmd.c_str(), "r"), ::pclose);
  double s = 0;
  if (!pipe || std::fscanf(pipe.get(), "%lf", &s) != 1 || s <= 0)
    throw std::runtime_error("PIL did not decode the file (is python3-pil installed?): " + cmd);
  return s;
}

void BM_PngReadAgainstPil(benchmark::State& state) {
  const std::string& path = benchFile(int(state.range(0)), int(state.range(1)));
  double ours = 1e30, pil = 1e30;
  for (auto _ : state) {
    pil = std::min(pil, pilDecode(path));
    const auto t0 = std::chrono::steady_clock::now();
    const HostImage image = readImageFile(path);
    const double s = seconds(t0);
    benchmark::DoNotOptimize(image.row(image.channels()[0], 0));
    ours = std::min(ours, s);
    state.SetIterationTime(s);
  }
  state.counters["ours_ms"] = ours * 1e3;
  state.counters["pil_ms"] = pil * 1e3;
  state.counters["ours_over_pil"] = ours / pil;
}

// Every row of the file through libpng, one after the other.
double libpngRows(const std::string& path) {
  const auto t0 = std::chrono::steady_clock::now();
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_byte> row;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw std::runtime_error("libpng could not read " + path);
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  row.resize(png_get_rowbytes(png, info));
  for (png_uint_32 y = 0, h = png_get_image_height(png, info); y < h; ++y) png_read_row(png, row.data(), nullptr);
  benchmark::DoNotOptimize(row.data());
  png_destroy_read_struct(&png, &info, nullptr);
  return seconds(t0);
}

#ifdef BRISEL_HAVE_SPNG
// The same through libspng.
double spngRows(const std::string& path) {
  const auto t0 = std::chrono::steady_clock::now();
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(0), spng_ctx_free);
  spng_set_png_file(ctx.get(), file.get());
  spng_ihdr ihdr{};
  size_t bytes = 0;
  if (spng_get_ihdr(ctx.get(), &ihdr) || spng_decoded_image_size(ctx.get(), SPNG_FMT_PNG, &bytes) ||
      spng_decode_image(ctx.get(), nullptr, 0, SPNG_FMT_PNG, SPNG_DECODE_PROGRESSIVE))
    throw std::runtime_error("libspng could not read " + path);
  std::vector<uint8_t> row(bytes / ihdr.height);
  int status = 0;
  while ((status = spng_decode_row(ctx.get(), row.data(), row.size())) == 0) {
  }
  if (status != SPNG_EOI) throw std::runtime_error("libspng could not read " + path);
  benchmark::DoNotOptimize(row.data());
  return seconds(t0);
}

void BM_PngLibraries(benchmark::State& state) {
  const std::string& path = benchFile(int(state.range(0)), int(state.range(1)));
  double libpng = 1e30, spng = 1e30;
  for (auto _ : state) {
    libpng = std::min(libpng, libpngRows(path));
    const double s = spngRows(path);
    spng = std::min(spng, s);
    state.SetIterationTime(s);
  }
  state.counters["libpng_ms"] = libpng * 1e3;
  state.counters["spng_ms"] = spng * 1e3;
  state.counters["spng_over_libpng"] = spng / libpng;
}
BENCHMARK(BM_PngLibraries)->Apply(Tavro::Bench::portraitSizeArgs)->Iterations(3);
#endif

BENCHMARK(BM_PngReadAgainstPil)->Apply(Tavro::Bench::portraitSizeArgs)->Iterations(3);

}  // namespace
