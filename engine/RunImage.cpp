#include "engine/RunImage.h"

#include "engine/BatchRun.h"
#include "engine/DocumentProfile.h"
#include "engine/HostExchange.h"
#include "presets/BriselParams.h"

#include <stdexcept>

namespace Tavro {

int processImage(const HostHeader& header, const std::string& fileName, const std::string& profile,
                 boost::property_tree::ptree& tree) {
  Document::Filters::BriselParams params;
  Document::Filters::readParams(params, tree);
  RequestTextsScope texts(fileName, profile);
  // Until the product window exists an interactive request is accepted as
  // it stands: nothing is fetched and the parameters go back unchanged.
  if (!header.batch) return 0;

  BatchHost host;
  host.fetch = [](DataStorage::PixelPlane& plane) { return getFromHost(plane, hostImageRect(), false); };
  host.put = [](const DataStorage::PixelPlane& plane) { return putToHost(plane, hostImageRect()); };
  QString error;
  const int result = runBatch(host, params, CalcStages::pipeline(), error);
  if (result == 2) throw std::runtime_error(error.toStdString());
  return result;
}

}  // namespace Tavro
