/*
 * Defines the category object that the header only declares.
 */
#include "presets/PresetsLog.h"

namespace Tavro::XmlTools {
Q_LOGGING_CATEGORY(lcPresets, "lib.cmp.panels.presets")
}
