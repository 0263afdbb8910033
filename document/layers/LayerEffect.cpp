#include "document/layers/LayerEffect.h"
