#pragma once
// One M2S_Run request: takes the payload apart (readRunPayload), runs the
// image and answers with S2M_Done.

#include "core/Product.h"
#include "engine/RequestHeader.h"
#include "engine/RunPayload.h"

#include <boost/property_tree/ptree.hpp>

#include <QString>

#include <functional>
#include <string>

namespace Tavro {

namespace TVB {
class Broker;
}

// The image run a request hands its texts and tree to (processImage in the
// engine; tests put their own in its place).
using ImageRun = std::function<int(const HostHeader&, const std::string& fileName, const std::string& profile,
                                   boost::property_tree::ptree& params)>;

// Serves the M2S_Run now in the broker's pad; returns when S2M_Done has
// been sent and the master's next message is in the pad. While the run
// lasts, the application object's settings prefix is settingsPrefix. Throws
// "request mismatch", "bad request data", the INFO reader's errors and
// "Failed to send S2M_Done".
void serveRunRequest(TVB::Broker& broker, const QString& settingsPrefix, const ImageRun& run);
void serveRunRequest(TVB::Broker& broker, const QString& settingsPrefix);

}  // namespace Tavro
