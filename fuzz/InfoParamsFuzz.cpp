// libFuzzer target: the parameter text of a run request, as the engine reads
// it into the filter's settings and writes the tree back with its reply, and
// as the launcher finds the lines of the items it warns of.

#include "FuzzSupport.h"
#include "core/InfoText.h"
#include "presets/BriselParams.h"
#include "presets/ParamTree.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Tavro;
using namespace Tavro::Document::Filters;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return Fuzz::silenceMessages();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<ParamTree::ItemLines> lines = ParamTree::itemLines(text);
  boost::property_tree::ptree tree;
  if (!Fuzz::readParamText(text, tree)) return 0;
  // Text the reader takes has its items found one for one.
  if (lines.size() != tree.size()) std::abort();
  BriselParams params;
  readParams(params, tree);
  std::vector<ParamNote> notes;
  BriselParams noted;
  readParams(noted, tree, &notes);
  if (!(noted == params)) std::abort();
  for (const ParamNote& note : notes)
    if (note.item >= tree.size()) std::abort();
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
