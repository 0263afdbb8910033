// The product's GPU stages: tone masks, the automatic tone scan, the guided
// filter's per-pixel steps and the tone and colour correction. The
// channel-type macros (CT_Type, CT_maxValue, CT_clamped, ...) come from the
// build options of the program's type. Image buffers arrive as memory, int4
// descriptor (the kernel origin relative to the buffer region, the region's
// size) and pitch in elements; planes follow each other every
// height x pitch elements.

#pragma OPENCL EXTENSION cl_khr_byte_addressable_store : enable

#define GROUP 16
#define PI_F 3.14159265f
#define PI_3 1.04719755f
#define PI2_3 2.09439510f
#define PI4_3 4.18879020f
#define PI2 6.28318530f
#define HUE_NONE (-2.0f)

inline bool Contains(int x, int y, int2 size) {
  return x >= 0 && x < size.x && y >= 0 && y < size.y;
}

// H (radians, -2 when undefined), S, I of R, G, B in 0..1.
inline float3 RGBtoHSIpixel(float R, float G, float B) {
  const float I = (R + B + G) / 3.0f;
  const float m = min(min(R, G), B);
  const float S = m > 0.0f ? 1.0f - m / I : 1.0f;
  const float d = 2.0f * ((R - G) * (R - G) + (R - B) * (R - B) + (G - B) * (G - B));
  float H = HUE_NONE;
  if (d != 0.0f) {
    const float t = clamp((2.0f * R - G - B) * rsqrt(d), -1.0f, 1.0f);
    const float theta = acos(t);
    H = B <= G ? theta : PI2 - theta;
  }
  return (float3)(H, S, I);
}

// Integer results round half to even with saturation; floats clamp to 0..1.
#if CT_integralValue
#define STORE_NORMALISED(v) CT_clamped((v) * (float)CT_maxValue)
#else
#define STORE_NORMALISED(v) clamp((v), 0.0f, 1.0f)
#endif

__kernel __attribute__((reqd_work_group_size(GROUP, GROUP, 1))) void RGBtoHSI(
    __global const CT_Type* InData, int4 InDesc, int InPitch, __global float* OutData, int4 OutDesc, int OutPitch,
    int isAlpha) {
  const int x = get_global_id(0), y = get_global_id(1);
  if (!Contains(x, y, OutDesc.zw)) return;
  const size_t i = (size_t)y * InPitch + x;
  const size_t inPlane = (size_t)InDesc.w * InPitch, outPlane = (size_t)OutDesc.w * OutPitch;
  float R = convert_float(InData[i]) / (float)CT_maxValue;
  float G = convert_float(InData[i + inPlane]) / (float)CT_maxValue;
  float B = convert_float(InData[i + 2 * inPlane]) / (float)CT_maxValue;
  if (isAlpha && InData[i + 3 * inPlane] == CT_minValue) R = G = B = 0.0f;
  const float3 hsi = RGBtoHSIpixel(R, G, B);
  OutData[i] = hsi.x;
  OutData[i + outPlane] = hsi.y;
  OutData[i + 2 * outPlane] = hsi.z;
}

inline float Spacing(float s1, float s2, float h1, float h2, float i1, float i2) {
  float dh = fabs(h1 - h2);
  if (!(dh < PI_F)) dh = PI2 - dh;
  const float r = max(s1 + s2 - 2.0f * sqrt(s1 * s2) * cos(dh), 0.0f);
  return 8.50f * sqrt(r) + 0.12f * (s1 - s2) * (s1 - s2) + 0.30f * (i1 - i2) * (i1 - i2);
}

__kernel __attribute__((reqd_work_group_size(GROUP, GROUP, 1))) void MakeMask(
    __global const CT_Type* InData, int4 InDesc, int InPitch, __global uchar* Mask, int4 MaskDesc, int MaskPitch,
    __constant float* colors, int colors_size, float fuzziness, float latitude) {
  const int x = get_global_id(0), y = get_global_id(1);
  if (!Contains(x, y, MaskDesc.zw)) return;
  const size_t i = (size_t)y * InPitch + x;
  const size_t plane = (size_t)InDesc.w * InPitch;
  const float3 hsi = RGBtoHSIpixel(convert_float(InData[i]) / (float)CT_maxValue,
                                   convert_float(InData[i + plane]) / (float)CT_maxValue,
                                   convert_float(InData[i + 2 * plane]) / (float)CT_maxValue);
  float mask = 0.0f;
  if (hsi.x >= 0.0f) {
    for (int c = 0; c < colors_size; ++c) {
      float m = exp(-fuzziness * Spacing(hsi.y, colors[3 * c + 1], hsi.x, colors[3 * c], hsi.z, colors[3 * c + 2]));
      if (m < 1.0f - latitude) m = 0.0f;
      mask = max(mask, m);
    }
  }
  Mask[i] = convert_uchar_sat_rte(255.0f * mask);
}

__kernel __attribute__((reqd_work_group_size(GROUP, GROUP, 1))) void MakeMaskLum(
    __global const CT_Type* InData, int4 InDesc, int InPitch, __global uchar* Mask, int4 MaskDesc, int MaskPitch,
    __constant float* colors, int colors_size, float fuzziness, float latitude) {
  const int x = get_global_id(0), y = get_global_id(1);
  if (!Contains(x, y, MaskDesc.zw)) return;
  const size_t i = (size_t)y * InPitch + x;
  const float I = convert_float(InData[i]) / (float)CT_maxValue;
  float mask = 0.0f;
  for (int c = 0; c < colors_size; ++c) {
    float m = exp(-fuzziness * fabs(I - colors[c]));
    if (m < 1.0f - latitude) m = 0.0f;
    mask = max(mask, m);
  }
  Mask[i] = convert_uchar_sat_rte(255.0f * mask);
}

#define DEGREE (PI2 / 360.0f)
#define SCAN_MIN_INTENSITY 0.35f

__kernel __attribute__((reqd_work_group_size(GROUP, GROUP, 1))) void ScanAuto(
    __global const CT_Type* InData, int4 InDesc, int InPitch, __global float4* OutData, int4 OutDesc, int OutPitch) {
  const int x = get_global_id(0), y = get_global_id(1);
  if (!Contains(x, y, OutDesc.zw)) return;
  const size_t i = (size_t)y * InPitch + x;
  const size_t plane = (size_t)InDesc.w * InPitch;
  const float3 hsi = RGBtoHSIpixel(convert_float(InData[i]) / (float)CT_maxValue,
                                   convert_float(InData[i + plane]) / (float)CT_maxValue,
                                   convert_float(InData[i + 2 * plane]) / (float)CT_maxValue);
  float4 out = (float4)(0.0f, 0.0f, 0.0f, 0.0f);
  float H = hsi.x;
  if (H >= 0.0f) {
    if (H > PI_F) H = H - PI2;
    const bool inWindow = (H >= 0.0f && H < 30.0f * DEGREE) || (H > -5.0f * DEGREE && H <= 0.0f);
    if (inWindow && hsi.z > SCAN_MIN_INTENSITY) {
      const float r = sqrt(hsi.y);
      out = (float4)(hsi.z, r * sin(H), r * cos(H), 1.0f);
    }
  }
  OutData[(size_t)y * InPitch + x] = out;
}

__kernel __attribute__((reqd_work_group_size(GROUP, GROUP, 1))) void ScanSumReduction(
    __global const float4* InData, int4 InDesc, int InPitch, __global float4* Out, int2 Size) {
  __local float4 values[GROUP * GROUP];
  const int x = get_global_id(0), y = get_global_id(1);
  const int t = get_local_id(1) * GROUP + get_local_id(0);
  values[t] = Contains(x, y, InDesc.zw) ? InData[(size_t)(y + InDesc.y) * InPitch + x + InDesc.x]
                                        : (float4)(0.0f, 0.0f, 0.0f, 0.0f);
  barrier(CLK_LOCAL_MEM_FENCE);
  for (int s = 1; s < GROUP * GROUP; s *= 2) {
    if (2 * s * t < GROUP * GROUP) values[2 * s * t] += values[2 * s * t + s];
    barrier(CLK_LOCAL_MEM_FENCE);
  }
  const int gx = get_group_id(0), gy = get_group_id(1);
  if (t == 0 && gx < Size.x && gy < Size.y) Out[gy * get_num_groups(0) + gx] = values[0];
}

// Guided filter steps (float only).
__kernel __attribute__((reqd_work_group_size(GROUP, GROUP, 1))) void MakeSquare(
    __global const float* inData, int4 inDesc, int inPitch, __global float* outData, int4 outDesc, int outPitch) {
  const int x = get_global_id(0), y = get_global_id(1);
  if (!Contains(x, y, outDesc.zw)) return;
  const size_t i = (size_t)y * inPitch + x;
  outData[i] = inData[i] * inData[i];
}

__kernel __attribute__((reqd_work_group_size(GROUP, GROUP, 1))) void MakeMulti(
    __global const float* inaData, int4 inaDesc, int inaPitch, __global const float* inbData, int4 inbDesc, int inbPitch,
    __global float* outData, int4 outDesc, int outPitch) {
  const int x = get_global_id(0), y = get_global_id(1);
  if (!Contains(x, y, outDesc.zw)) return;
  const size_t i = (size_t)y * outPitch + x;
  outData[i] = inaData[i] * inbData[i];
}

__kernel __attribute__((reqd_work_group_size(GROUP, GROUP, 1))) void MakeVariation(
    __global const float* src_data, int4 src_desc, int src_pitch, __global const float* mean_data, int4 mean_desc,
    int mean_pitch, __global float* out_data, int4 out_desc, int out_pitch, float epsilon) {
  const int x = get_global_id(0), y = get_global_id(1);
  if (!Contains(x, y, out_desc.zw)) return;
  const size_t i = (size_t)y * out_pitch + x;
  const float m = mean_data[i];
  out_data[i] = max(src_data[i] - m * m, 0.0f) + epsilon;
}

__kernel __attribute__((reqd_work_group_size(GROUP, GROUP, 1))) void MakeTemp(
    __global const float* varI_data, int4 varI_Desc, int varI_Pitch, __global const float* meanI_data,
    __global const float* meanIp_data, __global const float* meanP_data, __global float* temp1_data,
    __global float* temp2_data) {
  const int x = get_global_id(0), y = get_global_id(1);
  if (!Contains(x, y, varI_Desc.zw)) return;
  const size_t i = (size_t)y * varI_Pitch + x;
  const float a = (meanIp_data[i] - meanP_data[i] * meanI_data[i]) / varI_data[i];
  temp1_data[i] = a;
  temp2_data[i] = meanP_data[i] - a * meanI_data[i];
}

__kernel __attribute__((reqd_work_group_size(GROUP, GROUP, 1))) void MakeResult(
    __global const float* meana_data, int4 meana_desc, int meana_pitch, __global const float* meanb_data,
    int4 meanb_desc, int meanb_pitch, __global const float* guide_data, int4 guide_desc, int guide_pitch,
    __global float* dst_data, int4 dst_desc, int dst_pitch) {
  const int x = get_global_id(0), y = get_global_id(1);
  if (!Contains(x, y, dst_desc.zw)) return;
  const size_t i = (size_t)y * dst_pitch + x;
  const float g = guide_data[(size_t)(y + guide_desc.y) * guide_pitch + x + guide_desc.x];
  dst_data[i] = clamp(meana_data[i] * g + meanb_data[i], 0.0f, 1.0f);
}

// Tone and colour correction.
__kernel __attribute__((reqd_work_group_size(GROUP, GROUP, 1))) void CorrectStep1(
    __global CT_Type* InData, int4 InDesc, int InPitch, __global const CT_Type* blurData, int4 blurDesc, int blurPitch,
    int isGray_, float sharpness_f, int sharpness_i) {
  const int x = get_global_id(0), y = get_global_id(1);
  if (!Contains(x, y, InDesc.zw)) return;
  const size_t i = (size_t)y * InPitch + x;
#if CT_integralValue
  const int v = (int)InData[i], blur = (int)blurData[i];
  InData[i] = CT_clamped((v * 1000 + sharpness_i * 2 * (v - blur) + 500) / 1000);
#else
  const float v = InData[i];
  InData[i] = clamp(v + sharpness_f * 2.0f * (v - blurData[i]), 0.0f, 1.0f);
#endif
}

inline float Bright(float v, float k) {
  float r;
  if (k > 0.0f)
    r = v + 0.5f * k * sqrt(v <= 0.5f ? v : 1.0f - v);
  else
    r = v + 0.5f * k * (v <= 0.5f ? v : 0.5f);
  return clamp(r, 0.0f, 1.0f);
}

inline float Contrast(float v, float c) {
  const float t = 2.0f * v - 1.0f;
  float r;
  if (t >= 0.0f)
    r = v + 0.5f * c * 3.0f * (t * t - t * t * t);
  else
    r = v - 0.5f * c * 3.0f * (t * t + t * t * t);
  return clamp(r, 0.0f, 1.0f);
}

inline float3 YUVtoRGBpixel(float Y, float U, float V) {
  return (float3)(fma(1.40200f, V, Y), fma(-0.71414f, V, fma(-0.34414f, U, Y)), fma(1.77200f, U, Y));
}

inline float3 RGBtoYUVpixel(float R, float G, float B) {
  return (float3)(fma(0.29900f, R, fma(0.58700f, G, 0.11400f * B)), fma(-0.16874f, R, fma(-0.33126f, G, 0.50000f * B)),
                  fma(0.50000f, R, fma(-0.41869f, G, -0.08131f * B)));
}

__kernel __attribute__((reqd_work_group_size(GROUP, GROUP, 1))) void CorrectStep2(
    __global CT_Type* InData, int4 InDesc, int InPitch, int isGray, float brightness, float contrast, float hue,
    float saturation) {
  const int x = get_global_id(0), y = get_global_id(1);
  if (!Contains(x, y, InDesc.zw)) return;
  const size_t i = (size_t)y * InPitch + x;
  if (isGray) {
    float Y = convert_float(InData[i]) / (float)CT_maxValue;
    if (brightness != 0.0f) Y = Bright(Y, brightness);
    if (contrast != 0.0f) Y = Contrast(Y, contrast);
    InData[i] = STORE_NORMALISED(Y);
    return;
  }
#if !CT_integralValue
  const size_t plane = (size_t)InDesc.w * InPitch;
  float Y = InData[i], U = InData[i + plane], V = InData[i + 2 * plane];
  const float conCoeff = 1.0f - (contrast > 0.0f ? 0.25f : 0.075f) * contrast * contrast;
  const float hueCoeff = 0.3f * hue * PI_F;
  const float satCoeff = 1.0f + 0.5f * saturation * (saturation + 3.0f);
  if (brightness != 0.0f) {
    const float3 rgb = clamp(YUVtoRGBpixel(Y, U, V), 0.0f, 1.0f);
    const float3 yuv = RGBtoYUVpixel(Bright(rgb.x, brightness), Bright(rgb.y, brightness), Bright(rgb.z, brightness));
    Y = yuv.x;
    U = yuv.y;
    V = yuv.z;
  }
  if (contrast != 0.0f) {
    Y = Contrast(Y, contrast);
    U = U * conCoeff;
    V = V * conCoeff;
  }
  if (hue != 0.0f || saturation != 0.0f) {
    const float3 rgb = clamp(YUVtoRGBpixel(Y, U, V), 0.0f, 1.0f);
    const float3 hsi = RGBtoHSIpixel(rgb.x, rgb.y, rgb.z);
    float H = hsi.x, S = hsi.y;
    const float I = hsi.z;
    if (H >= 0.0f) {
      if (hue != 0.0f) {
        H = H + hueCoeff;
        if (H < 0.0f) H += PI2;
        else if (H > PI2) H -= PI2;
      }
      if (saturation != 0.0f) S = min(S * satCoeff, 1.0f);
      float R, G, B;
      if (H <= PI2_3) {
        B = I * (1.0f - S);
        R = I * (1.0f + S * cos(H) / cos(PI_3 - H));
        G = 3.0f * I - R - B;
      } else if (H <= PI4_3) {
        const float h = H - PI2_3;
        R = I * (1.0f - S);
        G = I * (1.0f + S * cos(h) / cos(PI_3 - h));
        B = 3.0f * I - R - G;
      } else {
        const float h = H - PI4_3;
        G = I * (1.0f - S);
        B = I * (1.0f + S * cos(h) / cos(PI_3 - h));
        R = 3.0f * I - G - B;
      }
      const float3 yuv = RGBtoYUVpixel(R, G, B);
      Y = yuv.x;
      U = yuv.y;
      V = yuv.z;
    }
  }
  InData[i] = Y;
  InData[i + plane] = U;
  InData[i + 2 * plane] = V;
#endif
}

__kernel __attribute__((reqd_work_group_size(GROUP, GROUP, 1))) void YUVtoRGB(
    __global const float* yuvData, int4 yuvDesc, int yuvPitch, __global CT_Type* rgbData, int4 rgbDesc, int rgbPitch) {
  const int x = get_global_id(0) + rgbDesc.x, y = get_global_id(1) + rgbDesc.y;
  if (!Contains(x, y, rgbDesc.zw)) return;
  const size_t yi = (size_t)y * yuvPitch + x, ri = (size_t)y * rgbPitch + x;
  const size_t yuvPlane = (size_t)yuvDesc.w * yuvPitch, rgbPlane = (size_t)rgbDesc.w * rgbPitch;
  const float3 rgb = YUVtoRGBpixel(yuvData[yi], yuvData[yi + yuvPlane], yuvData[yi + 2 * yuvPlane]);
  rgbData[ri] = CT_clamped(rgb.x * (float)CT_maxValue);
  rgbData[ri + rgbPlane] = CT_clamped(rgb.y * (float)CT_maxValue);
  rgbData[ri + 2 * rgbPlane] = CT_clamped(rgb.z * (float)CT_maxValue);
}

__kernel __attribute__((reqd_work_group_size(GROUP, GROUP, 1))) void RGBtoYUV(
    __global float* yuvData, int4 yuvDesc, int yuvPitch, __global const CT_Type* rgbData, int4 rgbDesc, int rgbPitch,
    int mode) {
  const int x = get_global_id(0) + yuvDesc.x, y = get_global_id(1) + yuvDesc.y;
  if (!Contains(x, y, yuvDesc.zw)) return;
  const size_t yi = (size_t)y * yuvPitch + x;
  const size_t yuvPlane = (size_t)yuvDesc.w * yuvPitch, rgbPlane = (size_t)rgbDesc.w * rgbPitch;
  const float R = convert_float(rgbData[yi]) / (float)CT_maxValue;
  const float G = convert_float(rgbData[yi + rgbPlane]) / (float)CT_maxValue;
  const float B = convert_float(rgbData[yi + 2 * rgbPlane]) / (float)CT_maxValue;
  const float3 yuv = RGBtoYUVpixel(R, G, B);
  if (mode == 0) {
    yuvData[yi] = CT_clamped(yuv.x);
  } else {
    yuvData[yi + yuvPlane] = CT_clamped(yuv.y);
    yuvData[yi + 2 * yuvPlane] = CT_clamped(yuv.z);
  }
}
