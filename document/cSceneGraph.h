#pragma once
// The workspace's scene graph lives in document/scenegraph/.
#include "document/scenegraph/cSceneGraph.h"
