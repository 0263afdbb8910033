#pragma once
// Layout of one interleaved pixel: which ChannelIds, in which order, of which
// channel type, at which byte offset. A plain value, no heap, no lock.

#include "storage/ChannelIds.h"

#include <cstddef>
#include <cstdint>

namespace Tavro::DataStorage {

class PixelFormat {
public:
  static constexpr int kMaxEntries = 16;

  struct Entry {
    int32_t id;
    int32_t type;
  };

  PixelFormat();
  PixelFormat(ChannelSet mask, int type);
  // ChannelIds ended by -1.
  PixelFormat(const int* ids, int type);
  PixelFormat(const int* ids, size_t count, int type);
  // (ChannelId, type) pairs ended by a pair whose ChannelId is -1.
  explicit PixelFormat(const Entry* pairs);

  static PixelFormat withPlaceholders(const PixelFormat& f, ChannelSet mask);
  static PixelFormat withoutPlaceholders(const PixelFormat& f);
  // Blue, green, red, alpha: a 32-bit ARGB QImage in little-endian memory.
  static PixelFormat qimageFormat();

  void reset();
  // Returns false (and changes nothing) for a ChannelId outside 0..30 or a
  // full format.
  bool append(int id, int type);
  void remove(int id);
  ChannelSet channelMask() const;
  bool operator==(const PixelFormat& o) const;
  bool operator!=(const PixelFormat& o) const { return !(*this == o); }

  int position(int id) const { return id >= 0 && id <= kLastPlaneId ? positions[id] : -1; }
  bool has(int id) const { return position(id) >= 0; }

  Entry channels[kMaxEntries];
  uint32_t offsets[kMaxEntries];
  int8_t positions[kLastPlaneId + 1];
  int32_t count;
  int32_t pixelSize;
  int32_t commonType;

private:
  // Adds an entry without layout work; false when it cannot be stored.
  bool push(int id, int type);
  void computeLayout();
};

}  // namespace Tavro::DataStorage
