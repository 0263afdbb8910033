#pragma once
// Logging category "lib.dv" of the image view and its GL layer.

#include <QLoggingCategory>

namespace Tavro::DataView {
const QLoggingCategory& logCategory();
}
