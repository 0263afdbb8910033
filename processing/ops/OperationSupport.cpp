/*
 * Reports the type codes an operation factory could not serve, as one critical message with either
 * three codes or two.
 */
#include "processing/ops/OperationSupport.h"

#include "storage/StorageLog.h"

namespace Tavro::DataStorage::Ops {

void logUnsupported(int t0, int t1, int t2) {
  if (logCategory().isCriticalEnabled())
    qCCritical(logCategory, "( %d, %d, %d ) unsupported parameters type\n", t0, t1, t2);
}

void logUnsupported(int t0, int t1) {
  if (logCategory().isCriticalEnabled()) qCCritical(logCategory, "( %d, %d ) unsupported parameters type\n", t0, t1);
}

}  // namespace Tavro::DataStorage::Ops
