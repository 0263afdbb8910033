#pragma once
// An image as one channel per ChannelId, with palette and colour profile.
// Copies share channels; a shared channel is replaced by a private copy
// before the plane writes into it.

#include "core/RefCounted.h"
#include "storage/CMMInterface.h"
#include "storage/DataChannel.h"
#include "storage/DataPalette.h"
#include "storage/DataPyramid.h"
#include "storage/PixelFormat.h"

#include <atomic>
#include <cstdint>

namespace Tavro::DataStorage {

class PixelPlane : public Tavro::RefCounted<Tavro::MultiThreadedLocks>, public Tavro::Tagged {
public:
  using ptr_t = Tavro::Ptr<PixelPlane>;
  using ChannelPtr = Tavro::Ptr<DataChannel>;

  PixelPlane();
  PixelPlane(ChannelSet mask, int type, int width, int height, const CMM::ProfilePtr& profile = {});
  PixelPlane(const PixelFormat& format, int width, int height, const CMM::ProfilePtr& profile = {});
  PixelPlane(const PixelPlane& other);
  PixelPlane(PixelPlane&& other);
  PixelPlane(const DataChannel& channel, int id);
  // The level's channels, each brought up to date over the whole level.
  explicit PixelPlane(DataPyramid::Level& level);
  // Level 0 of the pyramid.
  explicit PixelPlane(DataPyramid& pyramid);
  ~PixelPlane() override;

  PixelPlane& operator=(const PixelPlane& other);
  PixelPlane& operator=(PixelPlane&& other);
  PixelPlane& operator=(DataPyramid& pyramid);
  PixelPlane& operator=(DataPyramid::Level& level);
  // Exchanges everything but the tags; both locks held, taken by address.
  void swap(PixelPlane& other);

  void setChannelType(int id, int type);
  void setChannel(int id, const DataChannel& channel);
  void removeChannel(int id);
  void setProfile(const CMM::ProfilePtr& profile);
  // Counts and common types are not updated: the caller keeps them right.
  void swapChannels(int i, PixelPlane& other, int j);

  // Valid while the plane keeps that channel; null when absent.
  DataChannel* channel(int id) const;
  DataChannel* channel(int /*ignored*/, int id) const { return channel(id); }
  // A channel shared with another holder is first replaced by a copy.
  DataChannel* writableChannel(int id);
  DataChannel* detachChannel(int /*ignored*/, int id) { return writableChannel(id); }
  // A shared channel is replaced by a zero one: for a complete overwrite.
  DataChannel* resetChannel(int id);

  bool hasChannel(int id) const;
  // Id 0 asks for the common type.
  int channelType(int id) const;
  ChannelSet channelMask(ChannelSet filter = 0x7FFFFFFFu) const;
  PixelFormat pixelFormat(ChannelSet mask = 0x7FFFFFFFu) const;
  int colorChannelType() const;
  bool isProfileCompatible(const CMM::ProfilePtr& profile) const;

  void resize(int width, int height, bool keep);

  int width() const { return m_width; }
  int height() const { return m_height; }
  int tilesX() const { return m_tilesX; }
  int tilesY() const { return m_tilesY; }
  int channelCount() const { return int(m_count); }
  const DataPalette::ptr_t& palette() const { return m_palette; }
  const CMM::ProfilePtr& profile() const { return m_profile; }

  // The spin lock over slots and counts; pixels are never processed under it.
  void lock() const;
  void unlock() const { m_lock.store(0, std::memory_order_release); }
  // The slot itself, for callers that hold the lock.
  const ChannelPtr& slot(int id) const { return m_channels[id]; }

private:
  friend class DataPyramid;
  void setSize(int width, int height);
  void setPalette(const DataPalette::ptr_t& palette) { m_palette = palette; }
  void setChannelTypeLocked(int id, int type);
  void fieldsSwap(PixelPlane& other);

  int32_t m_width = 0;
  int32_t m_height = 0;
  int32_t m_tilesX = 0;
  int32_t m_tilesY = 0;
  uint32_t m_count = 0;
  int32_t m_commonType = 0;
  DataPalette::ptr_t m_palette;
  CMM::ProfilePtr m_profile;
  ChannelPtr m_channels[kPlaneIdEnd];
  mutable std::atomic<uint8_t> m_lock{0};
};

// Holds the lock of one plane, or of two in address order.
class PlaneLock {
public:
  explicit PlaneLock(const PixelPlane& a) : m_a(&a), m_b(nullptr) { a.lock(); }
  PlaneLock(const PixelPlane& a, const PixelPlane& b);
  ~PlaneLock();
  PlaneLock(const PlaneLock&) = delete;
  PlaneLock& operator=(const PlaneLock&) = delete;

private:
  const PixelPlane* m_a;
  const PixelPlane* m_b;
};

}  // namespace Tavro::DataStorage
