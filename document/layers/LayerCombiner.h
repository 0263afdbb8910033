#pragma once
// The blend state lives with the combiner; kept for the layer code's includes.
#include "document/combiner/LayerCombiner.h"
