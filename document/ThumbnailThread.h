#pragma once
// The thumbnail thread lives in document/scenegraph/.
#include "document/scenegraph/ThumbnailThread.h"
