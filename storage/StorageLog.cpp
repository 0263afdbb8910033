/*
 * Defines logCategory(), the accessor that yields the category named lib.ds.
 */
#include "storage/StorageLog.h"

namespace Tavro::DataStorage {
Q_LOGGING_CATEGORY(logCategory, "lib.ds")
}
