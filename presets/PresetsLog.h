#pragma once
// "lib.cmp.panels.presets": the presets panel, the gallery and the thumbnails;
// their trace lines use the debug level.

#include <QLoggingCategory>

namespace Tavro::XmlTools {
Q_DECLARE_LOGGING_CATEGORY(lcPresets)
}
