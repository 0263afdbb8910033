#pragma once
// For the benchmarks that break the batch calculation down by stage: a
// built-in preset's parameters, and a hook that calls begin(name) before a
// stage of the table and end(name) when it returns, passing its result on.
#include "core/InfoText.h"
#include "presets/BriselParams.h"
#include "presets/BuiltInPresets.h"

#include <QString>

#include <type_traits>

namespace BenchStages {

inline Tavro::Document::Filters::BriselParams presetParams(const char* name) {
  Tavro::Document::Filters::BriselParams p;
  const auto text = Tavro::XmlTools::builtInPresetParamText(QString::fromLatin1(name));
  if (text) Tavro::Document::Filters::readParams(p, Tavro::readInfoText(*text));
  return p;
}

template <class Stage, class Begin, class End>
void hook(Stage& stage, const char* name, Begin begin, End end) {
  auto inner = stage;
  stage = [inner, name, begin, end](auto&&... args) {
    begin(name);
    if constexpr (std::is_void_v<decltype(inner(args...))>) {
      inner(args...);
      end(name);
    } else {
      auto r = inner(args...);
      end(name);
      return r;
    }
  };
}

}  // namespace BenchStages
