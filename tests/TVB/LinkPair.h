#pragma once
// Both ends of a link inside one test process: the master in the test's
// thread, the engine in a thread of its own running a script. The engine's
// exception, if any, is kept for the test to look at.

#include "TVB/TVBBroker.h"
#include "tests/support/TestSupport.h"

#include <semaphore.h>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace Tavro::Test {

class LinkPair {
public:
  LinkPair() : m_path(m_dir.file("link")) { master = std::make_unique<TVB::Broker>(m_path, true, std::string()); }

  ~LinkPair() {
    if (m_engine.joinable()) m_engine.join();
  }

  // Starts the engine end; the script runs after the engine's constructor
  // returned, that is once the master has sent its first request.
  void startEngine(std::function<void(TVB::Broker&)> script) {
    m_engine = std::thread([this, script] {
      try {
        TVB::Broker engine(m_path, false, std::string());
        script(engine);
        engineDone = true;
      } catch (...) {
        engineError = std::current_exception();
      }
      engineEnded.store(true);
    });
  }

  // Handshake from the master's side.
  bool connect() {
    // The engine is this very process.
    __atomic_store_n(&master->pad()->enginePid, __atomic_load_n(&master->pad()->masterPid, __ATOMIC_ACQUIRE),
                     __ATOMIC_RELEASE);
    return master->connectToChild();
  }

  void joinEngine() {
    if (m_engine.joinable()) m_engine.join();
  }

  // Answers the engine's wait for the next request with the quit notice.
  void releaseEngine() {
    master->pad()->msgId = TVB::M2S_Quit;
    sem_post(&master->pad()->engineSemaphore);
  }

  // Quits the engine and waits for its thread to end.
  void quitEngine() {
    releaseEngine();
    joinEngine();
  }

  std::string engineErrorText() {
    if (!engineError) return {};
    try {
      std::rethrow_exception(engineError);
    } catch (const TVB::silent_exception&) {
      return "silent_exception";
    } catch (const std::exception& e) {
      return e.what();
    } catch (...) {
      return "unknown";
    }
  }

  const std::string& path() const { return m_path; }

  std::unique_ptr<TVB::Broker> master;
  std::exception_ptr engineError;
  bool engineDone = false;
  // Set last by the engine's thread; may be read while it runs.
  std::atomic<bool> engineEnded{false};

private:
  TempDir m_dir;
  std::string m_path;
  std::thread m_engine;
};

}  // namespace Tavro::Test
