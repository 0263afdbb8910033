#include "engine/RunRequest.h"

#include "TVB/BrokerLog.h"
#include "TVB/TVBBroker.h"
#include "core/InfoText.h"
#include "engine/RunImage.h"
#include "engine/TavroApplication.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>

namespace Tavro {

HostHeader hostHeader{};

namespace {

using TVB::log_error;
using TVB::log_trace;

// Everything the header claims is checked against the message before a byte
// of the texts is read, so a bad header can never lead outside the pad.
void checkRequest(const HostHeader& header, uint64_t messageSize, uint64_t padLimit) {
  const uint64_t limit = std::min<uint64_t>(padLimit, TVB::TVBDataPad::MaxDataSize);
  const uint64_t needed = uint64_t(sizeof(HostHeader)) + header.fileNameLength + header.profileLength +
                          header.paramLength;
  bool ok = messageSize <= limit && needed <= messageSize;
  // The image rectangle must be non-empty and fit signed 32-bit coordinates.
  ok = ok && header.width != 0 && header.height != 0 && header.width <= INT32_MAX && header.height <= INT32_MAX;
  if (!ok) {
    log_error("bad run request: size %llu, lengths %u/%u/%u, image %ux%u\n",
              static_cast<unsigned long long>(messageSize), header.fileNameLength, header.profileLength,
              header.paramLength, header.width, header.height);
    throw std::runtime_error("bad request data");
  }
}

}  // namespace

std::string normalizedProductName(const char* field, size_t fieldSize) {
  const size_t length = strnlen(field, fieldSize);
  std::string out;
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(field[i]);
    if (c == ' ') continue;
    out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c));
  }
  return out;
}

void serveRunRequest(TVB::Broker& broker, const QString& settingsPrefix) {
  serveRunRequest(broker, settingsPrefix, processImage);
}

void serveRunRequest(TVB::Broker& broker, const QString& settingsPrefix, const ImageRun& run) {
  const uint8_t* payload = broker.msg_data();
  HostHeader header;
  std::memcpy(&header, payload, sizeof header);
  hostHeader = header;
  checkRequest(header, broker.msg_size(), broker.pad()->max_data_size_);

  const char* texts = reinterpret_cast<const char*>(payload) + sizeof(HostHeader);
  std::string fileName;
  std::string profile;
  std::string paramText;
  if (header.fileNameLength) {
    fileName.assign(texts, header.fileNameLength);
    log_trace("   filename = %s\n", fileName.c_str());
  }
  texts += header.fileNameLength;
  if (header.profileLength) {
    profile.assign(texts, header.profileLength);
    log_trace("   profile size = %d\n", static_cast<int>(header.profileLength));
  }
  texts += header.profileLength;
  if (header.paramLength) {
    paramText.assign(texts, header.paramLength);
    log_trace("   param_bytes = %d\n", static_cast<int>(header.paramLength));
    log_trace("   params = %s\n", paramText.c_str());
  }

  if (normalizedProductName(header.productName, sizeof header.productName) !=
      normalizedProductName(productName, sizeof productName))
    throw std::runtime_error("request mismatch");

  boost::property_tree::ptree params = readInfoText(paramText);

  int result = 0;
  std::string errorText;
  try {
    log_trace("Before processImage()\n");
    // Cleared on every way out: between requests no setting lives under the
    // product's prefix.
    TavroApplication::ScopedSettingsPrefix prefix(TavroApplication::instance(), settingsPrefix);
    result = run(header, fileName, profile, params);
  } catch (const TVB::silent_exception&) {
    log_trace("Silent exception\n");
    result = 1;
  } catch (const std::exception& e) {
    log_error("std::exception: %s\n", e.what());
    result = 2;
    errorText = e.what();
  }
  log_trace("processImage() return %d\n", result);

  std::string paramReply;
  if (result == 0 && !params.empty()) paramReply = writeInfoText(params);

  // The reply must fit one message: a parameter text too long to return
  // turns the run into an error, an error text is cut to what fits.
  const size_t room = TVB::TVBDataPad::MaxDataSize - sizeof(RunReplyHeader);
  if (paramReply.size() > room) {
    paramReply.clear();
    result = 2;
    errorText = "parameter text too long to return";
  }
  if (errorText.size() + paramReply.size() > room) errorText.resize(room - paramReply.size());

  uint8_t* out = broker.msg_data();
  RunReplyHeader reply{static_cast<uint32_t>(result), 0, static_cast<uint32_t>(errorText.size()),
                       static_cast<uint32_t>(paramReply.size())};
  std::memcpy(out, &reply, sizeof reply);
  std::memcpy(out + sizeof reply, errorText.data(), errorText.size());
  if (!paramReply.empty()) {
    std::memcpy(out + sizeof reply + errorText.size(), paramReply.data(), paramReply.size());
    log_trace("  Returned param_bytes = %d\n", static_cast<int>(paramReply.size()));
  }
  const uint32_t size = static_cast<uint32_t>(sizeof reply + errorText.size() + paramReply.size());
  if (!broker.send_prepared_message(TVB::S2M_Done, size, 0)) throw std::runtime_error("Failed to send S2M_Done");
}

}  // namespace Tavro
