#pragma once
// The transform record lives with the foundation services so that the GL
// view can share it with the resamplers.
#include "core/DAffineTransform.h"
