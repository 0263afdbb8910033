#include "engine/RunRequest.h"

#include "TVB/BrokerLog.h"
#include "TVB/TVBBroker.h"
#include "core/InfoText.h"
#include "engine/RunImage.h"
#include "engine/RunNotes.h"
#include "engine/RunPayload.h"
#include "engine/TavroApplication.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Tavro {

HostHeader hostHeader{};

namespace {

using TVB::log_error;
using TVB::log_trace;

}  // namespace

void serveRunRequest(TVB::Broker& broker, const QString& settingsPrefix) {
  serveRunRequest(broker, settingsPrefix, processImage);
}

void serveRunRequest(TVB::Broker& broker, const QString& settingsPrefix, const ImageRun& run) {
  const uint8_t* payload = broker.msg_data();
  // The pad always holds a whole header, whatever the message's size.
  std::memcpy(&hostHeader, payload, sizeof hostHeader);
  RunPayload request = readRunPayload(payload, broker.msg_size(), broker.pad()->max_data_size_);
  const HostHeader& header = request.header;
  const std::string& fileName = request.fileName;
  const std::string& profile = request.profile;
  const std::string& paramText = request.paramText;

  boost::property_tree::ptree params = readInfoText(paramText);

  int result = 0;
  std::string errorText;
  // Notes of an earlier request that ended without reading them are not this one's.
  takeNotesForMaster();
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
  // What the run changed goes to the settings file in one write, before
  // the master hears the run is done.
  if (TavroApplication* app = TavroApplication::instance()) app->saveSettings();
  // A run that succeeded, or that the user left without applying, answers
  // with what it noted for the master (settings not stored, say).
  const std::string notes = takeNotesForMaster();
  if (result == 0 || (result == 1 && errorText.empty())) errorText = notes;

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
