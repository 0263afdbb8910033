#pragma once
// A device image buffer: rectangles of pixel channels go up and come back
// through a host staging buffer of at most 8 MiB, in slices of 64-row
// multiples when a plane is larger.

#include "GPGPU/ClEntryPoints.h"
#include "storage/ChannelTraits.h"

#include <cstdint>
#include <vector>

namespace Tavro::DataStorage {
class DataChannel;
class PixelPlane;
}  // namespace Tavro::DataStorage

namespace Tavro::GPGPU {

class GPUBuffer {
public:
  using ChannelSet = uint32_t;

  static constexpr size_t kStagingLimit = 0x800000;

  GPUBuffer() = default;
  ~GPUBuffer();
  GPUBuffer(const GPUBuffer&) = delete;
  GPUBuffer& operator=(const GPUBuffer&) = delete;

  // Stores the set-up; allocates nothing.
  void configure(cl_context context, cl_command_queue* queue, cl_mem_flags flags, int elementSize, int alignment,
                 int planes);
  // The image rectangle [origin, end) the buffer holds; allocates when it
  // needs more bytes or other flags. False without a context.
  bool setRegion(int originX, int originY, int endX, int endY);
  bool allocate(cl_context context, cl_mem_flags flags, int width, int height, int elementSize, int alignment,
                int planes);
  void release();

  bool upload(cl_command_queue* queue, const DataStorage::DataChannel& channel, int left, int top, int right,
              int bottom, int offsetX, int offsetY, int plane);
  bool download(cl_command_queue* queue, DataStorage::DataChannel& channel, int left, int top, int right, int bottom,
                int offsetX, int offsetY, int plane);
  bool uploadPlane(cl_command_queue* queue, const DataStorage::PixelPlane& plane, int left, int top, int right,
                   int bottom, int offsetX, int offsetY, ChannelSet channels);
  bool downloadPlane(cl_command_queue* queue, DataStorage::PixelPlane& plane, int left, int top, int right, int bottom,
                     int offsetX, int offsetY, ChannelSet channels);

  // (x0, y0, width, height) relative to the kernel rectangle's origin, and
  // the pitch.
  void descriptor(cl_int4& desc, cl_int& pitchOut, int kernelLeft, int kernelTop) const;

  std::vector<uint8_t> staging;
  int32_t pitch = 0;
  int32_t height = 0;
  int32_t elementSize = 0;
  int32_t region[4] = {0, 0, 0, 0};
  size_t capacity = 0;
  cl_context context = nullptr;
  cl_command_queue* queue = nullptr;
  cl_mem_flags flags = 0;
  int32_t configElementSize = 0;
  int32_t alignment = 1;
  int32_t planes = 1;
  int32_t currentFlags = 0;
  bool stagingOn = true;
  bool absoluteDescriptor = false;
  cl_mem memory = nullptr;

private:
  enum class Direction { Up, Down };
  bool transfer(cl_command_queue* queue, DataStorage::DataChannel& channel, int left, int top, int right, int bottom,
                int offsetX, int offsetY, int plane, Direction direction);
  bool fits(int left, int top, int right, int bottom, int offsetX, int offsetY) const;
};

}  // namespace Tavro::GPGPU
