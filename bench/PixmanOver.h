#pragma once
// The peer row of the blend and combine benchmarks: pixman's OVER of a
// random premultiplied a8r8g8b8 image onto another (a benchmark-only
// dependency; the product does not link pixman).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <random>
#include <vector>

namespace BenchPeers {

// Times OVER of size x size pixels; every destination pixel is random with
// dstBits or'ed in (0xFF000000 for an opaque backdrop).
inline void timePixmanOver(benchmark::State& state, int size, std::uint32_t dstBits) {
  std::vector<std::uint32_t> src(std::size_t(size) * std::size_t(size)), dst(src.size());
  std::mt19937 rng(3);
  for (std::uint32_t& p : src) {
    const std::uint32_t a = rng() & 0xFF;
    const std::uint32_t r = (rng() & 0xFF) * a / 255, g = (rng() & 0xFF) * a / 255, b = (rng() & 0xFF) * a / 255;
    p = a << 24 | r << 16 | g << 8 | b;  // premultiplied
  }
  for (std::uint32_t& p : dst) p = rng() | dstBits;
  pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, size, size, src.data(), size * 4);
  pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, size, size, dst.data(), size * 4);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, size, size);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(s);
  pixman_image_unref(d);
}

}  // namespace BenchPeers
