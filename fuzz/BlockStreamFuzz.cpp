// libFuzzer target: the link's message and block stream, read by either
// side. Both ends of the link live in this process over one link file; the
// side under test runs its own code (the engine's channel fetch and send,
// or the launcher's service of a run), the other side is played from the
// input, one message at a time: its id, block number, size and payload.
//
// Input: byte 0 picks the side (bit 0: the launcher) and its options; bytes
// 1-5 describe the image (colour mode, sample size, alpha, width and height
// up to 64); the engine then takes one to four channel operations of six
// bytes each; the rest are the played side's messages, each a kind byte
// (the id from a table or raw, the block number counted or raw, the size
// 16-bit or raw 32-bit) and its fields, then the payload.
//
// A broken rule of the link ends the engine (it aborts by design so the
// master sees a definite signal); here it ends the input instead. Anything
// else that goes wrong is a finding, as is an accepted stream whose pixels
// are not the ones sent.

#include "FuzzSupport.h"
#include "TVB/BrokerLog.h"
#include "TVB/TVBBroker.h"
#include "engine/HostExchange.h"
#include "engine/RequestHeader.h"
#include "engine/mainTVB.h"
#include "master/HostSession.h"
#include "storage/ChannelCopy.h"
#include "storage/ChannelTraits.h"

#include <semaphore.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// The engine's request state and link, which the engine's run units define.
namespace Tavro {
HostHeader hostHeader{};
TVB::Broker* currentBroker = nullptr;
}  // namespace Tavro

using namespace Tavro;
using Rect = Tavro::Detail::RectT<int>;

namespace {

constexpr int kMaxSide = 64;
constexpr size_t kImageBytes = 6;  // side byte and the image's five
constexpr size_t kOperationBytes = 6;
// What one played message may carry: more than any band of a 64 x 64 image.
constexpr uint32_t kMaxPayload = 65536;

struct ContractBreak {};

[[noreturn]] void throwContractBreak() {
  throw ContractBreak();
}

TVB::Broker* g_master = nullptr;
TVB::Broker* g_engine = nullptr;
std::string g_linkPath;

void removeLink() {
  ::unlink(g_linkPath.c_str());
}

// The played side's messages, read from the input as they are needed.
class Script {
public:
  Script(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  struct Message {
    uint32_t id = 0;
    uint32_t block = 0;
    uint32_t size = 0;  // as claimed; the payload may be shorter
    const uint8_t* payload = nullptr;
    uint32_t payloadSize = 0;
  };

  // The next message of the side whose ids table gives; false at the end.
  bool next(const uint32_t* ids, uint32_t streamId, Message& m) {
    uint8_t kind;
    if (!take(&kind, 1)) return false;
    const unsigned pick = kind & 0x0F;
    if (pick < 8)
      m.id = ids[pick];
    else if (!take32(m.id))
      return false;
    if (kind & 0x10) {
      if (!take32(m.block)) return false;
    } else {
      m.block = m.id == streamId ? m_streamBlock : 0;
    }
    m_streamBlock = m.id == streamId ? m.block + 1 : 0;
    if (kind & 0x20) {
      if (!take32(m.size)) return false;
    } else {
      uint8_t s[2];
      if (!take(s, 2)) return false;
      m.size = uint32_t(s[0]) | uint32_t(s[1]) << 8;
    }
    m.payloadSize = uint32_t(std::min<uint64_t>({m.size, kMaxPayload, m_size - m_at}));
    m.payload = m_data + m_at;
    m_at += m.payloadSize;
    return true;
  }

private:
  bool take(uint8_t* out, size_t n) {
    if (m_size - m_at < n) return false;
    std::memcpy(out, m_data + m_at, n);
    m_at += n;
    return true;
  }
  bool take32(uint32_t& v) {
    uint8_t b[4];
    if (!take(b, 4)) return false;
    v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return true;
  }

  const uint8_t* m_data;
  size_t m_size;
  size_t m_at = 0;
  uint32_t m_streamBlock = 0;
};

// The master's ids first, the stream and its clear-to-send most often.
const uint32_t kMasterIds[8] = {TVB::M2S_DataStream, TVB::M2S_DataStream, TVB::M2S_ClearToSend, TVB::M2S_Quit,
                                TVB::M2S_Run,        TVB::M2S_Handshake,  TVB::M2S_DataStream,  0x107};
const uint32_t kEngineIds[8] = {TVB::S2M_GetChannel, TVB::S2M_PutChannel, TVB::S2M_DataStream, TVB::S2M_ClearToSend,
                                TVB::S2M_Done,       TVB::S2M_Quit,       TVB::S2M_Started,    TVB::S2M_DataStream};

// The played side: answers each message of the side under test with the
// script's next one, and shuts the link down when the script ends, which
// makes the side under test stop without waiting out its time limits. One
// thread plays every input (a thread per input costs more than the input).
class Peer {
public:
  Peer() {
    ::sem_init(&m_arm, 0, 0);
    ::sem_init(&m_idle, 0, 0);
    std::thread([this] { run(); }).detach();
  }

  // The first message, in place before the side under test looks (the
  // engine's answer to the run request that the launcher has just sent).
  bool writeFirst(Script& script) {
    m_script = &script;
    Script::Message m;
    if (!script.next(ids(), streamId(), m)) return false;
    write(m);
    return true;
  }

  void begin(Script& script, bool playsMaster) {
    m_script = &script;
    m_playsMaster = playsMaster;
    sentStreams.clear();
    deliveredStreams.clear();
    ::sem_post(&m_arm);
  }

  // After the side under test has returned: the peer stops at its next wake
  // and is idle once this returns.
  void end() {
    m_stop.store(true);
    ::sem_post(&ownSemaphore());
    while (::sem_wait(&m_idle) != 0 && errno == EINTR) {
    }
    m_stop.store(false);
  }

  // Payloads of the stream blocks the side under test sent, and those the
  // peer delivered, each stream's blocks back to back.
  std::vector<std::vector<uint8_t>> sentStreams, deliveredStreams;

private:
  TVB::TVBDataPad* pad() const { return g_master->pad(); }
  const uint32_t* ids() const { return m_playsMaster ? kMasterIds : kEngineIds; }
  uint32_t streamId() const { return m_playsMaster ? TVB::M2S_DataStream : TVB::S2M_DataStream; }
  sem_t& ownSemaphore() { return m_playsMaster ? pad()->masterSemaphore : pad()->engineSemaphore; }
  sem_t& otherSemaphore() { return m_playsMaster ? pad()->engineSemaphore : pad()->masterSemaphore; }

  static void waitOn(sem_t& s) {
    while (::sem_wait(&s) != 0 && errno == EINTR) {
    }
  }

  void run() {
    for (;;) {
      waitOn(m_arm);
      play();
      ::sem_post(&m_idle);
    }
  }

  void play() {
    for (;;) {
      waitOn(ownSemaphore());
      if (m_stop.load()) return;
      // The launcher's stop of a misbehaving engine: nothing to answer.
      if (__atomic_load_n(&pad()->shutdown, __ATOMIC_ACQUIRE)) continue;
      observe();
      Script::Message m;
      if (!m_script->next(ids(), streamId(), m)) {
        __atomic_store_n(&pad()->shutdown, uint8_t(1), __ATOMIC_RELEASE);
        ::sem_post(&otherSemaphore());
        continue;
      }
      write(m);
      ::sem_post(&otherSemaphore());
    }
  }

  // What the side under test sent.
  void observe() {
    const TVB::TVBDataPad* p = pad();
    const uint32_t id = __atomic_load_n(&p->msgId, __ATOMIC_ACQUIRE);
    const uint32_t size = std::min(__atomic_load_n(&p->msgSize, __ATOMIC_ACQUIRE), kMaxPayload);
    if (id != (m_playsMaster ? TVB::S2M_DataStream : TVB::M2S_DataStream)) return;
    if (p->msg_block_ == 0 || sentStreams.empty()) sentStreams.emplace_back();
    sentStreams.back().insert(sentStreams.back().end(), p->data, p->data + size);
  }

  void write(const Script::Message& m) {
    TVB::TVBDataPad* p = pad();
    std::memcpy(p->data, m.payload, m.payloadSize);
    // The pad's bytes past the payload are zero (cleared between inputs).
    const uint32_t seen = std::min(m.size, kMaxPayload);
    if (seen > m.payloadSize) std::memset(p->data + m.payloadSize, 0, seen - m.payloadSize);
    if (m.id == streamId()) {
      if (m.block == 0 || deliveredStreams.empty()) deliveredStreams.emplace_back();
      deliveredStreams.back().insert(deliveredStreams.back().end(), p->data, p->data + seen);
    }
    __atomic_store_n(&p->msg_block_, m.block, __ATOMIC_RELEASE);
    __atomic_store_n(&p->msgSize, m.size, __ATOMIC_RELEASE);
    __atomic_store_n(&p->msgId, m.id, __ATOMIC_RELEASE);
  }

  Script* m_script = nullptr;
  bool m_playsMaster = true;
  std::atomic<bool> m_stop{false};
  sem_t m_arm, m_idle;
};

Peer* g_peer = nullptr;

// The link as the next input finds it: no shutdown, no pending posts, no
// message, the payloads of this one gone.
void resetLink(size_t dirty) {
  TVB::TVBDataPad* p = g_master->pad();
  while (::sem_trywait(&p->masterSemaphore) == 0) {
  }
  while (::sem_trywait(&p->engineSemaphore) == 0) {
  }
  __atomic_store_n(&p->shutdown, uint8_t(0), __ATOMIC_RELEASE);
  __atomic_store_n(&p->msgId, uint32_t(0), __ATOMIC_RELEASE);
  __atomic_store_n(&p->msgSize, uint32_t(0), __ATOMIC_RELEASE);
  __atomic_store_n(&p->msg_block_, uint32_t(0), __ATOMIC_RELEASE);
  __atomic_store_n(&p->hostFatal, uint32_t(0), __ATOMIC_RELEASE);
  std::memset(p->data, 0, std::min<size_t>(dirty, TVB::TVBDataPad::MaxDataSize));
}

const int kSampleSizes[3] = {1, 2, 4};

std::vector<uint8_t> channelBytes(const DataStorage::DataChannel& c, const Rect& r, int bytes) {
  std::vector<uint8_t> out(size_t(r.width()) * size_t(r.height()) * size_t(bytes));
  if (!out.empty()) DataStorage::getData(c, r, out.data(), int32_t(size_t(r.width()) * size_t(bytes)));
  return out;
}

std::vector<uint8_t> concat(const std::vector<std::vector<uint8_t>>& parts, size_t from) {
  std::vector<uint8_t> out;
  for (size_t i = from; i < parts.size(); ++i) out.insert(out.end(), parts[i].begin(), parts[i].end());
  return out;
}

// 16-bit Lab's a and b cross the link centred on 0x8000, 256 steps a unit,
// and live in planes centred on 0x8080, 257 steps a unit: the bytes a band
// holds are the link's bytes in the other centring. Host values above 127
// have no plane value and stay at 127.
std::vector<uint8_t> labABLinkToPlane(std::vector<uint8_t> v) {
  for (size_t i = 0; i + 1 < v.size(); i += 2) {
    uint16_t x;
    std::memcpy(&x, &v[i], 2);
    const uint32_t held = std::min<uint32_t>(x, 0xFF00u);
    const uint16_t y = uint16_t((held * 257u * 2u + 256u) / 512u);
    std::memcpy(&v[i], &y, 2);
  }
  return v;
}

std::vector<uint8_t> labABPlaneToLink(std::vector<uint8_t> v) {
  for (size_t i = 0; i + 1 < v.size(); i += 2) {
    uint16_t y;
    std::memcpy(&y, &v[i], 2);
    const uint16_t x = uint16_t((uint32_t(y) * 512u + 257u) / 514u);
    std::memcpy(&v[i], &x, 2);
  }
  return v;
}

// The engine fetches or sends one channel band per operation, as its load
// and save do.
void engineSide(uint8_t options, const uint8_t* image, const uint8_t* data, size_t size) {
  std::memset(&hostHeader, 0, sizeof hostHeader);
  hostHeader.colorMode = int8_t(1 + image[0] % 4);
  hostHeader.bytesPerChannel = int8_t(kSampleSizes[image[1] % 3]);
  hostHeader.hasAlpha = image[2] & 1;
  hostHeader.alphaLocked = (image[2] >> 1) & 1;
  hostHeader.width = 1 + image[3] % kMaxSide;
  hostHeader.height = 1 + image[4] % kMaxSide;
  const int width = int(hostHeader.width), height = int(hostHeader.height);
  const int bytes = hostHeader.bytesPerChannel;
  const int type = channelTypeFromHostBytes(bytes);

  const size_t operations = 1 + (options >> 1) % 4;
  if (size < operations * kOperationBytes) return;
  const uint8_t* op = data;
  Script script(data + operations * kOperationBytes, size - operations * kOperationBytes);
  Peer& peer = *g_peer;
  currentBroker = g_engine;
  peer.begin(script, true);

  // The channels of the host's model, with alpha; alpha of a host without
  // alpha is made up without asking.
  std::vector<int> ids;
  const DataStorage::ChannelSet set = channelSetOfModel(colorModelFromHostMode(hostHeader.colorMode), true);
  for (int id = 1; id < 32; ++id)
    if (set & (1u << id)) ids.push_back(id);

  try {
    for (size_t i = 0; i < operations; ++i, op += kOperationBytes) {
      const bool put = op[0] & 0x80;
      const int id = ids[(op[0] & 0x7F) % ids.size()];
      const Rect rect(int(op[1] % (width + 8)) - 4, int(op[2] % (height + 8)) - 4, int(op[3] % (width + 8)),
                      int(op[4] % (height + 8)));
      const Rect clipped(std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, width),
                         std::min(rect.bottom, height));
      const bool asksLink = !(id == DataStorage::kAlphaId && (put ? hostHeader.alphaLocked : !hostHeader.hasAlpha));
      const bool labAB16 = hostHeader.colorMode == HostLab && bytes == 2 &&
                           (id == DataStorage::kLabAId || id == DataStorage::kLabBId);
      const size_t streamsBefore = put ? peer.sentStreams.size() : peer.deliveredStreams.size();
      if (!put) {
        DataStorage::DataChannel target(1, 1, type);
        if (!getChannel(target, id, rect)) continue;
        if (target.width() != clipped.width() || target.height() != clipped.height()) std::abort();
        // Every byte of the band is a byte the master sent, in order.
        std::vector<uint8_t> delivered = concat(peer.deliveredStreams, streamsBefore);
        if (labAB16) delivered = labABLinkToPlane(std::move(delivered));
        if (asksLink && channelBytes(target, target.bounds(), bytes) != delivered) std::abort();
      } else {
        const int sw = 1 + op[5] % kMaxSide, sh = 1 + (op[5] >> 2) % kMaxSide;
        DataStorage::DataChannel source(sw, sh, type);
        std::vector<uint8_t> pattern(size_t(sw) * size_t(sh) * size_t(bytes));
        for (size_t k = 0; k < pattern.size(); ++k) pattern[k] = uint8_t(k * 7 + op[5]);
        DataStorage::setData(source, source.bounds(), pattern.data(), int32_t(size_t(sw) * size_t(bytes)));
        if (!putChannel(source, id, rect)) continue;
        if (!asksLink) continue;
        const Rect sent(0, 0, std::min(clipped.width(), sw), std::min(clipped.height(), sh));
        std::vector<uint8_t> expected = channelBytes(source, sent, bytes);
        if (labAB16) expected = labABPlaneToLink(std::move(expected));
        if (concat(peer.sentStreams, streamsBefore) != expected) std::abort();
      }
    }
  } catch (const ContractBreak&) {
  } catch (const TVB::silent_exception&) {
  } catch (const std::runtime_error&) {
  }
  peer.end();
  currentBroker = nullptr;
}

// The launcher serves one run from the engine's first answer on.
void launcherSide(const uint8_t* image, const uint8_t* data, size_t size) {
  Master::HostImage source;
  source.colorMode = int8_t(1 + image[0] % 4);
  source.bytesPerChannel = kSampleSizes[image[1] % 3];
  source.hasAlpha = image[2] & 1;
  source.width = 1 + image[3] % kMaxSide;
  source.height = 1 + image[4] % kMaxSide;
  source.allocate();
  for (uint8_t code : source.channels())
    for (int y = 0; y < source.height; ++y) {
      uint8_t* row = source.row(code, y);
      for (size_t x = 0; x < source.rowBytes(); ++x) row[x] = uint8_t(x * 3 + y * 5 + code);
    }
  Master::HostImage target = source;

  Script script(data, size);
  Peer& peer = *g_peer;
  peer.begin(script, false);
  Master::RunOutcome outcome;
  if (peer.writeFirst(script)) {
    Master::HostSession session(*g_master, source, target);
    session.serve(outcome);
  }
  peer.end();

  // Every band served lies inside the image, and the bands fetched went out
  // as the image holds them.
  size_t fetched = 0;
  for (const Master::BandRecord& band : outcome.bands) {
    if (!(band.put ? target : source).contains(band.rect)) std::abort();
    if (band.put) continue;
    std::vector<uint8_t> expected(source.bandBytes(band.rect));
    source.readBand(band.code, band.rect, expected.data());
    if (fetched >= peer.sentStreams.size() || peer.sentStreams[fetched] != expected) std::abort();
    ++fetched;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Every refusal is logged; the link's log is not this run's.
  setenv("TAVRO_RPC_LOG_FILE", "/dev/null", 1);
  Fuzz::silenceMessages();
  TVB::setExitFlushHook(throwContractBreak);
  const char* dir = std::getenv("TMPDIR");
  g_linkPath = std::string(dir && *dir ? dir : "/tmp") + "/brisel-fuzz-link-" + std::to_string(::getpid());
  std::atexit(removeLink);
  g_master = new TVB::Broker(g_linkPath, true, "");
  // The engine's end is this process too, running from the start.
  __atomic_store_n(&g_master->pad()->enginePid, int64_t(::getpid()), __ATOMIC_RELEASE);
  // The engine's end shakes hands as it does at its start: the master's
  // handshake, then a first request for the engine to return with.
  std::thread master([] {
    if (!g_master->connectToChild()) std::abort();
    TVB::TVBDataPad* p = g_master->pad();
    __atomic_store_n(&p->msgSize, uint32_t(0), __ATOMIC_RELEASE);
    __atomic_store_n(&p->msgId, uint32_t(TVB::M2S_Quit), __ATOMIC_RELEASE);
    ::sem_post(&p->engineSemaphore);
  });
  g_engine = new TVB::Broker(g_linkPath, false, "");
  master.join();
  removeLink();
  resetLink(0);
  g_peer = new Peer;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kImageBytes) return 0;
  const bool launcher = data[0] & 1;
  if (launcher)
    launcherSide(data + 1, data + kImageBytes, size - kImageBytes);
  else
    engineSide(data[0], data + 1, data + kImageBytes, size - kImageBytes);
  // The played payloads and the largest band the side under test wrote.
  resetLink(kMaxPayload + size_t(kMaxSide) * kMaxSide * 4);
  return 0;
}
