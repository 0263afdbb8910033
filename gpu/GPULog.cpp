/*
 * Creates the logging category on first use and returns that same object afterwards.
 */
#include "gpu/GPULog.h"

namespace Tavro::DataView {
const QLoggingCategory& logCategory() {
  static const QLoggingCategory category("lib.dv");
  return category;
}
}  // namespace Tavro::DataView
