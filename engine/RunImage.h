#pragma once
// The image run of one request: fetches the master's image, retouches it and
// sends it back, and updates the parameter tree with what the run ended with.

#include "engine/RequestHeader.h"

#include <boost/property_tree/ptree.hpp>

#include <string>

namespace Tavro {

// Returns 0 done, 1 cancelled or not saved, 2 any other status.
int processImage(const HostHeader& header, const std::string& fileName, const std::string& profile,
                 boost::property_tree::ptree& params);

}  // namespace Tavro
