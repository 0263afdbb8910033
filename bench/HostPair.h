// The link's two ends in one process, for benchmarks of the engine's image
// exchange: the engine end serves run requests on its own thread until
// M2S_Quit, the launcher's session drives it from the caller's thread. Each
// run is one request whose image run fetches (getFromHost) or sends
// (putToHost) the whole image. Header-only: each benchmark program includes
// it from its one source.
#pragma once

#include "TVB/TVBBroker.h"
#include "engine/DocumentProfile.h"
#include "engine/HostExchange.h"
#include "engine/RunRequest.h"
#include "engine/mainTVB.h"
#include "master/HostSession.h"
#include "master/EngineLink.h"
#include "storage/PixelPlane.h"

#include <semaphore.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace Tavro::Bench {

enum class HostWork { Fetch, Send };

// The RGB image the launcher's session offers in the exchange benchmarks:
// every byte a pattern of its place, channel and row, so no band is uniform.
inline Master::HostImage patternImage(int width, int height, int bytesPerChannel) {
  Master::HostImage image;
  image.width = width;
  image.height = height;
  image.colorMode = HostRGB;
  image.bytesPerChannel = bytesPerChannel;
  image.allocate();
  for (uint8_t code : image.channels())
    for (int y = 0; y < height; ++y) {
      uint8_t* row = image.row(code, y);
      for (size_t i = 0; i < image.rowBytes(); ++i) row[i] = uint8_t(i * 7 + size_t(y) * 3 + code);
    }
  return image;
}

struct HostPair {
  std::string dir;
  std::unique_ptr<TVB::Broker> master;
  std::thread engineThread;
  Master::HostImage source, target;
  HostWork work = HostWork::Fetch;
  DataStorage::PixelPlane plane;  // the engine's copy of the image
  bool ok = true;

  HostPair(int width, int height, int bytesPerChannel) {
    // Where the launcher makes its link.
    std::string templ = Master::linkFileBase() + "/brisel-bench-XXXXXX";
    dir = mkdtemp(templ.data());
    const std::string path = dir + "/link";
    master = std::make_unique<TVB::Broker>(path, true, std::string());
    __atomic_store_n(&master->pad()->enginePid, __atomic_load_n(&master->pad()->masterPid, __ATOMIC_ACQUIRE),
                     __ATOMIC_RELEASE);
    engineThread = std::thread([this, path] {
      TVB::Broker engine(path, false, std::string());
      currentBroker = &engine;
      while (engine.msg_id() == TVB::M2S_Run) {
        serveRunRequest(engine, QString(),
                        [this](const HostHeader&, const std::string& name, const std::string& profile,
                               boost::property_tree::ptree&) {
                          RequestTextsScope texts(name, profile);
                          if (work == HostWork::Fetch)
                            ok = getFromHost(plane, hostImageRect(), false) && ok;
                          else
                            ok = putToHost(plane, hostImageRect()) && ok;
                          return 0;
                        });
      }
      currentBroker = nullptr;
    });
    master->connectToChild();

    source = patternImage(width, height, bytesPerChannel);
    target = source;
  }

  HostPair(const HostPair&) = delete;
  HostPair& operator=(const HostPair&) = delete;

  ~HostPair() {
    master->pad()->msgId = TVB::M2S_Quit;
    sem_post(&master->pad()->engineSemaphore);
    engineThread.join();
    master.reset();
    rmdir(dir.c_str());
  }

  int64_t imageBytes() const { return int64_t(source.rowBytes()) * source.height * int64_t(source.channels().size()); }

  bool run(HostWork w) {
    work = w;
    Master::RunOrder order;
    order.batch = true;
    Master::HostSession session(*master, source, target);
    const Master::RunOutcome o = session.run(order);
    return o.end == Master::RunOutcome::End::Done && ok;
  }
};

}  // namespace Tavro::Bench
