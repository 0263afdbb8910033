/*
 * Loads the master's image off the window's thread and estimates the tile memory its start will
 * take. run() describes the request first, then hands the planes, options and progress object to
 * the replaceable work function. Options and work must be set before start(), and the results read
 * only after the thread has finished.
 */
#include "engine/HostLoadThread.h"

#include "engine/DocumentProfile.h"
#include "engine/HostExchange.h"
#include "engine/RequestHeader.h"
#include "retouch/kernels/StageClock.h"
#include "retouch/pipeline/StartupCache.h"
#include "storage/TileAllocator.h"
#include "storage/TileGrid.h"

#include <bitset>

namespace Tavro {

namespace {
constexpr int32_t kDisplayRange = 100;
}

HostLoadThread::HostLoadThread(QObject* parent) : QThread(parent), work(hostLoad) {
  progress.setDisplayRange(0, kDisplayRange);
}

// Members are destroyed after this body, and run() still writes to them, so the wait has to be
// here. It does not cancel: destruction can take as long as the rest of the load.
HostLoadThread::~HostLoadThread() {
  qWarning("~HostLoadThread() exec\n");
  wait();
}

HostDocumentInfo HostLoadThread::requestInfo() {
  HostDocumentInfo info;
  info.fileName = documentFileName();
  if (info.fileName.isEmpty()) info.fileName = QStringLiteral("NoName");
  info.width = int(hostHeader.width);
  info.height = int(hostHeader.height);
  // Alpha is listed only when the host has it, whereas hostLoad asks for it regardless, so full
  // can hold a channel more than this format.
  info.format = dsChannelType(false);
  info.profile = DocumentProfile();
  info.headerPair[0] = hostHeader.value1;
  info.headerPair[1] = hostHeader.value2;
  info.hasAlpha = hostHeader.hasAlpha != 0;
  info.alphaLocked = hostHeader.alphaLocked != 0;
  return info;
}

namespace {

// Tile bytes of the request's image; zero for a header no image can have.
std::size_t imageTileBytes(const HostHeader& header) {
  if (header.width == 0 || header.height == 0 || header.width > INT32_MAX || header.height > INT32_MAX) return 0;
  if (!channelTypeFromHostBytes(header.bytesPerChannel)) return 0;
  const DataStorage::ChannelSet set = channelSetOfModel(colorModelFromHostMode(header.colorMode), header.hasAlpha != 0);
  // Whole tiles, as the planes hold them.
  const auto tiles = [](uint32_t n) {
    // Rounds up: with tiles of 64, 65 pixels count as two tiles.
    return (uint64_t(n) + DataStorage::Detail::kTileMask) >> DataStorage::Detail::kTileShift;
  };
  // Multiplied as doubles because the byte count can exceed 64 bits; an unknown colour mode has no
  // channels and gives 0.
  const double bytes = double(tiles(header.width) * tiles(header.height)) * double(DataStorage::Detail::kTileElements) *
                       double(std::bitset<32>(set).count()) * double(header.bytesPerChannel);
  return bytes < double(SIZE_MAX) ? std::size_t(bytes) : SIZE_MAX;
}

}  // namespace

std::size_t HostLoadThread::startTileBytes(const HostHeader& header) {
  const std::size_t image = imageTileBytes(header);
  if (!image) return 0;
  const DataStorage::ChannelSet set = channelSetOfModel(colorModelFromHostMode(header.colorMode), header.hasAlpha != 0);
  const std::size_t cache = Document::Filters::startupTileBytes(int(header.width), int(header.height), set);
  // The sum stops at SIZE_MAX instead of wrapping round to a small number.
  return image > SIZE_MAX - cache ? SIZE_MAX : image + cache;
}

StartMemoryPreparation::StartMemoryPreparation(std::size_t bytes) {
  Document::Filters::StageClock::mark("start memory asked for");
  DataStorage::Detail::prepareTileMemory(bytes);
}

StartMemoryPreparation::~StartMemoryPreparation() {
  DataStorage::Detail::cancelTileMemoryPreparation();
}

void HostLoadThread::run() {
  info = requestInfo();
  Document::Filters::StageClock::Scope time("host load");
  result = work ? work(full, preview, options, &progress) : false;
}

}  // namespace Tavro
