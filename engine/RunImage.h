#pragma once
// The image run of one request: fetches the master's image, retouches it and
// sends it back, and updates the parameter tree with what the run ended with.

#include "engine/RequestHeader.h"

#include <boost/property_tree/ptree.hpp>

#include <string>

namespace Tavro {

// Raised when the master's image cannot be fetched. Deliberately not a
// standard exception: the request then ends without a result code, and the
// engine with exit code 3.
struct HostFetchFailure {
  const char* text = "getFromHost";
};

// Returns 0 done, 1 cancelled or not saved, 2 any other status.
int processImage(const HostHeader& header, const std::string& fileName, const std::string& profile,
                 boost::property_tree::ptree& params);

}  // namespace Tavro
