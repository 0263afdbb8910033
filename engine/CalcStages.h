#pragma once
// The batch calculation thread's stage calls: the retouch stages' calls
// under the name the engine, its tests and its benchmarks know them by.

#include "retouch/pipeline/StageCalls.h"

namespace Tavro {

using CalcStages = Document::Filters::StageCalls;

}  // namespace Tavro
