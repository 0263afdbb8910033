#pragma once
// The OpenCL versions of the retouch stages: the tone masks, the automatic
// tone scan, the mask blur, the guided-filter smoothing and the tone and
// colour correction. A stage runs only when the GPU layer is on; on a GPU
// failure it switches GPU processing off, marks its progress cancelled and
// returns false, and its caller repeats the work on the processor path.

#include "core/ProgressData.h"
#include "storage/DataChannel.h"
#include "storage/Geometry.h"
#include "storage/PixelPlane.h"

#include <vector>

namespace Tavro::GPGPU {
class GPUBuffer;
class GPUByteBuffer;
class GPUKernel;
class OpenCLlayout;
}  // namespace Tavro::GPGPU

namespace Tavro::Document::Filters {

// The arguments of the mask kernels (indexes 0-9).
struct MaskKernelArgs {
  float latitude = 0.0f;
  float fuzziness = 0.0f;
  int32_t colourCount = 0;
  GPGPU::GPUByteBuffer* colours = nullptr;
  GPGPU::GPUBuffer* mask = nullptr;
  GPGPU::GPUBuffer* input = nullptr;
};

bool bindMaskArgs(GPGPU::GPUKernel& kernel, const Tavro::Detail::PointT<int>& origin,
                  const Tavro::Detail::PointT<int>& end, const MaskKernelArgs& args);

class BriselGPUFilter {
public:
  using Point = Tavro::Detail::PointT<int>;
  using Rect = Tavro::Detail::RectT<int>;
  using Plane = DataStorage::PixelPlane;
  using Channel = DataStorage::DataChannel;
  using Progress = DataStorage::ProgressData;

  static constexpr int kTileSize = 1024;

  // The correction group in the parameter record's order.
  struct CorrectionValues {
    int32_t sharpness = 0, brightness = 0, contrast = 0, hue = 0, saturation = 0;
  };

  BriselGPUFilter();
  ~BriselGPUFilter();

  static void registerKernels();

  // tones: hue, saturation, intensity triples.
  bool makeMask(const Plane& plane, Channel& mask, const std::vector<float>& tones, const Point& origin,
                const Point& end, Progress* progress, float fuzziness, float latitude);
  bool makeMaskLum(const Channel& source, Channel& mask, const std::vector<float>& luminances, const Point& origin,
                   const Point& end, Progress* progress, float fuzziness, float latitude);
  // result: hue, saturation, intensity; written only on success.
  bool scanAuto(const Plane& plane, float result[3], const Point& origin, const Point& end, Progress* progress);
  bool blurChannel(const Channel& source, Channel& destination, const Rect& rect, Progress* progress, float sigma);
  static bool guidedBlur(const Plane* input, Plane* output, const Channel* guide, int radius, float epsilon,
                         const Rect& rect, Progress* progress);
  bool correct(const Point& origin, const Point& end, Plane* yuv, const CorrectionValues& values, Plane* destinationYuv,
               Plane* rgb, Progress* progress);

  int tileWidth = kTileSize;
  int tileHeight = kTileSize;
  GPGPU::OpenCLlayout* layout;
};

// The GPU start-up of every run: layer initialisation with its crash
// guard, kernel registration, compilation and the use-GPU option.
void initGPU();

// Called by initGPU once the crash guard is armed around registration and
// compilation, before either: a test holds the start-up there to crash it.
// Null (the default) calls nothing.
using GuardArmedHook = void (*)();
void setGuardArmedHook(GuardArmedHook hook);

}  // namespace Tavro::Document::Filters
