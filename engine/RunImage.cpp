#include "engine/RunImage.h"

#include "TVB/TVBBroker.h"
#include "engine/BatchRun.h"
#include "engine/DataPort.h"
#include "engine/DocumentProfile.h"
#include "engine/HostExchange.h"
#include "engine/HostLoadThread.h"
#include "engine/HostTransfer.h"
#include "engine/mainTVB.h"
#include "presets/BriselParams.h"
#include "retouch/window/PluginUI.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

#include <memory>
#include <stdexcept>

namespace Tavro {

namespace {

constexpr int kHostWatchMs = 250;

// The product window over the data port: runs the event loop until the
// window ends it. The window's load failure leaves the loop first and is
// raised here, outside the toolkit's event dispatch.
int runInteractive(Document::Filters::BriselParams& params, boost::property_tree::ptree& tree) {
  int16_t status = 0;
  bool loadFailed = false;
  {
    PluginUI window(nullptr, &status, std::make_unique<DataPort>());
    window.setParameters(params);
    window.show();
    QApplication::exec();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    loadFailed = window.loadFailed();
    if (!loadFailed && status == 0) {
      window.parameters(params);
      tree.clear();
      Document::Filters::writeParams(params, tree);
    }
  }
  if (loadFailed) throw HostFetchFailure();
  return status == 0 ? 0 : status == PluginUI::kNothingApplied ? 1 : 2;
}

}  // namespace

int processImage(const HostHeader& header, const std::string& fileName, const std::string& profile,
                 boost::property_tree::ptree& tree) {
  // While the window waits for its user or the calculation runs, nothing
  // waits on the link: a master that is gone (killed, say) is looked for
  // on a timer, and the engine then ends as a link wait ends it.
  QTimer hostWatch;
  QObject::connect(&hostWatch, &QTimer::timeout, [] {
    if (currentBroker) currentBroker->endIfMasterGone();
  });
  hostWatch.start(kHostWatchMs);
  Document::Filters::BriselParams params;
  Document::Filters::readParams(params, tree);
  RequestTextsScope texts(fileName, profile);
  forgetLoadedSamples();
  if (!header.batch) {
    StartMemoryPreparation memory(HostLoadThread::startTileBytes(header));
    return runInteractive(params, tree);
  }

  BatchHost host;
  host.fetch = [](DataStorage::PixelPlane& plane) { return getFromHost(plane, hostImageRect(), false); };
  host.put = [](const DataStorage::PixelPlane& plane) { return putToHost(plane, hostImageRect()); };
  QString error;
  const int result = runBatch(host, params, CalcStages::pipeline(), error);
  if (result == 2) throw std::runtime_error(error.toStdString());
  return result;
}

}  // namespace Tavro
