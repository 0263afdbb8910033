#include "engine/HostExchange.h"

#include "TVB/BrokerLog.h"
#include "TVB/TVBBroker.h"
#include "core/JobsPool.h"
#include "engine/DocumentProfile.h"
#include "engine/RequestHeader.h"
#include "engine/mainTVB.h"
#include "storage/ChannelCopy.h"
#include "storage/TileGrid.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace Tavro {

namespace {

using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;
using Rect = Tavro::Detail::RectT<int>;

constexpr int kSecondAlphaId = DataStorage::kFirstExtraId;

bool isAlphaId(int id) {
  return id == DataStorage::kAlphaId || id == kSecondAlphaId;
}

// 16-bit Lab's a and b: the host centres them on 0x8000 (256 steps a unit,
// as its files do), planes on 0x8080 (257 steps a unit, the 8-bit value
// times 257), which is what the colour transforms and the view read. L is
// the same in both. Host values above a or b = 127 have no plane value and
// come back as 127.
bool isLabAB16(int id, int bytes) {
  return hostHeader.colorMode == HostLab && bytes == 2 && (id == DataStorage::kLabAId || id == DataStorage::kLabBId);
}

void labABHostToPlane(uint8_t* p, size_t bytes) {
  for (size_t i = 0; i + 1 < bytes; i += 2) {
    uint16_t x;
    std::memcpy(&x, p + i, 2);
    const uint16_t y = uint16_t((std::min<uint32_t>(x, 65280u) * 257u + 128u) >> 8);
    std::memcpy(p + i, &y, 2);
  }
}

void labABPlaneToHost(uint8_t* p, size_t bytes) {
  for (size_t i = 0; i + 1 < bytes; i += 2) {
    uint16_t y;
    std::memcpy(&y, p + i, 2);
    const uint16_t x = uint16_t((uint32_t(y) * 256u + 128u) / 257u);
    std::memcpy(p + i, &x, 2);
  }
}

// An empty request stays as it is (and fails later); any other is cut to
// the image.
Rect clipToImage(Rect r) {
  if (r.isEmpty()) return r;
  const Rect image = hostImageRect();
  return {std::max(r.left, image.left), std::max(r.top, image.top), std::min(r.right, image.right),
          std::min(r.bottom, image.bottom)};
}

void fillOpaque(DataChannel& channel) {
  const uint8_t u8 = 255;
  const uint16_t u16 = 65535;
  const float f32 = 1.0f;
  const void* value = channel.type() == DataStorage::kTypeU8    ? static_cast<const void*>(&u8)
                      : channel.type() == DataStorage::kTypeU16 ? static_cast<const void*>(&u16)
                                                                : static_cast<const void*>(&f32);
  channel.fill(channel.bounds(), value);
}

// A band's rows between the tiles and packed memory, its tile rows spread
// over the pool: one thread alone cannot keep the memory busy, and each
// tile row is one job's own.
template <class Copy>
void spreadOverTileRows(const Rect& band, const Copy& copy) {
  const DataChannel::TileRange range = DataChannel::tileRange(band);
  MT::parallelFor(range.row0, range.row1, [&](uint32_t begin, uint32_t end) {
    const int top = std::max(band.top, DataStorage::TileGrid::tileStart(int(begin)));
    const int bottom = std::min(band.bottom, DataStorage::TileGrid::tileStart(int(end)));
    copy(Rect(band.left, top, band.right, bottom), size_t(top - band.top));
  });
}

void setBand(DataChannel& channel, const Rect& band, const uint8_t* data, size_t rowBytes) {
  spreadOverTileRows(band, [&](const Rect& rows, size_t skip) {
    DataStorage::setData(channel, rows, data + skip * rowBytes, int32_t(rowBytes));
  });
}

void getBand(const DataChannel& channel, const Rect& band, uint8_t* data, size_t rowBytes) {
  spreadOverTileRows(band, [&](const Rect& rows, size_t skip) {
    DataStorage::getData(channel, rows, data + skip * rowBytes, int32_t(rowBytes));
  });
}

HostChannelRequest makeRequest(const Rect& band, uint8_t code) {
  HostChannelRequest r;
  r.left = uint32_t(band.left);
  r.top = uint32_t(band.top);
  r.right = uint32_t(band.right);
  r.bottom = uint32_t(band.bottom);
  r.channel = code;
  return r;
}

}  // namespace

uint8_t channel_ds2tvb(int id) {
  switch (id) {
  case DataStorage::kGreyId: return 10;
  case DataStorage::kRedId: return 4;
  case DataStorage::kGreenId: return 5;
  case DataStorage::kBlueId: return 6;
  case DataStorage::kCyanId: return 11;
  case DataStorage::kMagentaId: return 12;
  case DataStorage::kYellowId: return 13;
  case DataStorage::kBlackId: return 14;
  case DataStorage::kLightnessId: return 7;
  case DataStorage::kLabAId: return 8;
  case DataStorage::kLabBId: return 9;
  case DataStorage::kAlphaId: return 1;
  case DataStorage::kFirstExtraId: return 2;
  case DataStorage::kFirstExtraId + 1: return 3;
  default: qCritical("channel_ds2tvb() - unknown channel: %d\n", id); return 0;
  }
}

int colorModelFromHostMode(int mode) {
  switch (mode) {
  case HostRGB: return 2;
  case HostLab: return 4;
  case HostGrey: return 1;
  case HostCMYK: return 3;
  default: return 0;
  }
}

ChannelSet channelSetOfModel(int model, bool withAlpha) {
  const ChannelSet colours = DataStorage::colourBitsOfModel(model);
  // An indexed image has no alpha channel.
  const bool alpha = withAlpha && colours && model != 5;
  return alpha ? colours | DataStorage::kAlphaBit : colours;
}

int channelTypeFromHostBytes(int bytes) {
  switch (bytes) {
  case 1: return DataStorage::kTypeU8;
  case 2: return DataStorage::kTypeU16;
  case 4: return DataStorage::kTypeF32;
  default: return 0;
  }
}

int hostStripHeight(int width, int bytes, int rectHeight) {
  const uint64_t rowBytes = uint64_t(std::max(width, 1)) * uint64_t(std::max(bytes, 1));
  const uint64_t q = TVB::TVBDataPad::MaxDataSize / rowBytes;
  // Bands are whole tile rows.
  uint64_t s = q >= 65 ? q : uint64_t(DataStorage::Detail::kTileSize);
  s = (s + DataStorage::Detail::kTileMask) & ~uint64_t(DataStorage::Detail::kTileMask);
  return int(std::min<uint64_t>(s, uint64_t(std::max(rectHeight, 0))));
}

Rect hostImageRect() {
  return {0, 0, int(hostHeader.width), int(hostHeader.height)};
}

QString documentFileName() {
  const RequestText name = requestFileName();
  return name.size ? QString::fromUtf8(name.data, int(name.size)) : QString();
}

PixelFormat dsChannelType(bool withAlpha) {
  int type = channelTypeFromHostBytes(hostHeader.bytesPerChannel);
  if (!type) qCritical("dsChannelType() : Unknown host channel size: %d\n", int(hostHeader.bytesPerChannel));
  const ChannelSet set =
      channelSetOfModel(colorModelFromHostMode(hostHeader.colorMode), withAlpha || hostHeader.hasAlpha != 0);
  PixelFormat format;
  for (int id = 1; id <= DataStorage::kLastPlaneId; ++id)
    if (set & (1u << id)) format.append(id, type);
  return format;
}

namespace {

// Readies a band's tiles on the pool while the master fills the pad with it:
// the two sides' first touches of fresh memory then overlap instead of
// taking turns.
class BandPreparation {
public:
  BandPreparation(DataChannel& channel, const Rect& band, uint64_t bandBytes) : m_pool(MT::JobsPool::instance()) {
    const DataChannel::TileRange range = DataChannel::tileRange(band);
    TVB::Broker* broker = currentBroker;
    m_group = m_pool.enqueueRange(
        [&channel, band, range, broker, bandBytes](uint32_t begin, uint32_t end) {
          // The pad's pages that the band will come in, mapped meanwhile too.
          if (begin == range.row0 && broker) broker->preparePayload(bandBytes);
          DataStorage::prepareWrite(channel, band, begin, end);
        },
        range.row0, range.row1, 1);
  }
  ~BandPreparation() {
    try {
      finish();
    } catch (...) {
      // The band is not written after all; what failed there no longer matters.
    }
  }
  BandPreparation(const BandPreparation&) = delete;
  BandPreparation& operator=(const BandPreparation&) = delete;

  // Returns once the tiles are ready; rethrows what the preparation threw.
  void finish() {
    if (m_group < 0) return;
    const int32_t group = m_group;
    m_group = -1;
    m_pool.wait(group);
  }

private:
  MT::JobsPool& m_pool;
  int32_t m_group = -1;
};

// Receives rect (already clipped) of the channel with the given code from the
// master into channel, which has the rectangle's size and the host's channel
// type: each band goes from the pad into the channel's tiles.
bool receiveBands(DataChannel& channel, uint8_t code, const Rect& rect, int bytes, bool labAB16) {
  if (!currentBroker) return false;
  const size_t rowBytes = size_t(rect.width()) * size_t(bytes);
  const int strip = hostStripHeight(rect.width(), bytes, rect.height());
  // A band that arrives in one block goes from the pad into the tiles; one
  // split over blocks is gathered first (not zeroed: the stream fills all of
  // it before it is read).
  std::unique_ptr<uint8_t[]> buffer;
  for (int y = rect.top; y < rect.bottom; y += strip) {
    const int rows = std::min(strip, rect.bottom - y);
    const uint64_t bandBytes = uint64_t(rows) * rowBytes;
    const Rect band(0, y - rect.top, rect.width(), y - rect.top + rows);
    const HostChannelRequest request = makeRequest(Rect(rect.left, y, rect.right, y + rows), code);
    BandPreparation ready(channel, band, bandBytes);
    if (!currentBroker->send_message(TVB::S2M_GetChannel, &request, sizeof request, 0)) return false;
    auto take = [&](const uint8_t* block, uint64_t offset, uint32_t n) {
      ready.finish();
      if (offset == 0 && n == bandBytes && !labAB16) {
        setBand(channel, band, block, rowBytes);
        return;
      }
      if (!buffer) buffer.reset(new uint8_t[size_t(strip) * rowBytes]);
      std::memcpy(buffer.get() + offset, block, n);
      if (offset + n == bandBytes) {
        if (labAB16) labABHostToPlane(buffer.get(), size_t(bandBytes));
        DataStorage::setData(channel, band, buffer.get(), int32_t(rowBytes));
      }
    };
    if (!currentBroker->receive_data_stream(bandBytes, take)) return false;
  }
  return true;
}

// getChannel; with inPlace, a target of the clipped size and the host's
// type receives the pixels into its own tiles (a failure then leaves it
// partly written).
bool fetchChannel(DataChannel& target, int id, Rect rect, bool inPlace) {
  TVB::log_trace("getChannel( %d, [%d,%d,%d,%d] )\n", id, rect.left, rect.top, rect.right, rect.bottom);
  const int bytes = hostHeader.bytesPerChannel;
  const int type = channelTypeFromHostBytes(bytes);
  if (!type) {
    qCritical("getChannel() : Unknown host channel size: %d\n", bytes);
    return false;
  }
  rect = clipToImage(rect);
  if (rect.width() <= 0 || rect.height() <= 0) {
    qDebug("Empty rect in getChannel()\n");
    return false;
  }

  const uint8_t code = channel_ds2tvb(id);
  if (isAlphaId(id) && hostHeader.hasAlpha == 0) {
    // The host has no alpha to send: the image is opaque.
    DataChannel received(rect.width(), rect.height(), type);
    fillOpaque(received);
    swap(target, received);
    qDebug("getChannel: no alpha, filled as opaque\n");
    TVB::log_trace("getChannel: no alpha, filled as opaque\n");
    return true;
  }

  if (inPlace && target.type() == type && target.width() == rect.width() && target.height() == rect.height()) {
    if (!receiveBands(target, code, rect, bytes, isLabAB16(id, bytes))) return false;
  } else {
    DataChannel received(rect.width(), rect.height(), type);
    if (!receiveBands(received, code, rect, bytes, isLabAB16(id, bytes))) return false;
    if (target.type() == type) {
      swap(target, received);
    } else {
      target.resize(received.size(), false);
      DataStorage::copy(target, received, received.bounds(), {0, 0});
    }
  }
  qDebug("getChannel: done\n");
  TVB::log_trace("getChannel: done\n");
  return true;
}

}  // namespace

bool getChannel(DataChannel& target, int id, Rect rect) {
  return fetchChannel(target, id, rect, false);
}

bool putChannel(const DataChannel& source, int id, Rect rect) {
  TVB::log_trace("putChannel( %d, [%d,%d,%d,%d] )\n", id, rect.left, rect.top, rect.right, rect.bottom);
  if (isAlphaId(id) && hostHeader.alphaLocked != 0) {
    TVB::log_trace("putChannel: alpha locked\n");
    return true;
  }
  const int bytes = hostHeader.bytesPerChannel;
  const int type = channelTypeFromHostBytes(bytes);
  if (!type) {
    qCritical("dsChannelType() : Unknown host channel size: %d\n", bytes);
    return false;
  }
  rect = clipToImage(rect);
  int width = rect.width();
  int height = rect.height();
  if (width > 0 && height > 0) {
    width = std::min(width, source.width());
    height = std::min(height, source.height());
  }
  if (width <= 0 || height <= 0) return false;

  if (!currentBroker) return false;
  DataChannel converted;
  const DataChannel* from = &source;
  if (source.type() != type) {
    converted = DataChannel(source.width(), source.height(), type);
    DataStorage::copy(converted, source, source.bounds(), {0, 0});
    from = &converted;
  }

  const uint8_t code = channel_ds2tvb(id);
  const bool labAB16 = isLabAB16(id, bytes);
  const size_t rowBytes = size_t(width) * size_t(bytes);
  const int strip = hostStripHeight(width, bytes, height);
  // A band that fits one block goes from the tiles into the pad; one split
  // over blocks is gathered first.
  std::unique_ptr<uint8_t[]> buffer;
  for (int y = 0; y < height; y += strip) {
    const int rows = std::min(strip, height - y);
    const uint64_t bandBytes = uint64_t(rows) * rowBytes;
    const Rect band(0, y, width, y + rows);
    const HostChannelRequest request =
        makeRequest(Rect(rect.left, rect.top + y, rect.left + width, rect.top + y + rows), code);
    if (!currentBroker->send_message(TVB::S2M_PutChannel, &request, sizeof request, 0)) return false;
    auto fill = [&](uint8_t* block, uint64_t offset, uint32_t n) {
      if (offset == 0 && n == bandBytes) {
        getBand(*from, band, block, rowBytes);
        if (labAB16) labABPlaneToHost(block, size_t(bandBytes));
        return;
      }
      if (offset == 0) {
        if (!buffer) buffer.reset(new uint8_t[size_t(strip) * rowBytes]);
        DataStorage::getData(*from, band, buffer.get(), int32_t(rowBytes));
        if (labAB16) labABPlaneToHost(buffer.get(), size_t(bandBytes));
      }
      std::memcpy(block, buffer.get() + offset, n);
    };
    if (!currentBroker->send_data_stream(bandBytes, fill)) return false;
  }
  qDebug("putChannel: done\n");
  TVB::log_trace("putChannel: done\n");
  return true;
}

bool getFromHost(PixelPlane& plane, Rect rect, bool withAlpha) {
  const PixelFormat format = dsChannelType(withAlpha);
  // An unknown sample size would make channels of no element size; the
  // fetch would refuse them anyway, so no plane is made of them.
  if (format.count == 0 || format.commonType == 0) return false;
  rect = clipToImage(rect);
  // A plane of no size cannot hold the fetch; getChannel refuses it below.
  PixelPlane fresh(format, std::max(rect.width(), 0), std::max(rect.height(), 0), DocumentProfile());
  {
    // The new image is written over the tiles of the old one where it has
    // the same channel of the same size: the tiles change hands instead of
    // being freed and allocated (and first touched) anew. A tile the old
    // image still shares with anyone else is copied on write as always.
    PixelPlane old;
    plane.swap(old);
    for (int i = 0; i < format.count; ++i) {
      const int id = format.channels[i].id;
      const DataChannel* was = old.channel(id);
      DataChannel* into = fresh.writableChannel(id);
      if (was && into && was->type() == into->type() && was->size() == into->size())
        DataStorage::copy(*into, *was, was->bounds(), {0, 0});
    }
  }
  plane.swap(fresh);
  for (int i = 0; i < format.count; ++i) {
    const int id = format.channels[i].id;
    DataChannel* channel = plane.writableChannel(id);
    if (!channel || !fetchChannel(*channel, id, rect, true)) return false;
  }
  return true;
}

bool putToHost(const PixelPlane& plane, Rect rect) {
  const ChannelSet mask = plane.channelMask(DataStorage::kPlaneIdBits);
  if (!mask) return true;
  for (int id = 1; id <= DataStorage::kLastPlaneId; ++id) {
    if (!(mask & (1u << id))) continue;
    const DataChannel* channel = plane.channel(id);
    if (!channel || !putChannel(*channel, id, rect)) return false;
  }
  return true;
}

}  // namespace Tavro
