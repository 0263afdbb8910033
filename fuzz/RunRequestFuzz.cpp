// libFuzzer target: an M2S_Run payload as the engine takes it apart before
// the run: header and lengths, file name, profile and parameter text, the
// product check, then the parameter text into the filter's settings.

#include "FuzzSupport.h"
#include "TVB/TVBDataPad.h"
#include "engine/RunPayload.h"
#include "presets/BriselParams.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

using namespace Tavro;
using namespace Tavro::Document::Filters;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Every refused request is logged; the link's log is not this run's.
  setenv("TAVRO_RPC_LOG_FILE", "/dev/null", 1);
  return Fuzz::silenceMessages();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunPayload request;
  try {
    request = readRunPayload(data, size, TVB::TVBDataPad::MaxDataSize);
  } catch (const std::runtime_error&) {
    return 0;
  }
  const HostHeader& h = request.header;
  if (uint64_t(sizeof h) + request.fileName.size() + request.profile.size() + request.paramText.size() > size ||
      h.width == 0 || h.height == 0)
    std::abort();
  boost::property_tree::ptree tree;
  if (!Fuzz::readParamText(request.paramText, tree)) return 0;
  BriselParams params;
  readParams(params, tree);
  return 0;
}
