// Separable Gaussian blur. The channel-type macros (CT_Type, CT_clamped, ...)
// come from the build options of the program's type.
//
// Buffers arrive as memory, int4 descriptor (x0, y0, width, height: the
// kernel rectangle's origin relative to the buffer region, and the region's
// size) and pitch in elements. Both passes write their result transposed,
// so the second pass walks along columns again.

#ifdef WG64
#define WG_EDGE 8
#else
#define WG_EDGE 16
#endif
#define FAST_GROUP 32

// Input column x (relative to the input region) and output row y: the
// weighted mean of the input rows y - half .. y + half that exist, written
// to row x, column y of the transposed intermediate. origin is the kernel
// rectangle's top-left in image coordinates.
__kernel __attribute__((reqd_work_group_size(WG_EDGE, WG_EDGE, 1))) void BlurClassicCol(
    __global const CT_Type* inData, int4 inDesc, int inPitch, __global float* outData, int4 outDesc, int outPitch,
    __global const float* weights, int half_size, __local CT_Type* localBuffer, int ch, int2 origin) {
  const int gx = get_global_id(0), gy = get_global_id(1);
  // The transposed intermediate is (output rows) wide and (input columns) high.
  if (gx >= outDesc.w || gy >= outDesc.z) return;
  const int ix = inDesc.x + gx;
  const int iy = inDesc.y + gy;
  __global const CT_Type* plane = inData + (size_t)ch * inDesc.w * inPitch;
  float sum = 0.0f, taken = 0.0f;
  for (int t = 0; t <= 2 * half_size; ++t) {
    const int y = iy - half_size + t;
    if (y < 0 || y >= inDesc.w) continue;
    const float w = weights[t];
    sum += w * convert_float(plane[(size_t)y * inPitch + ix]);
    taken += w;
  }
  outData[(size_t)gx * outPitch + gy] = sum / taken;
}

// Output pixel (x, y): the weighted mean along the image row, read from the
// transposed intermediate (row = image column - its first column, column =
// image row - the output's first row), written to plane ch of the output.
__kernel __attribute__((reqd_work_group_size(WG_EDGE, WG_EDGE, 1))) void BlurClassicRow(
    __global const float* inData, int4 inDesc, int inPitch, __global CT_Type* outData, int4 outDesc, int outPitch,
    __global const float* weights, int half_size, __local float* localBuffer, int ch, int2 origin, int clamped) {
  const int gx = get_global_id(0), gy = get_global_id(1);
  if (gx >= outDesc.z || gy >= outDesc.w) return;
  // inDesc.y = output top - first input column, so this is the input
  // column's row in the intermediate.
  const int firstColumn = origin.y - inDesc.y;
  const int j = origin.x + gx - firstColumn;
  float sum = 0.0f, taken = 0.0f;
  for (int t = 0; t <= 2 * half_size; ++t) {
    const int c = j - half_size + t;
    if (c < 0 || c >= inDesc.w) continue;
    const float w = weights[t];
    sum += w * inData[(size_t)c * inPitch + gy];
    taken += w;
  }
  const float v = sum / taken;
  __global CT_Type* plane = outData + (size_t)ch * outDesc.w * outPitch;
  plane[(size_t)gy * outPitch + gx] = clamped ? CT_clamped(v) : CT_round(v);
}

// One work-item filters one column of its input with the third-order
// recursive Gaussian (forward into the scratch, then backward) and writes
// the rows that fall inside the output region transposed. Rectangles are
// (left, top, right, bottom) in image (or transposed image) coordinates; the
// scratch has the input's region and pitch.
#define RECURSIVE_COLUMN(READ, WRITE)                                                               \
  const int i = get_global_id(0);                                                                 \
  const int columns = inRect.z - inRect.x, rows = inRect.w - inRect.y;                            \
  if (i >= columns || rows <= 0) return;                                                          \
  const float B = b.x, c1 = b.y, c2 = b.z, c3 = b.w;                                              \
  float w0 = 0.0f, w1 = 0.0f, w2 = 0.0f;                                                          \
  for (int n = 0; n < rows; ++n) {                                                                \
    const float x = READ(n);                                                                      \
    float w;                                                                                      \
    if (n == 0)                                                                                   \
      w = x;                                                                                      \
    else if (n == 1)                                                                              \
      w = B * x + (c1 + c2 + c3) * w0;                                                            \
    else if (n == 2)                                                                              \
      w = B * x + c1 * w0 + (c2 + c3) * w1;                                                       \
    else                                                                                          \
      w = B * x + c1 * w0 + c2 * w1 + c3 * w2;                                                    \
    scratch[(size_t)n * inPitch + i] = w;                                                         \
    w2 = w1;                                                                                      \
    w1 = w0;                                                                                      \
    w0 = w;                                                                                       \
  }                                                                                               \
  float y0 = 0.0f, y1 = 0.0f, y2 = 0.0f;                                                          \
  const int x = inRect.x + i;                                                                     \
  const bool columnInside = x >= outRect.y && x < outRect.w;                                      \
  for (int n = rows - 1, k = 0; n >= 0; --n, ++k) {                                               \
    const float w = scratch[(size_t)n * inPitch + i];                                             \
    float y;                                                                                      \
    if (k == 0)                                                                                   \
      y = w;                                                                                      \
    else if (k == 1)                                                                              \
      y = B * w + (c1 + c2 + c3) * y0;                                                            \
    else if (k == 2)                                                                              \
      y = B * w + c1 * y0 + (c2 + c3) * y1;                                                       \
    else                                                                                          \
      y = B * w + c1 * y0 + c2 * y1 + c3 * y2;                                                    \
    y2 = y1;                                                                                      \
    y1 = y0;                                                                                      \
    y0 = y;                                                                                       \
    const int yy = inRect.y + n;                                                                  \
    if (yy < outRect.x) break;                                                                    \
    if (columnInside && yy < outRect.z) WRITE(x - outRect.y, yy - outRect.x, y);                  \
  }

__kernel __attribute__((reqd_work_group_size(FAST_GROUP, 1, 1))) void BlurFastCol(
    __global const CT_Type* inData, int4 inRect, int inPitch, __global float* outData, int4 outRect, int outPitch,
    __global float* scratch, float4 b, int ch) {
  __global const CT_Type* plane = inData + (size_t)ch * (inRect.w - inRect.y) * inPitch;
#define READ_COL(n) convert_float(plane[(size_t)(n) * inPitch + i])
#define WRITE_COL(r, c, v) outData[(size_t)(r) * outPitch + (c)] = (v)
  RECURSIVE_COLUMN(READ_COL, WRITE_COL)
#undef READ_COL
#undef WRITE_COL
}

__kernel __attribute__((reqd_work_group_size(FAST_GROUP, 1, 1))) void BlurFastRow(
    __global const float* inData, int4 inRect, int inPitch, __global CT_Type* outData, int4 outRect, int outPitch,
    __global float* scratch, float4 b, int ch, int clamped) {
  __global CT_Type* plane = outData + (size_t)ch * (outRect.w - outRect.y) * outPitch;
#define READ_ROW(n) inData[(size_t)(n) * inPitch + i]
#define WRITE_ROW(r, c, v) plane[(size_t)(r) * outPitch + (c)] = clamped ? CT_clamped(v) : CT_round(v)
  RECURSIVE_COLUMN(READ_ROW, WRITE_ROW)
#undef READ_ROW
#undef WRITE_ROW
}
