#pragma once
// Logging category "lib.doc" of the document library.

#include <QLoggingCategory>

namespace Tavro::Document {
Q_DECLARE_LOGGING_CATEGORY(logCategory)
}
