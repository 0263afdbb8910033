/*
 * Links a master and an engine process through a memory-mapped pad file that holds one message
 * slot and one semaphore per side. BrokerBase creates or opens the file, checks it and maps it;
 * Broker performs the handshake and exchanges messages over it. A send fills the slot, posts the
 * peer's semaphore and waits on its own, so a successful send returns with the answer in the same
 * slot. The sides therefore take turns, and large data travels as a run of blocks with a
 * clear-to-send between them. A vanished peer is noticed by checking its process id between slices
 * of waiting.
 */
#include "TVB/TVBBroker.h"

#include "TVB/BrokerLog.h"
#include "TVB/Process.h"
#include "core/PageMemory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace Tavro::TVB {

namespace {

// The engine gives a live master 30 seconds, tested at the end of each
// 10-second slice. The master waits in one-second slices so it notices an
// engine that has ended without a long pause.
constexpr int64_t kOverallLimit = 30;
constexpr int64_t kEngineSlice = 10;
constexpr int64_t kMasterSlice = 1;

// Null means system time and real semaphore waits; a clock set here replaces both. The pointer is
// not owned, so the clock must outlive its use.
std::atomic<const LinkClock*> g_clock{nullptr};

// Wall-clock time is needed here, because sem_timedwait takes its absolute deadline on the
// realtime clock.
int64_t clockSeconds() {
  if (const LinkClock* c = g_clock.load()) return c->seconds();
  return static_cast<int64_t>(std::time(nullptr));
}

// Fields that the peer may change at any moment (not only before a post)
// are read and written atomically.
template <typename T>
T loadShared(const T& field) {
  // Acquire pairs with the release in storeShared: a side that sees the new value also sees what
  // the other wrote before it.
  return __atomic_load_n(&field, __ATOMIC_ACQUIRE);
}
template <typename T>
void storeShared(T& field, T value) {
  __atomic_store_n(&field, value, __ATOMIC_RELEASE);
}

// Reads errno at once. Callers build the exception before close or munmap, because those calls may
// change errno.
std::runtime_error systemError() {
  return std::runtime_error(std::strerror(errno));
}

void postSemaphore(sem_t& s) {
  if (::sem_post(&s) != 0) throw systemError();
}

// master: the waiting side is the master (s its own semaphore).
bool timedWait(sem_t& s, int64_t deadline, bool master) {
  if (const LinkClock* c = g_clock.load()) return c->wait(s, deadline, master);
  timespec ts{static_cast<time_t>(deadline), 0};
  for (;;) {
    if (::sem_timedwait(&s, &ts) == 0) return true;
    // The deadline is absolute, so starting again after a signal does not lengthen the wait.
    if (errno == EINTR) continue;
    if (errno == ETIMEDOUT) return false;
    throw systemError();
  }
}

void pause100ms() {
  timespec left{0, 100 * 1000 * 1000};
  // nanosleep writes the unslept time back to left, so an interrupted pause resumes instead of
  // starting over.
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

// Looks at an ending engine process: 40 of 5 ms, the 200 ms the engine was
// always given.
constexpr int kQuitPolls = 40;
void pauseQuitPoll() {
  timespec left{0, 5 * 1000 * 1000};
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace

void setLinkClock(const LinkClock* clock) {
  g_clock.store(clock);
}

// ---------------------------------------------------------------- BrokerBase

BrokerBase::BrokerBase(const std::string& path, bool master) : m_path(path), m_master(master) {
  int fd;
  if (master) {
    ::unlink(path.c_str());
    // The old name has just been unlinked; O_EXCL makes the open fail if something has taken the
    // name again in between.
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) throw systemError();
    // A new file is empty, and touching mapped pages beyond its end would raise SIGBUS. Growing it
    // gives the whole pad backing and fills it with zeros.
    if (::ftruncate(fd, sizeof(TVBDataPad)) != 0) {
      auto e = systemError();
      ::close(fd);
      throw e;
    }
  } else {
    // Never held by what the name leads to: a FIFO or a device is refused
    // once it is open, not waited on.
    fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ELOOP) throw std::runtime_error("BrokerBase: link file is a symbolic link");
      throw systemError();
    }
  }

  struct stat st;
  if (::fstat(fd, &st) != 0) {
    auto e = systemError();
    ::close(fd);
    throw e;
  }
  // Closes the file and throws, so code after a call to it can rely on the tested condition.
  auto refuse = [fd](const char* text) {
    ::close(fd);
    throw std::runtime_error(text);
  };
  if (!master) {
    // Another user able to write the pad could steer every request.
    if (!S_ISREG(st.st_mode)) refuse("BrokerBase: link file is not a regular file");
    if (st.st_uid != ::geteuid()) refuse("BrokerBase: link file belongs to another user");
    if (st.st_mode & (S_IWGRP | S_IWOTH)) refuse("BrokerBase: link file is writable by group or others");
  }

  const uint64_t size = static_cast<uint64_t>(st.st_size);
  // The size is rounded up to whole 4096-byte pages before the comparison; 5000, for example,
  // counts as 8192. The file must hold the full structure and also round to exactly PadFileLimit.
  if (size < sizeof(TVBDataPad) || ((size + 4095) & ~uint64_t(4095)) != PadFileLimit) {
    log_error("sizeof( TVBDataPad ) == %d, mr.get_size() == %d\n", static_cast<int>(sizeof(TVBDataPad)),
              static_cast<int>(size));
    refuse("BrokerBase: TVBDataPad size mismatch");
  }

  // MAP_SHARED makes the writes of one process visible to the other. The mapping stays valid after
  // the descriptor is closed.
  void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) {
    auto e = systemError();
    ::close(fd);
    throw e;
  }
  ::close(fd);
  m_pad = static_cast<TVBDataPad*>(p);
  m_mappedSize = size;

  TVBDataPad* pad = m_pad;
  if (master) {
    pad->firstMark = TVBDataPad::FirstMark;
    // The 1 shares the semaphores between processes, and the 0 makes a first wait block until the
    // other side posts.
    if (::sem_init(&pad->masterSemaphore, 1, 0) != 0 || ::sem_init(&pad->engineSemaphore, 1, 0) != 0) {
      auto e = systemError();
      ::munmap(m_pad, m_mappedSize);
      throw e;
    }
    pad->masterPid = 0;
    pad->enginePid = 0;
    pad->revision_ = TVB_REVISION;
    pad->max_data_size_ = TVBDataPad::MaxDataSize;
    pad->shutdown = 0;
    pad->msgId = 0;
    pad->msgSize = 0;
    pad->hostFatal = 0;
    pad->secondMark = TVBDataPad::SecondMark;
    pad->endMark = TVBDataPad::EndMark;
    log_trace("TVBDataPad ctor\n");
  } else if (pad->revision_ != TVB_REVISION) {
    // A constructor that throws gets no destructor call, so the mapping is undone by hand. This
    // happens before enginePid is stored, so a mismatched engine leaves the pad as it was.
    log_error("TVB_REVISION == %d, pad->revision_ == %d\n", static_cast<int>(TVB_REVISION),
              static_cast<int>(pad->revision_));
    ::munmap(m_pad, m_mappedSize);
    m_pad = nullptr;
    throw std::runtime_error("BrokerBase: TVB_REVISION mismatch");
  }

  // Each side publishes its own id, which the other uses to tell whether its peer is still alive.
  if (master)
    storeShared(pad->masterPid, static_cast<int64_t>(currentProcessId()));
  else
    storeShared(pad->enginePid, static_cast<int64_t>(currentProcessId()));
}

BrokerBase::~BrokerBase() {
  log_trace("BrokerBase dtor");
  // Only the mapping goes here. The semaphores and the file name belong to the master and are
  // removed in closeMasterPad.
  if (m_pad) ::munmap(m_pad, m_mappedSize);
}

// -------------------------------------------------------------------- Broker

Broker::Broker(const std::string& linkPath, bool master, const std::string& childPath)
    : m_base(std::make_unique<BrokerBase>(linkPath, master)) {
  check_marks("Broker ctor 1");
  log_trace("Broker ctor - start\n");
  if (master) {
    // Without a child path only the pad is prepared: no engine is started and no handshake takes
    // place.
    if (childPath.empty()) return;
    log_trace("Broker ctor: master, init child \"%s\"\n", childPath.c_str());
    try {
      if (!initChild(childPath)) throw std::runtime_error("initChild failed");
      if (!connectToChild()) throw std::runtime_error("connectToChild failed");
    } catch (...) {
      // The destructor does not run for a constructor that throws, so the engine is told to quit
      // and the pad is removed here.
      disconnectFromChild();
      closeMasterPad();
      throw;
    }
    return;
  }

  log_trace("Broker ctor: slave\n");
  check_marks("Broker ctor 2");
  // The handshake may be posted before this wait begins; the semaphore's count keeps it.
  if (!timedWait(pad()->engineSemaphore, clockSeconds() + kOverallLimit, false))
    throw std::runtime_error("Broker ctor: slave timeout");
  check_marks("Broker ctor 3");
  if (loadShared(pad()->shutdown)) throw silent_exception();
  check_marks("Broker ctor 4");
  if (msg_id() != M2S_Handshake) throw std::runtime_error("Broker ctor: handshake expected");
  check_marks("Broker ctor 5");
  // This send returns true only once the next master message has arrived, so a constructed engine
  // broker already holds its first request in the pad.
  if (!send_message(S2M_Started, nullptr, 0, 0)) throw std::runtime_error("Broker ctor: handshake failed");
  check_marks("Broker ctor 6");
}

Broker::~Broker() {
  if (master()) {
    disconnectFromChild();
    closeMasterPad();
    return;
  }
  check_marks("Broker dtor 1");
  log_trace("Broker dtor\n");
  TVBDataPad* p = pad();
  // The notice is stored and posted directly, because send_prepared_message would wait for an
  // answer and can throw, which a destructor must not let out.
  p->msgSize = 0;
  storeShared(p->msgId, static_cast<uint32_t>(S2M_Quit));
  check_marks("Broker dtor 2");
  ::sem_post(&p->masterSemaphore);
  check_marks("Broker dtor 3");
}

void Broker::askChildToQuit() {
  // disconnectFromChild calls this again after an earlier request; the flag keeps the engine's
  // semaphore from getting a second post.
  if (m_quitSent) return;
  m_quitSent = true;
  TVBDataPad* p = pad();
  p->msgSize = 0;
  storeShared(p->msgId, static_cast<uint32_t>(M2S_Quit));
  ::sem_post(&p->engineSemaphore);
}

void Broker::disconnectFromChild() {
  log_trace("Broker::disconnectFromChild()...started\n");
  askChildToQuit();
  // The engine is given a moment to let go of the pad before its semaphores
  // go; an engine process of ours that has ended needs none.
  if (m_childPid > 0) {
    for (int i = 0; i < kQuitPolls && processIsRunning(m_childPid); ++i) pauseQuitPoll();
  } else {
    // With no child id there is no process of ours to watch, so the full 200 ms pass.
    pause100ms();
    pause100ms();
  }
  log_trace("Broker::disconnectFromChild()...finished\n");
}

// The order matters: the semaphores lie inside the pad and must be destroyed while it is mapped,
// and resetting m_base unmaps it. Unlinking removes just the name, so an engine that still has the
// file mapped keeps its own view.
void Broker::closeMasterPad() {
  check_marks("BrokerBase dtor");
  log_trace("TVBDataPad dtor\n");
  ::sem_destroy(&pad()->masterSemaphore);
  ::sem_destroy(&pad()->engineSemaphore);
  ::unlink(path().c_str());
  m_base.reset();
}

uint32_t Broker::msg_id() const {
  return loadShared(pad()->msgId);
}
uint32_t Broker::msg_size() const {
  return loadShared(pad()->msgSize);
}

// A diagnostic only: a damaged mark is traced with the place and the caller carries on. With
// tracing off nothing is written.
void Broker::check_marks(const char* place) const {
  const TVBDataPad* p = pad();
  bool failed = false;
  if (p->firstMark != TVBDataPad::FirstMark) {
    log_trace("magic1 : failed\n");
    failed = true;
  }
  if (p->secondMark != TVBDataPad::SecondMark) {
    log_trace("magic2 : failed\n");
    failed = true;
  }
  if (p->endMark != TVBDataPad::EndMark) {
    log_trace("magic3 : failed\n");
    failed = true;
  }
  if (failed) log_trace("check_marks() failed at %s\n", place);
}

// Returns on neither side, as the engine aborts and the master leaves by exception, so callers may
// treat the condition as met afterwards.
void Broker::contractBroken(int line, const char* function, const char* condition) const {
  if (!master()) assertionFailed("TVBBroker", line, function, condition);
  // The launcher must survive a misbehaving engine: on the master side a
  // broken rule is an error of this run, not the end of the process.
  log_error("ASSERTION FAILED: %s:%d, %s: %s\n", "TVBBroker", line, function, condition);
  throw std::runtime_error(std::string("Master Broker: protocol error in ") + function + ": " + condition);
}

// The do-while makes the macro a single statement, which its use under an if without braces needs.
// __LINE__ gives the line of the failed check.
#define TVB_CHECK(cond, function, text)                    \
  do {                                                     \
    if (!(cond)) contractBroken(__LINE__, function, text); \
  } while (0)

bool Broker::send_message(uint32_t id, const void* buff, uint32_t buff_len, uint32_t timeout) {
  log_trace("Broker::send_message( %d ) enter\n", static_cast<int>(id));
  // A buffer and a length come together or not at all: a null buffer with 10 bytes breaks the
  // rule, and so does a buffer with length 0.
  TVB_CHECK(!buff == !buff_len, "send_message", "!buff == !buff_len");
  TVB_CHECK(msg_in_range(id, master()), "send_message", "msg_in_range( id, master() )");
  TVB_CHECK(buff_len <= TVBDataPad::MaxDataSize, "send_message", "buff_len <= TVBDataPad::MaxDataSize");
  TVB_CHECK(buff_len <= loadShared(pad()->max_data_size_), "send_message", "buff_len <= p->pad->max_data_size_");
  if (buff) {
    log_trace("Broker::send_message( %d [%p size:%d] ) exit\n", static_cast<int>(id), buff, static_cast<int>(buff_len));
    // The payload has to be in the pad before the post below, because the peer reads it as soon as
    // it wakes.
    std::memcpy(msg_data(), buff, buff_len);
  } else {
    log_trace("Broker::send_message( %d ) exit\n", static_cast<int>(id));
  }
  return send_prepared_message(id, buff_len, timeout);
}

bool Broker::waitOwn(int64_t deadline) {
  return timedWait(master() ? pad()->masterSemaphore : pad()->engineSemaphore, deadline, master());
}

// Returns only on the master, with false for the caller to pass on. An engine ends its process
// here: with code 0 when the master's quit message is in the slot, else with a log line and code
// 1.
bool Broker::peerGone() {
  if (master()) {
    log_trace("Broker: child is not running anymore\n");
    return false;
  }
  log_trace("### Slave: host is not running anymore\n");
  if (msg_id() == M2S_Quit) exitProcessNow(0);
  log_line("Slave: host is not running anymore");
  exitProcessNow(1);
}

// An engine may answer and end before the master looks: an answer already
// posted is taken, so the master reads the engine's last word (its quit
// notice) instead of losing it.
bool Broker::lateAnswer() {
  // A successful sem_trywait uses up the answer's count, so the caller must skip its normal wait.
  // On the engine side the semaphore is not touched.
  return master() && ::sem_trywait(&pad()->masterSemaphore) == 0;
}

// Announces a payload already in the pad and waits for the answer. True means the slot now holds a
// message of the peer; false means that the caller's time ran out or, on the master, that the
// engine is gone. Shutdown, a broken turn order and the engine's own limit end in exceptions.
bool Broker::send_prepared_message(uint32_t id, uint32_t size, uint32_t timeout) {
  TVBDataPad* p = pad();
  check_marks("send_prepared_message 1");
  log_trace("send_prepared_message() - start\n");
  // Size and id are stored before the post, so the woken peer finds a complete message.
  storeShared(p->msgSize, size);
  storeShared(p->msgId, id);
  if (loadShared(p->shutdown)) throw silent_exception();

  check_marks("send_prepared_message 2");
  log_trace("send_prepared_message() - before s_other.post()\n");
  postSemaphore(master() ? p->engineSemaphore : p->masterSemaphore);
  log_trace("send_prepared_message() - after s_other.post()\n");

  const int64_t sent = clockSeconds();
  check_marks("send_prepared_message 3");
  bool answered = false;
  // The peer may have died before or just after the post. Checking now saves waiting a whole slice
  // for it.
  if (!other_side_still_running()) {
    if (!lateAnswer()) return peerGone();
    answered = true;
  }
  // With a timeout of 30 sent at second 100, a slice ending at 130 or later returns false. The
  // engine's overall limit is tested with "greater than", so a reading of exactly 130 lets it wait
  // one more slice.
  const int64_t overallLimit = sent + kOverallLimit;
  const int64_t callerLimit = sent + timeout;
  const int64_t slice = master() ? kMasterSlice : kEngineSlice;

  while (!answered) {
    check_marks("send_prepared_message 4");
    log_trace("other_side_still_running()\n");
    if (loadShared(p->shutdown)) {
      log_trace("### pad()->shutdown\n ###");
      throw silent_exception();
    }
    log_trace("s_this.timed_wait( tm )\n");
    if (waitOwn(clockSeconds() + slice)) break;
    check_marks("send_prepared_message 5");
    // A caller's limit takes precedence on both sides. Without one the engine also watches
    // hostFatal and the overall limit, while a master waits for as long as the engine process
    // lives, since a long computation is no error.
    if (timeout != 0) {
      if (clockSeconds() >= callerLimit) return false;
    } else if (!master()) {
      if (loadShared(p->shutdown)) {
        log_trace("### pad()->shutdown\n ###");
        throw silent_exception();
      }
      if (loadShared(p->hostFatal)) throw std::runtime_error("Fatal error in host process\nCan't continue");
      if (clockSeconds() > overallLimit) throw std::runtime_error("Broker: Timeout");
    }
    check_marks("send_prepared_message 6");
    if (!other_side_still_running()) {
      // The engine may have posted its answer between the end of the slice and the process check.
      if (!lateAnswer()) return peerGone();
      break;
    }
  }

  check_marks("send_prepared_message 7");
  if (loadShared(p->shutdown)) {
    log_trace("### pad()->shutdown\n ###");
    throw silent_exception();
  }
  // The slot still holds an id from our own sending range, so no answer has replaced the message
  // sent above.
  if (msg_in_range(msg_id(), master())) {
    // Woken without an answer: give a count that may have arrived meanwhile
    // back to the semaphore and look once more.
    log_trace("___ %s sync: yield ___\n", master() ? "master" : "slave");
    sem_t& own = master() ? p->masterSemaphore : p->engineSemaphore;
    if (::sem_trywait(&own) == 0) ::sem_post(&own);
  }
  check_marks("send_prepared_message 8");
  log_trace("received msg %d [%d]\n", static_cast<int>(msg_id()), static_cast<int>(msg_size()));
  if (msg_in_range(msg_id(), !master())) {
    check_marks("send_prepared_message end");
    return true;
  }
  // No valid answer came. If the engine has ended, that is an ordinary false; with both sides
  // alive the turn order is lost and the exception below follows.
  if (master() && !processIsRunning(loadShared(p->enginePid))) {
    log_trace("Broker: child is not running anymore (disconnected from master)\n");
    return false;
  }
  throw std::runtime_error(std::string(master() ? "Master " : "Slave ") + "Broker: Synchronization error");
}

bool Broker::other_side_still_running() {
  check_marks("other_side_still_running");
  const TVBDataPad* p = pad();
  // A shutdown counts as a lost peer, whether or not its process still exists.
  if (loadShared(p->shutdown)) {
    log_trace("other_side_still_running(): no pad\n");
    return false;
  }
  log_trace("other_side_still_running(): stage 2\n");
  // An id of 0, as before an engine has been started, counts as not running because
  // processIsRunning refuses it.
  const int64_t pid = master() ? loadShared(p->enginePid) : loadShared(p->masterPid);
  log_trace("other_side_still_running(): processIsRunning( pid = %d )\n", static_cast<int>(pid));
  return processIsRunning(pid);
}

void Broker::endIfMasterGone() {
  // Does nothing on the master or while the master lives; otherwise peerGone ends this engine
  // process.
  if (master() || processIsRunning(loadShared(pad()->masterPid))) return;
  peerGone();
}

bool Broker::receive_data_block(void* buff, uint64_t size) {
  if (size > TVBDataPad::MaxDataStreamSize)
    throw std::runtime_error("Broker: data size > TVBDataPad::MaxDataStreamSize");
  // A null buffer is accepted only for an empty stream, in which case the copy below is not
  // called.
  if (!buff && size != 0) return false;
  uint8_t* out = static_cast<uint8_t*>(buff);
  return receive_data_stream(
      size, [out](const uint8_t* block, uint64_t offset, uint32_t n) { std::memcpy(out + offset, block, n); });
}

// Expects the first block to be in the pad already, as left by the preceding send, because the
// loop checks before it waits. Two and a half times MaxDataSize arrives as three blocks with two
// clear-to-send messages between them. The taker gets a pointer into the pad, valid only until the
// next message overwrites it.
bool Broker::receive_data_stream(uint64_t size, const BlockTaker& take) {
  if (size > TVBDataPad::MaxDataStreamSize)
    throw std::runtime_error("Broker: data size > TVBDataPad::MaxDataStreamSize");
  log_trace("receiving data stream (size:%d)\n", static_cast<int>(size));

  const uint32_t streamId = master() ? S2M_DataStream : M2S_DataStream;
  const uint32_t clearToSend = master() ? M2S_ClearToSend : S2M_ClearToSend;
  uint64_t remaining = size;
  uint32_t block_number = 0;
  m_lastStreamBlocks = 0;
  for (;;) {
    const TVBDataPad* p = pad();
    const uint32_t block_size = msg_size();
    TVB_CHECK(msg_id() == streamId, "receive_data_block", "msg_id() == ( master() ? S2M_DataStream : M2S_DataStream )");
    // An empty stream is one empty block, so the request that asked for it
    // still gets its answer.
    if (size != 0) TVB_CHECK(block_size > 0, "receive_data_block", "block_size > 0");
    TVB_CHECK(block_size <= TVBDataPad::MaxDataSize, "receive_data_block", "block_size <= TVBDataPad::MaxDataSize");
    TVB_CHECK(block_size <= loadShared(p->max_data_size_), "receive_data_block", "block_size <= pad()->max_data_size_");
    TVB_CHECK(loadShared(p->msg_block_) == block_number, "receive_data_block", "pad()->msg_block_ == block_number");
    // Tested before the taker runs, because receive_data_block copies to out + offset and a longer
    // block would write past the caller's buffer.
    if (block_size > remaining) {
      log_line("receive_data_block: expected %d bytes of %d, block_size %d\n", static_cast<int>(remaining),
               static_cast<int>(size), static_cast<int>(block_size));
      contractBroken(__LINE__, "receive_data_block", "block_size <= size");
    }
    if (block_size) take(p->data, size - remaining, block_size);
    ++m_lastStreamBlocks;
    // The last block gets no clear-to-send. Its sender is still waiting, and the next message sent
    // from this side serves as the answer.
    if (block_size == remaining) return true;
    remaining -= block_size;
    ++block_number;
    // When this returns true the peer's next message is in the slot, and the loop checks that it
    // is the next block.
    if (!send_message(clearToSend, nullptr, 0, 0)) return false;
  }
}

bool Broker::send_data_block(const void* buff, uint64_t size) {
  if (!buff && size != 0) return false;
  const uint8_t* in = static_cast<const uint8_t*>(buff);
  return send_data_stream(size,
                          [in](uint8_t* block, uint64_t offset, uint32_t n) { std::memcpy(block, in + offset, n); });
}

// Cuts the data into blocks of up to MaxDataSize and lets fill write each one straight into the
// pad. An empty stream still sends one block of size 0, which the receiver expects. After true the
// slot holds the peer's answer to the last block, which is left for the caller to examine.
bool Broker::send_data_stream(uint64_t size, const BlockFiller& fill) {
  if (size > TVBDataPad::MaxDataStreamSize)
    throw std::runtime_error("Broker: data size > RpcMsgPad::MaxDataStreamSize");
  log_trace("sending data stream (size:%d)\n", static_cast<int>(size));

  const uint32_t streamId = master() ? M2S_DataStream : S2M_DataStream;
  const uint32_t clearToSend = master() ? S2M_ClearToSend : M2S_ClearToSend;
  uint64_t remaining = size;
  m_lastStreamBlocks = 0;
  for (uint32_t block = 0;; ++block) {
    const bool first_pass = block == 0;
    // The first block has nothing to answer; each later one may go out only after the receiver has
    // cleared the pad for it.
    TVB_CHECK(first_pass || msg_id() == clearToSend, "send_data_block",
              "first_pass || msg_id() == ( master() ? S2M_ClearToSend : M2S_ClearToSend )");
    const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(remaining, TVBDataPad::MaxDataSize));
    // The number has to be in place before the post, since the receiver compares it with its own
    // count to detect a lost or repeated block.
    storeShared(pad()->msg_block_, block);
    log_trace("data stream : block # %d size %d\n", static_cast<int>(block), static_cast<int>(n));
    ++m_lastStreamBlocks;
    TVB_CHECK(msg_in_range(streamId, master()), "send_data_stream", "msg_in_range( streamId, master() )");
    TVB_CHECK(n <= loadShared(pad()->max_data_size_), "send_data_stream", "n <= p->pad->max_data_size_");
    if (n) fill(msg_data(), size - remaining, n);
    if (!send_prepared_message(streamId, n, 0)) return false;
    remaining -= n;
    if (remaining == 0) return true;
  }
}

// Has the pad's payload pages populated ahead of use and remembers how far it got. If 1000 bytes
// are prepared and 3000 are asked for, only bytes 1000 to 2999 are handled, and a later call for
// 2000 does nothing. Requests beyond MaxDataSize are cut to it.
void Broker::preparePayload(uint64_t bytes) {
  const uint64_t n = std::min<uint64_t>(bytes, TVBDataPad::MaxDataSize);
  if (n <= m_preparedPayload) return;
  // Only advice: a kernel without it leaves the pages to be faulted in.
  MT::populatePagesForWriting(msg_data() + m_preparedPayload, std::size_t(n - m_preparedPayload));
  m_preparedPayload = n;
}

// ------------------------------------------------------------- master side

bool Broker::initChild(const std::string& childPath) {
  log_trace("initChild() - enter\n");
  TVBDataPad* p = pad();
  const int64_t known = loadShared(p->enginePid);
  // A running engine is reused. m_childPid is not set on this way, so disconnectFromChild does not
  // treat that engine as a child of ours.
  if (known != 0 && processIsRunning(known)) {
    log_trace("initChild() - already runned\n");
    return true;
  }
  log_trace("initChild() - stage 2\n");
  log_trace("initChild() - stage 3\n");
  log_trace("Init child:%s shared file:%s\n", childPath.c_str(), path().c_str());
  // Tested before the fork, because a failed exec would show only as a child that ends with code
  // 127.
  if (::access(childPath.c_str(), F_OK) != 0) throw std::runtime_error("Main module '" + childPath + "' not found!");
  const int32_t pid = startProcess(childPath, "--master-link=" + path());
  m_childPid = pid;
  // The master stores the id itself, so its checks work before the engine has mapped the pad and
  // published its own.
  storeShared(p->enginePid, static_cast<int64_t>(pid));
  log_trace("initChild() - exit, child_pid = %d\n", static_cast<int>(pid));
  // An id of 0 means the fork failed; a child that has already ended also counts as a failure.
  return pid != 0 && processIsRunning(pid);
}

bool Broker::connectToChild() {
  log_trace("Broker::connectToChild() ...\n");
  // The limit of 30 seconds matters here: with 0 the master would wait as long as a silent engine
  // stays alive.
  const bool sent = send_message(M2S_Handshake, nullptr, 0, 30);
  // Any other answer, such as a quit notice from an engine that gave up, counts as a failed
  // connection.
  if (sent && msg_id() == S2M_Started) {
    log_trace("RpcMasterBroker::connectToChild() ... %s\n", "OK");
    log_trace("Broker: received S2M_Started\n");
    return true;
  }
  log_trace("RpcMasterBroker::connectToChild() ... %s\n", "failed");
  log_trace("*** Received message code: %d wanted: %d\n", static_cast<int>(msg_id()), static_cast<int>(S2M_Started));
  return false;
}

void Broker::requestShutdown() {
  // The flag is set before the post, so an engine woken by it finds the shutdown and leaves with
  // silent_exception. Later sends on the master side throw it as well.
  storeShared(pad()->shutdown, static_cast<uint8_t>(1));
  ::sem_post(&pad()->engineSemaphore);
}

}  // namespace Tavro::TVB
