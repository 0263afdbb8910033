#include "engine/mainTVB.h"

#include "TVB/BrokerLog.h"
#include "TVB/TVBBroker.h"
#include "core/Product.h"
#include "engine/RunRequest.h"
#include "engine/TavroApplication.h"
#include "gpu/OGL.h"
#include "retouch/StageClock.h"

#include <cstring>
#include <stdexcept>

namespace Tavro {

TVB::Broker* currentBroker = nullptr;

namespace {

using TVB::log_line;
using TVB::log_trace;

constexpr char kLinkOption[] = "--master-link=";
constexpr size_t kLinkOptionLength = sizeof kLinkOption - 1;

struct CurrentBrokerScope {
  explicit CurrentBrokerScope(TVB::Broker* broker) { currentBroker = broker; }
  ~CurrentBrokerScope() { currentBroker = nullptr; }
};

}  // namespace

int mainTVB(int argc, char** argv) {
  log_trace("[S] mainTVB start\n");
  Document::Filters::StageClock::mark("engine main");
  GPU::LimitSoftwareRasterThreads();
  // Brings up the logger, settings, resources and language; the toolkit
  // takes its own options out of argv before the link option is looked for.
  TavroApplication app(argc, argv, QStringLiteral("Quenwick"));
  Document::Filters::StageClock::mark("engine application ready");
  const QString settingsPrefix = TavroApplication::runSettingsPrefix(QString::fromLatin1(productName));

  int exitCode = 0;
  try {
    const char* linkPath = nullptr;
    for (int i = 0; i < argc; ++i) {
      log_trace("[S] argv[%d] = %s\n", i, argv[i]);
      if (std::strncmp(argv[i], kLinkOption, kLinkOptionLength) == 0) linkPath = argv[i] + kLinkOptionLength;
    }
    if (!linkPath) {
      log_line("Please don't run this file directly");
      return 1;
    }
    log_trace("[S] Master link = %s\n", linkPath);

    TVB::Broker broker(linkPath, false, std::string());
    // Cleared before the broker goes, on every way out of the loop.
    CurrentBrokerScope scope(&broker);
    log_trace("[S] Broker constructed\n");
    log_trace("Before loop\n");

    while (broker.other_side_still_running()) {
      const uint32_t mid = broker.msg_id();
      if (!TVB::msg_in_range(mid, true))
        TVB::assertionFailed("mainTVB", __LINE__, "main", "tv::msg_in_range( mid, true )");
      log_trace("Host still running, msg_id = %d\n", static_cast<int>(mid));
      if (mid == TVB::M2S_Run) {
        log_trace("Received M2S_Run\n");
        serveRunRequest(broker, settingsPrefix);
      } else if (mid == TVB::M2S_Quit) {
        log_trace("Received M2S_Quit\n");
        break;
      } else {
        throw std::runtime_error("Unexpected message");
      }
    }
  } catch (const TVB::silent_exception&) {
    exitCode = 1;
  } catch (const std::exception& e) {
    log_line("[S] Exception caught: %s", e.what());
    exitCode = 2;
  } catch (...) {
    exitCode = 3;
  }
  Document::Filters::StageClock::mark("engine leaves main");
  return exitCode;
}

}  // namespace Tavro
