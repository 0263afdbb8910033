#pragma once
// The sweep that holds a kernel member to a model sample by sample: entry and
// scalar reference, all pointers aligned and each pointer one sample off, at
// extents 16 x 1, 32 x 7, 48 x 64 from column 16 and 4096 x 1. Samples
// outside the extent must keep their previous bits.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>

#include "tests/processing/KernelMembers.h"

namespace Tavro::KernelTest {

struct SweepArea {
  int width, height, column;
};
inline constexpr SweepArea kSweepAreas[] = {{16, 1, 0}, {32, 7, 0}, {48, 64, 16}, {4096, 1, 0}};

// call(ref, extent, offsets) writes dst over the area; want(offsets, rel)
// gives the model's sample rel places into it (every operand shares the
// area's layout) and same(got, want) says whether an inside sample is right.
// pointers counts the destination and the operands.
template <int D, class Call, class Want, class Same>
void sweepAreas(const std::string& name, Tile<D>& dst, int pointers, std::mt19937& rng, Call&& call, Want&& want,
                Same&& same) {
  auto before = makeTile<D>();
  for (const SweepArea& area : kSweepAreas) {
    const int extent[2] = {area.width, area.height};
    for (int off = -1; off < pointers; ++off) {
      Offsets f;
      for (int& o : f.o) o = area.column;
      if (off >= 0) f.o[off] += 1;
      for (bool ref : {false, true}) {
        for (auto& v : before->v) v = randomSample<D>(rng);
        std::copy(std::begin(before->v), std::end(before->v), std::begin(dst.v));
        call(ref, extent, f);
        int bad = 0;
        for (int i = 0; i < 4096 + 64 && bad < 3; ++i) {
          const int rel = i - f.o[0];
          const int row = rel >= 0 ? rel / 64 : -1;
          const int col = rel >= 0 ? rel % 64 : -1;
          // A single row may run past 64 samples (whole tiles come as 4096 x 1).
          const bool inside = rel >= 0 && (area.height == 1 ? rel < area.width : row < area.height && col < area.width);
          Sample<D> expected = before->v[i];
          if (inside) expected = want(f, rel);
          if (inside ? !same(dst.v[i], expected) : bitsOf(dst.v[i]) != bitsOf(expected)) {
            ++bad;
            ADD_FAILURE() << name << (ref ? " reference" : " entry") << " extent " << area.width << 'x' << area.height
                          << " misaligned operand " << off << " sample " << i << ": got " << +bitsOf(dst.v[i])
                          << " want " << +bitsOf(expected);
          }
        }
      }
    }
  }
}

}  // namespace Tavro::KernelTest
