#pragma once
// The built-in preset list lives at ":/Resources/presets.brisel".

namespace Tavro {

// Registers the resource. The resource code sits in a static library, so
// something must reference it before the path can be opened; safe to call
// any number of times from any thread.
void initPresetsResource();

}  // namespace Tavro
