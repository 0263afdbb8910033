#pragma once
// The shared file through which master and engine talk: its byte layout, the
// message ids and the limits of one message and one data stream. Both
// processes map the same file, so every field sits at a fixed offset.

#include <semaphore.h>

#include <cstddef>
#include <cstdint>

namespace Tavro::TVB {

constexpr uint32_t TVB_REVISION = 4;

enum MessageId : uint32_t {
  M2S_Handshake = 0x101,
  M2S_Quit = 0x102,
  M2S_Run = 0x103,
  M2S_DataStream = 0x105,
  M2S_ClearToSend = 0x106,

  S2M_Started = 0x201,
  S2M_Quit = 0x202,
  S2M_Done = 0x203,
  S2M_GetChannel = 0x205,
  S2M_PutChannel = 0x206,
  S2M_DataStream = 0x207,
  S2M_ClearToSend = 0x208,
};

// True when id lies in the range of the given side: the master's ids are
// 0x100 to 0x107, the engine's 0x200 to 0x20B.
constexpr bool msg_in_range(uint32_t id, bool master) {
  return master ? (id & ~7u) == 0x100 : (id >= 0x200 && id <= 0x20B);
}

struct TVBDataPad {
  static constexpr uint32_t MaxDataSize = 0x4000C00;
  static constexpr uint64_t MaxDataStreamSize = 0x40000000;
  static constexpr uint32_t FirstMark = 0x53545254;   // "TRTS"
  static constexpr uint32_t SecondMark = 0x44415441;  // "ATAD"
  static constexpr uint32_t EndMark = 0x454E4423;     // "#DNE"

  uint32_t firstMark;
  uint32_t padding0;
  sem_t masterSemaphore;  // the master waits on it, the engine posts it
  sem_t engineSemaphore;  // the engine waits on it, the master posts it
  int64_t masterPid;
  int64_t enginePid;
  uint32_t revision_;
  uint32_t max_data_size_;
  uint8_t shutdown;
  uint8_t padding1[3];
  uint32_t msgId;
  uint32_t msgSize;
  uint32_t msg_block_;
  uint32_t hostFatal;
  uint32_t secondMark;
  uint8_t data[MaxDataSize];
  uint32_t endMark;
};

static_assert(sizeof(sem_t) == 32, "the pad holds 32-byte semaphores");
static_assert(offsetof(TVBDataPad, masterSemaphore) == 0x8);
static_assert(offsetof(TVBDataPad, engineSemaphore) == 0x28);
static_assert(offsetof(TVBDataPad, masterPid) == 0x48);
static_assert(offsetof(TVBDataPad, enginePid) == 0x50);
static_assert(offsetof(TVBDataPad, revision_) == 0x58);
static_assert(offsetof(TVBDataPad, max_data_size_) == 0x5C);
static_assert(offsetof(TVBDataPad, shutdown) == 0x60);
static_assert(offsetof(TVBDataPad, msgId) == 0x64);
static_assert(offsetof(TVBDataPad, msgSize) == 0x68);
static_assert(offsetof(TVBDataPad, msg_block_) == 0x6C);
static_assert(offsetof(TVBDataPad, hostFatal) == 0x70);
static_assert(offsetof(TVBDataPad, secondMark) == 0x74);
static_assert(offsetof(TVBDataPad, data) == 0x78);
static_assert(offsetof(TVBDataPad, endMark) == 0x4000C78);
static_assert(sizeof(TVBDataPad) == 0x4000C80);

// The largest file the engine maps: the pad rounded up to whole pages.
constexpr uint64_t PadFileLimit = 0x4001000;

}  // namespace Tavro::TVB
