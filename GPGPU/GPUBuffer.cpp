/*
 * Holds a rectangle of an image in device memory, as one or more planes stacked one after the
 * other, and moves channel pixels in and out through host staging memory. configure stores the
 * set-up, setRegion places the rectangle and allocates, and only then can transfers run. Uploads
 * and downloads share one routine that checks the rectangle, the plane and the element size before
 * it touches the device. Pitch and height follow the latest region, while the device memory is
 * kept as long as it is large enough and its flags match.
 */
#include "GPGPU/GPUBuffer.h"

#include "GPGPU/GPUMath.h"
#include "GPGPU/OpenCLlayout.h"
#include "storage/ChannelCopy.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/TileGrid.h"

#include <algorithm>
#include <limits>

namespace Tavro::GPGPU {

namespace {

using Rect = Tavro::Detail::RectT<int>;

// The channel set is a 32-bit mask, so 31 is the last id that can be tested.
constexpr int kMaxChannelId = 31;

const ClEntryPoints& api() {
  return OpenCLlayout::instance()->cl();
}

cl_command_queue queueOf(cl_command_queue* queue) {
  return queue ? *queue : nullptr;
}

}  // namespace

GPUBuffer::~GPUBuffer() {
  release();
}

void GPUBuffer::configure(cl_context context_, cl_command_queue* queue_, cl_mem_flags flags_, int elementSize_,
                          int alignment_, int planes_) {
  context = context_;
  queue = queue_;
  flags = flags_;
  configElementSize = elementSize_;
  alignment = alignment_;
  planes = planes_;
}

bool GPUBuffer::setRegion(int originX, int originY, int endX, int endY) {
  if (!context || !queue || configElementSize == 0) return false;
  // Only the extents reach the allocation, so the origin may be negative. The region is stored
  // first and keeps the new values even when allocation fails.
  region[0] = originX;
  region[1] = originY;
  region[2] = endX;
  region[3] = endY;
  return allocate(context, flags, endX - originX, endY - originY, configElementSize, alignment, planes);
}

bool GPUBuffer::allocate(cl_context context_, cl_mem_flags flags_, int width, int height_, int elementSize_,
                         int alignment_, int planes_) {
  if (width < 0 || height_ < 0 || elementSize_ <= 0 || alignment_ <= 0 || planes_ <= 0) return false;
  const int newPitch = roundUp(alignment_, width);
  // In size_t, refusing what would not fit: a wrapped size would give a
  // buffer smaller than the transfers that trust it.
  const size_t limit = std::numeric_limits<size_t>::max();
  size_t bytes = size_t(elementSize_);
  for (size_t factor : {size_t(planes_), size_t(newPitch), size_t(height_)}) {
    // Dividing the limit tests the product before it can wrap. A zero factor skips the division
    // and makes the size 0.
    if (factor != 0 && bytes > limit / factor) return false;
    bytes *= factor;
  }
  height = height_;
  pitch = newPitch;
  elementSize = elementSize_;
  // Memory is reused for any region that fits, but pitch and height have already changed, so
  // earlier contents no longer lie where the new geometry looks for them.
  if (bytes <= capacity && int32_t(flags_) == currentFlags) return true;
  capacity = bytes;
  // Staging is sized only on this path. Switching stagingOn on after an allocation leaves it too
  // small, and transfer then refuses to run.
  if (stagingOn) staging.resize(std::min(bytes, kStagingLimit));
  if (memory) clStatus(api().releaseMemObject, memory);
  memory = nullptr;
  currentFlags = int32_t(flags_);
  cl_int status = CL_SUCCESS;
  memory = clCreate(api().createBuffer, &status, context_, flags_, capacity, (void*)nullptr);
  if (status != CL_SUCCESS) {
    memory = nullptr;
    // A capacity of 0 makes the next request for a real size try again instead of taking the early
    // return.
    capacity = 0;
    return false;
  }
  return true;
}

void GPUBuffer::release() {
  staging.clear();
  staging.shrink_to_fit();
  if (memory) clStatus(api().releaseMemObject, memory);
  memory = nullptr;
  capacity = 0;
}

bool GPUBuffer::fits(int left, int top, int right, int bottom, int offsetX, int offsetY) const {
  if (right <= left || bottom <= top || offsetX < 0 || offsetY < 0) return false;
  // The sums are made in 64 bits so that a large offset cannot overflow. The width is tested
  // against the pitch, so the padding columns count as usable.
  return int64_t(bottom - top) + offsetY <= height && int64_t(right - left) + offsetX <= pitch;
}

bool GPUBuffer::transfer(cl_command_queue* q, DataStorage::DataChannel& channel, int left, int top, int right,
                         int bottom, int offsetX, int offsetY, int plane, Direction direction) {
  if (!memory || !stagingOn || !fits(left, top, right, bottom, offsetX, offsetY)) return false;
  if (int(channel.elementSize()) != elementSize || plane < 0) return false;
  const Rect rect(left, top, right, bottom);
  // The rectangle is in image coordinates and must lie wholly inside the channel; nothing is
  // clipped.
  if (!channel.bounds().contains(rect)) return false;
  const size_t rowBytes = size_t(pitch) * size_t(elementSize);
  const size_t planeBytes = size_t(height) * rowBytes;
  // Plane n starts at n * planeBytes, so the buffer must reach the end of plane n, which is (n +
  // 1) * planeBytes.
  if ((size_t(plane) + 1) * planeBytes > capacity) return false;
  // A single row larger than the staging buffer cannot be moved.
  if (rowBytes > kStagingLimit || staging.size() < std::min(capacity, kStagingLimit)) return false;
  const ClEntryPoints& cl = api();
  const bool up = direction == Direction::Up;
  auto move = [&](size_t offset, size_t bytes) {
    return up ? clStatus(cl.enqueueWriteBuffer, queueOf(q), memory, cl_bool(CL_TRUE), offset, bytes,
                         (const void*)staging.data(), cl_uint(0), (const cl_event*)nullptr, (cl_event*)nullptr)
              : clStatus(cl.enqueueReadBuffer, queueOf(q), memory, cl_bool(CL_TRUE), offset, bytes,
                         (void*)staging.data(), cl_uint(0), (const cl_event*)nullptr, (cl_event*)nullptr);
  };

  // Below the limit, staging mirrors a whole plane and the plane moves in one piece, whatever the
  // size of the rectangle.
  if (capacity < kStagingLimit) {
    // With a pitch of 64, 4-byte elements and the offset (3, 2), the rectangle starts at byte 4 *
    // (2 * 64 + 3) = 524.
    uint8_t* at = staging.data() + size_t(elementSize) * (size_t(offsetY) * size_t(pitch) + size_t(offsetX));
    if (up) {
      DataStorage::getData(channel, rect, at, int32_t(rowBytes));
      return move(size_t(plane) * planeBytes, planeBytes) == CL_SUCCESS;
    }
    if (move(size_t(plane) * planeBytes, planeBytes) != CL_SUCCESS) return false;
    DataStorage::setData(channel, rect, at, int32_t(rowBytes));
    return true;
  }

  int rowsPerSlice = int(kStagingLimit / rowBytes);
  int start = top;
  // Slices start on the channels' tile rows so that they cut no tile.
  if (rowsPerSlice > DataStorage::Detail::kTileSize) {
    // With 64-row tiles and rows of 30000 bytes, 279 rows fit and 256 are used. A top of 100 moves
    // start back to 64, and the first slice is cut to rows 100 to 320.
    rowsPerSlice -= rowsPerSlice % DataStorage::Detail::kTileSize;
    start = top - top % DataStorage::Detail::kTileSize;
  }
  for (int y0 = start; y0 < bottom; y0 += rowsPerSlice) {
    const int a = std::max(y0, top), b = std::min(y0 + rowsPerSlice, bottom);
    if (b <= a) continue;
    const Rect slice(left, a, right, b);
    // Image row a belongs in device row a - top + offsetY of the chosen plane.
    const size_t offset = size_t(offsetX) * size_t(elementSize) + size_t(plane) * planeBytes +
                          size_t(a + offsetY - top) * rowBytes;
    // The last row counts only its own pixels, so the transfer ends with the rectangle and cannot
    // run past the buffer when offsetX is above 0. Three rows of 10 floats with 256-byte rows take
    // 40 + 2 * 256 = 552 bytes.
    const size_t bytes = size_t(right - left) * size_t(elementSize) + size_t(b - a - 1) * rowBytes;
    if (up) {
      DataStorage::getData(channel, slice, staging.data(), int32_t(rowBytes));
      if (move(offset, bytes) != CL_SUCCESS) return false;
    } else {
      // The read blocks, so staging is filled before the channel is written. A failure here leaves
      // the earlier slices in the channel.
      if (move(offset, bytes) != CL_SUCCESS) return false;
      DataStorage::setData(channel, slice, staging.data(), int32_t(rowBytes));
    }
  }
  return true;
}

bool GPUBuffer::upload(cl_command_queue* q, const DataStorage::DataChannel& channel, int left, int top, int right,
                       int bottom, int offsetX, int offsetY, int plane) {
  // Uploads only read the channel.
  return transfer(q, const_cast<DataStorage::DataChannel&>(channel), left, top, right, bottom, offsetX, offsetY, plane,
                  Direction::Up);
}

bool GPUBuffer::download(cl_command_queue* q, DataStorage::DataChannel& channel, int left, int top, int right,
                         int bottom, int offsetX, int offsetY, int plane) {
  return transfer(q, channel, left, top, right, bottom, offsetX, offsetY, plane, Direction::Down);
}

bool GPUBuffer::uploadPlane(cl_command_queue* q, const DataStorage::PixelPlane& plane, int left, int top, int right,
                            int bottom, int offsetX, int offsetY, ChannelSet channels) {
  if (!memory || !stagingOn || !fits(left, top, right, bottom, offsetX, offsetY)) return false;
  int k = 0;
  for (int id = 0; id <= kMaxChannelId; ++id) {
    if (!(channels & (1u << id))) continue;
    if (const DataStorage::DataChannel* c = plane.channel(id))
      upload(q, *c, left, top, right, bottom, offsetX, offsetY, k);
    // The plane index counts requested ids, present or not, so the layout depends on the mask
    // alone. Ids 0, 1 and 3 go to planes 0, 1 and 2, and id 3 stays in plane 2 when id 1 is
    // absent.
    ++k;
  }
  return true;
}

bool GPUBuffer::downloadPlane(cl_command_queue* q, DataStorage::PixelPlane& plane, int left, int top, int right,
                              int bottom, int offsetX, int offsetY, ChannelSet channels) {
  if (!memory || !stagingOn || !fits(left, top, right, bottom, offsetX, offsetY)) return false;
  int k = 0;
  for (int id = 0; id <= kMaxChannelId; ++id) {
    if (!(channels & (1u << id))) continue;
    if (plane.hasChannel(id))
      if (DataStorage::DataChannel* c = plane.writableChannel(id))
        download(q, *c, left, top, right, bottom, offsetX, offsetY, k);
    ++k;
  }
  return true;
}

void GPUBuffer::descriptor(cl_int4& desc, cl_int& pitchOut, int kernelLeft, int kernelTop) const {
  if (absoluteDescriptor) {
    desc.s[0] = region[0];
    desc.s[1] = region[1];
    desc.s[2] = region[2];
    desc.s[3] = region[3];
  } else {
    // A region of (10, 0, 70, 100) and a kernel origin of (20, 5) give (10, 5, 60, 100): adding
    // the first pair to a kernel coordinate yields the position inside the buffer.
    desc.s[0] = kernelLeft - region[0];
    desc.s[1] = kernelTop - region[1];
    desc.s[2] = region[2] - region[0];
    desc.s[3] = region[3] - region[1];
  }
  pitchOut = pitch;
}

}  // namespace Tavro::GPGPU
