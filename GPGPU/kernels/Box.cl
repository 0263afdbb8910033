// Separable box mean. The channel-type macros come from the build options.
// Buffers arrive as memory, int4 descriptor (kernel origin relative to the
// region, region size) and pitch in elements.

#ifdef WG64
#define WG_EDGE 8
#else
#define WG_EDGE 16
#endif

// Input column, output row: the mean of the input rows iy - Reg .. iy + Reg
// that exist, written as float to the intermediate (same columns, output rows).
__kernel __attribute__((reqd_work_group_size(WG_EDGE, WG_EDGE, 1))) void BoxCol(
    __global const CT_Type* inData, int4 inDesc, int inPitch, __global float* outData, int4 outDesc, int outPitch,
    int Reg, __local float* localBuffer, int ch) {
  const int gx = get_global_id(0), gy = get_global_id(1);
  if (gx >= outDesc.z || gy >= outDesc.w) return;
  const int ix = inDesc.x + gx, iy = inDesc.y + gy;
  const int y0 = max(iy - Reg, 0), y1 = min(iy + Reg, inDesc.w - 1);
  CT_IntermediateType sum = 0;
  for (int y = y0; y <= y1; ++y) sum += (CT_IntermediateType)inData[(size_t)y * inPitch + ix];
  const CT_IntermediateType count = (CT_IntermediateType)(y1 - y0 + 1);
  outData[(size_t)(outDesc.y + gy) * outPitch + outDesc.x + gx] = convert_float(sum / count);
}

// Output pixel: the mean of the intermediate's columns ix - Reg .. ix + Reg
// that exist, through the type's clamping conversion.
__kernel __attribute__((reqd_work_group_size(WG_EDGE, WG_EDGE, 1))) void BoxRow(
    __global const float* inData, int4 inDesc, int inPitch, __global CT_Type* outData, int4 outDesc, int outPitch,
    int Reg, __local float* localBuffer, int ch) {
  const int gx = get_global_id(0), gy = get_global_id(1);
  if (gx >= outDesc.z || gy >= outDesc.w) return;
  const int ix = inDesc.x + gx, iy = inDesc.y + gy;
  const int x0 = max(ix - Reg, 0), x1 = min(ix + Reg, inDesc.z - 1);
  CT_IntermediateType sum = 0;
  for (int x = x0; x <= x1; ++x) sum += (CT_IntermediateType)inData[(size_t)iy * inPitch + x];
  const CT_IntermediateType count = (CT_IntermediateType)(x1 - x0 + 1);
  outData[(size_t)(outDesc.y + gy) * outPitch + outDesc.x + gx] = CT_clamped(sum / count);
}
