#pragma once
// The master's side of one run request: sends M2S_Run with the header built
// from the image, then serves the engine's channel requests from the source
// image and stores the channels it sends back in the target image, until
// S2M_Done arrives or the engine stops. Source and target may be one image:
// a channel sent back then replaces what a later request fetches, as in a
// host's own document.

#include "master/HostImage.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Tavro::TVB {
class Broker;
}

namespace Tavro::Master {

struct RunOrder {
  std::string fileName;
  std::string params;  // INFO text
  std::string productName = "Brisel";
  bool batch = false;
  bool alphaLocked = false;
};

// One channel request the engine made: which band of which channel, and
// whether it fetched (S2M_GetChannel) or sent (S2M_PutChannel) it.
struct BandRecord {
  bool put = false;
  uint8_t code = 0;
  HostRect rect;
  uint32_t rows() const { return rect.bottom - rect.top; }
};

struct RunOutcome {
  enum class End {
    Done,           // S2M_Done arrived
    EngineStopped,  // the engine ended without S2M_Done
    Refused,        // the request itself could not be sent (too large)
    Stopped,        // a bad channel request: the engine was told to stop
  };
  End end = End::EngineStopped;
  uint32_t result = 0;
  std::string errorText;
  std::string params;             // returned parameter text; empty when none came back
  int channelsSent = 0;           // bands served to the engine
  int channelsReceived = 0;       // bands stored from the engine
  std::string problem;            // why the run did not end with S2M_Done
  std::vector<BandRecord> bands;  // every channel request served, in order
};

// The 80-byte header for the image and order.
HostHeader makeHostHeader(const HostImage& image, const RunOrder& order);

class HostSession {
public:
  HostSession(TVB::Broker& broker, const HostImage& source, HostImage& target);
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;
  RunOutcome run(const RunOrder& order);
  // After the run request went out: serves the engine's channel requests
  // until its reply, which stays in the link for the caller to read.
  void serve(RunOutcome& outcome);

private:
  bool readRequest(uint32_t id, uint8_t& code, HostRect& rect, const HostImage& image, RunOutcome& outcome);
  bool serveGet(RunOutcome& outcome);
  bool servePut(RunOutcome& outcome);
  void stopEngine(RunOutcome& outcome, const std::string& why);
  void makeSpares();
  void takeSpare(uint8_t code, bool wholePlane);

  // A batch run sends the whole image back: memory for the target's planes
  // is made ready on a thread of its own while the engine fetches and works.
  bool m_sparesWanted = false;
  std::thread m_spareMaker;
  std::map<uint8_t, std::shared_ptr<PlaneBuffer>> m_spares;

  TVB::Broker& m_broker;
  const HostImage& m_source;
  HostImage& m_target;
};

}  // namespace Tavro::Master
