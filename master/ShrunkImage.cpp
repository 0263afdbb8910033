/*
 * Shrinks an image by averaging areas: the overlaps of output and source pixels are worked out
 * once per axis, then applied to each channel with the arithmetic its sample depth needs. The
 * spans index the source directly, so they must come from the same sizes as the two images passed
 * along with them.
 */
#include "master/ShrunkImage.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace Tavro::Master {

namespace {

// The source pixels an output pixel covers along one axis, with their
// overlaps: in units where a source pixel is `to` long and an output pixel
// `from` long, so every overlap is a whole number and an output pixel's
// weights add up to `from`.
struct CoveredSpan {
  int first = 0;
  std::vector<uint64_t> weights;
};

// For from = 5 and to = 2 the spans are first 0 with weights 2, 2, 1 and first 2 with weights 1,
// 2, 2: source pixel 2 is shared, and each span adds up to 5.
std::vector<CoveredSpan> coveredSpans(int from, int to) {
  std::vector<CoveredSpan> spans(static_cast<size_t>(to));
  for (int o = 0; o < to; ++o) {
    const uint64_t begin = uint64_t(o) * uint64_t(from), end = begin + uint64_t(from);
    CoveredSpan& span = spans[size_t(o)];
    span.first = int(begin / uint64_t(to));
    // Stops at a source pixel that starts exactly at end, so no weight is zero and no index
    // reaches from.
    for (uint64_t s = uint64_t(span.first); s * uint64_t(to) < end; ++s) {
      const uint64_t lo = std::max(begin, s * uint64_t(to)), hi = std::min(end, (s + 1) * uint64_t(to));
      span.weights.push_back(hi - lo);
    }
  }
  return spans;
}

template <class Sample, class Sum>
void shrinkPlane(const HostImage& in, HostImage& out, uint8_t code, const std::vector<CoveredSpan>& xs,
                 const std::vector<CoveredSpan>& ys) {
  // Copies the bytes out, so a row need not be aligned for Sample.
  const auto at = [](const uint8_t* row, int x) {
    Sample v;
    std::memcpy(&v, row + sizeof(Sample) * size_t(x), sizeof v);
    return v;
  };
  // Every output pixel's weights add up to W * H.
  const Sum all = Sum(uint64_t(in.width) * uint64_t(in.height));
  std::vector<Sum> across(size_t(out.width));
  std::vector<Sum> sums(size_t(out.width));
  for (int oy = 0; oy < out.height; ++oy) {
    // The sums are reused from one output row to the next and must start at zero.
    std::fill(sums.begin(), sums.end(), Sum(0));
    const CoveredSpan& ySpan = ys[size_t(oy)];
    for (size_t k = 0; k < ySpan.weights.size(); ++k) {
      const uint8_t* row = in.row(code, ySpan.first + int(k));
      for (int ox = 0; ox < out.width; ++ox) {
        const CoveredSpan& xSpan = xs[size_t(ox)];
        Sum s = 0;
        for (size_t j = 0; j < xSpan.weights.size(); ++j)
          s += Sum(at(row, xSpan.first + int(j))) * Sum(xSpan.weights[j]);
        // Weighing the row's sum by its y overlap gives each sample the product of both overlaps,
        // the area covered.
        sums[size_t(ox)] += s * Sum(ySpan.weights[k]);
      }
    }
    uint8_t* o = out.row(code, oy);
    for (int ox = 0; ox < out.width; ++ox) {
      Sample v;
      // Integers add half the divisor first: samples 10 and 11 merged into one give (21 + 1) / 2 =
      // 11. Floats are divided as they are.
      if constexpr (std::is_floating_point_v<Sample>)
        v = Sample(sums[size_t(ox)] / all);
      else
        v = Sample((sums[size_t(ox)] + all / 2) / all);
      std::memcpy(o + sizeof(Sample) * size_t(ox), &v, sizeof v);
    }
  }
}

}  // namespace

HostImage shrunkImage(const HostImage& image, int width, int height) {
  // Comes before the spans are made, as a zero size would lead to a division by zero there.
  if (width < 1 || height < 1 || image.width < 1 || image.height < 1)
    throw std::invalid_argument("shrunkImage: an empty image or size");
  HostImage out;
  out.width = width;
  out.height = height;
  out.colorMode = image.colorMode;
  out.bytesPerChannel = image.bytesPerChannel;
  out.hasAlpha = image.hasAlpha;
  out.iccProfile = image.iccProfile;
  out.associatedAlpha = image.associatedAlpha;
  out.iccLab = image.iccLab;
  out.allocate();
  const std::vector<CoveredSpan> xs = coveredSpans(image.width, width), ys = coveredSpans(image.height, height);
  for (const uint8_t code : image.channels()) {
    switch (image.bytesPerChannel) {
    case 1: shrinkPlane<uint8_t, uint64_t>(image, out, code, xs, ys); break;
    case 2: shrinkPlane<uint16_t, uint64_t>(image, out, code, xs, ys); break;
    // Any depth other than 1 or 2 bytes is read as float.
    default: shrinkPlane<float, double>(image, out, code, xs, ys); break;
    }
  }
  return out;
}

}  // namespace Tavro::Master
