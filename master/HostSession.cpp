#include "master/HostSession.h"

#include "TVB/TVBBroker.h"
#include "core/JobsPool.h"
#include "master/HostBandRequest.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Tavro::Master {

namespace {

std::string hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%X", v);
  return b;
}

// A band moves between the image and the link in pieces of a fixed size on
// a few threads: one thread alone cannot fill the memory bandwidth, more
// than three gain nothing.
constexpr uint64_t kPieceBytes = uint64_t(1) << 20;
constexpr uint32_t kCopyThreads = 3;
// Planes from this size on get their memory ready ahead of a batch run's
// result.
constexpr size_t kSpareFrom = size_t(2) << 20;

void spreadCopy(uint8_t* to, const uint8_t* from, uint64_t n) {
  const uint64_t pieces = (n + kPieceBytes - 1) / kPieceBytes;
  if (pieces <= 1) {
    std::memcpy(to, from, size_t(n));
    return;
  }
  MT::parallelFor(
      0, uint32_t(pieces),
      [&](uint32_t begin, uint32_t end) {
        const uint64_t a = uint64_t(begin) * kPieceBytes, b = std::min(n, uint64_t(end) * kPieceBytes);
        std::memcpy(to + a, from + a, size_t(b - a));
      },
      1, kCopyThreads);
}

}  // namespace

HostHeader makeHostHeader(const HostImage& image, const RunOrder& order) {
  HostHeader h;
  std::memset(&h, 0, sizeof h);
  h.width = uint32_t(image.width);
  h.height = uint32_t(image.height);
  h.fileNameLength = uint32_t(order.fileName.size());
  h.profileLength = uint32_t(image.iccProfile.size());
  h.paramLength = uint32_t(order.params.size());
  h.batch = order.batch ? 1 : 0;
  h.colorMode = image.colorMode;
  h.bytesPerChannel = int8_t(image.bytesPerChannel);
  h.hasAlpha = image.hasAlpha ? 1 : 0;
  h.alphaLocked = order.alphaLocked ? 1 : 0;
  std::memcpy(h.productName, order.productName.data(), std::min(order.productName.size(), sizeof h.productName));
  return h;
}

HostSession::HostSession(TVB::Broker& broker, const HostImage& source, HostImage& target)
    : m_broker(broker), m_source(source), m_target(target) {}

HostSession::~HostSession() {
  if (m_spareMaker.joinable()) m_spareMaker.join();
}

void HostSession::makeSpares() {
  if (m_spareMaker.joinable()) m_spareMaker.join();
  const std::vector<uint8_t> codes = m_target.sharedPlanes();
  const size_t bytes = m_target.planeBytes();
  // Small planes cost little to fault in when they arrive.
  if (codes.empty() || bytes < kSpareFrom) return;
  m_spareMaker = std::thread([this, codes, bytes] {
    try {
      for (uint8_t code : codes) {
        auto spare = std::make_shared<PlaneBuffer>(bytes);
        spare->touch();
        m_spares[code] = std::move(spare);
      }
    } catch (const std::bad_alloc&) {
      // No spares: the planes are made when the channels come back.
    }
  });
}

void HostSession::takeSpare(uint8_t code, bool wholePlane) {
  if (m_spareMaker.joinable()) m_spareMaker.join();
  const auto it = m_spares.find(code);
  if (it == m_spares.end()) return;
  m_target.takeSpare(code, std::move(it->second), wholePlane);
  m_spares.erase(it);
}

RunOutcome HostSession::run(const RunOrder& order) {
  RunOutcome outcome;
  const uint64_t size = uint64_t(sizeof(HostHeader)) + order.fileName.size() + m_source.iccProfile.size() +
                        order.params.size();
  if (size > TVB::TVBDataPad::MaxDataSize) {
    outcome.end = RunOutcome::End::Refused;
    outcome.problem = "the request (file name, ICC profile and parameter text) is too large for the link";
    return outcome;
  }
  const HostHeader header = makeHostHeader(m_source, order);
  uint8_t* out = m_broker.msg_data();
  std::memcpy(out, &header, sizeof header);
  out += sizeof header;
  std::memcpy(out, order.fileName.data(), order.fileName.size());
  out += order.fileName.size();
  std::memcpy(out, m_source.iccProfile.data(), m_source.iccProfile.size());
  out += m_source.iccProfile.size();
  std::memcpy(out, order.params.data(), order.params.size());

  try {
    if (!m_broker.send_prepared_message(TVB::M2S_Run, uint32_t(size), 0)) {
      outcome.problem = "the engine ended during the run";
      return outcome;
    }
  } catch (const TVB::silent_exception&) {
    outcome.problem = "the link was shut down";
    return outcome;
  } catch (const std::exception& e) {
    outcome.problem = e.what();
    return outcome;
  }
  m_sparesWanted = order.batch;
  serve(outcome);
  return outcome;
}

void HostSession::serve(RunOutcome& outcome) {
  try {
    for (;;) {
      const uint32_t id = m_broker.msg_id();
      if (id == TVB::S2M_GetChannel) {
        if (!serveGet(outcome)) return;
      } else if (id == TVB::S2M_PutChannel) {
        if (!servePut(outcome)) return;
      } else if (id == TVB::S2M_Done) {
        const uint32_t msgSize = m_broker.msg_size();
        RunReplyHeader reply;
        std::memcpy(&reply, m_broker.msg_data(), sizeof reply);
        // The size is the engine's word: the texts must lie within one
        // message as well as within the size it claims.
        if (msgSize < sizeof reply || msgSize > TVB::TVBDataPad::MaxDataSize ||
            uint64_t(sizeof reply) + reply.errorLength + reply.paramLength > uint64_t(msgSize)) {
          stopEngine(outcome, "the engine's reply is malformed");
          return;
        }
        const char* text = reinterpret_cast<const char*>(m_broker.msg_data()) + sizeof reply;
        outcome.end = RunOutcome::End::Done;
        outcome.result = reply.result;
        outcome.errorText.assign(text, reply.errorLength);
        outcome.params.assign(text + reply.errorLength, reply.paramLength);
        return;
      } else if (id == TVB::S2M_Quit) {
        outcome.problem = "the engine stopped without answering the request";
        return;
      } else {
        stopEngine(outcome, "unexpected message " + hex(id) + " from the engine");
        return;
      }
    }
  } catch (const TVB::silent_exception&) {
    outcome.problem = "the link was shut down";
  } catch (const std::exception& e) {
    outcome.problem = e.what();
  }
}

void HostSession::stopEngine(RunOutcome& outcome, const std::string& why) {
  // The engine waits for an answer it cannot get; the shutdown byte makes it
  // stop silently instead of waiting out its time-out.
  m_broker.requestShutdown();
  outcome.end = RunOutcome::End::Stopped;
  outcome.problem = why;
}

bool HostSession::readRequest(uint32_t id, uint8_t& code, HostRect& rect, const HostImage& image, RunOutcome& outcome) {
  const char* what = id == TVB::S2M_GetChannel ? "S2M_GetChannel" : "S2M_PutChannel";
  HostBandRequest request;
  const std::string why = readHostBandRequest(m_broker.msg_data(), m_broker.msg_size(), image, request);
  if (!why.empty()) {
    stopEngine(outcome, std::string(what) + " " + why);
    return false;
  }
  code = request.code;
  rect = request.rect;
  return true;
}

bool HostSession::serveGet(RunOutcome& outcome) {
  uint8_t code;
  HostRect rect;
  if (!readRequest(TVB::S2M_GetChannel, code, rect, m_source, outcome)) return false;
  // A band of whole rows goes straight from the image; any other is packed
  // first.
  const uint64_t bytes = m_source.bandBytes(rect);
  const uint8_t* data = m_source.packedBand(code, rect);
  std::unique_ptr<uint8_t[]> packed;
  if (!data) {
    packed.reset(new uint8_t[bytes]);
    m_source.readBand(code, rect, packed.get());
    data = packed.get();
  }
  // The first block answers the request; the engine's answer to the last
  // block is its next request.
  outcome.bands.push_back({false, code, rect});
  m_broker.preparePayload(bytes);
  const bool sent = m_broker.send_data_stream(bytes, [this, data](uint8_t* block, uint64_t offset, uint32_t n) {
    spreadCopy(block, data + offset, n);
    // Begun once the first band is on its way, so as not to compete with its
    // copy; the engine takes a while over its bands.
    if (m_sparesWanted) {
      m_sparesWanted = false;
      makeSpares();
    }
  });
  if (!sent) {
    outcome.problem = "the engine ended while receiving a channel";
    return false;
  }
  ++outcome.channelsSent;
  return true;
}

bool HostSession::servePut(RunOutcome& outcome) {
  uint8_t code;
  HostRect rect;
  if (!readRequest(TVB::S2M_PutChannel, code, rect, m_target, outcome)) return false;
  // A band of whole rows is received straight into the image: a broken
  // stream ends the session, and the image is then never written out. Any
  // other band is gathered first (not zeroed: the stream fills all of it).
  const uint64_t bytes = m_target.bandBytes(rect);
  takeSpare(code, rect.left == 0 && rect.top == 0 && rect.right == uint32_t(m_target.width) &&
                      rect.bottom == uint32_t(m_target.height));
  uint8_t* into = m_target.packedBand(code, rect);
  std::unique_ptr<uint8_t[]> band;
  if (!into) {
    band.reset(new uint8_t[bytes]);
    into = band.get();
  }
  if (!m_broker.send_message(TVB::M2S_ClearToSend, nullptr, 0, 0)) {
    outcome.problem = "the engine ended while sending a channel";
    return false;
  }
  if (m_broker.msg_id() != TVB::S2M_DataStream) {
    stopEngine(outcome, "S2M_PutChannel not followed by its pixels (message " + hex(m_broker.msg_id()) + ")");
    return false;
  }
  const bool received = m_broker.receive_data_stream(
      bytes, [into](const uint8_t* block, uint64_t offset, uint32_t n) { spreadCopy(into + offset, block, n); });
  if (!received) {
    outcome.problem = "the engine ended while sending a channel";
    return false;
  }
  if (band) m_target.writeBand(code, rect, band.get());
  outcome.bands.push_back({true, code, rect});
  ++outcome.channelsReceived;
  // Answer the last block; the engine's answer is its next request.
  if (!m_broker.send_message(TVB::M2S_ClearToSend, nullptr, 0, 0)) {
    outcome.problem = "the engine ended after sending a channel";
    return false;
  }
  return true;
}

}  // namespace Tavro::Master
