#include "ThumbnailReceiver.h"
