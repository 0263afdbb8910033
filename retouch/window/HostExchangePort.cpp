/*
 * Defines the port's virtual destructor out of line, in one place.
 */
#include "retouch/window/HostExchangePort.h"

namespace Tavro {

HostExchangePort::~HostExchangePort() = default;

}  // namespace Tavro
