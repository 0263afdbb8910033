#pragma once
// For the benchmarks that break the batch calculation down by stage: a
// built-in preset's parameters, a hook that calls begin(name) before a
// stage of the table and end(name) when it returns, passing its result on,
// and the timed loop of whole calculations.
#include "core/InfoText.h"
#include "engine/CalcThread.h"
#include "presets/BriselParams.h"
#include "presets/BuiltInPresets.h"

#include <QString>

#include <benchmark/benchmark.h>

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

// One whole calculation per iteration, each on a fresh copy of original
// (the copy untimed); answers how many ran.
inline int runBatch(benchmark::State& state, const Tavro::CalcStages& stages,
                    const Tavro::DataStorage::PixelPlane& original,
                    const Tavro::Document::Filters::BriselParams& params) {
  int runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Tavro::DataStorage::PixelPlane image(original);
    state.ResumeTiming();
    CalcThread thread(stages);
    thread.image = &image;
    thread.params = &params;
    thread.calculate();
    if (!thread.succeeded) state.SkipWithError(qPrintable(thread.errorText));
    ++runs;
  }
  return runs;
}

}  // namespace BenchStages
