#include "processing/blur/ErodeBitRuns.h"

namespace Tavro::DataStorage::Detail {
namespace {

bool bit(const std::uint64_t* m, int i) {
  return (m[i >> 6] >> (i & 63)) & 1u;
}

void setBit(std::uint64_t* m, int i, bool v) {
  const std::uint64_t b = std::uint64_t{1} << (i & 63);
  if (v)
    m[i >> 6] |= b;
  else
    m[i >> 6] &= ~b;
}

}  // namespace

void erodeBitRuns(std::uint64_t* out, const std::uint64_t* in, int n, int k) {
  if (n <= 0) return;
  const int words = (n + 63) / 64;
  for (int w = 0; w < words; ++w) out[w] = 0;

  // Backwards: copy each bit and let a clear input bit clear up to k bits
  // after it. A bit already clear there was cleared by a zero whose reach
  // extends at least as far, so the run can stop at it.
  for (int i = n - 1; i >= 0; --i) {
    const bool v = bit(in, i);
    setBit(out, i, v);
    if (!v)
      for (int j = i + 1; j <= i + k && j < n && bit(out, j); ++j) setBit(out, j, false);
  }
  // Forwards: the same towards the bits before each clear input bit.
  for (int i = 0; i < n; ++i) {
    if (!bit(in, i))
      for (int j = i - 1; j >= i - k && j >= 0 && bit(out, j); --j) setBit(out, j, false);
  }
}

}  // namespace Tavro::DataStorage::Detail
