/*
 * Defines the logging category that the document code writes its errors to.
 */
#include "document/DocumentLog.h"

namespace Tavro::Document {
Q_LOGGING_CATEGORY(logCategory, "lib.doc")
}
