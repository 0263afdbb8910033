#include "engine/RunImage.h"

namespace Tavro {

// Until the batch and interactive runs exist the request is accepted as it
// stands: nothing is fetched, and the parameters go back unchanged.
int processImage(const HostHeader&, const std::string&, const std::string&, boost::property_tree::ptree&) {
  return 0;
}

}  // namespace Tavro
