// The smaller copy of an image that thumbnails are made from: each pixel
// the mean of the area it covers, against sums worked out by hand and a
// double-precision model of the same areas.

#include "master/ShrunkImage.h"
#include "tests/master/HostImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace Tavro;
using namespace Tavro::Master;
using Tavro::Test::blankHostImage;

namespace {

// One channel's samples, row after row, as doubles.
std::vector<double> samplesOf(const HostImage& image, uint8_t code) {
  std::vector<double> out;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      // A channel's samples lie side by side in its row, so x steps by the size of one sample,
      // whatever the number of channels.
      const uint8_t* p = image.row(code, y) + size_t(x) * size_t(image.bytesPerChannel);
      if (image.bytesPerChannel == 1) {
        out.push_back(*p);
      } else if (image.bytesPerChannel == 2) {
        uint16_t v;
        // p is a byte pointer with no promise of alignment for a wider type, so the value is
        // copied out, not read through a cast.
        std::memcpy(&v, p, 2);
        out.push_back(v);
      } else {
        float v;
        std::memcpy(&v, p, 4);
        out.push_back(v);
      }
    }
  return out;
}

// The inverse of samplesOf: values needs width * height entries, row after row. For 1 and 2 bytes
// the cast drops fractions, so inputs must be whole and within the sample's range.
void setSamples(HostImage& image, uint8_t code, const std::vector<double>& values) {
  size_t i = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x, ++i) {
      uint8_t* p = image.row(code, y) + size_t(x) * size_t(image.bytesPerChannel);
      if (image.bytesPerChannel == 1) {
        *p = uint8_t(values[i]);
      } else if (image.bytesPerChannel == 2) {
        const uint16_t v = uint16_t(values[i]);
        std::memcpy(p, &v, 2);
      } else {
        const float v = float(values[i]);
        std::memcpy(p, &v, 4);
      }
    }
}

// in holds width * height samples, out toWidth * toHeight exact means; the test rounds those for
// whole-number samples.
struct ShrinkCase {
  const char* what;
  int bytes, width, height, toWidth, toHeight;
  std::vector<double> in, out;
};

}  // namespace

TEST(ShrunkImage, MeansOfTheCoveredAreas) {
  const std::vector<ShrinkCase> cases = {
      // (2a + b) / 3 and (b + 2c) / 3.
      {"thirds across", 1, 3, 1, 2, 1, {30, 60, 91}, {40, 80.6666}},
      {"halves round up", 1, 2, 1, 1, 1, {10, 11}, {11}},
      {"two by two blocks", 1, 4, 2, 2, 1, {0, 4, 8, 12, 100, 104, 108, 112}, {52, 60}},
      {"16-bit rows in thirds", 2, 1, 3, 1, 2, {65535, 0, 30000}, {43690, 20000}},
      {"float keeps fractions", 4, 3, 1, 2, 1, {0.25, 0.5, 1.0}, {1.0 / 3.0, 2.5 / 3.0}},
      {"same size is a copy", 2, 2, 2, 2, 2, {1, 2, 3, 65535}, {1, 2, 3, 65535}},
  };
  for (const ShrinkCase& c : cases) {
    SCOPED_TRACE(c.what);
    HostImage image = blankHostImage(HostGrey, c.bytes, false, c.width, c.height);
    setSamples(image, HostGreyChannel, c.in);
    const HostImage small = shrunkImage(image, c.toWidth, c.toHeight);
    ASSERT_EQ(small.width, c.toWidth);
    ASSERT_EQ(small.height, c.toHeight);
    const std::vector<double> got = samplesOf(small, HostGreyChannel);
    // Stops here on a mismatch, since the loop below indexes out by the size of got.
    ASSERT_EQ(got.size(), c.out.size());
    for (size_t i = 0; i < got.size(); ++i) {
      // Whole-number samples round to nearest, halves up: 10.5 becomes 11 and 80.6666 becomes 81.
      // Floats are compared unrounded.
      const double want = c.bytes == 4 ? c.out[i] : std::floor(c.out[i] + 0.5);
      EXPECT_NEAR(got[i], want, c.bytes == 4 ? 1e-6 : 0) << "pixel " << i;
    }
  }
}

// Every channel, the alpha too, against the areas measured in doubles.
TEST(ShrunkImage, AgreesWithAreasMeasuredInDoubles) {
  // Neither side divides evenly, so each result pixel covers 7/3 by 5/2 source pixels and edges
  // cut through pixels both ways.
  const int w = 7, h = 5, tw = 3, th = 2;
  HostImage image = blankHostImage(HostRGB, 2, true, w, h);
  Tavro::Test::fillHostSamples(
      image, [](uint8_t code, int x, int y, int b) { return uint8_t((code * 37 + x * 11 + y * 53 + b * 101) & 0xFF); });
  const HostImage small = shrunkImage(image, tw, th);
  EXPECT_TRUE(small.hasAlpha);
  for (const uint8_t code : image.channels()) {
    const std::vector<double> in = samplesOf(image, code), got = samplesOf(small, code);
    for (int oy = 0; oy < th; ++oy)
      for (int ox = 0; ox < tw; ++ox) {
        // For ox = 1 the span runs from 2.333 to 4.667: two thirds of column 2, all of column 3
        // and two thirds of column 4.
        const double x0 = ox * double(w) / tw, x1 = (ox + 1) * double(w) / tw;
        const double y0 = oy * double(h) / th, y1 = (oy + 1) * double(h) / th;
        double sum = 0;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            // The length shared by the source pixel and the span. Pixels outside give a negative
            // length, held at 0; otherwise two negative ones would multiply into a positive
            // weight.
            const double cx = std::max(0.0, std::min(x1, x + 1.0) - std::max(x0, double(x)));
            const double cy = std::max(0.0, std::min(y1, y + 1.0) - std::max(y0, double(y)));
            sum += cx * cy * in[size_t(y * w + x)];
          }
        const double mean = sum / ((x1 - x0) * (y1 - y0));
        // Rounding to a whole sample moves the mean by at most 0.5; the 1e-9 allows for error in
        // the double sums at an exact half.
        EXPECT_LE(std::abs(got[size_t(oy * tw + ox)] - mean), 0.5 + 1e-9) << "channel " << int(code);
      }
  }
}
