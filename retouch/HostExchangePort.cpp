/*
 * Anchors the port's defaulted virtual-table-free teardown in one source file.
 */
#include "retouch/HostExchangePort.h"

namespace Tavro {

HostExchangePort::~HostExchangePort() = default;

}  // namespace Tavro
