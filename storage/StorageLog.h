#pragma once
// Logging category "lib.ds" of the pixel storage.

#include <QLoggingCategory>

namespace Tavro::DataStorage {
Q_DECLARE_LOGGING_CATEGORY(logCategory)
}
