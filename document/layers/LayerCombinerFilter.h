#pragma once
// The Blend If ranges live with the combiner; kept for the layer code's includes.
#include "document/combiner/LayerCombinerFilter.h"
