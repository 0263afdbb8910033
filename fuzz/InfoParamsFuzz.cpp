// libFuzzer target: the parameter text of a run request, as the engine reads
// it into the filter's settings and writes the tree back with its reply.

#include "core/InfoText.h"
#include "presets/BriselParams.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Tavro;
using namespace Tavro::Document::Filters;

namespace {
// Malformed items are logged by the million here.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler(quiet);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  boost::property_tree::ptree tree;
  try {
    tree = readInfoText(text);
  } catch (const boost::property_tree::info_parser_error&) {
    return 0;
  }
  BriselParams params;
  readParams(params, tree);
  // Whatever was read stays within the panel's ranges.
  if (params.baseBlur < 0 || params.baseBlur > 30 || params.maskingFeathering < 0.5f ||
      params.maskingFeathering > 5.5f || (params.maskingMethod != 1 && params.maskingMethod != 2))
    std::abort();
  (void)writeInfoText(tree);
  boost::property_tree::ptree back;
  writeParams(params, back);
  (void)writeInfoText(back);
  return 0;
}
