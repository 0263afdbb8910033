#pragma once
// Both ends of the master link. Every message is a strict ping-pong: the
// sender writes id, size and payload into the shared pad, posts the peer's
// semaphore and waits on its own until the peer's answer is in the pad.

#include "TVB/TVBDataPad.h"

#include <sys/types.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace Tavro::TVB {

// How the launcher names the private folder it makes for a link file (the
// file in it is "link"): the engine removes such a folder, and only such a
// one, when the launcher cannot.
constexpr char LinkFolderPrefix[] = "brisel-link-";

// Thrown when the master has set the pad's shutdown byte: stop without an
// error text.
class silent_exception : public std::exception {};

// The clock (whole seconds) and the timed wait under every time limit of the
// link: the system's, unless a test sets its own, which moves its time as the
// test says, so that the limits are checked without waiting them out. A wait
// (by the master or the engine, on its own semaphore s) is true when s was
// posted, false once the clock has reached deadline.
struct LinkClock {
  int64_t (*seconds)();
  bool (*wait)(sem_t& s, int64_t deadline, bool master);
};
// Null: the system's again. Set only while no link waits.
void setLinkClock(const LinkClock* clock);

// The mapping of the link file. The master creates the file (privately);
// the engine maps it only when it is a regular file of its own user that no
// one else can write.
class BrokerBase {
public:
  BrokerBase(const std::string& path, bool master);
  ~BrokerBase();
  BrokerBase(const BrokerBase&) = delete;
  BrokerBase& operator=(const BrokerBase&) = delete;

  TVBDataPad* pad() const { return m_pad; }
  const std::string& path() const { return m_path; }
  bool master() const { return m_master; }

private:
  std::string m_path;
  bool m_master;
  TVBDataPad* m_pad = nullptr;
  size_t m_mappedSize = 0;
};

class Broker {
public:
  // Engine side (master false): maps the pad and answers the master's
  // handshake; returns with the master's first request in the pad.
  // Master side: creates the pad and, when childPath is not empty, starts
  // the engine and shakes hands with it (an empty childPath leaves both to
  // initChild and connectToChild).
  Broker(const std::string& linkPath, bool master, const std::string& childPath);
  ~Broker();
  Broker(const Broker&) = delete;
  Broker& operator=(const Broker&) = delete;

  bool send_message(uint32_t id, const void* buff, uint32_t buff_len, uint32_t timeout = 0);
  bool send_prepared_message(uint32_t id, uint32_t size, uint32_t timeout = 0);
  bool receive_data_block(void* buff, uint64_t size);
  bool send_data_block(const void* buff, uint64_t size);
  // The same streams with the pad itself as the only buffer: take gets each
  // block where it arrived, fill writes each block where it is sent from;
  // offset is the block's place in the stream.
  using BlockTaker = std::function<void(const uint8_t* block, uint64_t offset, uint32_t size)>;
  using BlockFiller = std::function<void(uint8_t* block, uint64_t offset, uint32_t size)>;
  bool receive_data_stream(uint64_t size, const BlockTaker& take);
  bool send_data_stream(uint64_t size, const BlockFiller& fill);
  bool other_side_still_running();
  // Engine side, for waits that are not on the link (a window waiting for
  // its user): when the master's process is gone, ends the process as a
  // link wait does on finding it gone.
  void endIfMasterGone();

  uint32_t msg_id() const;
  uint32_t msg_size() const;
  uint8_t* msg_data() const { return pad()->data; }
  uint32_t max_data_size() const { return TVBDataPad::MaxDataSize; }
  bool master() const { return m_base->master(); }
  TVBDataPad* pad() const { return m_base->pad(); }
  const std::string& path() const { return m_base->path(); }

  // Master side.
  bool initChild(const std::string& childPath);
  bool connectToChild();
  pid_t childPid() const { return m_childPid; }
  // Tells the master's waits to stop the engine: sets the pad's shutdown
  // byte and wakes the engine.
  void requestShutdown();
  // Sends M2S_Quit once, without waiting: the engine winds down while the
  // master goes on. Destroying the broker sends it too, if not yet sent.
  void askChildToQuit();

  // Blocks of the last data stream sent or received.
  uint32_t lastStreamBlocks() const { return m_lastStreamBlocks; }

  // Maps the first bytes of the payload area into this process ahead of
  // their use (the kernel's populate, where it has one), so that a large
  // message costs one call instead of a page fault per page. The pad's
  // contents stay as they are, so it may run while the peer writes there;
  // from any one thread at a time.
  void preparePayload(uint64_t bytes);

private:
  void check_marks(const char* place) const;
  bool peerGone();
  bool lateAnswer();
  bool waitOwn(int64_t deadline);
  void contractBroken(int line, const char* function, const char* condition) const;
  void disconnectFromChild();
  void closeMasterPad();

  std::unique_ptr<BrokerBase> m_base;
  pid_t m_childPid = 0;
  bool m_quitSent = false;
  uint32_t m_lastStreamBlocks = 0;
  uint64_t m_preparedPayload = 0;
};

}  // namespace Tavro::TVB
