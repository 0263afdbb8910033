#include "engine/RunImage.h"

#include "engine/DocumentProfile.h"
#include "engine/HostExchange.h"
#include "storage/PixelPlane.h"

namespace Tavro {

// Until the retouch stages exist, a batch run fetches the image and sends it
// back as it came; an interactive run is accepted as it stands. The
// parameters go back unchanged.
int processImage(const HostHeader& header, const std::string& fileName, const std::string& profile,
                 boost::property_tree::ptree&) {
  RequestTextsScope texts(fileName, profile);
  if (!header.batch) return 0;

  DataStorage::PixelPlane plane;
  if (!getFromHost(plane, hostImageRect(), false)) throw HostFetchFailure();
  return putToHost(plane, hostImageRect()) ? 0 : 1;
}

}  // namespace Tavro
