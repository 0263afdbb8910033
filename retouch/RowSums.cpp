#include "retouch/RowSums.h"

#include <algorithm>
#include <cstddef>

namespace Tavro::Document::Filters::Detail {

void runningRowSums(const float* colRows, float* outRows, int w, int k, int yFirst, int left, int right, int cl, int cr,
                    int rx, int ry, int h) {
  const float* c[kSumRows];
  int cy[kSumRows];
  for (int j = 0; j < k; ++j) {
    c[j] = colRows + size_t(j) * size_t(w);
    const int y = yFirst + j;
    cy[j] = std::min({y + ry + 1, 2 * ry + 1, h + ry - y});
  }
  float sum[kSumRows] = {0.0f, 0.0f, 0.0f, 0.0f};
  for (int j = 0; j < k; ++j)
    for (int x = std::max(left - rx, cl); x < std::min(left + rx, cr); ++x) sum[j] += c[j][x];
  if (k == kSumRows) {
    float s0 = sum[0], s1 = sum[1], s2 = sum[2], s3 = sum[3];
    float* o0 = outRows;
    float* o1 = o0 + w;
    float* o2 = o1 + w;
    float* o3 = o2 + w;
    for (int x = left; x < right; ++x) {
      const int cx = std::min({x + rx + 1, 2 * rx + 1, w + rx - x});
      if (x - rx - 1 >= cl) {
        const int i = x - rx - 1;
        s0 -= c[0][i], s1 -= c[1][i], s2 -= c[2][i], s3 -= c[3][i];
      }
      if (x + rx < cr) {
        const int i = x + rx;
        s0 += c[0][i], s1 += c[1][i], s2 += c[2][i], s3 += c[3][i];
      }
      o0[x] = s0 / float(cx * cy[0]);
      o1[x] = s1 / float(cx * cy[1]);
      o2[x] = s2 / float(cx * cy[2]);
      o3[x] = s3 / float(cx * cy[3]);
    }
    return;
  }
  for (int x = left; x < right; ++x) {
    const bool leaving = x - rx - 1 >= cl, entering = x + rx < cr;
    const int cx = std::min({x + rx + 1, 2 * rx + 1, w + rx - x});
    for (int j = 0; j < k; ++j) {
      if (leaving) sum[j] -= c[j][x - rx - 1];
      if (entering) sum[j] += c[j][x + rx];
      outRows[size_t(j) * size_t(w) + size_t(x)] = sum[j] / float(cx * cy[j]);
    }
  }
}

}  // namespace Tavro::Document::Filters::Detail
