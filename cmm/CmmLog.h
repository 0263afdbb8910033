#pragma once
// Logging category of the colour engine.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCmm)
